// The code verification page in both variants, against the stand-in server.

#include "core/net/session_service.h"
#include "core/session/current_user.h"
#include "widgets/common/busy_button.h"
#include "shell/signin/code_boxes.h"
#include "shell/signin/code_verify_screen.h"
#include "shell/signin/signin_routes.h"
#include "tests/shell/signin/signin_harness.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>

using namespace std::chrono_literals;

namespace {
const QString kOwner = QStringLiteral("09120000001");
const QString kNewPhone = QStringLiteral("09351234567");
const QColor kRed(0xF4, 0x43, 0x36);
} // namespace

class CodeVerifyScreenTest : public QObject {
    Q_OBJECT

private:
    // One server runs for the whole class, while each test, and each data row, gets its own
    // window.
    StandinServer m_server;
    std::unique_ptr<SigninHarness> m_ui;

    // Opens the plain base page first, so the code page sits at depth 2 and going back has
    // somewhere to land. The phone is a QVariant because some tests pass no argument at all. The
    // cast gives null if the route opened a different kind of page.
    CodeVerifyScreen* openCode(bool login, const QVariant& phone)
    {
        m_ui->open(QStringLiteral("/base"));
        return qobject_cast<CodeVerifyScreen*>(
            m_ui->open(login ? SigninRoutes::verifyLoginOtp : SigninRoutes::verify, phone));
    }
    static QLineEdit* box(CodeVerifyScreen* screen, int i) { return screen->codeBoxes()->box(i); }
    // Sends digit i directly to box i instead of to the focused widget, so tests that use it do
    // not depend on how the focus moves. A shorter code leaves the later boxes as they were:
    // "1234" does not touch the fifth.
    static void typeCode(CodeVerifyScreen* screen, const QString& code)
    {
        for (int i = 0; i < code.size(); ++i)
            QTest::keyClicks(box(screen, i), QString(code[i]).toLatin1().constData());
    }

private Q_SLOTS:
    void initTestCase()
    {
        useStandinTestCode(m_server);
        QVERIFY(m_server.start());
    }
    void init()
    {
        // The server keeps its scripted answers and recorded requests between tests. Both are
        // cleared here, since a leftover delay would change the timing of the next test and old
        // requests would spoil the counts that are expected to be 0.
        m_server.clearScripts();
        m_server.clearRequests();
        m_ui = std::make_unique<SigninHarness>(m_server.origin());
    }
    // Destroys the window while the server is still running, not at the start of the next test.
    void cleanup() { m_ui.reset(); }

    void showsTheTextsAndFiveBoxesLeftToRight()
    {
        auto* screen = openCode(false, kNewPhone);
        QCOMPARE(screen->headerTitle()->text(), QStringLiteral("زورول"));
        QCOMPARE(screen->confirmButton()->label(), QStringLiteral("تأیید"));
        QCOMPARE(screen->changePhoneLink()->text(), QStringLiteral("تغییر شماره موبایل"));
        // The interface is in Persian, which runs right to left, yet the boxes must keep the order
        // in which a code is read. The positions are compared as well, since the direction
        // property alone does not prove where the boxes ended up.
        QCOMPARE(screen->codeBoxes()->layoutDirection(), Qt::LeftToRight);
        for (int i = 0; i + 1 < CodeBoxes::boxCount; ++i)
            QVERIFY(box(screen, i)->x() < box(screen, i + 1)->x());
        // QVERIFY leaves the test when the label is missing, so the next statement never follows a
        // null pointer.
        QVERIFY(screen->findChild<QLabel*>("manualEntryHint"));
        QCOMPARE(screen->findChild<QLabel*>("manualEntryHint")->text(),
                 QStringLiteral("اگر کد به‌صورت خودکار وارد نشد، لطفاً دستی وارد کنید."));
    }

    void confirmNeedsAllFiveDigits()
    {
        auto* screen = openCode(false, kNewPhone);
        typeCode(screen, QStringLiteral("1234"));
        QVERIFY(!screen->confirmButton()->isEnabled());
        // The first four boxes already hold these same digits, so the fifth is what completes the
        // code.
        typeCode(screen, QStringLiteral("12345"));
        QVERIFY(screen->confirmButton()->isEnabled());
        // Emptying a middle box shows that the button depends on the whole code and not just on
        // the last box.
        box(screen, 2)->clear();
        QVERIFY(!screen->confirmButton()->isEnabled());
    }

    void focusFollowsTheDigits_data()
    {
        QTest::addColumn<bool>("login");
        QTest::newRow("login") << true;
        QTest::newRow("registration") << false;
    }
    void focusFollowsTheDigits()
    {
        QFETCH(bool, login);
        auto* screen = openCode(login, kNewPhone);
        box(screen, 0)->setFocus();
        for (int i = 0; i < CodeBoxes::boxCount; ++i) {
            // The key goes to whatever has the focus, so each round works only if the previous one
            // moved the focus on.
            QTest::keyClicks(QApplication::focusWidget(), "7");
            QCOMPARE(box(screen, i)->text(), QStringLiteral("7"));
            // For i = 3 the expected box is 4; for i = 4 the qMin gives 4 again, so the focus
            // stays in the last box.
            QCOMPARE(QApplication::focusWidget(), box(screen, qMin(i + 1, CodeBoxes::boxCount - 1)));
        }
        // Deleting the digit of the third box moves back to the second.
        box(screen, 2)->setFocus();
        // End puts the cursor behind the digit, so that Backspace has something to delete.
        QTest::keyClick(box(screen, 2), Qt::Key_End);
        QTest::keyClick(box(screen, 2), Qt::Key_Backspace);
        QCOMPARE(box(screen, 2)->text(), QString());
        QCOMPARE(QApplication::focusWidget(), box(screen, 1));
        // A dropped character moves nothing.
        box(screen, 2)->setFocus();
        TestInput::typeText(box(screen, 2), QStringLiteral("x"));
        QCOMPARE(box(screen, 2)->text(), QString());
        QCOMPARE(QApplication::focusWidget(), box(screen, 2));
        // Backspace in an empty box: only the registration variant goes back and clears.
        QTest::keyClick(box(screen, 2), Qt::Key_Backspace);
        // By now the first two boxes hold 7 and the third is empty. The login variant leaves the
        // focus and the second box alone; registration moves to the second box and empties it.
        if (login) {
            QCOMPARE(QApplication::focusWidget(), box(screen, 2));
            QCOMPARE(box(screen, 1)->text(), QStringLiteral("7"));
        } else {
            QCOMPARE(QApplication::focusWidget(), box(screen, 1));
            QCOMPARE(box(screen, 1)->text(), QString());
            QCOMPARE(box(screen, 0)->text(), QStringLiteral("7"));   // only one box is cleared
        }
    }

    void boxesTakeOneDigitOfAnyScript()
    {
        auto* screen = openCode(false, kNewPhone);
        TestInput::typeText(box(screen, 0), QStringLiteral("a"));
        QCOMPARE(box(screen, 0)->text(), QString());
        // A Persian digit here and an Arabic-Indic one in the next box both come out as ASCII, so
        // code() gives the same text whatever keyboard was used.
        TestInput::typeText(box(screen, 0), QStringLiteral("۱"));
        QCOMPARE(box(screen, 0)->text(), QStringLiteral("1"));
        TestInput::typeText(box(screen, 1), QStringLiteral("٢"));
        QCOMPARE(box(screen, 1)->text(), QStringLiteral("2"));
        // The boxes are emptied so that the "1" expected at the end can come only from the paste.
        box(screen, 0)->clear();
        box(screen, 1)->clear();
        box(screen, 0)->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("12345"));
        box(screen, 0)->paste();
        QCOMPARE(screen->codeBoxes()->code(), QStringLiteral("1"));   // a paste does not spread
    }

    void countdownThenResendRestartsIt_data()
    {
        QTest::addColumn<bool>("login");
        QTest::addColumn<QString>("path");
        // The variants ask for a new code at different addresses, so the path is part of the row.
        QTest::newRow("login") << true << "/auth/login-otp";
        QTest::newRow("registration") << false << "/auth/send-otp";
    }
    void countdownThenResendRestartsIt()
    {
        QFETCH(bool, login);
        QFETCH(QString, path);
        auto* screen = openCode(login, kOwner);
        auto* resend = screen->resendButton();
        QVERIFY(!resend->isEnabled());
        QCOMPARE(resend->text(), QStringLiteral("تا 120 ثانیه دیگر"));
        m_ui->ticks()->fire(1);
        QCOMPARE(resend->text(), QStringLiteral("تا 119 ثانیه دیگر"));
        // After 1 + 119 ticks the text has reached 0 but the button is still locked. The 121st
        // tick unlocks it and stops the source, which is why other tests fire 121 ticks at once.
        m_ui->ticks()->fire(119);
        QCOMPARE(resend->text(), QStringLiteral("تا 0 ثانیه دیگر"));
        QVERIFY(!resend->isEnabled());
        m_ui->ticks()->fire(1);
        QCOMPARE(resend->text(), QStringLiteral("ارسال مجدد کد"));
        QVERIFY(resend->isEnabled());
        QVERIFY(!m_ui->ticks()->isActive());

        clickOn(resend);
        // The countdown starts again on the click itself; this is checked before the test waits
        // for the request to arrive.
        QCOMPARE(resend->text(), QStringLiteral("تا 120 ثانیه دیگر"));
        QVERIFY(!resend->isEnabled());
        QVERIFY(m_ui->ticks()->isActive());
        QVERIFY(m_ui->waitForRequests(m_server, path, 1));
        QCOMPARE(m_server.requests(path).last().json().value("phone").toString(), kOwner);
        // The absence of a message cannot be waited for, so a short fixed pause gives an unwanted
        // one time to appear.
        QTest::qWait(50);
        QVERIFY(!m_ui->snacks()->isShowing());   // a resend that worked says nothing
        QCOMPARE(m_ui->navigator()->top(), screen);
    }

    void withoutPhoneNothingIsSent_data()
    {
        QTest::addColumn<QVariant>("argument");
        QTest::newRow("none") << QVariant();
        QTest::newRow("empty") << QVariant(QString());
    }
    // A missing argument and an empty string must behave alike: the page opens, but both buttons
    // answer with the invalid number message instead of a request.
    void withoutPhoneNothingIsSent()
    {
        QFETCH(QVariant, argument);
        auto* screen = openCode(false, argument);
        typeCode(screen, kStandinTestCode);
        clickOn(screen->confirmButton());
        QCOMPARE(m_ui->takeSnackTexts(), QStringList{"شماره موبایل نامعتبر است"});
        // Resend is locked until the countdown has run out, and a click on it before that would
        // prove nothing.
        m_ui->ticks()->fire(121);
        clickOn(screen->resendButton());
        QCOMPARE(m_ui->takeSnackTexts(), QStringList{"شماره موبایل نامعتبر است"});
        // A request sent by mistake would need a moment to reach the server, so the counts are
        // read after a pause.
        QTest::qWait(50);
        QCOMPARE(m_server.requestCount("/auth/verify-otp"), 0);
        QCOMPARE(m_server.requestCount("/auth/send-otp"), 0);
        QVERIFY(screen->resendButton()->isEnabled());   // the countdown did not restart
    }

    void refusedCodeKeepsTheDigits_data()
    {
        QTest::addColumn<bool>("login");
        QTest::addColumn<QString>("text");
        QTest::newRow("login") << true << "کد ورود اشتباه یا منقضی شده";
        QTest::newRow("registration") << false << "کد تأیید اشتباه است";
    }
    void refusedCodeKeepsTheDigits()
    {
        QFETCH(bool, login);
        QFETCH(QString, text);
        auto* screen = openCode(login, kOwner);
        typeCode(screen, QStringLiteral("99999"));
        clickOn(screen->confirmButton());
        // The refusal comes back asynchronously, so this polls. The snack is then checked for its
        // text, which differs between the variants, and for its colour.
        QTRY_VERIFY(m_ui->snacks()->isShowing());
        const auto snacks = m_ui->takeSnacks();
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(snacks[0].text, text);
        QCOMPARE(snacks[0].color, kRed);
        QCOMPARE(m_ui->navigator()->top(), screen);
        // The digits stay and the button is free again, so a single wrong digit can be corrected
        // and sent without retyping the rest.
        QCOMPARE(screen->codeBoxes()->code(), QStringLiteral("99999"));
        QVERIFY(screen->confirmButton()->isEnabled());
        QVERIFY(!screen->confirmButton()->isBusy());
    }

    void registrationSuccessOpensTheBusinessProfileInItsPlace()
    {
        // The page is opened directly here, with no earlier page to ask for a code, so the test
        // requests one through the session service first.
        await(m_ui->container().read(sessionServiceProvider).sendOtp(kNewPhone));
        auto* screen = openCode(false, kNewPhone);
        // The page will be replaced and deleted; the QPointer lets the test notice that without
        // touching a dangling pointer.
        const QPointer<CodeVerifyScreen> guard(screen);
        typeCode(screen, kStandinTestCode);
        clickOn(screen->confirmButton());
        QTRY_COMPARE(m_ui->topStandIn(), SigninRoutes::completeProfile);
        const auto snacks = m_ui->takeSnacks();
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(snacks[0].text, QStringLiteral("ورود با موفقیت انجام شد"));
        QCOMPARE(snacks[0].color, QColor(0x2E, 0x7D, 0x32));
        QVERIFY(m_ui->net().stored(QStringLiteral("access_token")).has_value());
        // Back does not return to the code page.
        QCOMPARE(m_ui->navigator()->depth(), 2);
        // Deletion may wait for the event loop, so the guard is polled before going back.
        QTRY_VERIFY(!guard);
        m_ui->navigator()->pop();
        QCOMPARE(m_ui->topStandIn(), QStringLiteral("/base"));
    }

    // The keyboard alone: the first box has the focus when the page opens, a
    // code typed in Persian digits fills the boxes, Enter submits it (only
    // when it is complete).
    void keyboardAloneSignsIn()
    {
        await(m_ui->container().read(sessionServiceProvider).loginOtp(kOwner));
        auto* screen = openCode(true, kOwner);
        // Focus arrives only once the window system has activated the window, hence the polling
        // comparison.
        QTRY_COMPARE(QApplication::focusWidget(), box(screen, 0));
        for (QChar digit : QStringLiteral("۰۴۵۲"))
            TestInput::typeText(QApplication::focusWidget(), QString(digit));
        // Return is tried on the incomplete code and the keypad's Enter on the complete one, so
        // both keys are covered.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::qWait(100);
        QVERIFY(m_ui->topStandIn() != SigninRoutes::dashboard);   // four digits are not a code
        QVERIFY(m_server.requests(QStringLiteral("/auth/verify-otp")).isEmpty());
        // The last digit is Arabic-Indic after four Persian ones; mixed scripts must still give
        // the plain ASCII code.
        TestInput::typeText(QApplication::focusWidget(), QStringLiteral("١"));
        QCOMPARE(screen->codeBoxes()->code(), kStandinTestCode);
        // Accessible names count from 1, so box 0 is announced with the number 1.
        QCOMPARE(box(screen, 0)->accessibleName(), QStringLiteral("کد تأیید پیامک‌شده را وارد کنید 1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QTRY_COMPARE(m_ui->topStandIn(), SigninRoutes::dashboard);
    }

    void loginSuccessOpensTheWorkspaceAndRefetchesTheUser()
    {
        // Starting with another user's session makes the change visible: the stored token must
        // differ afterwards, and the loaded user is out of date.
        const QString staffToken = m_ui->signInStaff(m_server);
        // Counting starts after the staff user has loaded, so that only what the login causes is
        // counted.
        const auto invalidations = m_ui->countUserInvalidations();
        await(m_ui->container().read(sessionServiceProvider).loginOtp(kOwner));
        auto* screen = openCode(true, kOwner);
        typeCode(screen, kStandinTestCode);
        clickOn(screen->confirmButton());
        QTRY_COMPARE(m_ui->topStandIn(), SigninRoutes::dashboard);
        QVERIFY(!m_ui->snacks()->isShowing());
        // With value_or, a missing token compares equal to staffToken and fails the check, just as
        // an unchanged token does.
        QVERIFY(m_ui->net().stored(QStringLiteral("access_token")).value_or(staffToken) != staffToken);
        QCOMPARE(*invalidations, 1);
        QCOMPARE(m_ui->navigator()->depth(), 2);
    }

    void aResendFinishingDuringVerificationDoesNotSignIn()
    {
        // A refused code takes its time; a resend completes meanwhile.
        m_server.delayNext("/auth/verify-otp", 1, 700ms);
        // No code is requested beforehand, since this verification is meant to be refused.
        auto* screen = openCode(false, kNewPhone);
        // The countdown must be finished before the confirmation starts, or the resend button
        // could not be pressed while that is pending.
        m_ui->ticks()->fire(121);
        typeCode(screen, QStringLiteral("11111"));
        clickOn(screen->confirmButton());
        QVERIFY(m_ui->waitForRequests(m_server, "/auth/verify-otp", 1));
        QVERIFY(screen->confirmButton()->isBusy());
        clickOn(screen->resendButton());
        QVERIFY(m_ui->waitForRequests(m_server, "/auth/send-otp", 1));
        // Long enough for the resend's answer to be handled, yet well within the 700 ms delay of
        // the verification. A page that took that successful answer for its own would leave at
        // this point.
        QTest::qWait(100);
        QCOMPARE(m_ui->navigator()->top(), screen);
        QVERIFY(!m_ui->snacks()->isShowing());
        // Then the refusal arrives: still here, no session.
        QTRY_VERIFY(m_ui->snacks()->isShowing());
        QCOMPARE(m_ui->takeSnackTexts(), QStringList{"کد تأیید اشتباه است"});
        QCOMPARE(m_ui->navigator()->top(), screen);
        QVERIFY(!m_ui->net().stored(QStringLiteral("access_token")).has_value());
    }

    void aFailedResendShowsItsText()
    {
        // The next request to this path gets status 500 with this message; the page is expected to
        // put its own wording in front of it.
        m_server.failNext("/auth/send-otp", 1, 500, {{"message", "سرویس پیامک خاموش است"}});
        auto* screen = openCode(false, kNewPhone);
        m_ui->ticks()->fire(121);
        clickOn(screen->resendButton());
        QTRY_VERIFY(m_ui->snacks()->isShowing());
        QCOMPARE(m_ui->takeSnackTexts(), QStringList{"ارسال مجدد ناموفق بود: سرویس پیامک خاموش است"});
        // The countdown began with the click, and the failure does not unlock the button early.
        QCOMPARE(screen->resendButton()->text(), QStringLiteral("تا 120 ثانیه دیگر"));
    }

    void anEarlierFailureIsNotReplayed()
    {
        auto* screen = openCode(false, kNewPhone);
        typeCode(screen, QStringLiteral("99999"));
        clickOn(screen->confirmButton());
        QTRY_VERIFY(m_ui->snacks()->isShowing());
        // The first failure's snack is removed here, so one seen at the end could come only from
        // the reopened page.
        m_ui->takeSnacks();
        clickOn(screen->changePhoneLink());
        QCOMPARE(m_ui->topStandIn(), QStringLiteral("/base"));
        // This is a new page in the same window, so it shares the container with the old one; a
        // failure still held there must not be shown again.
        m_ui->open(SigninRoutes::verify, kNewPhone);
        QTest::qWait(50);
        QVERIFY(!m_ui->snacks()->isShowing());
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
ZORVEL_TEST_MAIN(CodeVerifyScreenTest)
#include "tst_code_verify_screen.moc"
