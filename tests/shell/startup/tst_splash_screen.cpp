// The splash screen's start-up decision, inside the application root, against
// the stand-in server (or no server at all).
#include "shell/app/app_root.h"
#include "widgets/feedback/snack_host.h"
#include "shell/i18n/language_choice_screen.h"
#include "widgets/nav/navigator.h"
#include "widgets/net/no_internet_dialog.h"
#include "shell/startup/splash_screen.h"
#include "shell/workspace/workspace_shell.h"
#include "platform/fakes/fake_connectivity.h"
#include "tests/shell/startup/startup_harness.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace StartTest;

class SplashScreenTest : public QObject {
    Q_OBJECT

private:
    StandinServer m_server;
    std::unique_ptr<NetApp> m_app;
    DelayGate m_gate;

    void startApp(const QString& origin)
    {
        m_app = std::make_unique<NetApp>(origin);
        useGate(m_app->container(), &m_gate);
    }
    void signInOwner()
    {
        const auto session = m_server.auth().signIn(StandinAuth::ownerPhone);
        leaveTokens(*m_app, session.accessToken, session.refreshToken);
    }
    static QWidget* top(AppRoot& root) { return root.navigator()->top(); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }
    void init()
    {
        m_server.clearScripts();
        m_server.clearRequests();
        m_gate.open = true;
        m_gate.started = 0;
        startApp(m_server.origin());
    }
    void cleanup()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_app.reset();
    }

    void showsTheBrand()
    {
        m_gate.close();
        AppRoot root;
        auto* splash = qobject_cast<SplashScreen*>(top(root));
        QVERIFY(splash);
        QCOMPARE(splash->findChild<QLabel*>(QStringLiteral("splashName"))->text(), QStringLiteral("زورول"));
        QCOMPARE(splash->findChild<QLabel*>(QStringLiteral("splashTagline"))->text(),
                 QStringLiteral("هوشمندسازی کسب‌وکارها"));
        QVERIFY(!splash->findChild<QLabel*>(QStringLiteral("splashLogo"))->pixmap().isNull());
        m_gate.release();
    }

    // A session valid for a while: the workspace, without a renewal; the
    // splash leaves the page stack and the workspace opens the owner's first tab.
    void validSessionOpensTheWorkspace()
    {
        storeLanguage(*m_app, QStringLiteral("fa"));
        signInOwner();
        AppRoot root;
        QTRY_VERIFY(qobject_cast<WorkspaceShell*>(top(root)));
        QCOMPARE(root.navigator()->depth(), 1);
        QCOMPARE(m_server.requestCount(kRefresh), 0);
        auto* shell = qobject_cast<WorkspaceShell*>(top(root));
        QTRY_COMPARE(shell->tabTitles(), QStringList{QStringLiteral("داشبورد")});
        QCOMPARE(m_server.requestCount(kRefresh), 0);
    }

    void tokenExpiringSoonIsRenewedOnce()
    {
        storeLanguage(*m_app, QStringLiteral("fa"));
        m_server.auth().setAccessTokenLifetime(std::chrono::seconds(10));
        signInOwner();
        m_server.auth().setAccessTokenLifetime(std::chrono::minutes(15));
        const auto before = m_app->stored(QString::fromLatin1(TokenKeys::accessToken));
        AppRoot root;
        QTRY_VERIFY(qobject_cast<WorkspaceShell*>(top(root)));
        QCOMPARE(m_server.requestCount(kRefresh), 1);
        QVERIFY(m_app->stored(QString::fromLatin1(TokenKeys::accessToken)) != before);
    }

    // Without a session that can be renewed: the registration page, or the
    // language choice when no language has been chosen yet. Stored tokens
    // are kept when the server could not be asked.
    void noSessionGoesToSignIn_data()
    {
        QTest::addColumn<bool>("serverDown");
        QTest::addColumn<bool>("tokens");
        QTest::addColumn<bool>("languageStored");
        QTest::addColumn<QString>("route");
        QTest::newRow("no tokens, language stored") << false << false << true << "/phone";
        QTest::newRow("no tokens, first start") << false << false << false << "/language";
        QTest::newRow("server down, language stored") << true << true << true << "/phone";
        QTest::newRow("server down, first start") << true << true << false << "/language";
        QTest::newRow("refresh refused") << false << true << true << "/phone";
    }
    void noSessionGoesToSignIn()
    {
        QFETCH(bool, serverDown);
        QFETCH(bool, tokens);
        QFETCH(bool, languageStored);
        QFETCH(QString, route);
        if (serverDown)
            startApp(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        if (languageStored)
            storeLanguage(*m_app, QStringLiteral("en"));
        const QString expired =
            m_server.auth().makeAccessToken(QStringLiteral("gone"), QStringLiteral("1"),
                                            QDateTime::currentSecsSinceEpoch() - 60);
        if (tokens)
            leaveTokens(*m_app, expired, QStringLiteral("refresh-1"));
        const auto tokensNow = [this] {
            return QStringList{m_app->stored(QString::fromLatin1(TokenKeys::accessToken)).value_or(QString()),
                               m_app->stored(QString::fromLatin1(TokenKeys::refreshToken)).value_or(QString())};
        };
        const QStringList tokensBefore = tokensNow();

        AppRoot root;
        QTRY_VERIFY(!qobject_cast<SplashScreen*>(top(root)));
        QVERIFY2(isPageOf(top(root), route), top(root)->metaObject()->className());
        QCOMPARE(root.navigator()->depth(), 1);
        if (tokens)
            QCOMPARE(m_server.requestCount(kRefresh), serverDown ? 0 : 1);
        if (serverDown)
            QCOMPARE(tokensNow(), tokensBefore);
    }

    // The splash stays for the minimum time even when the check is faster,
    // and a second check while one runs does nothing.
    void staysForTheMinimumTime()
    {
        storeLanguage(*m_app, QStringLiteral("fa"));
        signInOwner();
        m_gate.close();
        AppRoot root;
        auto* splash = qobject_cast<SplashScreen*>(top(root));
        QVERIFY(splash);
        QTRY_VERIFY(m_app->storage().readCount > 0);   // the check has read the session
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(top(root), splash);
        QVERIFY(splash->isChecking());
        splash->checkSession();
        QCOMPARE(m_gate.started, 1);
        m_gate.release();
        QTRY_VERIFY(qobject_cast<WorkspaceShell*>(top(root)));
        QCOMPARE(m_gate.started, 1);
    }

    // Closed during its minimum time (the program ended early): the minimum
    // time's timer is the splash's own and goes with it, and the waiting
    // check ends with it; the leak check at exit reports a wait left behind.
    void closedDuringTheMinimumTimeLeavesNoWait()
    {
        m_app = std::make_unique<NetApp>(m_server.origin());   // the real minimum time
        storeLanguage(*m_app, QStringLiteral("fa"));
        signInOwner();
        QPointer<SplashScreen> splash;
        QPointer<QTimer> minimum;
        {
            AppRoot root;
            splash = qobject_cast<SplashScreen*>(top(root));
            QVERIFY(splash);
            QTRY_VERIFY(m_app->storage().readCount > 0);
            for (auto* timer : splash->findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
                if (timer->interval() == SplashScreen::minimumDurationMs)
                    minimum = timer;
            }
            QVERIFY(minimum);
            QVERIFY(minimum->isActive());
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            QCOMPARE(top(root), splash.data());
            QVERIFY(splash->isChecking());
        }
        QVERIFY(!splash);
        QVERIFY(!minimum);
    }

    // Any other failure: a snack bar with a retry; the splash stays.
    void storageFailureOffersARetry()
    {
        storeLanguage(*m_app, QStringLiteral("fa"));
        signInOwner();
        m_app->storage().failReads = true;
        AppRoot root;
        auto* splash = qobject_cast<SplashScreen*>(top(root));
        QTRY_VERIFY(root.snackHost()->isShowing());
        QCOMPARE(root.snackHost()->currentText(), QStringLiteral("خطا در اتصال به سرور"));
        QCOMPARE(root.snackHost()->findChild<QPushButton*>()->text(), QStringLiteral("تلاش مجدد"));
        QCOMPARE(root.snackHost()->durationMs(), 4000);
        QCOMPARE(top(root), splash);
        QVERIFY(!splash->isChecking());

        m_app->storage().failReads = false;
        root.snackHost()->triggerAction();
        QTRY_VERIFY(qobject_cast<WorkspaceShell*>(top(root)));
        QCOMPARE(m_gate.started, 2);
    }

    // Offline at start: the no-internet dialog; the check runs again by itself
    // when the connection returns.
    void offlineWaitsForTheConnection()
    {
        storeLanguage(*m_app, QStringLiteral("fa"));
        signInOwner();
        m_app->app.fakes.connectivity->kinds = {Connectivity::Kind::None};
        AppRoot root;
        root.show();
        QTRY_VERIFY(root.findChild<NoInternetDialog*>());
        QVERIFY(qobject_cast<SplashScreen*>(top(root)));
        QVERIFY(!qobject_cast<SplashScreen*>(top(root))->isChecking());
        QCOMPARE(m_app->storage().readCount, 0);
        m_app->app.fakes.connectivity->setOnline();
        QTRY_VERIFY(qobject_cast<WorkspaceShell*>(top(root)));
    }
};

ZORVEL_TEST_MAIN(SplashScreenTest)
#include "tst_splash_screen.moc"
