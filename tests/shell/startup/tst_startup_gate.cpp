// The start-up gate: the same decision as the splash, without the minimum
// time, the renewal and the connectivity check.
#include "shell/i18n/language_choice_screen.h"
#include "widgets/nav/navigator.h"
#include "shell/signin/register_screen.h"
#include "shell/startup/startup_gate.h"
#include "shell/workspace/workspace_shell.h"
#include "tests/shell/startup/startup_harness.h"
#include "tests/support/test_main.h"

using namespace StartTest;

// Seeds a fresh NetApp with a stored language, a token or failing reads, then pushes /startup on a
// real Navigator and checks which page takes the gate's place. The test server outlives the rows,
// so its request log is emptied before every row and can be counted at the end. The stored state
// has to be complete before the gate is pushed, because the gate decides from it without further
// input.
class StartupGateTest : public QObject {
    Q_OBJECT

private:
    StandinServer m_server;
    std::unique_ptr<NetApp> m_app;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }
    void init()
    {
        m_server.clearRequests();
        m_app = std::make_unique<NetApp>(m_server.origin());
    }
    void cleanup()
    {
        // Objects released with deleteLater are destroyed here, while the NetApp they may still
        // refer to exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_app.reset();
    }

    void decides_data()
    {
        QTest::addColumn<QString>("token");   // empty: none
        QTest::addColumn<bool>("languageStored");
        QTest::addColumn<bool>("storageFails");
        QTest::addColumn<QString>("route");
        QTest::newRow("token") << "any.token.text" << true << false << "/dashboard";
        // A stored token wins over a missing language, and its content is not judged here: the
        // text "expired" also leads to the dashboard.
        QTest::newRow("expired token, first start") << "expired" << false << false << "/dashboard";
        QTest::newRow("no token") << "" << true << false << "/phone";
        QTest::newRow("no token, first start") << "" << false << false << "/language";
        // Both values are stored but cannot be read. The gate then goes to /phone, not to
        // /language as on a first start.
        QTest::newRow("unreadable storage") << "t" << true << true << "/phone";
    }
    void decides()
    {
        QFETCH(QString, token);
        QFETCH(bool, languageStored);
        QFETCH(bool, storageFails);
        QFETCH(QString, route);
        if (languageStored)
            storeLanguage(*m_app, QStringLiteral("fa"));
        if (!token.isEmpty())
            leaveTokens(*m_app, token, QStringLiteral("r"));
        // Set after the values are stored and before the language is read below, so the failure
        // meets the gate's reads and not the preparation.
        m_app->storage().failReads = storageFails;
        // The root reads the language at start, as the program does.
        auto& language = m_app->container().read(selectedLanguageProvider);
        QTRY_VERIFY(language.state().has_value());

        const RouteTable table = buildAppRouteTable();
        Navigator navigator(&table);
        auto* gate = navigator.pushNamed(QStringLiteral("/startup"));
        QVERIFY(qobject_cast<StartupGate*>(gate));
        QVERIFY(gate->findChild<QWidget*>(QStringLiteral("progressRing")));
        QTRY_VERIFY(!qobject_cast<StartupGate*>(navigator.top()));
        QVERIFY2(isPageOf(navigator.top(), route), navigator.top()->metaObject()->className());
        // A depth of 1 proves that the gate was replaced; a page pushed on top of it would give 2.
        QCOMPARE(navigator.depth(), 1);
        if (auto* registration = qobject_cast<RegisterScreen*>(navigator.top()))
            QCOMPARE(registration->presentation(), RegisterScreen::Presentation::firstStart);
        if (route != QLatin1String("/dashboard"))
            QCOMPARE(m_server.requestCount(kRefresh), 0);   // the gate renews nothing
    }
};

ZORVEL_TEST_MAIN(StartupGateTest)
#include "tst_startup_gate.moc"
