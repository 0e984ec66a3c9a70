// The day timeline's geometry (visible hours, blocks placed side by side
// where they overlap, taps to slots, the opening offset, the present-time
// line), the week bounds, and the painted timeline driven by mouse and keys.
#include "appointments/appointments_texts.h"
#include "appointments/day_timeline.h"
#include "appointments/timeline_layout.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// Expected values here are worked out for this fixed Sunday. Whether a test runs on "today" is
// decided by the time it passes in or by the clock function it gives the widget, not by the
// machine's date.
const QDate kDay(2026, 12, 20);

// A clock text that doesn't parse as HH:mm gives an invalid QTime, which QDateTime turns into
// midnight. A typo in a test row therefore shows up as 00:00 and not as an error.
QDateTime at(const QString& clock, int dayOffset = 0)
{
    return QDateTime(kDay.addDays(dayOffset), QTime::fromString(clock, u"HH:mm"_qs));
}

// The day offset moves only the end, so 23:00 to 01:00 with offset 1 lasts two hours. The id is
// built from the two clock texts, so equal pairs in one list share an id.
AppointmentRecord appointment(const QString& from, const QString& to, const QString& status = AppointmentStatus::approved,
                              int endDayOffset = 0)
{
    AppointmentRecord record;
    record.id = from + u"-"_qs + to;
    record.serviceTitle = u"کوتاهی مو"_qs;
    record.startAt = at(from);
    record.endAt = at(to, endDayOffset);
    record.status = status;
    return record;
}

// "from-to" pairs separated by spaces; "+" after the end puts it on the next day.
QList<AppointmentRecord> appointments(const QString& pairs)
{
    QList<AppointmentRecord> list;
    // Skipping empty parts makes an empty text give an empty list. Otherwise split would return
    // one empty item, and reading ends[1] would go past the end.
    for (const QString& item : pairs.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList ends = item.split(u'-');
        // For "23:00-01:00+" the plus is cut off before parsing and becomes a day offset of 1, so
        // the record ends at 01:00 on the 21st.
        const bool nextDay = ends[1].endsWith(u'+');
        list.append(appointment(ends[0], nextDay ? ends[1].chopped(1) : ends[1], AppointmentStatus::approved,
                                nextDay ? 1 : 0));
    }
    return list;
}

// "index:column/columns" per block, in drawing order.
QString placement(const QList<TimelineBlock>& blocks)
{
    QStringList parts;
    for (const TimelineBlock& block : blocks)
        parts.append(u"%1:%2/%3"_qs.arg(block.index).arg(block.column).arg(block.columns));
    return parts.join(u' ');
}

} // namespace

// Qt Test runs a test once per row of the slot with the same name plus _data. The earlier tests
// call the geometry functions directly with a day, a range and a list; the last three drive a
// shown widget, whose final constructor argument supplies the present time.
class DayTimelineTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void hourRange_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // The range is 7 to 22 unless an appointment needs more, and then it grows to whole hours:
        // 06:30 pulls the start to 6 and 23:10 pushes the end to 24. An end at exactly 22:00 adds
        // nothing, and an end on the next day stops at 24.
        QTest::newRow("none") << QString() << 7 << 22;
        QTest::newRow("inside the default") << u"09:00-10:00"_qs << 7 << 22;
        QTest::newRow("starts 06:30") << u"06:30-07:30"_qs << 6 << 22;
        QTest::newRow("ends 23:10") << u"21:00-23:10"_qs << 7 << 24;
        QTest::newRow("ends 22:00 exactly") << u"21:00-22:00"_qs << 7 << 22;
        QTest::newRow("ends the next day") << u"23:00-01:00+"_qs << 7 << 24;
        QTest::newRow("just after midnight") << u"00:15-00:45"_qs << 0 << 22;
    }
    void hourRange()
    {
        QFETCH(QString, list);
        const HourRange range = visibleHourRange(kDay, appointments(list));
        // QTEST compares with the named column of the current row, so the expected values need no
        // QFETCH.
        QTEST(range.first, "first");
        QTEST(range.last, "last");
    }

    void blockSizes_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("twoLines");
        // With the first hour 7, 10:00 lies 3 hours (216 px) under the 12 px inset.
        QTest::newRow("an hour") << u"10:00-11:00"_qs << 229.0 << 70.0 << true;
        // An hour is 72 px, so a minute is 1.2 px. A block starts 1 px under its line (12 + 216 +
        // 1 = 229) and is 2 px shorter than its time, so an hour gives 70. Ten minutes would give
        // 10 and is raised to the minimum of 26, as is an end before the start.
        QTest::newRow("ten minutes: the minimum") << u"10:00-10:10"_qs << 229.0 << 26.0 << false;
        // This row and the next pin the two-line limit: 40 minutes give 48 - 2 = 46 px and two
        // lines, 39 minutes give 46.8 - 2 = 44.8 px and one.
        QTest::newRow("forty minutes: two lines") << u"10:00-10:40"_qs << 229.0 << 46.0 << true;
        QTest::newRow("thirty-nine minutes: one line") << u"10:00-10:39"_qs << 229.0 << 44.8 << false;
        QTest::newRow("end before start") << u"10:00-09:00"_qs << 229.0 << 26.0 << false;
        QTest::newRow("into the next day reaches 24:00") << u"23:00-01:00+"_qs << 1165.0 << 70.0 << true;
    }
    void blockSizes()
    {
        QFETCH(QString, list);
        QFETCH(double, height);
        const QList<AppointmentRecord> items = appointments(list);
        const QList<TimelineBlock> blocks = layoutTimelineBlocks(kDay, items, visibleHourRange(kDay, items));
        // A failed QCOMPARE leaves the test function, so blocks[0] is read only when there is a
        // block.
        QCOMPARE(blocks.size(), 1);
        QTEST(blocks[0].top, "top");
        // 44.8 has no exact binary form, so the height is compared within a tolerance, and a
        // failure prints the height that was computed.
        QVERIFY2(qAbs(blocks[0].height - height) < 1e-9, qPrintable(QString::number(blocks[0].height)));
        QTEST(blocks[0].twoLines, "twoLines");
    }

    void sideBySide_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one") << u"10:00-11:00"_qs << u"0:0/1"_qs;
        QTest::newRow("two overlapping") << u"10:00-11:00 10:30-11:30"_qs << u"0:0/2 1:1/2"_qs;
        // An end equal to the next start closes the group, so both blocks get the full width.
        QTest::newRow("touching is not overlapping") << u"10:00-11:00 11:00-12:00"_qs << u"0:0/1 1:0/1"_qs;
        // The third block starts as the first ends and takes column 0 again. It still has half the
        // width, because the second block, running until 11:30, ties all three into one group.
        QTest::newRow("a chain reuses the freed column") << u"10:00-11:00 10:30-11:30 11:00-12:00"_qs
                                                         << u"0:0/2 1:1/2 2:0/2"_qs;
        QTest::newRow("three at once") << u"10:00-11:00 10:00-11:00 10:15-10:45"_qs << u"0:0/3 1:1/3 2:2/3"_qs;
        QTest::newRow("the longer first at one start") << u"10:00-10:30 10:00-12:00"_qs << u"1:0/2 0:1/2"_qs;
        QTest::newRow("placed by start, not list order") << u"11:00-12:00 10:00-11:30"_qs << u"1:0/2 0:1/2"_qs;
        // The times are five minutes apart, but the minimum height draws the first block from 229
        // to 255 px, and the second starts at 12 + 3.25 * 72 + 1 = 247. Overlap has to be judged
        // on drawn heights, or these two would cover each other.
        QTest::newRow("short blocks overlap as drawn") << u"10:00-10:10 10:15-10:25"_qs << u"0:0/2 1:1/2"_qs;
        QTest::newRow("a later group has its own width") << u"09:00-10:00 09:00-10:00 14:00-15:00"_qs
                                                         << u"0:0/2 1:1/2 2:0/1"_qs;
        // The two short ones never meet, so both use column 1, and the group needs two columns and
        // not three.
        QTest::newRow("nested long one") << u"09:00-13:00 09:30-10:00 11:00-11:30"_qs << u"0:0/2 1:1/2 2:1/2"_qs;
    }
    void sideBySide()
    {
        QFETCH(QString, list);
        const QList<AppointmentRecord> items = appointments(list);
        QTEST(placement(layoutTimelineBlocks(kDay, items, visibleHourRange(kDay, items))), "expected");
    }

    void spansShareTheWidth()
    {
        // 500 wide: 60 from the start edge and 8 from the end leave 432.
        TimelineBlock left{0, 0, 10, 0, 2, false};
        TimelineBlock right{1, 0, 10, 1, 2, false};
        const BlockSpan a = blockSpan(left, 500);
        const BlockSpan b = blockSpan(right, 500);
        QCOMPARE(a.offset, 60.0);
        // The gap is taken from a column that has a neighbour after it. The last column keeps its
        // full 216 px and ends at 276 + 216 = 492, which is 500 less the 8 px margin.
        QCOMPARE(a.extent, 216.0 - TimelineGeometry::columnGap);
        QCOMPARE(b.offset, 276.0);
        QCOMPARE(b.offset + b.extent, 492.0);
        const BlockSpan whole = blockSpan(TimelineBlock{0, 0, 10, 0, 1, false}, 500);
        QCOMPARE(whole.offset, 60.0);
        QCOMPARE(whole.extent, 432.0);
    }

    void slots_data()
    {
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("start"); // empty: ignored
        QTest::newRow("above the first line") << 11.0 << QString();
        QTest::newRow("just under 07:00") << 13.0 << u"07:00"_qs;
        // 200 minutes after 07:00 is 240 px, plus the 12 px inset. A slot is 15 minutes or 18 px,
        // so 240 / 18 rounds down to slot 13, which is 195 minutes after 07:00.
        QTest::newRow("10:20 books 10:15") << (200 / 60.0 * 72 + 12) << u"10:15"_qs;
        QTest::newRow("last slot") << (15 * 72 + 11.0) << u"21:45"_qs;
        // The 22:00 line is at 1092 px and belongs to no slot, while 1091 px is still in slot 59.
        // A slot includes its upper edge and not its lower one.
        QTest::newRow("on the last line") << (15 * 72 + 12.0) << QString();
        QTest::newRow("under the last line") << (15 * 72 + 20.0) << QString();
    }
    void slots()
    {
        QFETCH(double, y);
        QFETCH(QString, start);
        // A default range is 7 to 22: fifteen hours of four slots make the 60 checked below.
        const HourRange range;
        const std::optional<int> slot = slotAtY(y, range);
        QCOMPARE(slot.has_value(), !start.isEmpty());
        if (slot)
            QCOMPARE(slotStart(kDay, range, *slot), at(start));
        QCOMPARE(slotCount(range), 60);
    }

    void openingOffset_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<double>("offset");
        QTest::addColumn<bool>("nowLine");
        const QDateTime otherDay = at(u"14:00"_qs, 3);
        QTest::newRow("another day, empty: 07:00") << QString() << otherDay << 0.0 << false;
        // The offset follows the first item in the list, not the earliest: 10:00 less half an hour
        // is 09:30, and 2.5 hours * 72 = 180. Starting from 08:00 would give 36. Offsets leave out
        // the 12 px inset.
        QTest::newRow("another day: half an hour early") << u"10:00-11:00 08:00-09:00"_qs << otherDay << 180.0 << false;
        // On the present day the time decides and the appointments don't: one hour before 14:00 is
        // 13:00, and 6 * 72 = 432.
        QTest::newRow("today 14:00") << u"10:00-11:00"_qs << at(u"14:00"_qs) << 432.0 << true;
        // An hour before 06:10 would be above the range, so the offset stops at 0, and there is no
        // line for a time outside the visible hours. At exactly 22:00 the line is still shown,
        // although no slot starts there.
        QTest::newRow("today 06:10, before the first hour") << QString() << at(u"06:10"_qs) << 0.0 << false;
        QTest::newRow("today 22:00, on the last line") << QString() << at(u"22:00"_qs) << 1008.0 << true;
    }
    void openingOffset()
    {
        QFETCH(QString, list);
        QFETCH(QDateTime, now);
        const QList<AppointmentRecord> items = appointments(list);
        const HourRange range = visibleHourRange(kDay, items);
        QTEST(initialScrollOffset(kDay, items, range, now), "offset");
        QTEST(nowLineY(kDay, range, now).has_value(), "nowLine");
    }

    void weeks_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDate>("saturday");
        QTest::newRow("wednesday") << QDate(2026, 12, 16) << QDate(2026, 12, 12);
        QTest::newRow("saturday is its own start") << QDate(2026, 12, 19) << QDate(2026, 12, 19);
        QTest::newRow("friday") << QDate(2026, 12, 18) << QDate(2026, 12, 12);
        QTest::newRow("sunday") << QDate(2026, 12, 20) << QDate(2026, 12, 19);
        QTest::newRow("across the year") << QDate(2027, 1, 1) << QDate(2026, 12, 26);
    }
    void weeks()
    {
        QFETCH(QDate, date);
        QFETCH(QDate, saturday);
        QCOMPARE(weekStart(date), saturday);
        const WeekBounds bounds = weekRange(date);
        QCOMPARE(bounds.start, QDateTime(saturday, QTime(0, 0)));
        // The week ends on Friday at its last millisecond, so the end belongs to the week and
        // isn't the next Saturday's midnight.
        QCOMPARE(bounds.end, QDateTime(saturday.addDays(6), QTime(23, 59, 59, 999)));
    }

    void inactiveStates()
    {
        for (const QString& status : {AppointmentStatus::cancelled, AppointmentStatus::rejected, AppointmentStatus::noShow})
            QVERIFY(isInactiveStatus(appointment(u"10:00"_qs, u"11:00"_qs, status)));
        for (const QString& status : {AppointmentStatus::pending, AppointmentStatus::approved, AppointmentStatus::completed})
            QVERIFY(!isInactiveStatus(appointment(u"10:00"_qs, u"11:00"_qs, status)));
    }

    // Keys move the slot cursor and Enter books there; Enter on a slot that
    // a block covers opens that appointment instead.
    void keyboardBooking()
    {
        // The clock is five days after kDay, so the opening position comes from the first
        // appointment and not from the present time.
        DayTimeline timeline(kDay, appointments(u"09:00-10:00 09:30-10:30"_qs), nullptr,
                             [] { return at(u"12:00"_qs, 5); });
        timeline.resize(500, 400);
        timeline.show();
        QVERIFY(QTest::qWaitForWindowExposed(&timeline));
        timeline.setFocus();
        TimelineCanvas* canvas = timeline.canvas();
        // Focus set on the timeline has to reach the canvas, and it may arrive only after events
        // are processed, so the check retries. Without it the first keys could be sent too early.
        QTRY_VERIFY(canvas->hasFocus());
        QSignalSpy booked(&timeline, &DayTimeline::createRequested);
        QSignalSpy opened(&timeline, &DayTimeline::appointmentActivated);

        // Opens half an hour before the first appointment: 08:30.
        QCOMPARE(slotStart(kDay, canvas->hourRange(), canvas->cursorSlot()), at(u"08:30"_qs));
        QTest::keyClick(canvas, Qt::Key_Down);
        QTest::keyClick(canvas, Qt::Key_Return); // 08:45 is free
        QCOMPARE(booked.size(), 1);
        QCOMPARE(booked[0][0].toDateTime(), at(u"08:45"_qs));
        // Cleared so that the zero below counts only the Enter on the taken slot.
        booked.clear();
        QTest::keyClick(canvas, Qt::Key_Down);
        QTest::keyClick(canvas, Qt::Key_Return); // 09:00 is taken
        QCOMPARE(booked.size(), 0);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0][0].value<AppointmentRecord>().startAt, at(u"09:00"_qs));

        // Home goes to 07:00, Page Down moves an hour to 08:00 and Down one slot to 08:15. The
        // keypad's Enter books just as Return does.
        QTest::keyClick(canvas, Qt::Key_Home);
        QTest::keyClick(canvas, Qt::Key_PageDown);
        QTest::keyClick(canvas, Qt::Key_Down);
        QTest::keyClick(canvas, Qt::Key_Enter);
        QCOMPARE(booked.size(), 1);
        QCOMPARE(booked[0][0].toDateTime(), at(u"08:15"_qs));
        QVERIFY(canvas->accessibleName().contains(u"08:15"_qs));

        QTest::keyClick(canvas, Qt::Key_End);
        // Slot 59 is the last one, so the cursor stays at 21:45, and Space books it like the Enter
        // keys.
        QTest::keyClick(canvas, Qt::Key_Down); // stays on the last slot
        QTest::keyClick(canvas, Qt::Key_Space);
        QCOMPARE(booked.size(), 2);
        QCOMPARE(booked[1][0].toDateTime(), at(u"21:45"_qs));
    }

    // Overlapping blocks are drawn side by side, and a click reaches the
    // block under it or books the slot under a free spot.
    void clicksAndOverlap()
    {
        const QList<AppointmentRecord> items = appointments(u"10:00-11:00 10:30-11:30"_qs);
        // The clock is on kDay at 10:45, inside the visible hours, so the present-time line
        // checked below exists.
        DayTimeline timeline(kDay, items, nullptr, [] { return at(u"10:45"_qs); });
        timeline.setLayoutDirection(Qt::RightToLeft);
        timeline.resize(500, 600);
        timeline.show();
        QVERIFY(QTest::qWaitForWindowExposed(&timeline));
        TimelineCanvas* canvas = timeline.canvas();
        QCOMPARE(canvas->blocks().size(), 2);
        const QRectF first = canvas->blockRect(canvas->blocks()[0]);
        const QRectF second = canvas->blockRect(canvas->blocks()[1]);
        QVERIFY(!first.intersects(second));
        // Right to left: the first column lies at the right.
        QVERIFY(first.left() > second.left());
        QVERIFY(canvas->nowLine().has_value());

        QSignalSpy booked(&timeline, &DayTimeline::createRequested);
        QSignalSpy opened(&timeline, &DayTimeline::appointmentActivated);
        const QPoint inSecond = second.center().toPoint();
        QTest::mouseClick(canvas, Qt::LeftButton, {}, inSecond);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0][0].value<AppointmentRecord>().id, items[1].id);

        // Beside the blocks' column at 12:20 (under the label column is also free space).
        const int y = static_cast<int>(timelineY((12 * 60 + 20) - canvas->hourRange().first * 60));
        QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(100, y));
        QCOMPARE(booked.size(), 1);
        QCOMPARE(booked[0][0].toDateTime(), at(u"12:15"_qs));
    }

    void hintLetsClicksThrough()
    {
        // The day shown is two days after the clock's and has no appointments, so the view opens
        // at the very top.
        DayTimeline timeline(kDay.addDays(2), {}, nullptr, [] { return at(u"12:00"_qs); });
        timeline.resize(500, 400);
        timeline.setHint(AppointmentTexts::emptyDayHint);
        timeline.show();
        QVERIFY(QTest::qWaitForWindowExposed(&timeline));
        QVERIFY(timeline.hint()->isVisible());
        QCOMPARE(timeline.verticalScrollBar()->value(), 0);
        QSignalSpy booked(&timeline, &DayTimeline::createRequested);
        const QPoint onHint = timeline.hint()->geometry().center();
        // The click below is sent straight to the canvas and would arrive even if the hint took
        // the mouse. This line is what shows that a real click at the hint's centre would reach
        // the canvas.
        QCOMPARE(timeline.viewport()->childAt(onHint), timeline.canvas());
        QTest::mouseClick(timeline.canvas(), Qt::LeftButton, {}, timeline.canvas()->mapFrom(timeline.viewport(), onHint));
        QCOMPARE(booked.size(), 1);
        // The hint's centre has to lie in the first slot, between 12 and 30 px down the canvas.
        QCOMPARE(booked[0][0].toDateTime().time(), QTime(7, 0));
    }
};

ZORVEL_TEST_MAIN(DayTimelineTest)
#include "tst_day_timeline.moc"
