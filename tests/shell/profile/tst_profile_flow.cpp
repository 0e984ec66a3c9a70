// From the workspace to the profile and out of the account, with the
// program's own route table.

#include "shell/app/app_routes.h"
#include "widgets/feedback/snack_host.h"
#include "core/i18n/app_localizations.h"
#include "core/i18n/locale_controller.h"
#include "widgets/nav/navigator.h"
#include "widgets/nav/route_table.h"
#include "shell/profile/logout_confirm_dialog.h"
#include "shell/profile/profile_field.h"
#include "shell/profile/profile_screen.h"
#include "shell/profile/profile_texts.h"
#include "shell/signin/password_login_screen.h"
#include "widgets/common/busy_button.h"
#include "widgets/theme/theme.h"
#include "shell/workspace/workspace_shell.h"
#include "tests/shell/profile/page_harness.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

// Runs one journey through the real route table, so it sets up the window, navigator and snack
// bars by hand where the other tests use PageHarness. It shows that the pages fit together:
// workspace, profile, save, sign-out and password login.
class ProfileFlowTest : public QObject {
    Q_OBJECT

    StandinServer m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }

    void editSaveAndSignOut()
    {
        NetApp net(m_server.origin());
        LocaleController locale(&net.container().read(localizationsProvider));
        // Theme and language are applied before the first page is built, so the pages are created
        // with both in place.
        Theme::apply(*qApp);
        locale.apply(QStringLiteral("fa"));
        const RouteTable routes = buildAppRouteTable();
        QWidget window;
        window.resize(1200, 760);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The navigator is given a pointer to the route table, so the table has to outlive it; the
        // clean-up at the end sees to that order.
        auto* navigator = new Navigator(&routes, &window);
        layout->addWidget(navigator);
        auto* snacks = new SnackHost(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QString phone = QStringLiteral("09389990001");
        signInOn(m_server, net, phone);
        navigator->pushNamed(QStringLiteral("/dashboard"));
        QTRY_VERIFY(qobject_cast<WorkspaceShell*>(navigator->top()));

        // The profile, opened from the workspace.
        navigator->pushNamed(QStringLiteral("/profile"));
        auto* profile = qobject_cast<ProfileScreen*>(navigator->top());
        QVERIFY(profile);
        QTRY_VERIFY(!profile->isLoading());
        QCOMPARE(profile->errorText(), std::nullopt);
        auto* name = profile->findChild<ProfileField*>(QStringLiteral("businessNameField"));
        TestInput::typeText(name->lineEdit(), QStringLiteral("لوازم التحریر مهر"));
        clickWidget(profile->findChild<BusyButton*>(QStringLiteral("saveButton")));
        QTRY_VERIFY(snacks->isShowing());
        QCOMPARE(snacks->currentText(), ProfileScreenTexts::updated);
        // Takes the message away now instead of waiting for it to time out, which leaves nothing
        // on show when the sign-out starts.
        snacks->expireCurrent();
        // Looks at the server's own account, since the message alone wouldn't prove that the name
        // arrived.
        QCOMPARE(m_server.auth().account(phone)->businessname, std::optional<QString>(QStringLiteral("لوازم التحریر مهر")));

        // Out of the account: the password login is the only page left.
        clickWidget(profile->findChild<QPushButton*>(QStringLiteral("logoutButton")));
        // Filled in by the condition below, which is tried repeatedly until the dialog exists and
        // is visible.
        LogoutConfirmDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = profile->findChild<LogoutConfirmDialog*>()) && dialog->isVisible());
        clickWidget(dialog->confirmButton());
        QTRY_VERIFY(qobject_cast<PasswordLoginScreen*>(navigator->top()));
        QCOMPARE(navigator->depth(), 1);
        // The last page can't be popped, so there is no way back into the signed-out workspace.
        QVERIFY(!navigator->pop());
        QCOMPARE(net.stored(QStringLiteral("access_token")), std::nullopt);

        window.close();
        // The pages go while the route table and the net app still exist. Sending the deferred
        // deletions by hand is needed because the event loop gets no further turn before these
        // locals are destroyed.
        delete navigator;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

ZORVEL_TEST_MAIN(ProfileFlowTest)
#include "tst_profile_flow.moc"
