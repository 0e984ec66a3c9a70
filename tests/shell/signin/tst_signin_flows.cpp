// Whole sign-in journeys against the stand-in server, and pictures of each page.

#include "shell/i18n/language_choice_screen.h"
#include "core/i18n/language_notifier.h"
#include "core/net/token_store.h"
#include "widgets/common/busy_button.h"
#include "shell/signin/code_boxes.h"
#include "shell/signin/code_verify_screen.h"
#include "shell/signin/password_login_screen.h"
#include "shell/signin/phone_login_screen.h"
#include "shell/signin/register_screen.h"
#include "shell/signin/signin_field.h"
#include "shell/signin/signin_routes.h"
#include "tests/shell/signin/signin_harness.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

using namespace std::chrono_literals;

class SigninFlowsTest : public QObject {
    Q_OBJECT

private:
    StandinServer m_server;
    QStringList m_console;   // what the stand-in prints
    std::unique_ptr<SigninHarness> m_ui;

    // The last code the stand-in printed for a phone.
    QString printedCode(const QString& phone) const
    {
        // The phone goes into the pattern unescaped, which works because it consists of digits.
        // The group catches the five digits of the code.
        const QRegularExpression line(QStringLiteral("sign-in code for %1: (\\d{5})").arg(phone));
        // The stand-in prints from its own threads, holding its mutex.
        std::scoped_lock lock(m_server.mutex());
        // Goes from the newest line back, so a code sent again wins over an earlier one for the
        // same phone.
        for (auto it = m_console.crbegin(); it != m_console.crend(); ++it) {
            const auto match = line.match(*it);
            if (match.hasMatch())
                return match.captured(1);
        }
        // Without a matching line the result is empty, and the comparison with the expected code
        // then fails.
        return {};
    }
    // Addresses each box by its index and does not count on the focus moving on by itself. A
    // shorter text fills the first boxes, so "042" leaves the rest empty.
    void typeCode(CodeVerifyScreen* screen, const QString& code)
    {
        for (int i = 0; i < code.size(); ++i)
            QTest::keyClicks(screen->codeBoxes()->box(i), QString(code[i]).toLatin1().constData());
    }
    // Waits until the store is cleared, so a token read afterwards is not a leftover of the old
    // session.
    void removeSession() { await(m_ui->net().tokens().clear()); }

    static QString shotsFolder()
    {
        // The folder under the temp path is used when the variable is not set.
        return qEnvironmentVariable("ZORVEL_SHOTS_DIR", QDir::temp().filePath(QStringLiteral("shots")));
    }
    // Lets waiting events run first, so the picture shows the current state. It takes the window
    // and not the page, to include what lies on top of it. Nothing is compared with a stored
    // picture: a test fails here when the image is empty or cannot be saved. A failed QVERIFY
    // leaves just this helper, and the calling test goes on.
    void shoot(const QString& name)
    {
        QCoreApplication::processEvents();
        QDir().mkpath(shotsFolder());
        const QImage image = m_ui->window()->grab().toImage();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(QDir(shotsFolder()).filePath(QStringLiteral("signin-%1.png").arg(name))));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before start(), so no line is missed. The server calls it with its mutex held, which
        // is why it adds the line without locking.
        m_server.setLogger([this](const QString& line) { m_console << line; });
        // Makes the codes predictable: the tests type kStandinTestCode and also check that it is
        // the code printed for the phone.
        useStandinTestCode(m_server);
        QVERIFY(m_server.start());
    }
    // Clears scripted answers and printed lines. Accounts are not reset here, so one registered by
    // an earlier test may still exist.
    void init()
    {
        m_server.clearScripts();
        {
            std::scoped_lock lock(m_server.mutex());
            m_console.clear();
        }
        m_ui = std::make_unique<SigninHarness>(m_server.origin());
    }
    void cleanup() { m_ui.reset(); }

    void aNewShopOwnerRegistersWithThePrintedCode()
    {
        auto* choice = qobject_cast<LanguageChoiceScreen*>(m_ui->open(QStringLiteral("/language")));
        QVERIFY(choice);
        // The stored choice is loaded asynchronously; the page is used once the provider has a
        // value.
        QTRY_VERIFY(m_ui->container().read(selectedLanguageProvider).state().has_value());
        // The first card ("فارسی") has the focus as the page opens: Enter chooses it.
        QTRY_VERIFY(choice->focusWidget());
        QCOMPARE(choice->focusWidget()->accessibleName(), QStringLiteral("فارسی"));
        QTest::keyClick(choice->focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(m_ui->top<RegisterScreen>());
        QCOMPARE(m_ui->container().read(selectedLanguageProvider).state(), std::optional<QString>(QStringLiteral("fa")));
        auto* registration = m_ui->top<RegisterScreen>();
        // Coming from the language page gives the first-start presentation, without the test
        // passing the route argument itself.
        QCOMPARE(registration->presentation(), RegisterScreen::Presentation::firstStart);

        QTest::keyClicks(registration->phoneField()->lineEdit(), "9361112233");
        QTest::mouseClick(registration->sendButton(), Qt::LeftButton);
        QTRY_VERIFY(m_ui->top<CodeVerifyScreen>());
        auto* code = m_ui->top<CodeVerifyScreen>();
        QCOMPARE(code->variant(), CodeVerifyScreen::Variant::registration);
        // The stand-in prints the code it sent, as the demo shows it.
        QCOMPARE(printedCode(QStringLiteral("09361112233")), kStandinTestCode);
        // The full code does not submit by itself in this journey; the confirm button is pressed
        // after it.
        typeCode(code, kStandinTestCode);
        QTest::mouseClick(code->confirmButton(), Qt::LeftButton);
        // A new number goes on to the profile page, while a known one ends on the dashboard in the
        // next test.
        QTRY_COMPARE(m_ui->topStandIn(), SigninRoutes::completeProfile);
        QVERIFY(m_ui->net().stored(QStringLiteral("access_token")).has_value());
        QVERIFY(m_server.auth().account(QStringLiteral("09361112233")).has_value());
        // "change_phone" is no longer possible: the registration page is below.
        QCOMPARE(m_ui->navigator()->depth(), 2);
    }

    void theOwnerSignsInByPasswordAndThenByCode()
    {
        // By password, without a stored session.
        removeSession();
        // Makes sure the token found after signing in comes from this sign-in.
        QVERIFY(!m_ui->net().stored(QStringLiteral("access_token")).has_value());
        auto* password = qobject_cast<PasswordLoginScreen*>(m_ui->open(SigninRoutes::loginWithPassword));
        // The password page is given the number with its 0, the code page further down the ten
        // digits without it. Both mean the account 09120000001.
        QTest::keyClicks(password->phoneField()->lineEdit(), "09120000001");
        QTest::keyClicks(password->passwordField()->lineEdit(), "123456");
        QTest::mouseClick(password->loginButton(), Qt::LeftButton);
        QTRY_COMPARE(m_ui->topStandIn(), SigninRoutes::dashboard);
        QVERIFY(m_ui->net().stored(QStringLiteral("access_token")).has_value());
        m_ui->takeSnacks();

        // By code, after the session was removed again.
        removeSession();
        m_ui->navigator()->pushNamedAndRemoveUntil(SigninRoutes::loginWithPassword);
        // Fetched anew, because the page behind `password` left the top when the dashboard opened.
        auto* again = m_ui->top<PasswordLoginScreen>();
        QTest::mouseClick(again->otpLink(), Qt::LeftButton);
        auto* phone = m_ui->top<PhoneLoginScreen>();
        QVERIFY(phone);
        QTest::keyClicks(phone->phoneField()->lineEdit(), "9120000001");
        QTest::mouseClick(phone->sendButton(), Qt::LeftButton);
        QTRY_VERIFY(m_ui->top<CodeVerifyScreen>());
        auto* code = m_ui->top<CodeVerifyScreen>();
        // The same screen serves both journeys; the variant decides where a right code leads.
        QCOMPARE(code->variant(), CodeVerifyScreen::Variant::login);
        QCOMPARE(printedCode(QStringLiteral("09120000001")), kStandinTestCode);
        typeCode(code, kStandinTestCode);
        QTest::mouseClick(code->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(m_ui->topStandIn(), SigninRoutes::dashboard);
        QVERIFY(m_ui->net().stored(QStringLiteral("access_token")).has_value());
    }

    // The pages are opened on top of each other in one harness, so the order of the blocks is also
    // the order of the stack.
    void screenshots()
    {
        // Registration, routed, with a number typed.
        auto* routed = qobject_cast<RegisterScreen*>(m_ui->open(SigninRoutes::phone));
        // Nine digits, one short, so the picture shows the field with its error.
        QTest::keyClicks(routed->phoneField()->lineEdit(), "912345678");
        shoot(QStringLiteral("register"));

        // First start, after a refused request.
        m_server.scriptNext("/auth/send-otp", 1, StandinReply::failure(429, "تعداد درخواست‌ها زیاد است، لطفاً دو دقیقه دیگر دوباره تلاش کنید"));
        auto* first = qobject_cast<RegisterScreen*>(m_ui->open(SigninRoutes::phone, SigninRoutes::firstStartArgument));
        QTest::keyClicks(first->phoneField()->lineEdit(), "9123456789");
        QTest::mouseClick(first->sendButton(), Qt::LeftButton);
        // The refusal comes from the server and has to be waited for before the picture.
        QTRY_VERIFY(first->errorBox()->isVisible());
        shoot(QStringLiteral("register-first-start-error"));
        // The change hides the refusal box, and the press then brings the field's own error. That
        // check needs no server, so the picture can follow at once.
        first->phoneField()->lineEdit()->setText(QStringLiteral("0912"));
        QTest::mouseClick(first->sendButton(), Qt::LeftButton);
        shoot(QStringLiteral("register-first-start-invalid"));

        // The code page, part typed, counting down.
        auto* code = qobject_cast<CodeVerifyScreen*>(m_ui->open(SigninRoutes::verify, QStringLiteral("09123456789")));
        typeCode(code, QStringLiteral("042"));
        // 120 less 33 leaves 87 seconds on the page.
        m_ui->ticks()->fire(33);
        shoot(QStringLiteral("verify"));
        // 33 and 88 make 121 beats: 120 bring the countdown to zero and the last one allows the
        // resend.
        m_ui->ticks()->fire(88);
        typeCode(code, kStandinTestCode);
        shoot(QStringLiteral("verify-resend"));

        // Code login with a wrong number.
        auto* otp = qobject_cast<PhoneLoginScreen*>(m_ui->open(SigninRoutes::loginOtp));
        QTest::keyClicks(otp->phoneField()->lineEdit(), "0912");
        shoot(QStringLiteral("login-otp"));

        // Password login: the checks after a press, then busy.
        auto* password = qobject_cast<PasswordLoginScreen*>(m_ui->open(SigninRoutes::loginWithPassword));
        // Pressed with both fields empty to bring out their errors.
        QTest::mouseClick(password->loginButton(), Qt::LeftButton);
        shoot(QStringLiteral("login-password-errors"));
        // Long enough to cover the 200 ms pause and the picture while the button is still busy.
        m_server.delayNext("/auth/login-with-password", 1, 1500ms);
        QTest::keyClicks(password->phoneField()->lineEdit(), "09120000001");
        QTest::keyClicks(password->passwordField()->lineEdit(), "123456");
        QTest::mouseClick(password->loginButton(), Qt::LeftButton);
        QTRY_VERIFY(password->loginButton()->isBusy());
        QTest::qWait(200);
        shoot(QStringLiteral("login-password-busy"));
        QTRY_COMPARE(m_ui->topStandIn(), SigninRoutes::dashboard);
        shoot(QStringLiteral("login-password-success"));
    }

    void screenshotsInEnglish()
    {
        // The Persian harness from init() goes first, so that two windows do not exist side by
        // side while the English one is built.
        m_ui.reset();
        m_ui = std::make_unique<SigninHarness>(m_server.origin(), QStringLiteral("en"));
        auto* password = qobject_cast<PasswordLoginScreen*>(m_ui->open(SigninRoutes::loginWithPassword));
        // The direction comes from the language of the harness: left to right here, right to left
        // in Persian.
        QCOMPARE(password->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(password->headerTitle()->text(), QStringLiteral("Sign in"));
        shoot(QStringLiteral("login-password-en"));
        m_ui->open(SigninRoutes::verifyLoginOtp, QStringLiteral("09120000001"));
        shoot(QStringLiteral("verify-en"));
    }
};

ZORVEL_TEST_MAIN(SigninFlowsTest)
#include "tst_signin_flows.moc"
