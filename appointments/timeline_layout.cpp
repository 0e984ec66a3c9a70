#include "appointments/timeline_layout.h"

#include "core/util/date_format.h"

#include <QTime>

#include <algorithm>
#include <cmath>

namespace G = TimelineGeometry;

namespace {

int minutesOfDay(const QDateTime& at)
{
    const QTime time = at.time();
    return time.hour() * 60 + time.minute();
}

int ceilDiv60(int minutes)
{
    return (minutes + 59) / 60;
}

} // namespace

bool isInactiveStatus(const AppointmentRecord& appointment)
{
    return appointment.status == AppointmentStatus::cancelled || appointment.status == AppointmentStatus::rejected
        || appointment.status == AppointmentStatus::noShow;
}

QColor appointmentStatusColor(const QString& status)
{
    if (status == AppointmentStatus::pending)
        return QColor(0xFF, 0x98, 0x00);
    if (status == AppointmentStatus::approved)
        return QColor(0x4C, 0xAF, 0x50);
    if (status == AppointmentStatus::completed)
        return QColor(0x60, 0x7D, 0x8B);
    if (status == AppointmentStatus::noShow)
        return QColor(0xFF, 0x57, 0x22);
    return QColor(0xF4, 0x43, 0x36);
}

int endMinutesOn(const QDate& day, const AppointmentRecord& appointment)
{
    if (!isSameDay(appointment.endAt, QDateTime(day, QTime(0, 0))))
        return 24 * 60;
    return minutesOfDay(appointment.endAt);
}

HourRange visibleHourRange(const QDate& day, const QList<AppointmentRecord>& appointments)
{
    HourRange range;
    for (const AppointmentRecord& appointment : appointments) {
        range.first = std::min(range.first, appointment.startAt.time().hour());
        range.last = std::max(range.last, ceilDiv60(endMinutesOn(day, appointment)));
    }
    range.first = std::max(range.first, 0);
    range.last = std::min(range.last, 24);
    return range;
}

double timelineContentHeight(const HourRange& range)
{
    return (range.last - range.first) * G::hourHeight + G::topInset + G::bottomInset;
}

double timelineY(double minutes)
{
    return minutes / 60.0 * G::hourHeight + G::topInset;
}

QList<TimelineBlock> layoutTimelineBlocks(const QDate& day, const QList<AppointmentRecord>& appointments,
                                          const HourRange& range)
{
    struct Placed {
        TimelineBlock block;
        double outerTop;
        double outerBottom;
    };
    QList<Placed> placed;
    placed.reserve(appointments.size());
    for (int i = 0; i < appointments.size(); ++i) {
        const AppointmentRecord& appointment = appointments[i];
        const int start = minutesOfDay(appointment.startAt);
        const int end = endMinutesOn(day, appointment);
        const double height = std::max((end - start) / 60.0 * G::hourHeight, G::minBlockHeight);
        const double outerTop = timelineY(start - range.first * 60);
        TimelineBlock block;
        block.index = i;
        block.top = outerTop + G::blockGap;
        block.height = height - 2 * G::blockGap;
        block.twoLines = block.height >= G::twoLineHeight;
        placed.append({block, outerTop, outerTop + height});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        if (a.outerTop != b.outerTop)
            return a.outerTop < b.outerTop;
        return a.outerBottom > b.outerBottom;
    });

    // Groups of blocks that overlap one another, each group sharing the width.
    QList<double> columnBottoms;
    double groupBottom = 0;
    qsizetype groupBegin = 0;
    const auto closeGroup = [&](qsizetype end) {
        for (qsizetype j = groupBegin; j < end; ++j)
            placed[j].block.columns = static_cast<int>(columnBottoms.size());
        columnBottoms.clear();
        groupBegin = end;
    };
    for (qsizetype i = 0; i < placed.size(); ++i) {
        Placed& item = placed[i];
        if (columnBottoms.isEmpty() || item.outerTop >= groupBottom) {
            closeGroup(i);
            groupBottom = item.outerBottom;
        } else {
            groupBottom = std::max(groupBottom, item.outerBottom);
        }
        qsizetype column = 0;
        while (column < columnBottoms.size() && columnBottoms[column] > item.outerTop)
            ++column;
        if (column == columnBottoms.size())
            columnBottoms.append(item.outerBottom);
        else
            columnBottoms[column] = item.outerBottom;
        item.block.column = static_cast<int>(column);
    }
    closeGroup(placed.size());

    QList<TimelineBlock> blocks;
    blocks.reserve(placed.size());
    for (const Placed& item : placed)
        blocks.append(item.block);
    return blocks;
}

BlockSpan blockSpan(const TimelineBlock& block, double width)
{
    const double available = std::max(width - G::blockStart - G::blockEnd, 0.0);
    const int columns = std::max(block.columns, 1);
    const double columnWidth = available / columns;
    const bool last = block.column >= columns - 1;
    return {G::blockStart + block.column * columnWidth, std::max(columnWidth - (last ? 0 : G::columnGap), 0.0)};
}

int slotCount(const HourRange& range)
{
    return (range.last - range.first) * 60 / G::slotMinutes;
}

std::optional<int> slotAtY(double py, const HourRange& range)
{
    const double minutes = (py - G::topInset) / G::hourHeight * 60.0;
    if (minutes < 0 || minutes >= (range.last - range.first) * 60)
        return std::nullopt;
    return static_cast<int>(std::floor(minutes / G::slotMinutes));
}

QDateTime slotStart(const QDate& day, const HourRange& range, int slot)
{
    // Built from the day's wall-clock time, so the slot reads as labelled.
    const int minutes = range.first * 60 + slot * G::slotMinutes;
    if (minutes >= 24 * 60)
        return QDateTime(day.addDays(1), QTime(0, 0));
    return QDateTime(day, QTime(minutes / 60, minutes % 60));
}

double initialScrollOffset(const QDate& day, const QList<AppointmentRecord>& appointments, const HourRange& range,
                           const QDateTime& now)
{
    int moment = 7 * 60;
    if (day == now.date())
        moment = minutesOfDay(now) - 60;
    else if (!appointments.isEmpty())
        moment = minutesOfDay(appointments.first().startAt) - 30;
    return std::max((moment - range.first * 60) / 60.0 * G::hourHeight, 0.0);
}

std::optional<double> nowLineY(const QDate& day, const HourRange& range, const QDateTime& now)
{
    if (day != now.date())
        return std::nullopt;
    const int minutes = minutesOfDay(now) - range.first * 60;
    if (minutes < 0 || minutes > (range.last - range.first) * 60)
        return std::nullopt;
    return timelineY(minutes);
}

QDate weekStart(const QDate& date)
{
    return date.addDays(-((date.dayOfWeek() + 1) % 7));
}

WeekBounds weekRange(const QDate& date)
{
    const QDate first = weekStart(date);
    return {QDateTime(first, QTime(0, 0)), QDateTime(first.addDays(7), QTime(0, 0)).addMSecs(-1)};
}
