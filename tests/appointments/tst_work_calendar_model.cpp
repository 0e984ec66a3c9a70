// The work calendar's arithmetic and texts: the month grid's blanks,
// lengths and flags, moving between months, the local day of an event, the
// day's order, the dots and counts of a day, the status labels, a tile's
// second line, the details rows, and the summary of missed reminders.
#include "core/util/digits.h"
#include "appointments/work_calendar_model.h"
#include "appointments/work_calendar_texts.h"
#include "calendar/reminder_upkeep.h"
#include "tests/support/test_main.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// Without an id, one is made from the kind and date, so two such events of one kind and time share
// it. A status of nullopt means the event has none, which the labels treat differently from an
// unknown one.
CalendarEvent makeEvent(const QString& type, const QDateTime& date, bool done = false,
                        std::optional<QString> status = std::nullopt, const QString& id = QString())
{
    CalendarEvent e;
    e.id = id.isEmpty() ? type + date.toString(Qt::ISODate) : id;
    e.type = type;
    e.date = date;
    e.title = id.isEmpty() ? type : id;
    e.done = done;
    e.status = std::move(status);
    return e;
}

// These are times in the machine's local zone. The default of 10:00 keeps an event well away from
// midnight, where a shift of zone could change its day.
QDateTime local(int y, int m, int d, int h = 10, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

} // namespace

// These tests call the model's functions directly, without a widget. Many of them use 22 December
// 2026, which is 1 Dey 1405, so one Gregorian date checks both the day arithmetic and the Jalali
// texts.
class WorkCalendarModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void monthGrid_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("blanks");
        QTest::addColumn<int>("length");
        QTest::addColumn<QDate>("firstDay");
        // Weeks start on Saturday, so the blanks are the days from Saturday to day 1: none for a
        // Saturday, three for a Tuesday, six for a Friday.
        QTest::newRow("day 1 a Saturday") << 1405 << 1 << 0 << 31 << QDate(2026, 3, 21);
        // Six blanks and 31 days make 37 cells, more than five rows of seven hold. This month is
        // why the grid needs a sixth row.
        QTest::newRow("day 1 a Friday") << 1405 << 3 << 6 << 31 << QDate(2026, 5, 22);
        QTest::newRow("Dey, a Tuesday") << 1405 << 10 << 3 << 30 << QDate(2026, 12, 22);
        // Esfand has 30 days in a leap year and 29 in a common one, so these two rows catch a
        // wrong leap year rule.
        QTest::newRow("Esfand of a leap year") << 1403 << 12 << 4 << 30 << QDate(2025, 2, 19);
        QTest::newRow("Esfand of a common year") << 1404 << 12 << 6 << 29 << QDate(2026, 2, 20);
    }
    void monthGrid()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, blanks);
        QFETCH(int, length);
        QFETCH(QDate, firstDay);
        // The selected day is day 2 and today is day 1, so swapping the two arguments or mixing up
        // their flags fails the test.
        const QDate selected = firstDay.addDays(1);
        const QList<MonthCell> cells = monthCells(year, month, selected, firstDay);
        // The grid has six rows of seven cells for every month, even where five would do, so its
        // size stays the same from month to month.
        QCOMPARE(cells.size(), 42);
        for (int i = 0; i < blanks; ++i)
            QCOMPARE(cells[i].day, 0);
        for (int d = 1; d <= length; ++d) {
            // Day d sits after the blanks: for Dey 1405, with three blanks, day 1 is cell 3 and
            // day 30 is cell 32.
            const MonthCell& cell = cells[blanks + d - 1];
            QCOMPARE(cell.day, d);
            QCOMPARE(cell.date, firstDay.addDays(d - 1));
            QCOMPARE(cell.friday, cell.date.dayOfWeek() == Qt::Friday);
            QCOMPARE(cell.selected, d == 2);
            QCOMPARE(cell.today, d == 1);
        }
        // Cells after the month's end have day 0 like those before it. The next month's days
        // aren't filled in.
        for (int i = blanks + length; i < 42; ++i)
            QCOMPARE(cells[i].day, 0);
    }

    void movingBetweenMonths()
    {
        // Going back from month 1 has to lower the year, and going forward from month 12 has to
        // raise it. The braced dates stand in parentheses because the macro would otherwise split
        // them at their commas.
        QCOMPARE(shiftJalaliMonth({1405, 1, 1}, -1), (JalaliDate{1404, 12, 1}));
        QCOMPARE(shiftJalaliMonth({1405, 12, 1}, 1), (JalaliDate{1406, 1, 1}));
        QCOMPARE(shiftJalaliMonth({1405, 9, 1}, 1), (JalaliDate{1405, 10, 1}));
        // Today in the current month, day 1 elsewhere.
        QCOMPARE(dayToSelect({1405, 9, 1}, QDate(2026, 12, 18)), QDate(2026, 12, 18));
        // 18 December is still in month 9, so in month 10 the choice falls on its day 1, which is
        // 22 December.
        QCOMPARE(dayToSelect({1405, 10, 1}, QDate(2026, 12, 18)), QDate(2026, 12, 22));
    }

    // An event sent in UTC on the evening before is on its local day.
    void eventsGoToTheirLocalDay()
    {
        // 21:00 UTC on the 21st is 00:30 on the 22nd at +03:30. The expected day holds only where
        // local time is at least three hours ahead of UTC.
        const CalendarEvent late = CalendarEvent::fromJson(QJsonDocument::fromJson(R"({"id": "e1", "type": "cheque",
            "date": "2026-12-21T21:00:00.000Z", "title": "x"})").object());
        const CalendarEvent hidden = makeEvent(QStringLiteral("appointment"), local(2026, 12, 22));
        // The second argument lists the kinds to leave out. Both events fall on the 22nd, so the
        // count of one for that day shows that the appointment was dropped.
        const auto byDay = eventsByDay({late, hidden}, {QStringLiteral("appointment")});
        QCOMPARE(byDay.size(), 1);
        // The count comes before first(), which must not be called on an empty list. value()
        // returns an empty list for a day without events.
        QCOMPARE(byDay.value(QDate(2026, 12, 22)).size(), 1);
        QCOMPARE(byDay.value(QDate(2026, 12, 22)).first().id, QStringLiteral("e1"));
    }

    void dayOrder()
    {
        // The list is in none of the wanted orders. Appointments go after all other kinds, then
        // open events before done ones, then earlier before later. So a-open at 09:00 follows even
        // the finished cheque at 12:00, and a-done at 08:00 follows a-open.
        const QList<CalendarEvent> events{
            makeEvent(QStringLiteral("appointment"), local(2026, 12, 22, 9), false, {}, QStringLiteral("a-open")),
            makeEvent(QStringLiteral("cheque"), local(2026, 12, 22, 12), true, {}, QStringLiteral("c-done")),
            makeEvent(QStringLiteral("delivery"), local(2026, 12, 22, 11), false, {}, QStringLiteral("d-late")),
            makeEvent(QStringLiteral("appointment"), local(2026, 12, 22, 8), true, {}, QStringLiteral("a-done")),
            makeEvent(QStringLiteral("cheque"), local(2026, 12, 22, 10), false, {}, QStringLiteral("c-early")),
        };
        QStringList order;
        for (const CalendarEvent& e : sortDayEvents(events))
            order.append(e.id);
        QCOMPARE(order, (QStringList{QStringLiteral("c-early"), QStringLiteral("d-late"), QStringLiteral("c-done"),
                                     QStringLiteral("a-open"), QStringLiteral("a-done")}));
    }

    void dotsAndCounts()
    {
        const QDateTime d = local(2026, 12, 22);
        const auto ev = [&](const char* type, bool done) { return makeEvent(QString::fromLatin1(type), d, done); };
        // Only events that aren't done are counted, whatever their kind: one of these four. The
        // next line shows that open appointments count too.
        QCOMPARE(openCount({ev("cheque", false), ev("cheque", true), ev("delivery", true), ev("appointment", true)}), 1);
        QCOMPARE(openCount({ev("cheque", false), ev("appointment", false)}), 2);
        // In the kinds' order, unknown kinds left out, at most four.
        QCOMPARE(dotKinds({ev("appointment", false), ev("mystery", false), ev("cheque", false), ev("cheque", true)}),
                 (QStringList{QStringLiteral("cheque"), QStringLiteral("appointment")}));
        // Six known kinds compete for four places. The limit is applied after ordering, so the two
        // settlements drop out although they come first in the list.
        QCOMPARE(dotKinds({ev("purchase_settlement", false), ev("sale_settlement", false), ev("appointment", false),
                           ev("delivery", false), ev("purchase_receipt", false), ev("cheque", false)}),
                 (QStringList{QStringLiteral("cheque"), QStringLiteral("purchase_receipt"), QStringLiteral("delivery"),
                              QStringLiteral("appointment")}));
    }

    void statusLabels_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("status");   // null: none
        QTest::addColumn<QString>("label");
        QTest::newRow("cheque bounced") << "cheque" << QVariant("bounced") << "برگشتی";
        QTest::newRow("receipt received") << "purchase_receipt" << QVariant("received") << "بار رسید";
        QTest::newRow("overpaid sale") << "sale_settlement" << QVariant("overpaid") << "تسویه شده";
        QTest::newRow("partial purchase") << "purchase_settlement" << QVariant("partial") << "بخشی پرداخت شده";
        // A delivery without a status still gets a label, "not started", while the cheque without
        // one in the last row gets an empty text.
        QTest::newRow("delivery without status") << "delivery" << QVariant() << "شروع نشده";
        QTest::newRow("delivery preparing") << "delivery" << QVariant("preparing") << "در حال آماده‌سازی";
        QTest::newRow("appointment completed") << "appointment" << QVariant("completed") << "انجام‌شده";
        // A status with no label is shown as it was received, and so is the status of an unknown
        // kind, so a new value stays visible and doesn't vanish.
        QTest::newRow("unknown status") << "cheque" << QVariant("lost") << "lost";
        QTest::newRow("unknown kind") << "mystery" << QVariant("odd") << "odd";
        QTest::newRow("no status") << "cheque" << QVariant() << "";
    }
    void statusLabels()
    {
        QFETCH(QString, type);
        QFETCH(QVariant, status);
        QFETCH(QString, label);
        CalendarEvent e = makeEvent(type, local(2026, 12, 22));
        // An invalid QVariant leaves the status unset. Calling toString() on it would store an
        // empty text, which is a status that exists.
        if (status.isValid())
            e.status = status.toString();
        QCOMPARE(calendarStatusLabel(e), label);
    }

    void tileSubtitle()
    {
        CalendarEvent appointment = makeEvent(QStringLiteral("appointment"), local(2026, 12, 22, 9, 5));
        appointment.endDate = local(2026, 12, 22, 9, 35);
        appointment.person = CalendarPerson{QStringLiteral("c1"), QStringLiteral("مریم")};
        appointment.amount = 250000;
        // The parts are the start and end times, the person and the amount with its thousands
        // grouped, joined by a middle dot.
        QCOMPARE(eventSubtitle(appointment, false), QStringLiteral("09:05 تا 09:35 · مریم · 250,000 تومان"));
        CalendarEvent settled = makeEvent(QStringLiteral("sale_settlement"), local(2026, 12, 22));
        // An amount of zero adds no part to this line, so with no person set only the date
        // remains. The details rows below do show a zero.
        settled.amount = 0;
        QCOMPARE(eventSubtitle(settled, true), QStringLiteral("1405/10/01"));
    }

    void detailRows()
    {
        CalendarEvent settlement = makeEvent(QStringLiteral("sale_settlement"), local(2026, 12, 22), false,
                                             QStringLiteral("pending"));
        // Zero is a real value for a settlement and gives a remaining row of 0, so the code must
        // tell it from an amount that isn't set.
        settlement.amount = 0;
        settlement.person = CalendarPerson{QStringLiteral("c1"), QStringLiteral("علی")};
        settlement.meta = QJsonObject{{QStringLiteral("total"), 1200000}, {QStringLiteral("note"), QStringLiteral("n")}};
        using R = QList<QPair<QString, QString>>;
        namespace T = WorkCalendarTexts;
        QCOMPARE(eventDetailRows(settlement),
                 (R{{T::dateRow, QStringLiteral("1405/10/01")}, {T::statusRow, QStringLiteral("تسویه نشده")},
                    {T::partyRow, QStringLiteral("علی")}, {T::remainingRow, QStringLiteral("0 تومان")},
                    {T::totalRow, QStringLiteral("1,200,000 تومان")}, {T::noteRow, QStringLiteral("n")}}));
        // A settlement opens an invoice and a receipt doesn't, although both have a person and an
        // amount.
        QVERIFY(eventOpensInvoice(settlement));

        CalendarEvent receipt = makeEvent(QStringLiteral("purchase_receipt"), local(2026, 12, 22));
        receipt.person = CalendarPerson{QStringLiteral("s1"), QStringLiteral("پخش البرز")};
        receipt.amount = 5000;
        // The same fields get other labels for a receipt: the person is the supplier, and the
        // amount is a plain amount and not what remains. No status is set, so there is no status
        // row.
        QCOMPARE(eventDetailRows(receipt),
                 (R{{T::dateRow, QStringLiteral("1405/10/01")}, {T::supplierRow, QStringLiteral("پخش البرز")},
                    {T::amountRow, QStringLiteral("5,000 تومان")}}));
        QVERIFY(!eventOpensInvoice(receipt));

        CalendarEvent delivery = makeEvent(QStringLiteral("delivery"), local(2026, 12, 22));
        // QJsonObject keeps its keys sorted, which would put the city before the tracking code.
        // The expected rows have the tracking code first, so their order is the function's own.
        delivery.meta = QJsonObject{{QStringLiteral("carrier"), QStringLiteral("پیک")},
                                    {QStringLiteral("tracking_code"), QStringLiteral("TR1")},
                                    {QStringLiteral("city"), QStringLiteral("تبریز")}};
        QCOMPARE(eventDetailRows(delivery),
                 (R{{T::dateRow, QStringLiteral("1405/10/01")}, {T::statusRow, QStringLiteral("شروع نشده")},
                    {T::carrierRow, QStringLiteral("پیک")}, {T::trackingRow, QStringLiteral("TR1")},
                    {T::cityRow, QStringLiteral("تبریز")}}));

        CalendarEvent appointment = makeEvent(QStringLiteral("appointment"), local(2026, 12, 22, 14, 30));
        // An appointment's date row also has the time, after two spaces. The other kinds checked
        // above show the date alone.
        QCOMPARE(eventDetailRows(appointment).first().second, QStringLiteral("1405/10/01  14:30"));
    }

    void titles()
    {
        // Titles use Persian digits, so the expected text goes through the same conversion. The
        // details rows and subtitles keep Latin digits. A day's title leaves out the year, which
        // the month's title has.
        QCOMPARE(dayTitle(QDate(2026, 12, 22)), persianDigits(QStringLiteral("سه شنبه 1 دی")));
        QCOMPARE(dayTitle(QDate(2026, 12, 25)), persianDigits(QStringLiteral("جمعه 4 دی")));
        QCOMPARE(monthTitle(1405, 10), persianDigits(QStringLiteral("دی 1405")));
    }

    void missedSummary()
    {
        // The notifications made here differ only in their title, so the grouping checked below
        // can only be by title.
        const auto n = [](const char* title) {
            return ScheduledNotification{1, QString::fromUtf8(title), QString(), QDateTime(), QString(), {}};
        };
        QCOMPARE(missedRemindersBody({}), QString());
        // Three reminders with two titles: the sentence starts with the total, 3, and then gives
        // each title once with its own count, 2 and 1. With none missed, the text is empty.
        QCOMPARE(missedRemindersBody({n("سررسید چک"), n("نوبت"), n("سررسید چک")}),
                 QStringLiteral("3 یادآوری هنگام بسته بودن برنامه گذشت: سررسید چک (2)، نوبت (1)"));
    }
};

ZORVEL_TEST_MAIN(WorkCalendarModelTest)
#include "tst_work_calendar_model.moc"
