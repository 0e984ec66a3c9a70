// The cheque record, the days to the due date and the badges, the actions a
// cheque offers, the form's checks and the body it sends.
#include "cheques/cheque_record.h"
#include "cheques/cheque_texts.h"
#include "cheques/cheques_resource.h"
#include "core/session/current_user.h"
#include "core/util/jalali_calendar.h"
#include "core/util/json_format_error.h"
#include "resources/resource_operations.h"
#include "tests/support/test_main.h"

#include <QJsonArray>
#include <QTest>
#include <QTimeZone>

namespace {

// A cheque that parses, from which a test changes or removes single keys. `due` goes in as given,
// so that a broken date can be tried too.
QJsonObject chequeJson(const QString& due, const QString& status = QStringLiteral("pending"))
{
    return {{QStringLiteral("_id"), QStringLiteral("c1")},
            {QStringLiteral("number_check"), QStringLiteral("123456")},
            {QStringLiteral("price"), 1500000},
            {QStringLiteral("due_date"), due},
            {QStringLiteral("type"), QStringLiteral("incoming")},
            {QStringLiteral("status"), status},
            {QStringLiteral("created_at"), QStringLiteral("2026-01-01T08:00:00.000Z")},
            {QStringLiteral("updated_at"), QStringLiteral("2026-01-01T08:00:00.000Z")}};
}

// Parses a fixed valid date first and then sets the due date to local midnight of `day`, so the
// tests of badges and actions don't depend on how dates are read.
ChequeRecord dueOn(const QDate& day, const QString& status = QStringLiteral("pending"))
{
    ChequeRecord cheque = ChequeRecord::fromJson(chequeJson(QStringLiteral("2026-01-01T00:00:00.000"), status));
    cheque.dueDate = QDateTime(day, QTime(0, 0));
    return cheque;
}

// Lets the rows below name Jalali days directly, since month ends and leap years are easier to see
// there.
QDate jalali(int year, int month, int day)
{
    return jalaliToGregorian(JalaliDate{year, month, day});
}

// Labels of the actions a user would see on this cheque. They pass two gates: offeredRowActions()
// goes by the user, visibleWhen by the record, and an action without visibleWhen shows on any
// record. visibleWhen is given no day, so callers must date their cheques from the real current
// day.
QStringList offeredLabels(const ChequeRecord& cheque, const CurrentUser& user, const QDate& today)
{
    Q_UNUSED(today);
    const auto actions = offeredRowActions(chequesResource(), user, EngineActionHandlers<ChequeRecord>{});
    QStringList labels;
    for (const auto& action : actions)
        if (!action.visibleWhen || action.visibleWhen(cheque))
            labels << action.label;
    return labels;
}

// A user who isn't staff. No permissions are set, and the rows below expect the actions all the
// same.
CurrentUser owner()
{
    CurrentUser user;
    user.isStaff = false;
    return user;
}

// Form values from a short list of pairs; a value may be std::nullopt, a field that is present but
// has nothing chosen.
FormValues values(std::initializer_list<std::pair<QString, FormValue>> pairs)
{
    FormValues map;
    for (const auto& [key, value] : pairs)
        map.insert(key, value);
    return map;
}

} // namespace

class ChequeDefinitionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsACheque()
    {
        QJsonObject json = chequeJson(QStringLiteral("2026-12-20T00:00:00.000"));
        // A reference may come as an object holding "_id" or, as with the customer below, as the
        // bare id; both are reduced to the id.
        json.insert(QStringLiteral("bank_id"), QJsonObject{{QStringLiteral("_id"), QStringLiteral("b7")}});
        json.insert(QStringLiteral("customer_id"), QStringLiteral("k9"));
        // An explicit null reads as no date rather than as a broken one.
        json.insert(QStringLiteral("received_date"), QJsonValue::Null);
        const ChequeRecord cheque = ChequeRecord::fromJson(json);
        QCOMPARE(cheque.number, QStringLiteral("123456"));
        QCOMPARE(cheque.price, 1500000.0);
        QCOMPARE(cheque.bankId, std::optional<QString>(QStringLiteral("b7")));
        QCOMPARE(cheque.customerId, std::optional<QString>(QStringLiteral("k9")));
        QVERIFY(!cheque.receivedDate);
        QCOMPARE(cheque.dueDate.date(), QDate(2026, 12, 20));
        const QJsonObject written = cheque.toJson();
        // The id is read from "_id" but written as "id".
        QCOMPARE(written.value("id").toString(), QStringLiteral("c1"));
        // A missing date is written as null, not left out: isNull() is false for a key that isn't
        // there.
        QVERIFY(written.value("received_date").isNull());
        // The bank came as an object and goes out as its id alone.
        QCOMPARE(written.value("bank_id").toString(), QStringLiteral("b7"));
    }

    // Each row spoils one key of a valid cheque, so a refusal can only be due to that key.
    // Undefined stands for a key to be removed.
    void refusesABrokenCheque_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("number missing") << "number_check" << QJsonValue(QJsonValue::Undefined);
        // Text isn't converted, even when it holds nothing but digits.
        QTest::newRow("price as text") << "price" << QJsonValue(QStringLiteral("1500000"));
        QTest::newRow("due date not ISO") << "due_date" << QJsonValue(QStringLiteral("1405/01/01"));
        QTest::newRow("due date missing") << "due_date" << QJsonValue(QJsonValue::Undefined);
        // The valid cheque has no "cleared_at" and still parses, so the key is optional; once
        // present it must be a date.
        QTest::newRow("cleared at not a date") << "cleared_at" << QJsonValue(QStringLiteral("دیروز"));
        QTest::newRow("status a number") << "status" << QJsonValue(3);
        // Only a bare id or an object with one is accepted as a reference, so a list is refused
        // and not read as no bank.
        QTest::newRow("bank a list") << "bank_id" << QJsonValue(QJsonArray{1});
    }
    void refusesABrokenCheque()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonObject json = chequeJson(QStringLiteral("2026-12-20T00:00:00.000"));
        if (value.isUndefined())
            json.remove(key);
        else
            json.insert(key, value);
        // Only a JsonFormatError passes; a record filled with defaults or another kind of
        // exception fails the row.
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, ChequeRecord::fromJson(json));
    }

    // Days are calendar days of the local zone, also across a clock change
    // (Tehran moved its clocks at the start of 22 March 2021) and for a due
    // time given in UTC that is already the next day in Tehran.
    void daysToDue_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<int>("days");
        const QTimeZone utc = QTimeZone::utc();
        // The time of day doesn't count: one minute before midnight is still today.
        QTest::newRow("due today, late") << QDate(2026, 12, 17) << QDateTime(QDate(2026, 12, 17), QTime(23, 59)) << 0;
        QTest::newRow("tomorrow") << QDate(2026, 12, 17) << QDateTime(QDate(2026, 12, 18), QTime(0, 0)) << 1;
        QTest::newRow("two days ago") << QDate(2026, 12, 17) << QDateTime(QDate(2026, 12, 15), QTime(10, 0)) << -2;
        // From midnight on the 21st to midnight on the 23rd are only 47 hours in Tehran, as the
        // 22nd is an hour short. Dividing the time by 24 hours would give 1 day instead of 2.
        QTest::newRow("across the spring clock change")
            << QDate(2021, 3, 21) << QDateTime(QDate(2021, 3, 23), QTime(0, 0)) << 2;
        // The other way round: one of the days is an hour longer, 73 hours in all, and the answer
        // must still be 3.
        QTest::newRow("across the autumn clock change")
            << QDate(2021, 9, 20) << QDateTime(QDate(2021, 9, 23), QTime(0, 0)) << 3;
        // The same 47 hours backwards; cut down to whole days they would give -1.
        QTest::newRow("overdue across the spring clock change")
            << QDate(2021, 3, 23) << QDateTime(QDate(2021, 3, 21), QTime(0, 0)) << -2;
        // 21:00 UTC is 00:30 on the 18th in Tehran, so the due time has to be brought to the local
        // zone before its date is taken.
        QTest::newRow("UTC evening is the next local day")
            << QDate(2026, 12, 17) << QDateTime(QDate(2026, 12, 17), QTime(21, 0), utc) << 1;
    }
    void daysToDue()
    {
        QFETCH(QDate, today);
        QFETCH(QDateTime, due);
        QFETCH(int, days);
        QCOMPARE(chequeDaysToDue(due, today), days);
    }

    // An empty text in a row means that no badge is expected; its colour is then not looked at.
    void dueBadge_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        const QDate today(2026, 12, 17);
        const QString pending = ChequeStatus::pending;
        // The day count is -2, but the badge shows 2, since the suffix already says that the day
        // has passed.
        QTest::newRow("overdue") << today << today.addDays(-2) << pending << QString(u"2"_qs + ChequeTexts::overdueSuffix)
                                 << ChequeColors::red;
        // Day 0 has a text of its own without a number, and a colour between those of overdue and
        // of days left.
        QTest::newRow("today") << today << today << pending << ChequeTexts::dueToday << ChequeColors::deepOrange;
        QTest::newRow("tomorrow") << today << today.addDays(1) << pending << QString(u"1"_qs + ChequeTexts::daysLeftSuffix)
                                  << ChequeColors::amber;
        // Three days is the last distance with a badge; the next row, at four, has none.
        QTest::newRow("in three days") << today << today.addDays(3) << pending << QString(u"3"_qs + ChequeTexts::daysLeftSuffix)
                                       << ChequeColors::amber;
        QTest::newRow("in four days") << today << today.addDays(4) << pending << QString() << QColor();
        // The badge is for pending cheques: once cleared or canceled, a cheque has none even when
        // its day has passed.
        QTest::newRow("cleared and overdue") << today << today.addDays(-2) << ChequeStatus::cleared << QString()
                                             << QColor();
        QTest::newRow("canceled and due today") << today << today << ChequeStatus::canceled << QString() << QColor();
        // From 31 January to 2 February are 2 days; subtracting the days of the month would give
        // -29.
        QTest::newRow("across a month end") << QDate(2026, 1, 31) << QDate(2026, 2, 2) << pending
                                            << QString(u"2"_qs + ChequeTexts::daysLeftSuffix) << ChequeColors::amber;
        // The sixth Jalali month has 31 days, so the first of the seventh is one day later.
        QTest::newRow("across a Jalali month end")
            << jalali(1405, 6, 31) << jalali(1405, 7, 1) << pending << QString(u"1"_qs + ChequeTexts::daysLeftSuffix)
            << ChequeColors::amber;
        // 1403 is a leap year (Esfand has 30 days), 1404 is not.
        QTest::newRow("Esfand 29 of a leap year to Nowruz")
            << jalali(1403, 12, 29) << jalali(1404, 1, 1) << pending << QString(u"2"_qs + ChequeTexts::daysLeftSuffix)
            << ChequeColors::amber;
        // The 30th exists only in a leap year. Together with the row before, it shows the 29th two
        // days and the 30th one day before Nowruz.
        QTest::newRow("Esfand 30 to Nowruz") << jalali(1403, 12, 30) << jalali(1404, 1, 1) << pending
                                             << QString(u"1"_qs + ChequeTexts::daysLeftSuffix) << ChequeColors::amber;
        // Without a 30th the same 29 Esfand is only one day before Nowruz.
        QTest::newRow("Esfand 29 of a common year to Nowruz")
            << jalali(1404, 12, 29) << jalali(1405, 1, 1) << pending << QString(u"1"_qs + ChequeTexts::daysLeftSuffix)
            << ChequeColors::amber;
        // Backwards over the year's end: on 1 Farvardin the 30 Esfand before it is one day
        // overdue.
        QTest::newRow("Nowruz, Esfand 30 overdue") << jalali(1404, 1, 1) << jalali(1403, 12, 30) << pending
                                                   << QString(u"1"_qs + ChequeTexts::overdueSuffix) << ChequeColors::red;
    }
    void dueBadge()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, due);
        QFETCH(QString, status);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        // The Esfand rows rest on these two years, so a wrong leap year rule shows here rather
        // than as a puzzling badge.
        QVERIFY(isJalaliLeapYear(1403) && !isJalaliLeapYear(1404));
        // The day is passed in, so the fixed dates of the rows hold on whatever day the test runs.
        const std::optional<ChequeBadge> badge = chequeDueBadge(dueOn(due, status), today);
        if (text.isEmpty()) {
            QVERIFY(!badge);
            return;
        }
        QVERIFY(badge);
        QCOMPARE(badge->text, text);
        QCOMPARE(badge->color, color);
    }

    // Pending cheques due today or earlier may change status, those due later
    // may be cancelled; nothing else offers an action. A staff member without
    // "checkbank.update" is offered neither.
    void offeredActions_data()
    {
        // Days from the real current day, since the actions judge the due date by that day and not
        // by one passed in.
        QTest::addColumn<int>("dueIn");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("staff");
        QTest::addColumn<QStringList>("labels");
        const QStringList change{ChequeTexts::changeStatusAction};
        const QStringList cancel{ChequeTexts::cancelAction};
        // Changing the status and cancelling exclude each other. The border lies between today,
        // when the status may be changed, and tomorrow, when the cheque can still be cancelled.
        QTest::newRow("due today") << 0 << ChequeStatus::pending << false << change;
        QTest::newRow("overdue") << -2 << ChequeStatus::pending << false << change;
        QTest::newRow("due tomorrow") << 1 << ChequeStatus::pending << false << cancel;
        QTest::newRow("due in a month") << 30 << ChequeStatus::pending << false << cancel;
        QTest::newRow("cleared") << 0 << ChequeStatus::cleared << false << QStringList();
        QTest::newRow("bounced") << -1 << ChequeStatus::bounced << false << QStringList();
        QTest::newRow("canceled") << 5 << ChequeStatus::canceled << false << QStringList();
        // A status the program doesn't know offers nothing, rather than being taken for pending.
        QTest::newRow("unknown status") << 0 << QStringLiteral("archived") << false << QStringList();
        // The same cheque offers the change to the owner in the first row, so here it is the user
        // that makes the difference.
        QTest::newRow("staff, due today") << 0 << ChequeStatus::pending << true << QStringList();
        QTest::newRow("staff, due later") << 4 << ChequeStatus::pending << true << QStringList();
    }
    void offeredActions()
    {
        QFETCH(int, dueIn);
        QFETCH(QString, status);
        QFETCH(bool, staff);
        QFETCH(QStringList, labels);
        CurrentUser user = owner();
        user.isStaff = staff;
        // The staff member holds two permissions, one of them on cheques, so the empty list comes
        // from the missing update permission and not from an empty set.
        if (staff)
            user.permissions = {QStringLiteral("checkbank.add"), QStringLiteral("customer.browse")};
        const ChequeRecord cheque = dueOn(QDate::currentDate().addDays(dueIn), status);
        QCOMPARE(offeredLabels(cheque, user, QDate::currentDate()), labels);
    }

    // The counterpart of the staff rows above: the update permission alone is enough.
    void granted_staff_sees_the_actions()
    {
        CurrentUser user;
        user.isStaff = true;
        user.permissions = {kChequeUpdatePermission};
        QCOMPARE(offeredLabels(dueOn(QDate::currentDate()), user, QDate::currentDate()),
                 QStringList{ChequeTexts::changeStatusAction});
    }

    void labelsAndColours()
    {
        // An unknown status is shown as the server sent it, in black, instead of being hidden or
        // refused.
        QCOMPARE(chequeStatusLabel(QStringLiteral("archived")), QStringLiteral("archived"));
        QCOMPARE(chequeStatusColor(QStringLiteral("archived")), QColor(Qt::black));
        QCOMPARE(chequeStatusLabel(ChequeStatus::bounced), ChequeTexts::bounced);
        QCOMPARE(chequeTypeLabel(ChequeType::incoming), ChequeTexts::incoming);
        // An unknown type reads as outgoing, without the fallback to its own text that the status
        // has.
        QCOMPARE(chequeTypeLabel(QStringLiteral("other")), ChequeTexts::outgoing);
    }

    // The number is counted as typed, before trimming.
    void numberCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Three spaces are also too short, but the blank check comes first and gives the message
        // for an empty field.
        QTest::newRow("blank") << "   " << ChequeTexts::numberRequired;
        QTest::newRow("three characters") << "123" << ChequeTexts::numberInvalid;
        QTest::newRow("four characters") << "1234" << QString();
        // The spaces count, so two digits padded to four characters pass.
        QTest::newRow("two characters padded to four") << " 12 " << QString();
        // Each Persian digit counts as one character, as a Latin one does: three are too few.
        QTest::newRow("three Persian digits") << "۱۲۳" << ChequeTexts::numberInvalid;
    }
    void numberCheck()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        // The checks return no value when the input is accepted; an empty text stands for that in
        // the rows of these tables.
        QCOMPARE(ChequeValidation::number(typed, {}, {}).value_or(QString()), message);
    }

    void priceCheck_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << ChequeTexts::priceRequired;
        // The grouping commas are taken out first, which leaves nothing, so this is a missing
        // price and not an invalid one.
        QTest::newRow("commas only") << ",," << ChequeTexts::priceRequired;
        // A price must be above zero, so 0 is refused along with the negative one below.
        QTest::newRow("zero") << "0" << ChequeTexts::priceInvalid;
        QTest::newRow("negative") << "-5" << ChequeTexts::priceInvalid;
        QTest::newRow("not a number") << "abc" << ChequeTexts::priceInvalid;
        QTest::newRow("grouped") << "1,500,000" << QString();
    }
    void priceCheck()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QCOMPARE(ChequeValidation::price(text).value_or(QString()), message);
    }

    // `received` is what the form holds. `editedRowReceived` says whether the cheque being edited
    // has a received date of its own, 10 December.
    void dueDateCheck_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("due");
        QTest::addColumn<bool>("editedRowReceived");
        QTest::addColumn<QString>("message");
        const QString day10 = QStringLiteral("2026-12-10T00:00:00.000");
        const QString day9 = QStringLiteral("2026-12-09T00:00:00.000");
        QTest::newRow("empty") << "incoming" << day10 << "" << false << ChequeTexts::dueRequired;
        QTest::newRow("not a date") << "incoming" << day10 << "فردا" << false << ChequeTexts::dueInvalid;
        QTest::newRow("incoming before received") << "incoming" << day10 << day9 << false
                                                  << ChequeTexts::dueBeforeReceived;
        // The same day is allowed; only a due day before the received one is refused.
        QTest::newRow("incoming on the received day") << "incoming" << day10 << day10 << false << QString();
        // The order of the two dates matters for incoming cheques only: the same dates are refused
        // two rows above.
        QTest::newRow("outgoing before received") << "outgoing" << day10 << day9 << false << QString();
        // The form's received date is empty, so the check falls back on the edited cheque's: the
        // 9th lies before the 10th.
        QTest::newRow("edited row's received date") << "incoming" << "" << day9 << true
                                                    << ChequeTexts::dueBeforeReceived;
        // With no received date in the form or in a row there is nothing to compare with, and the
        // due date passes.
        QTest::newRow("no received date") << "incoming" << "" << day9 << false << QString();
    }
    void dueDateCheck()
    {
        QFETCH(QString, type);
        QFETCH(QString, received);
        QFETCH(QString, due);
        QFETCH(bool, editedRowReceived);
        QFETCH(QString, message);
        // Left empty, it stands for a new cheque with no record behind the form.
        FormRow row;
        if (editedRowReceived) {
            // The record's own due date, the 20th, would pass; what is checked is the date typed
            // into the form.
            ChequeRecord edited = dueOn(QDate(2026, 12, 20));
            edited.receivedDate = QDateTime(QDate(2026, 12, 10), QTime(0, 0));
            row = edited;
        }
        const FormValues form = values({{QStringLiteral("type"), type}, {QStringLiteral("received_date"), received}});
        QCOMPARE(ChequeValidation::dueDate(due, form, row).value_or(QString()), message);
    }

    void optionalFieldsCheckOnlyWhenShown()
    {
        // These two checks refuse an empty field without asking for the type. What lets a form
        // through without a bank or a received date is that the field is hidden for that type, as
        // checked below.
        QCOMPARE(ChequeValidation::bank(QString()), std::optional<QString>(ChequeTexts::bankRequired));
        QCOMPARE(ChequeValidation::receivedDate(QString()), std::optional<QString>(ChequeTexts::receivedRequired));
        const QList<FieldSpec>& fields = chequesResource().formFields;
        // Returns a copy of the field with this key. The key must exist, as the result of the
        // search is used directly.
        const auto field = [&](const QString& key) {
            return *std::find_if(fields.begin(), fields.end(), [&](const FieldSpec& f) { return f.key == key; });
        };
        const FormValues incoming = values({{QStringLiteral("type"), ChequeType::incoming}});
        const FormValues outgoing = values({{QStringLiteral("type"), ChequeType::outgoing}});
        QVERIFY(field(QStringLiteral("received_date")).visibleWhen(incoming, {}));
        QVERIFY(!field(QStringLiteral("received_date")).visibleWhen(outgoing, {}));
        QVERIFY(field(QStringLiteral("bank_id")).visibleWhen(outgoing, {}));
        QVERIFY(!field(QStringLiteral("bank_id")).visibleWhen(incoming, {}));
        // A new form therefore starts with the bank shown and the received date hidden.
        QCOMPARE(field(QStringLiteral("type")).defaultValue, std::optional<QString>(ChequeType::outgoing));
    }

    // An incoming cheque goes without "bank_id" even when a bank was chosen
    // before the type changed; an outgoing one without "received_date".
    void requestBody()
    {
        // Both fields that depend on the type are filled, as when the user switches the type after
        // choosing; the body has to pick by type and not by what is filled.
        const FormValues form = values({{QStringLiteral("number_check"), QStringLiteral("9988")},
                                        {QStringLiteral("type"), ChequeType::incoming},
                                        {QStringLiteral("bank_id"), QStringLiteral("b1")},
                                        {QStringLiteral("received_date"), QStringLiteral("2026-12-10T00:00:00.000")},
                                        {QStringLiteral("customer_id"), std::nullopt}});
        QJsonObject body = chequeRequestBody(form);
        QVERIFY(!body.contains("bank_id"));
        QCOMPARE(body.value("received_date").toString(), QStringLiteral("2026-12-10T00:00:00.000"));
        // A customer not chosen is sent as null; the key itself stays in the body.
        QVERIFY(body.value("customer_id").isNull());
        FormValues out = form;
        // Replaces the type only. The bank and the received date are still in the values, so the
        // difference in the body comes from the type.
        out.insert(QStringLiteral("type"), ChequeType::outgoing);
        body = chequeRequestBody(out);
        QVERIFY(!body.contains("received_date"));
        QCOMPARE(body.value("bank_id").toString(), QStringLiteral("b1"));
    }

    void choiceOptions()
    {
        const QJsonObject a{{QStringLiteral("_id"), QStringLiteral("a")}, {QStringLiteral("name"), QStringLiteral("ملت")}};
        const FieldOptions expected{{QStringLiteral("a"), QStringLiteral("ملت")}};
        // The list may come bare or under "data"; both give the same pairs of id and name.
        QCOMPARE(chequeChoiceOptions(QJsonArray{a}), expected);
        QCOMPARE(chequeChoiceOptions(QJsonObject{{QStringLiteral("data"), QJsonArray{a}}}), expected);
        // An answer without a list gives no options and isn't an error, while a list with a broken
        // entry is one.
        QCOMPARE(chequeChoiceOptions(QJsonObject{{QStringLiteral("success"), true}}), FieldOptions());
        QJsonObject numbered = a;
        // The id must be text, as it is for a cheque's own references; a number isn't converted.
        numbered.insert(QStringLiteral("_id"), 7);
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, chequeChoiceOptions(QJsonArray{numbered}));
    }

    void definition()
    {
        const auto& d = chequesResource();
        QCOMPARE(d.title, ChequeTexts::title);
        QCOMPARE(d.apiPath, kChequesPath);
        QVERIFY(!d.crudActions);
        QVERIFY(!d.exportable);
        // The hook by which the cheques can act after the engine has refreshed the list; without
        // it the definition would be incomplete.
        QVERIFY(d.afterRefresh);
        QCOMPARE(d.columns.size(), 6);
        // A column marked sortable also needs the function that gives its key.
        for (const auto& column : d.columns)
            QVERIFY(column.sortable && column.sortKey);
        QCOMPARE(d.filters.size(), 3);
        // 13 options with the last Jalali month at index 12, so an entry added to the filter or
        // dropped from it shows here.
        QCOMPARE(d.filters.at(2).options.size(), 13);
        QCOMPARE(d.filters.at(2).options.at(12).second, QStringLiteral("اسفند"));
    }
};

ZORVEL_TEST_MAIN(ChequeDefinitionsTest)
#include "tst_cheque_definitions.moc"
