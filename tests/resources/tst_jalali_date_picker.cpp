/*
 * Drives the Jalali date dialog, the time dialog, the range filter bar and the date-time field
 * through simulated clicks, then checks labels, button states and reported values. A test of a
 * dialog's answer starts a detached coroutine, finds the open dialog, clicks in it and waits for a
 * done flag before it reads the answer. The bar and the field report through change signals
 * instead. The dialogs work in Jalali dates, the bar in Gregorian yyyy-MM-dd text and the field in
 * UTC ISO text, so many expected values are conversions between these forms.
 */
#include "core/async/detached.h"
#include "core/util/date_format.h"
#include "resources/clock_dial.h"
#include "resources/date_range_filter_bar.h"
#include "resources/engine_texts.h"
#include "resources/field_box.h"
#include "resources/jalali_date_picker_dialog.h"
#include "resources/jalali_date_time.h"
#include "resources/jalali_date_time_field.h"
#include "resources/time_picker_dialog.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

using EngineTest::click;
using EngineTest::findDialog;


namespace {
// Seconds stay zero, and the defaults give midnight, the same time a tapped day carries. Equality
// checks on the result therefore cover the time of day too.
JalaliDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return {{year, month, day}, QTime(hour, minute)};
}

// Opens the picker through showJalaliDatePicker and keeps its answer.
struct PickerRun {
    // Kept apart from picked because an empty answer is also what a cancelled dialog gives: picked
    // alone cannot tell "still open" from "cancelled".
    bool done = false;
    std::optional<JalaliDateTime> picked;
};
// The coroutine writes through run after its wait, so the struct has to outlive the dialog. The
// dates are taken by value so that the coroutine frame owns them while it is suspended; references
// to the caller's temporaries would dangle.
QCoro::Task<void> runPicker(PickerRun* run, JalaliDateTime first, JalaliDateTime initial, JalaliDateTime last)
{
    // The answer is stored before done is set, so a test that has seen done can read picked.
    run->picked = co_await showJalaliDatePicker(nullptr, first, initial, last);
    run->done = true;
}

// Follows the same contract as PickerRun: picked means something once done is true.
struct TimeRun {
    bool done = false;
    std::optional<QTime> picked;
};
QCoro::Task<void> runTime(TimeRun* run, QTime initial)
{
    run->picked = co_await pickTime(nullptr, initial);
    run->done = true;
}

// Cells outside the shown month have empty text, so the filled cells add up to the month's length,
// for example 29 for 1402/12.
int visibleDays(JalaliDatePickerDialog* picker)
{
    int days = 0;
    for (int i = 0; i < JalaliDatePickerDialog::kCells; ++i)
        days += picker->cell(i)->text().isEmpty() ? 0 : 1;
    return days;
}
} // namespace

// Qt Test runs the private slots as tests, except those ending in _data, which fill the table for
// the slot named before the suffix. QFETCH finds a value by column name and type, so both have to
// match the addColumn call.
class JalaliDatePickerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // blanks counts the empty cells before day 1, with Saturday as column 0, so Wednesday gives 4
    // and Friday 6. The rows cover both ends of that range.
    void monthGridStartsOnItsWeekday_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("blanks");
        QTest::newRow("1403/02 starts on a Saturday") << 1403 << 2 << 0;
        QTest::newRow("1402/07 starts on a Saturday") << 1402 << 7 << 0;
        QTest::newRow("1403/04 starts on a Friday") << 1403 << 4 << 6;
        QTest::newRow("1404/01 starts on a Friday") << 1404 << 1 << 6;
        QTest::newRow("1403/01 starts on a Wednesday") << 1403 << 1 << 4;
    }
    // Compares the reported offset with the cells themselves. For 1403/01 the offset is 4: cells 0
    // to 3 are empty and cell 4 shows "1".
    void monthGridStartsOnItsWeekday()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, blanks);
        // The dialog opens on the month of its initial date. The bounds are wide enough to contain
        // the months of the table, since an initial date before the first one would be moved.
        JalaliDatePickerDialog picker(at(1400, 1, 1), at(year, month, 10), at(1410, 12, 1));
        QCOMPARE(picker.leadingBlankCells(), blanks);
        for (int i = 0; i < blanks; ++i)
            QVERIFY(picker.cell(i)->text().isEmpty());
        QCOMPARE(picker.cell(blanks)->text(), QStringLiteral("1"));
        // One lookup goes by day number and the other by grid position; they have to reach the
        // same button.
        QCOMPARE(picker.dayButton(1), picker.cell(blanks));
        // The first column is Saturday ("ش") and is drawn on the right.
        picker.show();
        // Positions are read after show() because the layout has placed the cells by then. Column
        // 6 is Friday, the leftmost one.
        QVERIFY(picker.cell(0)->geometry().x() > picker.cell(6)->geometry().x());
    }

    // Months 1 to 6 have 31 days, 7 to 11 have 30, and Esfand has 29, or 30 in a leap year. The
    // rows sit on the edge between months 6 and 7 and on both sides of leap year 1403.
    void monthLengthsFollowTheCalendar_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("days");
        QTest::newRow("Esfand of leap 1403") << 1403 << 12 << 30;
        QTest::newRow("Esfand of 1402") << 1402 << 12 << 29;
        QTest::newRow("Esfand of 1404") << 1404 << 12 << 29;
        QTest::newRow("Farvardin") << 1403 << 1 << 31;
        QTest::newRow("Shahrivar") << 1403 << 6 << 31;
        QTest::newRow("Mehr") << 1403 << 7 << 30;
    }
    void monthLengthsFollowTheCalendar()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, days);
        // Day 1 exists in whichever month a row names, so the initial date is valid for the short
        // months too.
        JalaliDatePickerDialog picker(at(1400, 1, 1), at(year, month, 1), at(1410, 12, 1));
        QCOMPARE(visibleDays(&picker), days);
        QVERIFY(picker.dayButton(days));
        // A day the month does not have yields no button: for 1402/12, day 29 is found and day 30
        // gives null.
        QVERIFY(!picker.dayButton(days + 1));
    }

    // The initial date lies more than a year before the first allowed one, so the dialog starts
    // from the first date itself, 10:30 included. That time survives to the answer because no day
    // is successfully tapped on the way.
    void initialBeforeFirstOpensOnFirstAndConfirmReturnsItWithItsTime()
    {
        PickerRun run;
        runDetached(runPicker(&run, at(1402, 5, 10, 10, 30), at(1401, 1, 1), at(1402, 6, 15)), "picker");
        auto* picker = findDialog<JalaliDatePickerDialog>();
        QVERIFY(picker);
        QCOMPARE(picker->shownMonth(), at(1402, 5, 1));
        QCOMPARE(picker->titleText(), QStringLiteral("مرداد 1402"));
        QCOMPARE(picker->selectedText(), EngineTexts::selectedPrefix + QStringLiteral("10 مرداد 1402"));
        // 00:00 of the first day is before 10:30: that day cannot be tapped.
        QVERIFY(!picker->dayButton(10)->isEnabled());
        QVERIFY(!picker->dayButton(9)->isEnabled());
        QVERIFY(picker->dayButton(11)->isEnabled());
        // Tir ends before the first allowed date, so there is nothing to go back to; Shahrivar
        // holds the last allowed date and stays reachable.
        QVERIFY(!picker->previousMonthButton()->isEnabled());
        QVERIFY(picker->nextMonthButton()->isEnabled());
        // Clicking a disabled day must leave the selection alone, including its 10:30.
        click(picker->dayButton(9));
        QCOMPARE(picker->selected(), at(1402, 5, 10, 10, 30));
        click(picker->confirmButton());
        // The coroutine may resume only after the click has returned, so the check keeps the event
        // loop running until done is set or the wait times out.
        QTRY_VERIFY(run.done);
        QCOMPARE(run.picked, std::optional(at(1402, 5, 10, 10, 30)));
    }

    // Covers the upper bound and the time of the answer. The initial value has 15:45, which is
    // kept until a day is really tapped.
    void aTappedDayCarriesMidnightAndTheLastDateBoundsTheMonths()
    {
        PickerRun run;
        runDetached(runPicker(&run, at(1402, 5, 10, 10, 30), at(1402, 5, 20, 15, 45), at(1402, 6, 15)), "picker");
        auto* picker = findDialog<JalaliDatePickerDialog>();
        QVERIFY(picker);
        click(picker->nextMonthButton());
        QCOMPARE(picker->titleText(), QStringLiteral("شهریور 1402"));
        QVERIFY(!picker->nextMonthButton()->isEnabled());
        QVERIFY(picker->previousMonthButton()->isEnabled());
        // The last date is 1402/06/15 00:00 and a tapped day also means 00:00, so day 15 equals
        // the bound and is allowed, while day 16 lies after it.
        QVERIFY(picker->dayButton(15)->isEnabled());
        QVERIFY(!picker->dayButton(16)->isEnabled());
        click(picker->dayButton(16));
        // Neither turning the page nor the refused tap changes the selection, which still names a
        // day of the previous month.
        QCOMPARE(picker->selected(), at(1402, 5, 20, 15, 45));
        click(picker->dayButton(3));
        QCOMPARE(picker->selectedText(), EngineTexts::selectedPrefix + QStringLiteral("3 شهریور 1402"));
        QCOMPARE(picker->dayButton(3)->property("selected").toBool(), true);
        click(picker->confirmButton());
        QTRY_VERIFY(run.done);
        // The answer is at midnight: 15:45 belonged to the initial value and is not carried over
        // to the tapped day.
        QCOMPARE(run.picked, std::optional(at(1402, 6, 3)));
    }

    // Stepping forward from 1402/12 has to raise the year, and stepping back from 1403/01 has to
    // lower it. Two steps back from Farvardin 1403 pass Esfand and end at Bahman 1402.
    void monthsCrossTheYear()
    {
        JalaliDatePickerDialog picker(at(1400, 1, 1), at(1402, 12, 5), at(1410, 12, 1));
        picker.showNextMonth();
        QCOMPARE(picker.titleText(), QStringLiteral("فروردین 1403"));
        picker.showPreviousMonth();
        picker.showPreviousMonth();
        QCOMPARE(picker.titleText(), QStringLiteral("بهمن 1402"));
    }

    void todayIsMarkedUnlessSelected()
    {
        const JalaliDateTime now = JalaliDateTime::now();
        // Another day of the current month, so that both buttons are on the page that opens. Day 1
        // is used unless today is the 1st, in which case day 2 keeps the two apart.
        const JalaliDateTime other = jalaliWithDay(now, now.day() == 1 ? 2 : 1);
        JalaliDatePickerDialog picker(at(1400, 1, 1), other, at(1410, 12, 1));
        QVERIFY(picker.dayButton(now.day())->property("today").toBool());
        QVERIFY(picker.dayButton(now.day())->font().bold());
        QVERIFY(!picker.dayButton(other.day())->property("today").toBool());
        QVERIFY(picker.dayButton(other.day())->property("selected").toBool());
    }

    void cancellingGivesNothing()
    {
        PickerRun run;
        runDetached(runPicker(&run, at(1400, 1, 1), at(1403, 1, 1), at(1410, 12, 1)), "picker");
        auto* picker = findDialog<JalaliDatePickerDialog>();
        QVERIFY(picker);
        QCOMPARE(picker->cancelButton()->text(), QStringLiteral("لغو"));
        QCOMPARE(picker->confirmButton()->text(), QStringLiteral("تأیید"));
        click(picker->cancelButton());
        QTRY_VERIFY(run.done);
        QCOMPARE(run.picked, std::nullopt);
    }

    // The dialog belongs to a window that is destroyed while the coroutine waits. The wait must
    // still end, with an empty answer, or the caller would hang.
    void aPickerClosedWithItsWindowGivesNothing()
    {
        auto* window = new QWidget;
        window->show();
        bool done = false;
        // Starts with a value on purpose: if it began empty, the last comparison would pass even
        // when the coroutine had never stored its answer.
        std::optional<JalaliDateTime> picked = at(1, 1, 1);
        // The lambda captures nothing and gets its pointers as parameters, because parameters are
        // copied into the coroutine frame while captures stay in the lambda object.
        auto flow = [](QWidget* context, bool* finished, std::optional<JalaliDateTime>* out) -> QCoro::Task<void> {
            *out = co_await showJalaliDatePicker(context, at(1400, 1, 1), at(1403, 1, 1), at(1410, 12, 1));
            *finished = true;
        };
        runDetached(flow(window, &done, &picked), "picker");
        QVERIFY(findDialog<JalaliDatePickerDialog>());
        delete window;
        QTRY_VERIFY(done);
        QCOMPARE(picked, std::nullopt);
    }

    // Covers the free functions beside the widgets, mainly where a date has to be adjusted or
    // cannot be read.
    void helpersCompareAndLabel()
    {
        QVERIFY(isBeforeJalali(at(1403, 1, 1, 9, 0), at(1403, 1, 1, 9, 1)));
        // The date decides before the time: 00:00 on the 2nd is not before 23:59 on the 1st.
        QVERIFY(!isBeforeJalali(at(1403, 1, 2), at(1403, 1, 1, 23, 59)));
        QCOMPARE(jalaliWithDay(at(1403, 5, 20, 8, 15), 3), at(1403, 5, 3, 8, 15));
        // 1402 is not a leap year, so 30 Esfand has no counterpart there and the day is cut to 29.
        QCOMPARE(at(1403, 12, 30).addYears(-1), at(1402, 12, 29));
        // Month 11 plus 3 is 14, which becomes month 2 of the next year.
        QCOMPARE(at(1403, 11, 10).addMonths(3), at(1404, 2, 10));
        QCOMPARE(jalaliDateLabel(std::nullopt), QStringLiteral("انتخاب"));
        QCOMPARE(jalaliDateLabel(QString()), QStringLiteral("انتخاب"));
        QCOMPARE(jalaliDateLabel(QStringLiteral("2024-03-26")), QStringLiteral("1403/01/07"));
        // Text that is not a date is shown unchanged rather than replaced by the "choose" label.
        QCOMPARE(jalaliDateLabel(QStringLiteral("not a date")), QStringLiteral("not a date"));
    }

    // Clearing is a request to the owner: the bar emits an empty range but keeps its labels until
    // setRange is called.
    void rangeBarShowsItsEnds()
    {
        DateRangeFilterBar bar(QStringLiteral("2024-03-20"), std::nullopt);
        QCOMPARE(bar.fromButton()->text(), QStringLiteral("از: 1403/01/01"));
        QCOMPARE(bar.toButton()->text(), QStringLiteral("تا: انتخاب"));
        // isHidden() looks at the button's own state. isVisible() would be false here in either
        // case, because the bar is never shown.
        QVERIFY(!bar.clearButton()->isHidden());
        QCOMPARE(bar.clearButton()->toolTip(), QStringLiteral("پاک کردن بازه"));
        QSignalSpy changed(&bar, &DateRangeFilterBar::rangeChanged);
        click(bar.clearButton());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).value<std::optional<QString>>(), std::nullopt);
        QCOMPARE(changed.first().at(1).value<std::optional<QString>>(), std::nullopt);
        // The bar shows what its owner gives it.
        QCOMPARE(bar.fromButton()->text(), QStringLiteral("از: 1403/01/01"));
        bar.setRange(std::nullopt, std::nullopt);
        QCOMPARE(bar.fromButton()->text(), QStringLiteral("از: انتخاب"));
        QVERIFY(bar.clearButton()->isHidden());
    }

    // A pick at one end has to report both ends, since the receiver replaces the whole range. The
    // bar is owned by the window, so it is not deleted here.
    void rangeBarPicksOneEndAndKeepsTheOther()
    {
        QWidget window;
        auto* bar = new DateRangeFilterBar(QStringLiteral("2024-03-20"), QStringLiteral("2024-04-01"), &window);
        window.show();
        std::optional<QString> from;
        std::optional<QString> to;
        int changes = 0;
        connect(bar, &DateRangeFilterBar::rangeChanged, this,
                [&](const std::optional<QString>& f, const std::optional<QString>& t) {
                    from = f;
                    to = t;
                    ++changes;
                });
        click(bar->fromButton());
        auto* picker = findDialog<JalaliDatePickerDialog>();
        QVERIFY(picker);
        // 2024-03-20 is the first day of 1403, so the stored text opens the dialog on 1403/01/01.
        QCOMPARE(picker->selected().date, (JalaliDate{1403, 1, 1}));
        const JalaliDateTime now = JalaliDateTime::now();
        QVERIFY(picker->selected().time == QTime(0, 0));
        QVERIFY(EngineTest::tapDay(picker, 1403, 1, 5));
        click(picker->confirmButton());
        QTRY_COMPARE(changes, 1);
        // Four days after 2024-03-20 is 2024-03-24, the Gregorian form of 1403/01/05. The other
        // end comes back as it was given.
        QCOMPARE(from, std::optional<QString>(QStringLiteral("2024-03-24")));
        QCOMPARE(to, std::optional<QString>(QStringLiteral("2024-04-01")));

        // An unset end starts at today; the range is five years back to two ahead.
        bar->setRange(std::nullopt, std::nullopt);
        click(bar->toButton());
        picker = findDialog<JalaliDatePickerDialog>();
        QVERIFY(picker);
        QCOMPARE(picker->selected().date, now.date);
        QVERIFY(picker->shownMonth().date == (JalaliDate{now.year(), now.month(), 1}));
        click(picker->cancelButton());
        // An absent signal cannot be waited for, so the event loop runs briefly to let a late one
        // arrive. The count staying at 1 shows that neither setRange nor cancelling emits.
        QTest::qWait(20);
        QCOMPARE(changes, 1);
    }

    // Tehran is 3:30 ahead of UTC on this date, so 06:30 UTC is displayed as 10:00. Unreadable
    // text is displayed like an unset value.
    void dateTimeFieldShowsUtcInTehranTime()
    {
        JalaliDateTimeField field({});
        QCOMPARE(field.displayText(), QStringLiteral("انتخاب کنید"));
        QVERIFY(!field.todayChip()->property("selected").toBool());
        QVERIFY(!field.tomorrowChip()->property("selected").toBool());
        field.setText(QStringLiteral("2024-03-20T06:30:00.000Z"));
        QCOMPARE(field.displayText(), QStringLiteral("1403/01/01  10:00"));
        QVERIFY(!field.todayChip()->property("selected").toBool());
        field.setText(QStringLiteral("garbage"));
        QCOMPARE(field.displayText(), QStringLiteral("انتخاب کنید"));
    }

    // A chip supplies only the date, so without a stored value the time has to come from the time
    // dialog.
    void tomorrowWithoutAValueAsksForATime()
    {
        QWidget window;
        auto* field = new JalaliDateTimeField({}, &window);
        window.show();
        QSignalSpy changed(field, &JalaliDateTimeField::textChanged);
        click(field->tomorrowChip());
        auto* time = findDialog<TimePickerDialog>();
        QVERIFY(time);
        EngineTest::dialTime(time, 9, 5);
        QCOMPARE(time->time(), QTime(9, 5));
        click(time->confirmButton());
        QTRY_COMPARE(changed.size(), 1);
        // Built in local time and then converted, which is the order the field must follow; near
        // midnight the UTC date can differ from the local one.
        const QDateTime expected(QDate::currentDate().addDays(1), QTime(9, 5));
        QCOMPARE(field->text(), expected.toUTC().toString(Qt::ISODateWithMs));
        QVERIFY(field->text().endsWith(QLatin1String(":00.000Z")));
        QCOMPARE(changed.first().first().toString(), field->text());
        QVERIFY(field->tomorrowChip()->property("selected").toBool());
        QVERIFY(!field->todayChip()->property("selected").toBool());

        // With a value, "امروز" keeps its time and asks nothing.
        click(field->todayChip());
        // Compared without waiting: no dialog opens, so the signal has been sent by the time the
        // click returns.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(field->currentValue(), std::optional(QDateTime(QDate::currentDate(), QTime(9, 5))));
        QVERIFY(field->todayChip()->property("selected").toBool());
    }

    // The two dialogs run in sequence and the value changes once, after the second is confirmed.
    void tappingTheBoxPicksADayThenATime()
    {
        QWidget window;
        auto* field = new JalaliDateTimeField({.floatingLabel = QStringLiteral("زمان")}, &window);
        field->setText(QStringLiteral("2024-03-25T11:45:00.000Z")); // 1403/01/06 15:15 in Tehran
        window.show();
        QSignalSpy changed(field, &JalaliDateTimeField::textChanged);
        click(field->box());
        auto* picker = findDialog<JalaliDatePickerDialog>();
        QVERIFY(picker);
        QCOMPARE(picker->selected().date, (JalaliDate{1403, 1, 6}));
        QVERIFY(EngineTest::tapDay(picker, 1403, 1, 1));
        click(picker->confirmButton());
        auto* time = findDialog<TimePickerDialog>();
        QVERIFY(time);
        // The time dialog starts from the stored value's 15:15, not from the midnight that the
        // tapped day carries.
        QCOMPARE(time->time(), QTime(15, 15));
        EngineTest::dialTime(time, 10, 0);
        click(time->confirmButton());
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(field->text(), QStringLiteral("2024-03-20T06:30:00.000Z"));
        QCOMPARE(field->displayText(), QStringLiteral("1403/01/01  10:00"));

        // Cancelling the time leaves the value as it was.
        click(field->box());
        picker = findDialog<JalaliDatePickerDialog>();
        QVERIFY(picker);
        QVERIFY(EngineTest::tapDay(picker, 1403, 1, 9));
        click(picker->confirmButton());
        time = findDialog<TimePickerDialog>();
        QVERIFY(time);
        click(time->cancelButton());
        // The day was already confirmed when the time was cancelled, so this also checks that a
        // half-finished choice is dropped as a whole.
        QTest::qWait(20);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(field->text(), QStringLiteral("2024-03-20T06:30:00.000Z"));
    }

    // validate() both returns the validator's message and sets the error state of the box. An
    // empty optional means valid and removes the mark on the next call.
    void dateTimeFieldValidatesItsText()
    {
        JalaliDateTimeField field({});
        field.setValidator([](const QString& text) -> std::optional<QString> {
            return text.isEmpty() ? std::optional<QString>(QStringLiteral("زمان را انتخاب کنید")) : std::nullopt;
        });
        QCOMPARE(field.validate(), std::optional<QString>(QStringLiteral("زمان را انتخاب کنید")));
        QVERIFY(field.box()->hasError());
        field.setText(QStringLiteral("2024-03-20T06:30:00.000Z"));
        QCOMPARE(field.validate(), std::nullopt);
        QVERIFY(!field.box()->hasError());
    }

    // Hours 0 and 12 share a position on a 12-hour dial and must stay distinct here. Minute 13 is
    // not a multiple of five, so the dial has to resolve single minutes.
    void timePickerUsesA24HourDial_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::newRow("evening, inner ring") << 18 << 45;
        QTest::newRow("midnight") << 0 << 0;
        QTest::newRow("noon") << 12 << 30;
        QTest::newRow("morning, odd minute") << 7 << 13;
        QTest::newRow("last minute of the day") << 23 << 59;
    }
    // Starts from 08:20 for each row, so the expected hour and minute differ from the initial ones
    // and have to come from the dial.
    void timePickerUsesA24HourDial()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        TimeRun run;
        runDetached(runTime(&run, QTime(8, 20)), "time");
        auto* picker = findDialog<TimePickerDialog>();
        QVERIFY(picker);
        QCOMPARE(picker->hourButton()->text(), QStringLiteral("08"));
        QCOMPARE(picker->minuteButton()->text(), QStringLiteral("20"));
        // The dial begins with hours and has moved on to minutes by the end of dialTime.
        QCOMPARE(picker->dial()->mode(), ClockDial::Mode::Hours);
        EngineTest::dialTime(picker, hour, minute);
        QCOMPARE(picker->dial()->mode(), ClockDial::Mode::Minutes);
        QCOMPARE(picker->hourButton()->text(), twoDigits(hour));
        QCOMPARE(picker->minuteButton()->text(), twoDigits(minute));
        click(picker->confirmButton());
        QTRY_VERIFY(run.done);
        QCOMPARE(run.picked, std::optional(QTime(hour, minute)));
    }

    void cancellingTheTimeGivesNothing()
    {
        TimeRun run;
        runDetached(runTime(&run, QTime(8, 20)), "time");
        auto* picker = findDialog<TimePickerDialog>();
        QVERIFY(picker);
        click(picker->cancelButton());
        QTRY_VERIFY(run.done);
        QCOMPARE(run.picked, std::nullopt);
    }
};

// The class with Q_OBJECT is defined in a source file, so the moc output has to be included after
// it; otherwise its meta-object code would be missing at link time.
ZORVEL_TEST_MAIN(JalaliDatePickerTest)
#include "tst_jalali_date_picker.moc"
