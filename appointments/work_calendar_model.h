#pragma once

#include "calendar/calendar_event.h"
#include "core/util/jalali_calendar.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

// The work calendar's arithmetic and texts, apart from its widgets: the month
// grid, the grouping and order of the day's events, and what a tile and the
// details of an event say.

// One cell of the month grid (6 rows of 7, Saturday first).
struct MonthCell {
    int day = 0;             // 0: an empty cell
    QDate date;              // the local day of the cell (invalid for an empty one)
    bool friday = false;     // in the last column
    bool selected = false;
    bool today = false;
};

// The 42 cells of a Jalali month: leading blanks for the weekday of day 1
// (Saturday 0 .. Friday 6), the days, then blanks.
QList<MonthCell> monthCells(int jalaliYear, int jalaliMonth, const QDate& selectedDay, const QDate& today);

// The first day of the month before or after (`step` -1 or +1).
JalaliDate shiftJalaliMonth(const JalaliDate& month, int step);
// The day to select after moving to `month`: today in the current month, else day 1.
QDate dayToSelect(const JalaliDate& month, const QDate& today);

// Events grouped by their local day, each group in the given order.
QHash<QDate, QList<CalendarEvent>> eventsByDay(const QList<CalendarEvent>& events, const QSet<QString>& hiddenKinds);

// Kinds present among `events`, in the order of the reminder kinds, at most
// four; unknown kinds are left out.
QStringList dotKinds(const QList<CalendarEvent>& events);
// How many of `events` are not done.
int openCount(const QList<CalendarEvent>& events);

// The day's list order: other kinds before appointments, open before done,
// then earliest first.
QList<CalendarEvent> sortDayEvents(QList<CalendarEvent> events);

// The status label of an event's kind and status; the raw status when the
// kind has no label for it; "" without a status (a delivery without one is
// "شروع نشده").
QString calendarStatusLabel(const CalendarEvent& event);
// An amount as "#,###" and " تومان".
QString calendarAmount(double amount);
// A tile's second line: [date ·] time (or "start تا end") for appointments,
// the person's name, the amount when above 0.
QString eventSubtitle(const CalendarEvent& event, bool withDate);
// The details of an event as (label, value) rows, in the order shown.
QList<QPair<QString, QString>> eventDetailRows(const CalendarEvent& event);
// Whether the details of an event of this kind lead to its invoice.
bool eventOpensInvoice(const CalendarEvent& event);

// The title of the day list: weekday, day number and month name.
QString dayTitle(const QDate& day);
// "دی 1405".
QString monthTitle(int jalaliYear, int jalaliMonth);
