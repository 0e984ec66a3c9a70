#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <compare>

// A day of the official Iranian (Jalali, solar hijri) calendar.
struct JalaliDate {
    int year = 0;
    int month = 0; // 1 = فروردین .. 12 = اسفند
    int day = 0;

    // A real day of the calendar: year 1 or later, month 1..12, day within the month.
    bool isValid() const;
    friend constexpr bool operator==(const JalaliDate&, const JalaliDate&) = default;
    friend constexpr std::strong_ordering operator<=>(const JalaliDate&, const JalaliDate&) = default;
};

// All Jalali conversions of the program go through these functions. They follow
// the official calendar with the 33-year leap rule: a year y is a leap year
// (Esfand has 30 days) when (25·y + 11) mod 33 < 8. That rule gives the
// official (astronomical) calendar for 1178 to 1633 AP. QCalendar's Jalali
// calendar agrees with it only up to Esfand 29, 1436 (March 2058), so it must
// not be used for conversion; its month names may still be used.

// The Jalali day of a Gregorian date; {0,0,0} for an invalid date.
JalaliDate gregorianToJalali(QDate date);
// The Gregorian date of a Jalali day, through the Julian day number; an invalid
// QDate when the Jalali date is not valid.
QDate jalaliToGregorian(const JalaliDate& date);
// The same day and time of day as a Gregorian local date-time; invalid when
// the date or the time is not valid.
QDateTime jalaliToGregorian(const JalaliDate& date, QTime timeOfDay);

bool isJalaliLeapYear(int year);
// 31 for months 1 to 6, 30 for 7 to 11, 30 or 29 for Esfand; 0 for a month outside 1..12.
int jalaliDaysInMonth(int year, int month);
// The name of month 1..12 ("فروردین" .. "اسفند"), read from Qt's Jalali
// calendar in the Persian locale; empty outside 1..12.
QString jalaliMonthName(int month);
