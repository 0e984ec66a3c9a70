#pragma once

#include "core/util/jalali_calendar.h"

#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

// A Jalali day with a time of day, in local time: what the date picker and
// the date fields work with. Conversions go through core/util's calendar.
struct JalaliDateTime {
    JalaliDate date;
    QTime time{0, 0};

    // The local date and time of `value` (converted to local time first).
    static JalaliDateTime fromDateTime(const QDateTime& value);
    static JalaliDateTime now();
    // The same day at 00:00.
    static JalaliDateTime startOfDay(const JalaliDate& date) { return {date, QTime(0, 0)}; }

    int year() const { return date.year; }
    int month() const { return date.month; }
    int day() const { return date.day; }
    bool isValid() const { return date.isValid() && time.isValid(); }

    // The local date-time of this day and time.
    QDateTime toLocalDateTime() const;
    // `months` months later (earlier when negative), the year changing across
    // Farvardin and Esfand; a day past the new month's length becomes its last day.
    JalaliDateTime addMonths(int months) const;
    JalaliDateTime addYears(int years) const { return addMonths(years * 12); }

    friend bool operator==(const JalaliDateTime& a, const JalaliDateTime& b)
    {
        return a.date == b.date && a.time == b.time;
    }
    friend bool operator<(const JalaliDateTime& a, const JalaliDateTime& b)
    {
        return a.date != b.date ? a.date < b.date : a.time < b.time;
    }
    friend bool operator>(const JalaliDateTime& a, const JalaliDateTime& b) { return b < a; }
};

// True when `a` comes before `b` (day and time of day compared).
bool isBeforeJalali(const JalaliDateTime& a, const JalaliDateTime& b);
// The same year, month and time of day with day `day`.
JalaliDateTime jalaliWithDay(const JalaliDateTime& value, int day);
// The label of a "yyyy-mm-dd" date: "انتخاب" when none or empty, else its
// Jalali date "1403/01/07". A text that is not such a date is shown as it stands.
QString jalaliDateLabel(const std::optional<QString>& gregorianDate);
// The Jalali day of a Gregorian "yyyy-mm-dd" text; none when it does not read as a date.
std::optional<JalaliDate> jalaliFromDateText(const QString& gregorianDate);
