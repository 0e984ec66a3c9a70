// The code login and password login pages, against the stand-in server.

#include "widgets/common/busy_button.h"
#include "shell/signin/password_login_screen.h"
#include "shell/signin/phone_login_screen.h"
#include "shell/signin/signin_field.h"
#include "shell/signin/signin_routes.h"
#include "tests/shell/signin/signin_harness.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

using namespace std::chrono_literals;

namespace {
const QString kOwner = QStringLiteral("09120000001");
const QString kInvalidPhone = QStringLiteral("شماره موبایل نامعتبر است");
const QString kInvalidPassword = QStringLiteral("رمز عبور را وارد کنید");
const QString kPasswordPath = QStringLiteral("/auth/login-with-password");
} // namespace

class LoginScreensTest : public QObject {
    Q_OBJECT

private:
    StandinServer m_server;
    std::unique_ptr<SigninHarness> m_ui;

    // The base page goes underneath, so the login page is at depth 2. Tests below rely on this
    // when they tell a pushed page from one that took its place.
    PhoneLoginScreen* openPhoneLogin()
    {
        m_ui->open(QStringLiteral("/base"));
        return qobject_cast<PhoneLoginScreen*>(m_ui->open(SigninRoutes::loginOtp));
    }
    PasswordLoginScreen* openPasswordLogin()
    {
        m_ui->open(QStringLiteral("/base"));
        return qobject_cast<PasswordLoginScreen*>(m_ui->open(SigninRoutes::loginWithPassword));
    }
    static QLineEdit* phoneOf(PasswordLoginScreen* s) { return s->phoneField()->lineEdit(); }
    static QLineEdit* passwordOf(PasswordLoginScreen* s) { return s->passwordField()->lineEdit(); }

private Q_SLOTS:
    void initTestCase()
    {
        useStandinTestCode(m_server);
        QVERIFY(m_server.start());
    }
    void init()
    {
        m_server.clearScripts();
        m_server.clearRequests();
        // A new window also forgets whether the login button was ever pressed, which the password
        // page otherwise remembers from one visit to the next.
        m_ui = std::make_unique<SigninHarness>(m_server.origin());
    }
    void cleanup() { m_ui.reset(); }

    // --- code login ---

    void phoneLoginFieldTakesTenDigitsOfAnyScript()
    {
        auto* screen = openPhoneLogin();
        auto* input = screen->phoneField()->lineEdit();
        QCOMPARE(screen->phoneField()->prefixText(), QStringLiteral("+98"));
        // Persian and Arabic-Indic digits (a Persian keyboard layout) are the same number.
        TestInput::typeText(input, QStringLiteral("۹۱٢ab"));
        QCOMPARE(input->text(), QStringLiteral("912"));
        input->clear();
        // Eleven digits are typed and the last is refused. The field holds ten because the prefix
        // +98 takes the place of the leading 0.
        QTest::keyClicks(input, "91200000011");
        QCOMPARE(input->text(), QStringLiteral("9120000001"));
        QCOMPARE(screen->passwordLink()->text(), QStringLiteral("ورود با رمز عبور"));
    }

    void phoneLoginRefusesBadNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        // The length is right here, so it is the leading 0 alone that makes the number invalid.
        QTest::newRow("ten beginning with 0") << "0912000000";
    }
    void phoneLoginRefusesBadNumbers()
    {
        QFETCH(QString, typed);
        auto* screen = openPhoneLogin();
        QTest::keyClicks(screen->phoneField()->lineEdit(), typed.toLatin1().constData());
        // The empty row types nothing and leaves the field untouched, so its error is expected
        // only after the click.
        if (!typed.isEmpty())
            QCOMPARE(screen->phoneField()->error(), kInvalidPhone);   // as soon as it was touched
        clickOn(screen->sendButton());
        QCOMPARE(screen->phoneField()->error(), kInvalidPhone);
        // The pause gives a request sent by mistake time to be recorded before the count is read.
        QTest::qWait(50);
        QCOMPARE(m_server.requestCount("/auth/login-otp"), 0);
    }

    void phoneLoginSendsElevenDigitsAndOpensTheCodePage()
    {
        // The delay holds the request open long enough for the busy state to be observed.
        m_server.delayNext("/auth/login-otp", 1, 300ms);
        auto* screen = openPhoneLogin();
        QTest::keyClicks(screen->phoneField()->lineEdit(), "9120000001");
        clickOn(screen->sendButton());
        QTRY_VERIFY(screen->sendButton()->isBusy());
        QVERIFY(!screen->sendButton()->isEnabled());
        // Base page, login page and code page make 3: the code page is pushed on top, so that the
        // user can come back to change the number.
        QTRY_COMPARE(m_ui->navigator()->depth(), 3);
        // The ten typed digits "9120000001" are sent with a 0 in front, as "09120000001". The code
        // page receives that same form as its argument.
        QCOMPARE(m_server.requests("/auth/login-otp").last().json().value("phone").toString(), kOwner);
        const auto route = m_ui->navigator()->settingsOf(m_ui->navigator()->top());
        QCOMPARE(route->name, SigninRoutes::verifyLoginOtp);
        QCOMPARE(route->argument.toString(), kOwner);
        QVERIFY(!m_ui->snacks()->isShowing());
        // Back on the page after "change_phone": ready for another request.
        m_ui->navigator()->pop();
        QVERIFY(screen->sendButton()->isEnabled());
    }

    void phoneLoginUnknownNumberShowsTheServersText()
    {
        auto* screen = openPhoneLogin();
        QTest::keyClicks(screen->phoneField()->lineEdit(), "9351234567");
        clickOn(screen->sendButton());
        QTRY_VERIFY(m_ui->snacks()->isShowing());
        QCOMPARE(m_ui->takeSnackTexts(), QStringList{"خطای غیرمنتظره: کاربری با این شماره ثبت نشده است"});
        QCOMPARE(m_ui->navigator()->top(), screen);
    }

    // --- password login ---

    void passwordPageShowsItsTexts()
    {
        auto* screen = openPasswordLogin();
        QCOMPARE(screen->headerTitle()->text(), QStringLiteral("ورود به حساب"));
        QCOMPARE(screen->loginButton()->label(), QStringLiteral("ورود"));
        QCOMPARE(screen->registerLink()->text(), QStringLiteral("ثبت‌نام"));
        QCOMPARE(screen->otpLink()->text(), QStringLiteral("ورود با رمز یک‌بار مصرف"));
        // The password is hidden from the start, before the reveal action has been used.
        QCOMPARE(passwordOf(screen)->echoMode(), QLineEdit::Password);
    }

    // Unlike the code login page, this one neither adds a leading 0 nor insists on a full number.
    // Up to eleven digits are kept and sent as they stand: "091200000019" loses its twelfth digit,
    // while "12" goes out as "12".
    void passwordPagePhoneTakesWhatIsTyped_data()
    {
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("eleven with 0") << QByteArray("09120000001") << "09120000001";
        QTest::newRow("ten with 9") << QByteArray("9120000001") << "9120000001";
        QTest::newRow("a twelfth is refused") << QByteArray("091200000019") << "09120000001";
        QTest::newRow("any digits") << QByteArray("12") << "12";
    }
    void passwordPagePhoneTakesWhatIsTyped()
    {
        QFETCH(QByteArray, typed);
        QFETCH(QString, shown);
        auto* screen = openPasswordLogin();
        QTest::keyClicks(phoneOf(screen), typed.constData());
        QCOMPARE(phoneOf(screen)->text(), shown);
        // A password is needed too, or the page would stop at its own check and send nothing.
        QTest::keyClicks(passwordOf(screen), "123456");
        clickOn(screen->loginButton());
        // Only the request matters in this test; how the server answers these numbers is not
        // looked at.
        QVERIFY(m_ui->waitForRequests(m_server, kPasswordPath, 1));
        QCOMPARE(m_server.requests(kPasswordPath).last().json().value("phone").toString(), shown);
    }

    void passwordPageChecksFromTheFirstPressOn()
    {
        auto* screen = openPasswordLogin();
        // Typing and erasing leaves the field edited but empty. On this page that shows no error
        // until the login button has been pressed, whereas the code login page complains at once.
        QTest::keyClicks(phoneOf(screen), "1");
        QTest::keyClick(phoneOf(screen), Qt::Key_Backspace);
        QCOMPARE(screen->phoneField()->error(), std::nullopt);
        QCOMPARE(screen->passwordField()->error(), std::nullopt);
        clickOn(screen->loginButton());
        QCOMPARE(screen->phoneField()->error(), kInvalidPhone);
        QCOMPARE(screen->passwordField()->error(), kInvalidPassword);
        // After the first press the fields are checked on every edit: "0912" is enough to remove
        // the error, and erasing the password further down brings its error back.
        QTest::keyClicks(phoneOf(screen), "0912");
        QCOMPARE(screen->phoneField()->error(), std::nullopt);
        QTest::keyClicks(passwordOf(screen), "x");
        QCOMPARE(screen->passwordField()->error(), std::nullopt);
        QTest::keyClick(passwordOf(screen), Qt::Key_Backspace);
        QCOMPARE(screen->passwordField()->error(), kInvalidPassword);
        QTest::qWait(50);
        QCOMPARE(m_server.requestCount(kPasswordPath), 0);

        // A later visit checks at once.
        m_ui->navigator()->pop();
        // This is a new page object, yet it shows both errors without a press, so the fact that
        // login was tried is kept outside the page.
        auto* again = qobject_cast<PasswordLoginScreen*>(m_ui->open(SigninRoutes::loginWithPassword));
        QCOMPARE(again->phoneField()->error(), kInvalidPhone);
        QCOMPARE(again->passwordField()->error(), kInvalidPassword);
    }

    void passwordIsSentExactlyAsTyped_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("surrounding spaces") << " 123456 ";
        // Spaces are not trimmed, so three of them count as a filled password and reach the
        // server.
        QTest::newRow("only spaces") << "   ";
    }
    void passwordIsSentExactlyAsTyped()
    {
        QFETCH(QString, password);
        auto* screen = openPasswordLogin();
        QTest::keyClicks(phoneOf(screen), "09120000001");
        // keyClicks takes plain characters, hence the conversion from QString.
        QTest::keyClicks(passwordOf(screen), password.toLatin1().constData());
        clickOn(screen->loginButton());
        QCOMPARE(screen->passwordField()->error(), std::nullopt);
        QVERIFY(m_ui->waitForRequests(m_server, kPasswordPath, 1));
        QCOMPARE(m_server.requests(kPasswordPath).last().json().value("password").toString(), password);
        QTRY_VERIFY(m_ui->snacks()->isShowing());
        QCOMPARE(m_ui->takeSnackTexts(), QStringList{"شماره یا رمز عبور اشتباه است"});
        QCOMPARE(m_ui->navigator()->top(), screen);
        // The refused password stays in the field, spaces included, and the button is ready for
        // another attempt.
        QCOMPARE(passwordOf(screen)->text(), password);
        QVERIFY(screen->loginButton()->isEnabled());
    }

    void eyeButtonShowsAndHidesThePassword()
    {
        auto* screen = openPasswordLogin();
        QTest::keyClicks(passwordOf(screen), "secret");
        QVERIFY(screen->obscurePassword());
        // The action flips obscurePassword() and the echo mode together. The text underneath must
        // survive both switches.
        screen->revealAction()->trigger();
        QVERIFY(!screen->obscurePassword());
        QCOMPARE(passwordOf(screen)->echoMode(), QLineEdit::Normal);
        screen->revealAction()->trigger();
        QCOMPARE(passwordOf(screen)->echoMode(), QLineEdit::Password);
        QCOMPARE(passwordOf(screen)->text(), QStringLiteral("secret"));
    }

    void passwordSuccessReplacesThePage()
    {
        // Without the delay the answer could arrive before the busy state was seen.
        m_server.delayNext(kPasswordPath, 1, 300ms);
        auto* screen = openPasswordLogin();
        // Watches for the page's deletion, which may come some time after it has been replaced.
        const QPointer<PasswordLoginScreen> guard(screen);
        QTest::keyClicks(phoneOf(screen), "09120000001");
        QTest::keyClicks(passwordOf(screen), "123456");
        clickOn(screen->loginButton());
        QTRY_VERIFY(screen->loginButton()->isBusy());
        QVERIFY(!screen->loginButton()->isEnabled());
        QTRY_COMPARE(m_ui->topStandIn(), SigninRoutes::dashboard);
        const auto snacks = m_ui->takeSnacks();
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(snacks[0].text, QStringLiteral("ورود موفقیت‌آمیز ✅"));
        QCOMPARE(snacks[0].color, QColor(0x2E, 0x7D, 0x32));
        QVERIFY(m_ui->net().stored(QStringLiteral("access_token")).has_value());
        // Still 2, so the workspace took the place of the login page; going back therefore reaches
        // the base page and not the form.
        QCOMPARE(m_ui->navigator()->depth(), 2);
        QTRY_VERIFY(!guard);
        m_ui->navigator()->pop();
        QCOMPARE(m_ui->topStandIn(), QStringLiteral("/base"));
    }

    void passwordPageLinks()
    {
        auto* screen = openPasswordLogin();
        clickOn(screen->registerLink());
        // Pages are told apart by object name here, so their types need not be included.
        QCOMPARE(m_ui->navigator()->top()->objectName(), QStringLiteral("RegisterScreen"));
        m_ui->navigator()->pop();
        clickOn(screen->otpLink());
        QCOMPARE(m_ui->navigator()->top()->objectName(), QStringLiteral("PhoneLoginScreen"));
        clickOn(qobject_cast<PhoneLoginScreen*>(m_ui->navigator()->top())->passwordLink());
        QCOMPARE(m_ui->navigator()->top()->objectName(), QStringLiteral("PasswordLoginScreen"));
        // Links push pages and do not return to one already open: base, password login, code login
        // and a second password login make 4. The register page was popped earlier and does not
        // count.
        QCOMPARE(m_ui->navigator()->depth(), 4);
    }
};

ZORVEL_TEST_MAIN(LoginScreensTest)
#include "tst_login_screens.moc"
