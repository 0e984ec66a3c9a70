// The registration page in both presentations, against the stand-in server.

#include "widgets/net/no_internet_dialog.h"
#include "widgets/common/busy_button.h"
#include "shell/signin/clamped_label.h"
#include "shell/signin/register_screen.h"
#include "shell/signin/signin_field.h"
#include "shell/signin/signin_routes.h"
#include "shell/signin/signin_state.h"
#include "platform/fakes/fake_connectivity.h"
#include "tests/shell/signin/signin_harness.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

using namespace std::chrono_literals;

namespace {
// The checks for zero requests mean something only if this is the path the page posts to. The
// tests that read a sent request under the same constant show that it is.
const QString kSendOtp = QStringLiteral("/auth/send-otp");
const QString kInvalidPhone = QStringLiteral("شماره موبایل نامعتبر است");
} // namespace

// Drives the registration page from typed characters to the request the server receives and the
// page that opens next. The argument given when opening picks the presentation: the routed one
// filters the typing and shows errors from the first edit, while first start takes any characters
// and checks them from the first press on. One server serves the whole class, and init() clears it
// and builds a new harness, so answers, counts and pages do not leak between tests. Scripted
// answers and delays must be set before the press they are meant for.
class RegisterScreenTest : public QObject {
    Q_OBJECT

private:
    // Started once and kept for all tests. Declared before m_ui, it is also destroyed after it.
    StandinServer m_server;
    std::unique_ptr<SigninHarness> m_ui;

    // A plain page goes below first, so the depth is 1 for "/base", 2 with the registration page
    // and 3 once the code page opens. The depth checks in the tests count on this.
    RegisterScreen* openRouted()
    {
        m_ui->open(QStringLiteral("/base"));
        return qobject_cast<RegisterScreen*>(m_ui->open(SigninRoutes::phone));
    }
    // Differs from openRouted() by the route argument alone; the stack is the same.
    RegisterScreen* openFirstStart()
    {
        m_ui->open(QStringLiteral("/base"));
        return qobject_cast<RegisterScreen*>(m_ui->open(SigninRoutes::phone, SigninRoutes::firstStartArgument));
    }
    static QLineEdit* input(RegisterScreen* screen) { return screen->phoneField()->lineEdit(); }
    static std::optional<QString> fieldError(RegisterScreen* screen) { return screen->phoneField()->error(); }

private Q_SLOTS:
    // When this fails, Qt Test runs none of the tests, so they need not check the server again.
    void initTestCase() { QVERIFY(m_server.start()); }
    // Runs before each data row too, not just once per slot, so a row cannot see the requests or
    // the typed text of the row before it.
    void init()
    {
        m_server.clearScripts();
        m_server.clearRequests();
        m_ui = std::make_unique<SigninHarness>(m_server.origin());
    }
    void cleanup() { m_ui.reset(); }

    // --- routed presentation ---

    void routedShowsTheTranslatedTexts()
    {
        auto* screen = openRouted();
        QCOMPARE(screen->headerTitle()->text(), QStringLiteral("زورول"));
        QCOMPARE(screen->headerSubtitle()->text(), QStringLiteral("هوشمندسازی کسب‌وکارها"));
        QCOMPARE(screen->sendButton()->label(), QStringLiteral("دریافت کد تأیید"));
        QCOMPARE(input(screen)->placeholderText(), QStringLiteral("شماره موبایل"));
        QCOMPARE(screen->phoneField()->prefixText(), QStringLiteral("+98"));
        QCOMPARE(screen->loginLink()->text(), QStringLiteral("حساب کاربری دارید؟ وارد شوید"));
        // The routed page has no error box at all, as it reports failures in a snack bar. First
        // start has one that begins hidden.
        QVERIFY(!screen->errorBox());
        // The number reads left to right in the Persian interface too.
        QCOMPARE(screen->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(input(screen)->layoutDirection(), Qt::LeftToRight);
    }

    // Typing goes into the phone field as soon as the page opens.
    void phoneFieldHasTheFocusWhenThePageOpens()
    {
        auto* screen = openRouted();
        // Focus arrives through the event loop after the window opens, so it has to be waited for.
        QTRY_COMPARE(QApplication::focusWidget(), input(screen));
        // The keys go to whatever has the focus and not to the field by name; otherwise the test
        // would pass with the focus elsewhere.
        TestInput::typeText(QApplication::focusWidget(), QStringLiteral("۹۱۲۳۴۵۶۷۸۹"));
        QCOMPARE(input(screen)->text(), QStringLiteral("9123456789"));
    }

    void routedFieldTakesDigitsOfAnyScriptAndDropsAnEleventhDigit()
    {
        auto* screen = openRouted();
        // Two Persian digits, an Arabic-Indic one, a letter and a space: the three digits stay as
        // ASCII and the rest is dropped.
        TestInput::typeText(input(screen), QStringLiteral("۹۱٢x "));
        QCOMPARE(input(screen)->text(), QStringLiteral("912"));
        input(screen)->clear();
        QTest::keyClicks(input(screen), "91234567891");
        QCOMPARE(input(screen)->text(), QStringLiteral("9123456789"));
        // The provider must follow the field's final text, so the refused eleventh digit may not
        // reach it either.
        QCOMPARE(m_ui->container().read(registerPhoneProvider).state(), QStringLiteral("9123456789"));
    }

    void routedErrorShowsFromTheFirstEditOn()
    {
        auto* screen = openRouted();
        QCOMPARE(fieldError(screen), std::nullopt);
        QTest::keyClicks(input(screen), "0");
        QCOMPARE(fieldError(screen), kInvalidPhone);   // ten digits must begin with 9
        input(screen)->clear();
        QTest::keyClicks(input(screen), "9123456789");
        QCOMPARE(fieldError(screen), std::nullopt);
        // Leaves 912345678, nine digits. The error follows the text in both directions and does
        // not wait for a press.
        QTest::keyClick(input(screen), Qt::Key_Backspace);
        QCOMPARE(fieldError(screen), kInvalidPhone);
    }

    void routedSendWithBadNumberSendsNothing_data()
    {
        QTest::addColumn<QString>("typed");
        // Nothing is edited in this row, so the error has to come from the press itself.
        QTest::newRow("empty") << "";
        // Ten digits, so the length is right and the first digit alone makes it fail.
        QTest::newRow("leading zero") << "0123456789";
        QTest::newRow("short") << "912345";
    }
    void routedSendWithBadNumberSendsNothing()
    {
        QFETCH(QString, typed);
        auto* screen = openRouted();
        // keyClicks() takes a C string; the rows are plain ASCII, so the conversion loses nothing.
        QTest::keyClicks(input(screen), typed.toLatin1().constData());
        clickOn(screen->sendButton());
        QCOMPARE(fieldError(screen), kInvalidPhone);
        // There is no event to wait for when nothing should happen. The pause gives a wrongly sent
        // request time to reach the server before the count is read.
        QTest::qWait(50);
        QCOMPARE(m_server.requestCount(kSendOtp), 0);
        QCOMPARE(m_ui->navigator()->top(), screen);
    }

    void routedSendOpensTheCodePageWithTheElevenDigits()
    {
        // Without the delay the answer could arrive before the busy state is seen.
        m_server.delayNext(kSendOtp, 1, 300ms);
        auto* screen = openRouted();
        QTest::keyClicks(input(screen), "9351234567");
        clickOn(screen->sendButton());
        // Busy and disabled while the request runs.
        QTRY_VERIFY(screen->sendButton()->isBusy());
        QVERIFY(!screen->sendButton()->isEnabled());
        QTRY_COMPARE(m_ui->navigator()->depth(), 3);
        // The ten typed digits 9351234567 go out with a 0 in front.
        QCOMPARE(m_server.requests(kSendOtp).last().json().value("phone").toString(), QStringLiteral("09351234567"));
        const auto route = m_ui->navigator()->settingsOf(m_ui->navigator()->top());
        // The settings are optional, and the lines below read through them.
        QVERIFY(route);
        QCOMPARE(route->name, SigninRoutes::verify);
        // The code page gets the number in the form that was sent, not the one that was typed.
        QCOMPARE(route->argument.toString(), QStringLiteral("09351234567"));
        // The registration page stays below the code page.
        QVERIFY(m_ui->navigator()->contains(screen));
        // The page is kept below, so its button must be idle again for a user who comes back.
        QVERIFY(!screen->sendButton()->isBusy());
    }

    void routedFailuresShowARedSnackBar_data()
    {
        QTest::addColumn<StandinReply>("answer");
        QTest::addColumn<QString>("text");
        // A failed request shows the server's own message behind a fixed prefix.
        QTest::newRow("refused") << StandinReply::failure(429, "لطفاً کمی صبر کنید")
                                 << "خطای غیرمنتظره: لطفاً کمی صبر کنید";
        // The request itself succeeds and the body says no. The page therefore has to look at
        // "success", and with no message to quote it shows a fixed text.
        QTest::newRow("not sent") << StandinReply::json({{"success", false}}) << "خطا در ثبت‌نام";
    }
    void routedFailuresShowARedSnackBar()
    {
        QFETCH(StandinReply, answer);
        QFETCH(QString, text);
        m_server.scriptNext(kSendOtp, 1, answer);
        auto* screen = openRouted();
        QTest::keyClicks(input(screen), "9351234567");
        clickOn(screen->sendButton());
        QTRY_VERIFY(m_ui->snacks()->isShowing());
        const auto snacks = m_ui->takeSnacks();
        // One failure gives one message, even if the page hears of the state more than once.
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(snacks[0].text, text);
        QCOMPARE(snacks[0].color, QColor(0xF4, 0x43, 0x36));
        QCOMPARE(m_ui->navigator()->top(), screen);
        QVERIFY(screen->sendButton()->isEnabled());
        // The number stays and the button works again, so the user can retry without typing.
        QCOMPARE(input(screen)->text(), QStringLiteral("9351234567"));
    }

    // The container outlives the popped page, so a page opened later may find the old failure
    // still in the state. It must react to new outcomes and not to the one it starts with.
    void routedAnEarlierOutcomeIsNotReplayed()
    {
        m_server.scriptNext(kSendOtp, 1, StandinReply::json({{"success", false}}));
        auto* screen = openRouted();
        QTest::keyClicks(input(screen), "9351234567");
        clickOn(screen->sendButton());
        QTRY_VERIFY(m_ui->snacks()->isShowing());
        // Takes the first message away, so anything showing later can only come from the second
        // page.
        m_ui->takeSnacks();
        m_ui->navigator()->pop();
        m_ui->open(SigninRoutes::phone);
        QTest::qWait(50);
        QVERIFY(!m_ui->snacks()->isShowing());
        QCOMPARE(m_ui->navigator()->depth(), 2);
    }

    void routedOfflineShowsTheNoticeAndSendsNothing()
    {
        m_ui->net().app.fakes.connectivity->setOffline();
        auto* screen = openRouted();
        QTest::keyClicks(input(screen), "9351234567");
        clickOn(screen->sendButton());
        QTRY_VERIFY(m_ui->window()->findChild<NoInternetDialog*>());
        // The notice has to come before the request, not after a failed attempt to send one.
        QCOMPARE(m_server.requestCount(kSendOtp), 0);
        QCOMPARE(m_ui->navigator()->top(), screen);
    }

    void loginLinkOpensThePasswordPage()
    {
        auto* screen = openRouted();
        clickOn(screen->loginLink());
        // The password page is opened without route settings, so the object name is what tells it
        // apart.
        QCOMPARE(m_ui->navigator()->settingsOf(m_ui->navigator()->top()), std::nullopt);
        QCOMPARE(m_ui->navigator()->top()->objectName(), QStringLiteral("PasswordLoginScreen"));
        QVERIFY(m_ui->navigator()->contains(screen));
    }

    // --- first-start presentation ---

    void firstStartHasTheSameTextsAndAPrefixBox()
    {
        auto* screen = openFirstStart();
        QCOMPARE(screen->presentation(), RegisterScreen::Presentation::firstStart);
        QCOMPARE(screen->sendButton()->label(), QStringLiteral("دریافت کد تأیید"));
        QCOMPARE(screen->phoneField()->prefixLabel()->objectName(), QStringLiteral("prefixBox"));
        // The box exists from the start and is merely hidden, unlike in the routed presentation,
        // where the pointer is null.
        QVERIFY(screen->errorBox()->isHidden());
    }

    // "shown" is what the field holds after typing, and "sent" tells whether the press may cause a
    // request. Bad input stays visible as typed, where the routed field would drop or refuse part
    // of it.
    void firstStartChecksOnlyAfterTheFirstPress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("sent");
        QTest::newRow("empty") << "" << "" << false;
        QTest::newRow("space inside") << "935 1234567" << "935 1234567" << false;
        QTest::newRow("leading zero") << "09351234567" << "09351234567" << false;
        // Ten characters beginning with 9, so the letter is the sole reason to refuse it.
        QTest::newRow("letters") << "93512345a7" << "93512345a7" << false;
        // A Persian keyboard layout types these: the same number.
        QTest::newRow("persian digits") << "۹۳۵۱۲۳۴۵۶۸" << "9351234568" << true;
        QTest::newRow("arabic-indic digits") << "٩٣٥١٢٣٤٥٦٩" << "9351234569" << true;
        QTest::newRow("eleven digits") << "93512345678" << "93512345678" << false;
        QTest::newRow("ten digits with 9") << "9351234567" << "9351234567" << true;
    }
    void firstStartChecksOnlyAfterTheFirstPress()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, sent);
        auto* screen = openFirstStart();
        TestInput::typeText(input(screen), typed);
        QCOMPARE(input(screen)->text(), shown);   // any characters are taken, digits as ASCII
        // Even a wrong number shows no error before the first press.
        QCOMPARE(fieldError(screen), std::nullopt);
        clickOn(screen->sendButton());
        // The press switches the check on: a good number still has no error, a bad one gets it at
        // once.
        QCOMPARE(fieldError(screen), sent ? std::nullopt : std::optional<QString>(kInvalidPhone));
        if (!sent) {
            QTest::qWait(50);
            QCOMPARE(m_server.requestCount(kSendOtp), 0);
            // From now on the check follows every change.
            input(screen)->setText(QStringLiteral("9351234567"));
            QCOMPARE(fieldError(screen), std::nullopt);
            // Three digits bring the error back without another press.
            input(screen)->setText(QStringLiteral("935"));
            QCOMPARE(fieldError(screen), kInvalidPhone);
            return;
        }
        QTRY_COMPARE(m_ui->navigator()->depth(), 3);
        // Built from the shown text, so "۹۳۵۱۲۳۴۵۶۸" has to arrive as 09351234568 in ASCII digits.
        const QString phone = QLatin1Char('0') + shown;
        // The whole body is compared, so a missing or an added field fails too.
        QCOMPARE(m_server.requests(kSendOtp).last().json(),
                 (QJsonObject{{"phone", phone}, {"language", "fa"}}));
        const auto route = m_ui->navigator()->settingsOf(m_ui->navigator()->top());
        QCOMPARE(route->name, SigninRoutes::verify);
        QCOMPARE(route->argument.toString(), phone);
    }

    void firstStartFailureShowsTheBoxUntilTheNumberChanges()
    {
        m_server.scriptNext(kSendOtp, 1, StandinReply::failure(400, "این شماره مسدود شده است"));
        auto* screen = openFirstStart();
        QTest::keyClicks(input(screen), "9351234567");
        clickOn(screen->sendButton());
        QTRY_VERIFY(screen->errorBox()->isVisible());
        // The label may be clamped on screen, so the full text is compared and not what fits.
        QCOMPARE(screen->errorBoxText()->fullText(), QStringLiteral("این شماره مسدود شده است"));
        QVERIFY(!m_ui->snacks()->isShowing());
        QCOMPARE(m_ui->navigator()->top(), screen);
        // Gives eleven digits, which is no valid number. The box goes away all the same, because
        // it spoke of the number sent before and any change makes it out of date.
        QTest::keyClicks(input(screen), "1");
        QVERIFY(screen->errorBox()->isHidden());
    }

    // The routed button is disabled during a request and this one is not. Code that wants to know
    // whether a request runs has to ask isBusy(), not isEnabled().
    void firstStartButtonStaysEnabledWhileSending()
    {
        m_server.delayNext(kSendOtp, 1, 400ms);
        auto* screen = openFirstStart();
        QTest::keyClicks(input(screen), "9351234567");
        clickOn(screen->sendButton());
        QTRY_VERIFY(screen->sendButton()->isBusy());
        QVERIFY(screen->sendButton()->isEnabled());
        QTRY_COMPARE(m_ui->navigator()->depth(), 3);
    }

    void firstStartLeftWhileSendingOpensNothing()
    {
        m_server.delayNext(kSendOtp, 1, 300ms);
        auto* screen = openFirstStart();
        QTest::keyClicks(input(screen), "9351234567");
        clickOn(screen->sendButton());
        // The request must have reached the server before the page goes, or the test would cover a
        // press that sent nothing.
        QVERIFY(m_ui->waitForRequests(m_server, kSendOtp, 1));
        m_ui->navigator()->pop();
        // Longer than the 300 ms delay, so the answer comes back while the page is gone.
        QTest::qWait(500);
        QCOMPARE(m_ui->navigator()->depth(), 1);
        QCOMPARE(m_ui->topStandIn(), QStringLiteral("/base"));
    }

    void firstStartEditDuringSendingIsNotASuccess()
    {
        // The number changes while a refused request runs: the fresh state is
        // not taken for that request's success.
        m_server.scriptNext(kSendOtp, 1, StandinReply::failure(400, "نه"));
        // Refusal and delay apply to the same request. The 300 ms leave time for the edit, and the
        // 500 ms wait below covers the late answer.
        m_server.delayNext(kSendOtp, 1, 300ms);
        auto* screen = openFirstStart();
        QTest::keyClicks(input(screen), "9351234567");
        clickOn(screen->sendButton());
        QVERIFY(m_ui->waitForRequests(m_server, kSendOtp, 1));
        // The edit gives the page a state without error while the request still runs. Reading "no
        // error" as success would open the code page for a refused number.
        QTest::keyClick(input(screen), Qt::Key_Backspace);
        QTest::qWait(500);
        QCOMPARE(m_ui->navigator()->top(), screen);
    }
};

ZORVEL_TEST_MAIN(RegisterScreenTest)
#include "tst_register_screen.moc"
