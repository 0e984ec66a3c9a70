// Phone and code checks, the digit-only fields and the resend countdown.

#include "core/i18n/app_localizations.h"
#include "shell/signin/code_validation.h"
#include "shell/signin/digits_validator.h"
#include "shell/signin/phone_validation.h"
#include "shell/signin/resend_countdown.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"

#include <QLineEdit>
#include <QtTest>

// Checks the sign-in helpers without a server or a page. The phone and code functions are fed from
// tables: a slot ending in _data fills the rows, and Qt Test runs the slot of the same name once
// per row. The digit field is a bare QLineEdit with the validator set, and the countdown is moved
// by a tick source the test fires itself, so no real seconds pass. The slots share no state and
// can run in any order.
Q_DECLARE_METATYPE(std::optional<PhoneValidationError>)

namespace {
// A beat given by hand.
class HandTicks : public TickSource {
public:
    // No timer runs here. The flag just records what the countdown asked for, and time moves
    // through fire() alone.
    void start() override { active = true; }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    // Emits even after stop(). The countdown test reads the result right after this call, so the
    // beat has to be handled inside it and not through the event queue.
    void fire() { Q_EMIT tick(); }
    bool active = false;
};
} // namespace

class PhoneValidationTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows follow one rule: keep the ASCII digits, then put a 0 in front when ten are left and
    // the first is 9. "912-345-6789" leaves 9123456789 and becomes 09123456789, while "+98 912 345
    // 6789" leaves twelve digits and stays 989123456789.
    void normalizePhoneGivesTheSentForm_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("ten digits") << "9123456789" << "09123456789";
        QTest::newRow("with spaces") << "912 345 6789" << "09123456789";
        QTest::newRow("with dashes") << "912-345-6789" << "09123456789";
        QTest::newRow("eleven with 0") << "09123456789" << "09123456789";
        QTest::newRow("twelve with 98") << "989123456789" << "989123456789";
        QTest::newRow("plus and country code") << "+98 912 345 6789" << "989123456789";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("letters only") << "abc" << "";
        QTest::newRow("short") << "912" << "912";
        QTest::newRow("ten beginning with 8") << "8123456789" << "8123456789";
        QTest::newRow("persian digits are not ascii") << "۹۱۲۳۴۵۶۷۸۹" << "";
    }
    void normalizePhoneGivesTheSentForm()
    {
        QFETCH(QString, typed);
        // QTEST fetches the "sent" column by itself, so the input alone needs QFETCH.
        QTEST(normalizePhone(typed), "sent");
    }

    // The empty fault means that no ASCII digit is left, not that the text has no characters: "abc
    // -" counts as empty.
    void validatePhoneNamesTheFault_data()
    {
        QTest::addColumn<QString>("typed");
        // The column passes through Qt's meta-type system, which is told of this type by the
        // Q_DECLARE_METATYPE at the top.
        QTest::addColumn<std::optional<PhoneValidationError>>("expected");
        // A row value must have exactly the type of its column. A bare std::nullopt has another
        // type, so the accepted rows use this typed empty optional.
        const std::optional<PhoneValidationError> none;
        QTest::newRow("empty") << "" << std::optional(PhoneValidationError::empty);
        QTest::newRow("no digits") << "abc -" << std::optional(PhoneValidationError::empty);
        QTest::newRow("persian digits only") << "۹۱۲۳۴۵۶۷۸۹" << std::optional(PhoneValidationError::empty);
        // This is the form normalizePhone() gives for sending, yet it is refused as input: what is
        // typed must be the ten digits without the 0.
        QTest::newRow("eleven with 0") << "09123456789" << std::optional(PhoneValidationError::invalid);
        QTest::newRow("ten beginning with 8") << "8123456789" << std::optional(PhoneValidationError::invalid);
        QTest::newRow("nine digits") << "912345678" << std::optional(PhoneValidationError::invalid);
        QTest::newRow("eleven beginning with 9") << "91234567890" << std::optional(PhoneValidationError::invalid);
        QTest::newRow("ten beginning with 9") << "9123456789" << none;
        QTest::newRow("with separators") << "912 345-6789" << none;
    }
    void validatePhoneNamesTheFault()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<PhoneValidationError>, expected);
        QCOMPARE(validatePhone(typed), expected);
    }

    // The two faults differ for the code but share one translation key, and no fault gives no text
    // at all rather than an empty one.
    void bothFaultsShowTheSameText()
    {
        const AppLocalizations fa = AppLocalizations::loadTranslations(QLocale(QLocale::Persian));
        QCOMPARE(phoneValidationText(std::nullopt, fa), std::nullopt);
        QCOMPARE(phoneValidationText(PhoneValidationError::empty, fa), QStringLiteral("شماره موبایل نامعتبر است"));
        QCOMPARE(phoneValidationText(PhoneValidationError::invalid, fa), QStringLiteral("شماره موبایل نامعتبر است"));
        // Without a table the key itself shows.
        QCOMPARE(phoneValidationText(PhoneValidationError::empty, AppLocalizations()), QStringLiteral("invalid_phone"));
    }

    // Unlike validatePhone(), this check forgives spaces at the two ends and nothing between the
    // digits, so "912 345-6789" would pass there and fail here.
    void firstStartCheckTakesTheTextAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("ten beginning with 9") << "9123456789" << true;
        QTest::newRow("surrounding spaces") << "  9123456789 " << true;
        QTest::newRow("space inside") << "912 3456789" << false;
        QTest::newRow("leading 0") << "09123456789" << false;
        QTest::newRow("persian digits") << "۹۱۲۳۴۵۶۷۸۹" << false;
        QTest::newRow("arabic-indic digits") << "٩١٢٣٤٥٦٧٨٩" << false;
        QTest::newRow("empty") << "" << false;
        // The text holds ten digits in all, so a check that skipped white space would let it
        // through.
        QTest::newRow("line break inside") << "912345678\n9" << false;
    }
    void firstStartCheckTakesTheTextAsTyped()
    {
        QFETCH(QString, typed);
        QTEST(isTenDigitMobile(typed), "accepted");
    }

    // An empty code also has the wrong length, so the emptiness check has to come first to give
    // its own message. "12a45" has five characters and can therefore fail on the letter alone.
    void validateCodeUsesTheLanguageTable_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");   // "" = accepted
        QTest::newRow("empty") << "" << "fa" << "کد تأیید نباید خالی باشد";
        QTest::newRow("four digits") << "1234" << "fa" << "کد تأیید باید ۵ رقم باشد";
        QTest::newRow("six digits") << "123456" << "fa" << "کد تأیید باید ۵ رقم باشد";
        QTest::newRow("a letter") << "12a45" << "fa" << "کد تأیید فقط باید شامل عدد باشد";
        QTest::newRow("persian digits") << "۱۲۳۴۵" << "fa" << "کد تأیید فقط باید شامل عدد باشد";
        QTest::newRow("five digits") << "12345" << "fa" << "";
        QTest::newRow("english") << "" << "en" << "Verification code cannot be empty";
        QTest::newRow("english length") << "12" << "en" << "Verification code must be 5 digits";
        QTest::newRow("arabic") << "12a45" << "ar" << "يجب أن يحتوي رمز التحقق على أرقام فقط";
        QTest::newRow("unknown language uses persian") << "" << "de" << "کد تأیید نباید خالی باشد";
    }
    void validateCodeUsesTheLanguageTable()
    {
        QFETCH(QString, code);
        QFETCH(QString, language);
        QFETCH(QString, message);
        // An accepted code returns no value, which value_or() turns into the "" of the table.
        QCOMPARE(validateCode(code, language).value_or(QString()), message);
    }

    void digitFieldDropsOtherCharactersAndRefusesTheExtraDigit()
    {
        QLineEdit edit;
        // setValidator() does not take ownership; the parent argument ties the validator's life to
        // the field.
        edit.setValidator(new DigitsValidator(10, &edit));
        edit.show();
        // Persian and Arabic-Indic digits are kept as the ASCII digit of the same value.
        TestInput::typeText(&edit, QStringLiteral("۹a ٩-"));
        QCOMPARE(edit.text(), QStringLiteral("99"));
        edit.clear();
        TestInput::typeText(&edit, QStringLiteral("x9"));
        QCOMPARE(edit.text(), QStringLiteral("9"));
        // The 9 already there and these nine digits make ten, the limit given to the validator.
        QTest::keyClicks(&edit, "123456789");
        QCOMPARE(edit.text(), QStringLiteral("9123456789"));
        QTest::keyClicks(&edit, "1");
        QCOMPARE(edit.text(), QStringLiteral("9123456789"));
        // A digit typed in the middle of a full field is refused too.
        edit.setCursorPosition(3);
        // Letting the 5 in and cutting the end would turn the number into 9125345678, a different
        // phone, without any sign to the user.
        QTest::keyClicks(&edit, "5");
        QCOMPARE(edit.text(), QStringLiteral("9123456789"));
    }

    void countdownRunsFrom120ThenAllowsResendOneTickAfterZero()
    {
        auto ticks = std::make_unique<HandTicks>();
        // Taken before the move, since the countdown owns the source afterwards. The pointer is
        // good as long as the countdown lives.
        HandTicks* beat = ticks.get();
        ResendCountdown countdown(std::move(ticks));
        countdown.restart();
        QCOMPARE(countdown.remainingSeconds(), 120);
        QVERIFY(!countdown.canResend());
        QVERIFY(beat->active);
        for (int i = 0; i < 120; ++i)
            beat->fire();
        // Zero seconds left does not yet mean that a resend is allowed. It takes beat 121, so
        // callers have to ask canResend() and not compare the seconds with 0.
        QCOMPARE(countdown.remainingSeconds(), 0);
        QVERIFY(!countdown.canResend());
        beat->fire();
        QVERIFY(countdown.canResend());
        QVERIFY(!beat->active);

        // A finished countdown can be used again: restart() sets the full time, takes back the
        // permission and starts the stopped source.
        countdown.restart();
        QCOMPARE(countdown.remainingSeconds(), 120);
        QVERIFY(!countdown.canResend());
        QVERIFY(beat->active);
    }
};

ZORVEL_TEST_MAIN(PhoneValidationTest)
#include "tst_phone_validation.moc"
