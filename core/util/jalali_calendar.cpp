/*
 * Converts between the calendars through the Julian day number, counting from one known new year,
 * 1 Farvardin 1400. Leap years enter in two places: daysBeforeYear fixes where a year starts, and
 * isJalaliLeapYear fixes how long its last month is. Both must express the same 33-year rule, or
 * the last day of one year would no longer meet the first day of the next. Qt's Jalali calendar
 * supplies the month names alone.
 */
#include "core/util/jalali_calendar.h"

#include <QCalendar>
#include <QLocale>

#include <array>

namespace {

// Julian day number of 1 Farvardin 1400 (2021-03-21).
constexpr qint64 kNowruz1400 = 2459295;
constexpr int kCycleYears = 33;
constexpr int kCycleDays = 12053; // 33 × 365 + 8 leap days

// C++ division rounds toward zero, which would be wrong for days before the reference new year: -1
// / 33 is 0, while this gives -1.
constexpr qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

constexpr qint64 floorMod(qint64 a, qint64 b)
{
    return a - floorDiv(a, b) * b;
}

// Days from 1 Farvardin of year 1 to 1 Farvardin of `year`: the leap years
// before it number floor((8·(year − 1) + 29) / 33) under the 33-year rule.
constexpr qint64 daysBeforeYear(qint64 year)
{
    return 365 * (year - 1) + floorDiv(8 * (year - 1) + 29, kCycleYears);
}

// Subtracting the count for 1400 cancels the days since year 1, so the result for 1400 is the
// reference day itself.
constexpr qint64 nowruzJulianDay(qint64 year)
{
    return kNowruz1400 + daysBeforeYear(year) - daysBeforeYear(1400);
}

} // namespace

bool JalaliDate::isValid() const
{
    return year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= jalaliDaysInMonth(year, month);
}

// For 1403, 25·1403 + 11 = 35086, which leaves 7 modulo 33: a leap year. For 1404 the remainder is
// 32: a common year.
bool isJalaliLeapYear(int year)
{
    return floorMod(25 * qint64(year) + 11, kCycleYears) < 8;
}

int jalaliDaysInMonth(int year, int month)
{
    if (month < 1 || month > 12)
        return 0;
    if (month <= 6)
        return 31;
    if (month <= 11)
        return 30;
    return isJalaliLeapYear(year) ? 30 : 29;
}

JalaliDate gregorianToJalali(QDate date)
{
    if (!date.isValid())
        return {};
    const qint64 jd = date.toJulianDay();
    // Estimate the year from the mean year of the cycle, then correct it.
    qint64 year = 1400 + floorDiv((jd - kNowruz1400) * kCycleYears, kCycleDays);
    // The estimate can miss near a new year. After both loops, year starts on or before jd and
    // year + 1 starts after it, so dayOfYear below is never negative.
    while (nowruzJulianDay(year + 1) <= jd)
        ++year;
    while (nowruzJulianDay(year) > jd)
        --year;
    const auto dayOfYear = static_cast<int>(jd - nowruzJulianDay(year));
    JalaliDate result;
    result.year = static_cast<int>(year);
    // The first six months have 31 days, 186 in all. The zero-based day 185 is thus day 31 of
    // month 6, and 186 is day 1 of month 7.
    if (dayOfYear < 186) {
        result.month = dayOfYear / 31 + 1;
        result.day = dayOfYear % 31 + 1;
    } else {
        result.month = (dayOfYear - 186) / 30 + 7;
        result.day = (dayOfYear - 186) % 30 + 1;
    }
    return result;
}

QDate jalaliToGregorian(const JalaliDate& date)
{
    if (!date.isValid())
        return {};
    // Month 7 gives 186 in either branch, so the two formulas meet there.
    const int monthOffset = date.month <= 7 ? (date.month - 1) * 31 : 186 + (date.month - 7) * 30;
    return QDate::fromJulianDay(nowruzJulianDay(date.year) + monthOffset + date.day - 1);
}

QDateTime jalaliToGregorian(const JalaliDate& date, QTime timeOfDay)
{
    const QDate day = jalaliToGregorian(date);
    if (!day.isValid() || !timeOfDay.isValid())
        return {};
    return QDateTime(day, timeOfDay);
}

QString jalaliMonthName(int month)
{
    static const std::array<QString, 12> names = [] {
        const QCalendar calendar(QCalendar::System::Jalali);
        const QLocale fa(QLocale::Persian, QLocale::Iran);
        std::array<QString, 12> list;
        for (int m = 1; m <= 12; ++m)
            list[static_cast<size_t>(m - 1)] = calendar.standaloneMonthName(fa, m);
        return list;
    }();
    if (month < 1 || month > 12)
        return {};
    return names[static_cast<size_t>(month - 1)];
}
