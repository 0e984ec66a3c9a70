#pragma once

#include "calendar/calendar_event.h"

#include <QDateTime>
#include <QList>
#include <QRgb>
#include <QString>
#include <QTimeZone>
#include <QVariantMap>

// One kind of calendar event: how every screen shows it and when its
// reminders fire.
struct ReminderKind {
    QString key;              // the event type it describes
    QString label;            // its Persian name
    QRgb colour = 0;          // ARGB
    char32_t icon = 0;        // a glyph of the Material icon font
    QList<int> daysBefore;    // days before the event day on which a reminder fires, in order
    int hour = 9;             // the hour of the day those reminders fire at
};

// The six kinds, in the order screens list them.
const QList<ReminderKind>& reminderKinds();
// The kind of `type`; an unknown key (also "") gives a grey kind labelled with
// the key itself, reminded one day before and on the day at 09:00.
ReminderKind reminderKindOf(const QString& type);

// One reminder to schedule.
struct ReminderEntry {
    CalendarEvent event;
    int index = 0;            // its place in the event's schedule (part of the notification id)
    QDateTime time;           // in the reminder time zone
    QString text;             // the notification body
};

// The event's reminders that fall strictly after `now`, in schedule order.
// All times are in `zone` (the reminder time zone).
QList<ReminderEntry> buildReminders(const CalendarEvent& event, const QDateTime& now, const QTimeZone& zone);
// Title, person's name and the amount (when above 0, grouped, " تومان"), joined by " · ".
QString reminderBody(const CalendarEvent& event);
// "HH:MM" in 24-hour form.
QString formatHourMinute(const QDateTime& time);
bool isAppointmentEvent(const CalendarEvent& event);
// Earlier first.
bool compareReminderTimes(const ReminderEntry& a, const ReminderEntry& b);

// The details sent with every reminder (channel "zorvel_general").
QVariantMap notificationChannel();
