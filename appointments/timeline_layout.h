#pragma once

#include "appointments/appointment_record.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>

#include <optional>

// The geometry of one day's timeline and of the week around it, kept apart
// from the widgets so that it can be checked with plain tables. Every length
// is in logical pixels.
namespace TimelineGeometry {
inline constexpr double hourHeight = 72;    // 1.2 px per minute
inline constexpr double topInset = 12;      // y of the first hour line
inline constexpr double bottomInset = 12;   // under the last hour line
inline constexpr double labelColumn = 52;   // hour labels, at the start edge
inline constexpr double blockStart = 60;    // blocks begin this far from the start edge
inline constexpr double blockEnd = 8;       // ... and end this far from the end edge
inline constexpr double blockGap = 1;       // above and below each block
inline constexpr double minBlockHeight = 28; // before the gap is taken off
inline constexpr double twoLineHeight = 46; // drawn height from which a block shows two lines
inline constexpr double columnGap = 2;      // between blocks placed side by side
inline constexpr double nowLineStart = 48;
inline constexpr int slotMinutes = 15;
inline constexpr int defaultFirstHour = 7;
inline constexpr int defaultLastHour = 22;
} // namespace TimelineGeometry

// A cancelled, rejected or no-show appointment.
bool isInactiveStatus(const AppointmentRecord& appointment);

// The colour of an appointment's block, by its state.
QColor appointmentStatusColor(const QString& status);

// The hours the timeline shows: from the smaller of 7 and the earliest start
// hour to the larger of 22 and the latest end hour (rounded up; an end on
// another day counts as 24:00), at most 24.
struct HourRange {
    int first = TimelineGeometry::defaultFirstHour;
    int last = TimelineGeometry::defaultLastHour;
    friend bool operator==(const HourRange&, const HourRange&) = default;
};
HourRange visibleHourRange(const QDate& day, const QList<AppointmentRecord>& appointments);

// The minutes after midnight at which the appointment ends on `day`: 1440
// when it ends on another day.
int endMinutesOn(const QDate& day, const AppointmentRecord& appointment);

// The height of the scrollable content for `range`.
double timelineContentHeight(const HourRange& range);
// y of the moment `minutes` after range.first:00.
double timelineY(double minutes);

// Where one appointment's block goes. Appointments whose blocks overlap are
// placed side by side: each group of blocks that overlap one another (also
// through a third) shares the width in `columns` equal columns, and each
// block takes the first column free at its top.
struct TimelineBlock {
    int index = 0;        // into the list handed in
    double top = 0;       // content y of the drawn block (after the gap)
    double height = 0;    // drawn height (after both gaps)
    int column = 0;
    int columns = 1;
    bool twoLines = false;
    friend bool operator==(const TimelineBlock&, const TimelineBlock&) = default;
};
// The blocks in drawing order (by start, then the longer first).
QList<TimelineBlock> layoutTimelineBlocks(const QDate& day, const QList<AppointmentRecord>& appointments,
                                          const HourRange& range);

// The horizontal extent of a block in a timeline `width` wide, measured from
// the start edge: {offset, extent}.
struct BlockSpan {
    double offset = 0;
    double extent = 0;
};
BlockSpan blockSpan(const TimelineBlock& block, double width);

// The slot (0 = range.first:00, each 15 minutes) under content y `py`, or
// none above the first hour line and from the last one down.
std::optional<int> slotAtY(double py, const HourRange& range);
// The number of slots of `range`.
int slotCount(const HourRange& range);
// The start of slot `slot` on `day`.
QDateTime slotStart(const QDate& day, const HourRange& range, int slot);

// The scroll offset a timeline opens at: an hour before now on today, else
// half an hour before the first appointment handed in, else 07:00; never
// below 0.
double initialScrollOffset(const QDate& day, const QList<AppointmentRecord>& appointments, const HourRange& range,
                           const QDateTime& now);

// The present-time line's y (the line itself, not the dot's top) when `day`
// is today and now lies within `range`.
std::optional<double> nowLineY(const QDate& day, const HourRange& range, const QDateTime& now);

// The Saturday on or before `date`.
QDate weekStart(const QDate& date);
// Saturday 00:00 to Friday 23:59:59.999 (local time) of `date`'s week.
struct WeekBounds {
    QDateTime start;
    QDateTime end;
};
WeekBounds weekRange(const QDate& date);
