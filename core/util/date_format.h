#pragma once

#include <QDateTime>
#include <QString>

// The Jalali date of the instant in local time as year/month/day, month and
// day as two digits, ASCII digits: "1404/01/07". Empty for an invalid value or
// a day before the first Jalali year.
QString jalaliShortDate(const QDateTime& value);

// The Jalali date of the instant in local time as day, month name and year
// joined by spaces, ASCII digits: "7 فروردین 1404". Empty for an invalid value
// or a day before the first Jalali year.
QString jalaliLongDate(const QDateTime& value);

// The value's own year, month and day (no conversion of its time zone) joined
// by "-", month and day as two digits: "2025-03-05". Date filters and reports
// send this form. Empty for an invalid value.
QString dateTimeDateText(const QDateTime& value);

// A number in decimal, left-padded with "0" to two characters: 7 -> "07", 12 -> "12".
QString twoDigits(int value);

// True when both have the same year, month and day, each read in its own time
// zone as stored (no conversion).
bool isSameDay(const QDateTime& a, const QDateTime& b);
