/*
 * Holds the table of event kinds and works out which reminders an event gets, at what time and
 * with what text. buildReminders looks up the kind, moves the event into the reminder zone and
 * gives one entry for each moment still ahead; appointments follow their own rule, the other kinds
 * their row in the table. The functions keep no state beyond two tables built on first use, and
 * the current time is passed in.
 */
#include "calendar/reminder_kinds.h"

#include "core/util/number_format.h"

#include <QHash>
#include <QTimeZone>

#include "platform/local_notifications.h"

const QList<ReminderKind>& reminderKinds()
{
    // Each row ends with the days before the event and the hour: a cheque is reminded three days
    // before, one day before and on the day, at 09:00. The position in the day list becomes the
    // reminder's index, so reordering a list changes which notification id belongs to which day.
    static const QList<ReminderKind> kinds{
        {QStringLiteral("cheque"), QStringLiteral("سررسید چک"), 0xFFE53935, 0xF00E1, {3, 1, 0}, 9},
        {QStringLiteral("purchase_receipt"), QStringLiteral("رسیدن بار خرید"), 0xFF6D4C41, 0xF822, {1, 0}, 9},
        {QStringLiteral("delivery"), QStringLiteral("ارسال بار"), 0xFF1E88E5, 0xF87F, {1, 0}, 8},
        {QStringLiteral("appointment"), QStringLiteral("نوبت"), 0xFF8E24AA, 0xF71C, {1, 0}, 9},
        {QStringLiteral("sale_settlement"), QStringLiteral("تسویه‌ی مشتری"), 0xFF43A047, 0xF0104, {1, 0}, 9},
        {QStringLiteral("purchase_settlement"), QStringLiteral("تسویه با تأمین‌کننده"), 0xFFFB8C00, 0xF0058,
         {1, 0}, 9},
    };
    return kinds;
}

ReminderKind reminderKindOf(const QString& type)
{
    static const QHash<QString, ReminderKind> byKey = [] {
        QHash<QString, ReminderKind> map;
        // Built from the list above, so a new row there is found here without further change.
        for (const ReminderKind& kind : reminderKinds())
            map.insert(kind.key, kind);
        return map;
    }();
    if (const auto it = byKey.constFind(type); it != byKey.constEnd())
        return *it;
    return ReminderKind{type, type, 0xFF9E9E9E, 0xE163, {1, 0}, 9};
}

QString formatHourMinute(const QDateTime& time)
{
    return QStringLiteral("%1:%2").arg(time.time().hour(), 2, 10, QLatin1Char('0')).arg(time.time().minute(), 2, 10, QLatin1Char('0'));
}

bool isAppointmentEvent(const CalendarEvent& event)
{
    return event.type == QLatin1String("appointment");
}

bool compareReminderTimes(const ReminderEntry& a, const ReminderEntry& b)
{
    return a.time < b.time;
}

QString reminderBody(const CalendarEvent& event)
{
    QStringList parts{event.title};
    if (event.person && event.person->name)
        parts.append(*event.person->name);
    if (event.amount && *event.amount > 0)
        parts.append(groupedNumberFormat().format(*event.amount) + QStringLiteral(" تومان"));
    return parts.join(QStringLiteral(" · "));
}

namespace {

QString dayWord(int days)
{
    if (days == 0)
        return QStringLiteral("امروز");
    if (days == 1)
        return QStringLiteral("فردا");
    return QString::number(days) + QStringLiteral(" روز دیگر");
}

} // namespace

QList<ReminderEntry> buildReminders(const CalendarEvent& event, const QDateTime& now, const QTimeZone& zone)
{
    QList<ReminderEntry> entries;
    const ReminderKind kind = reminderKindOf(event.type);
    // Days are counted in the reminder zone, so the conversion comes before start.date() is read:
    // 22:00 UTC is already 01:30 of the next day at +03:30.
    const QDateTime start = event.date.toTimeZone(zone);
    const QString body = reminderBody(event);
    if (isAppointmentEvent(event)) {
        const QDateTime morning(start.date(), QTime(8, 0), zone);
        // An appointment at 10:30 gets a reminder at 08:00 and one at 09:30; one at 08:30 gets
        // just the one at 07:30, as its hour is below 9.
        if (start.time().hour() >= 9 && morning > now)
            entries.append(ReminderEntry{event, 0, morning, QStringLiteral("امروز ساعت ") + formatHourMinute(start) + QStringLiteral(": ") + body});
        const QDateTime hourBefore = start.addSecs(-3600);
        // The index is 1 even when the morning entry was left out, so this reminder keeps the same
        // notification id from one run to the next.
        if (hourBefore > now)
            entries.append(ReminderEntry{event, 1, hourBefore, QStringLiteral("یک ساعت دیگر: ") + body});
        // Appointments end here; the days and hour in their table row play no part in their times.
        return entries;
    }
    for (int j = 0; j < kind.daysBefore.size(); ++j) {
        const int n = kind.daysBefore.at(j);
        const QDateTime time(start.date().addDays(-n), QTime(kind.hour, 0), zone);
        // The index is j, not the place in the result. For a cheque due on the 20th, seen on the
        // 18th at 10:00, the 17th has passed and what remains is the 19th with index 1 and the
        // 20th with index 2.
        if (time > now)
            entries.append(ReminderEntry{event, j, time, dayWord(n) + QStringLiteral(": ") + body});
    }
    return entries;
}

QVariantMap notificationChannel()
{
    using namespace NotificationDetailKeys;
    return {{QString::fromLatin1(channelId), QStringLiteral("zorvel_general")},
            {QString::fromLatin1(channelName), QStringLiteral("اعلان‌های زورول")},
            {QString::fromLatin1(channelDescription), QStringLiteral("اعلان‌های عمومی برنامه زورول")},
            {QString::fromLatin1(importance), QStringLiteral("high")},
            {QString::fromLatin1(priority), QStringLiteral("high")},
            {QString::fromLatin1(smallIcon), QStringLiteral("launcher_icon")}};
}
