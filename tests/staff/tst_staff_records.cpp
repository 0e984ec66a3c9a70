// The staff record and its display name, the phone check, the error texts,
// the Jalali month range of the earnings, their money texts and row texts,
// the account balances and the payout amount check.
#include "core/net/api_error.h"
#include "staff/staff_earnings.h"
#include "staff/staff_payout.h"
#include "staff/staff_record.h"
#include "staff/staff_texts.h"
#include "tests/support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace T = StaffTexts;

namespace {

// Text that fails to parse gives a null document, whose object() is empty, so a typo in a literal
// shows up as missing fields and not as a parse error.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data is not a test itself: it fills
// the table for the slot of the same name, which then runs once per row and reads its values with
// QFETCH.
class StaffRecordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Only a JSON false switches a member off. An absent, null or wrongly typed flag leaves the
    // member active, so the text "false" and the number 0 both count as active.
    void activeFlag_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("active");
        QTest::newRow("absent") << u"{\"_id\":\"a\"}"_qs << true;
        QTest::newRow("null") << u"{\"_id\":\"a\",\"is_active\":null}"_qs << true;
        QTest::newRow("text false") << u"{\"_id\":\"a\",\"is_active\":\"false\"}"_qs << true;
        QTest::newRow("zero") << u"{\"_id\":\"a\",\"is_active\":0}"_qs << true;
        QTest::newRow("true") << u"{\"_id\":\"a\",\"is_active\":true}"_qs << true;
        QTest::newRow("false") << u"{\"_id\":\"a\",\"is_active\":false}"_qs << false;
    }
    void activeFlag()
    {
        QFETCH(QString, json);
        QFETCH(bool, active);
        QCOMPARE(StaffRecord::fromJson(QJsonDocument::fromJson(json.toUtf8()).object()).isActive, active);
    }

    void fieldsAndDisplayName()
    {
        // The id and phone arrive as numbers and must become plain text. 9121234567 is above the
        // 32-bit integer limit of 2147483647, so a narrow conversion would lose it. The blank
        // before the name and the empty last name must leave no stray space in the display name.
        const StaffRecord full = StaffRecord::fromJson(
            object("{\"_id\":12,\"phone\":9121234567,\"name\":\" \xd8\xb3\xd8\xa7\xd8\xb1\xd8\xa7\",\"lastname\":\"\"}"));
        QCOMPARE(full.id, u"12"_qs);
        QCOMPARE(full.phone, u"9121234567"_qs);
        QCOMPARE(StaffDisplayName(full), u"سارا"_qs);
        const StaffRecord both = StaffRecord::fromJson(object("{\"_id\":\"b\",\"name\":\"Ali\",\"lastname\":\"Rezaei\"}"));
        QCOMPARE(StaffDisplayName(both), u"Ali Rezaei"_qs);
        // With neither name present, the display name falls back to the phone, here with its
        // leading zero kept because it came as text.
        const StaffRecord phoneOnly = StaffRecord::fromJson(object("{\"_id\":\"c\",\"phone\":\"09120000003\"}"));
        QCOMPARE(phoneOnly.name, QString());
        QCOMPARE(StaffDisplayName(phoneOnly), u"09120000003"_qs);
        // Items that are not objects are skipped; no list gives none.
        const QList<StaffRecord> list = readStaffList(QJsonObject{{u"data"_qs, QJsonArray{full.toJson(), 5, both.toJson()}}});
        QCOMPARE(list.size(), 2);
        // This also checks the round trip: a record written by toJson and read back must equal the
        // one it came from.
        QCOMPARE(list[1], both);
        QVERIFY(readStaffList(QJsonObject{}).isEmpty());
    }

    // Ten to fifteen digits pass, so nine and sixteen are refused. Persian and Arabic-Indic digits
    // turn into ASCII and outer blanks are trimmed, but a blank, dash or plus inside the number
    // refuses it. A missing leading zero is accepted and not added.
    void phone_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");   // empty: refused
        QTest::newRow("persian eleven") << u"۰۹۱۲۳۴۵۶۷۸۹"_qs << u"09123456789"_qs;
        QTest::newRow("arabic-indic") << u"٠٩١٢٣٤٥٦٧٨٩"_qs << u"09123456789"_qs;
        QTest::newRow("blanks around") << u"  09123456789 "_qs << u"09123456789"_qs;
        QTest::newRow("blanks inside") << u"0912 345 6789"_qs << QString();
        QTest::newRow("dashes") << u"0912-345-6789"_qs << QString();
        QTest::newRow("plus") << u"+989123456789"_qs << QString();
        QTest::newRow("nine digits") << u"912345678"_qs << QString();
        QTest::newRow("ten digits") << u"9123456789"_qs << u"9123456789"_qs;
        QTest::newRow("fifteen") << u"123456789012345"_qs << u"123456789012345"_qs;
        QTest::newRow("sixteen") << u"1234567890123456"_qs << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void phone()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        const std::optional<QString> phone = normalizeStaffPhone(typed);
        // A refusal becomes an empty string to match the table; QString compares null and empty as
        // equal.
        QCOMPARE(phone.value_or(QString()), sent);
    }

    void errorTexts_data()
    {
        // The number picks a case of the switch in errorTexts, which builds the exception for that
        // row. A new row needs its own case there, or it falls into the default.
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("text");
        QTest::newRow("staff error") << 0 << u"پیام خودش"_qs;
        // This error carries the same server message as the 400 row, so the pair shows that status
        // 429 is decided before the message is looked at.
        QTest::newRow("429 with message") << 1 << T::tooManyRequests;
        QTest::newRow("no connection") << 2 << T::offline;
        QTest::newRow("server message") << 3 << u"سقف پر است"_qs;
        QTest::newRow("empty message") << 4 << T::genericError;
        // Both this row and the offline one are built without an answer; the error kind separates
        // them, and a time-out gets the general text.
        QTest::newRow("time-out") << 5 << T::genericError;
        QTest::newRow("other") << 6 << T::genericError;
    }
    void errorTexts()
    {
        QFETCH(int, which);
        QFETCH(QString, text);
        const QJsonObject serverSays{{u"message"_qs, u"سقف پر است"_qs}};
        std::exception_ptr error;
        switch (which) {
        case 0: error = std::make_exception_ptr(StaffError(u"پیام خودش"_qs)); break;
        case 1: error = std::make_exception_ptr(ApiError(ClientErrorKind::BadResponse, {}, 429, serverSays, true)); break;
        case 2: error = std::make_exception_ptr(ApiError::noAnswer(ClientErrorKind::ConnectionError, u"x"_qs)); break;
        case 3: error = std::make_exception_ptr(ApiError(ClientErrorKind::BadResponse, {}, 400, serverSays, true)); break;
        // An empty message counts as no message, otherwise the user would be shown a blank error.
        case 4:
            error = std::make_exception_ptr(
                ApiError(ClientErrorKind::BadResponse, {}, 500, QJsonObject{{u"message"_qs, u""_qs}}, true));
            break;
        case 5: error = std::make_exception_ptr(ApiError::noAnswer(ClientErrorKind::ReceiveTimeout, u"x"_qs)); break;
        default: error = std::make_exception_ptr(std::runtime_error("boom")); break;
        }
        QCOMPARE(staffErrorText(error), text);
    }

    // The month's range in Tehran's zone (the tests run with TZ=Asia/Tehran).
    void monthRange_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("label");
        // Mehr 1403 starts on 22 September at 00:00 in Tehran, which is 3:30 ahead of UTC, hence
        // 20:30 the day before. The end is inclusive: one millisecond before the next month
        // starts, 30 days later.
        QTest::newRow("mehr 1403") << 1403 << 7 << u"2024-09-21T20:30:00.000Z"_qs << u"2024-10-21T20:29:59.999Z"_qs
                                   << u"۱۴۰۳/۰۷"_qs;
        // Esfand has 30 days in a leap year and 29 otherwise; a fixed 29 would end this range a
        // day early.
        QTest::newRow("esfand of a leap year") << 1403 << 12 << u"2025-02-18T20:30:00.000Z"_qs
                                               << u"2025-03-20T20:29:59.999Z"_qs << u"۱۴۰۳/۱۲"_qs;
        // Farvardin has 31 days. Its start is exactly one millisecond after the end of Esfand
        // above, so neighbouring months neither overlap nor leave a gap.
        QTest::newRow("farvardin") << 1404 << 1 << u"2025-03-20T20:30:00.000Z"_qs << u"2025-04-20T20:29:59.999Z"_qs
                                   << u"۱۴۰۴/۰۱"_qs;
    }
    void monthRange()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, label);
        const EarningsMonth m{year, month};
        QCOMPARE(staffEarningsQuery(m),
                 (QueryParams{{u"from"_qs, from}, {u"to"_qs, to}}));
        QCOMPARE(earningsMonthLabel(m), label);
    }

    void shiftMonth_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("newYear");
        QTest::addColumn<int>("newMonth");
        QTest::newRow("back over the year") << 1404 << 1 << -1 << 1403 << 12;
        QTest::newRow("on over the year") << 1403 << 12 << 1 << 1404 << 1;
        QTest::newRow("inside the year") << 1403 << 7 << 1 << 1403 << 8;
        QTest::newRow("back inside") << 1403 << 7 << -1 << 1403 << 6;
    }
    void shiftMonth()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, delta);
        QFETCH(int, newYear);
        QFETCH(int, newMonth);
        // The outer parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(shiftEarningsMonth({year, month}, delta), (EarningsMonth{newYear, newMonth}));
    }

    void moneyAndRowTexts()
    {
        // Amounts are rounded to whole units and then grouped by threes, so 1234567.6 shows as
        // 1,234,568. A null value counts as zero, and a number sent as text is read too.
        QCOMPARE(earningsMoney(QJsonValue(1234567.6)), u"1,234,568 تومان"_qs);
        QCOMPARE(earningsMoney(QJsonValue()), u"0 تومان"_qs);
        QCOMPARE(earningsMoney(QJsonValue(u"2500"_qs)), u"2,500 تومان"_qs);

        // The name holds only blanks, so the title must pass over it and use the phone, which is a
        // number here.
        const QJsonObject open = object("{\"id\":\"r1\",\"staff_name\":\"  \",\"staff_phone\":9121112233,"
                                        "\"invoice_number\":\"INV-7\",\"commission_percent\":12.5,"
                                        "\"status\":\"unpaid\",\"payable_amount\":150000}");
        QCOMPARE(earningTitle(open), u"9121112233"_qs);
        QCOMPARE(earningSubtitle(open), u"INV-7 • سهم 12.5% • مانده 150,000 تومان"_qs);
        const QJsonObject bare = object("{\"id\":\"r2\",\"status\":\"paid\",\"payable_amount\":10}");
        QCOMPARE(earningTitle(bare), T::staffFallback);
        // A paid row shows the settled text and leaves out its payable amount of 10. The missing
        // invoice number gives a general word and the missing percent gives 0.
        QCOMPARE(earningSubtitle(bare), u"فاکتور • سهم 0% • تسویه شده"_qs);
        // Blanks matter only in deciding whether a name is there; a name that is used keeps its
        // outer blanks.
        QCOMPARE(earningTitle(object("{\"staff_name\":\" Sara \"}")), u" Sara "_qs);
    }

    void balances_data()
    {
        QTest::addColumn<QString>("json");
        // The casts to qint64 in the rows are needed: Qt Test checks each streamed value against
        // its column's type and rejects a plain int.
        QTest::addColumn<qint64>("balance");
        // The order of preference is final_balance, then the one inside balance_info, then
        // balance, then zero. The 9 in the first two rows would show up if the order were changed.
        QTest::newRow("final") << u"{\"final_balance\":500,\"balance\":9}"_qs << qint64(500);
        QTest::newRow("info") << u"{\"balance_info\":{\"final_balance\":700},\"balance\":9}"_qs << qint64(700);
        QTest::newRow("opening") << u"{\"balance\":9}"_qs << qint64(9);
        QTest::newRow("none") << u"{}"_qs << qint64(0);
    }
    void balances()
    {
        QFETCH(QString, json);
        QFETCH(qint64, balance);
        QCOMPARE(accountBalance(QJsonDocument::fromJson(json.toUtf8()).object()), Decimal::fromInteger(balance));
    }

    // Accounts with nothing in them are never offered.
    void fundedAccountsOnly()
    {
        // A zero and a negative balance are both left out, so an account needs more than zero to
        // be offered.
        const QJsonObject cash{{u"data"_qs, QJsonArray{QJsonObject{{u"_id"_qs, u"c1"_qs}, {u"final_balance"_qs, 0}},
                                                      QJsonObject{{u"_id"_qs, u"c2"_qs}, {u"final_balance"_qs, -5}}}}};
        // This account has only the plain balance, which must be enough to offer it.
        const QJsonObject banks{{u"data"_qs, QJsonArray{QJsonObject{{u"_id"_qs, u"b1"_qs}, {u"balance"_qs, 10}}}}};
        const PayoutAccounts accounts = fundedPayoutAccounts(cash, banks);
        QVERIFY(accounts.cash.isEmpty());
        QCOMPARE(accounts.banks.size(), 1);
        QVERIFY(fundedPayoutAccounts(QJsonObject{}, QJsonObject{}).banks.isEmpty());
    }

    // The limit is 150000 and is itself allowed, while 150001 is refused. Group commas and outer
    // blanks are dropped and fractions kept; zero, negative, empty and non-numeric input is
    // refused.
    void payoutAmount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("amount");   // empty: refused
        QTest::newRow("all of it") << u"150000"_qs << u"150000"_qs;
        QTest::newRow("grouped") << u"150,000"_qs << u"150000"_qs;
        QTest::newRow("fraction") << u" 1000.5 "_qs << u"1000.5"_qs;
        QTest::newRow("persian digits") << u"۱۲۰۰۰"_qs << u"12000"_qs;
        QTest::newRow("above") << u"150001"_qs << QString();
        QTest::newRow("zero") << u"0"_qs << QString();
        QTest::newRow("negative") << u"-10"_qs << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("letters") << u"abc"_qs << QString();
    }
    void payoutAmount()
    {
        QFETCH(QString, typed);
        QFETCH(QString, amount);
        const std::optional<Decimal> read = readPayoutAmount(typed, Decimal::fromInteger(150000));
        QCOMPARE(read.has_value(), !amount.isEmpty());
        // Refused rows have no value to dereference. The others are compared as decimals, not as
        // text.
        if (read)
            QCOMPARE(*read, *Decimal::fromString(amount));
    }

    void payoutKeyAndBody()
    {
        const QString key = makeStaffPayoutKey(u"r1"_qs);
        QVERIFY(key.startsWith(u"r1-"_qs));
        // mid(3) skips the "r1-" prefix. A rest that is not a number converts to 0, so it fails
        // this comparison as well.
        QVERIFY(key.mid(3).toLongLong() > 1700000000000000LL);
        // The slash in the id must be escaped, or it would split the id into two path segments.
        QCOMPARE(staffPayoutPath(u"r/1"_qs), u"/appointment/staff-earnings/r%2F1/pay"_qs);
        // The amount must go out as a JSON number, not as text. 1000.5 has an exact binary form,
        // so comparing it as a double is exact.
        QCOMPARE(staffPayoutBody(*Decimal::fromString(u"1000.5"), u"cash"_qs, u"c1"_qs),
                 (QJsonObject{{u"amount"_qs, 1000.5}, {u"payment_method"_qs, u"cash"_qs}, {u"account_id"_qs, u"c1"_qs}}));
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included below; without it the test would not link.
ZORVEL_TEST_MAIN(StaffRecordsTest)
#include "tst_staff_records.moc"
