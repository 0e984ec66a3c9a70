/*
 * Converts between clock time and Jalali days and does the month arithmetic the picker relies on.
 * Values are changed by copying, so the inputs stay as they were.
 */
#include "resources/jalali_date_time.h"

#include "core/util/date_format.h"
#include "resources/engine_texts.h"

#include <algorithm>

JalaliDateTime JalaliDateTime::fromDateTime(const QDateTime& value)
{
    // Converted before the day is taken, as the day can differ: 22:00 UTC on the 20th is 01:30 on
    // the 21st at UTC+03:30.
    const QDateTime local = value.toLocalTime();
    return {gregorianToJalali(local.date()), QTime(local.time().hour(), local.time().minute(),
                                                    local.time().second(), local.time().msec())};
}

JalaliDateTime JalaliDateTime::now()
{
    return fromDateTime(QDateTime::currentDateTime());
}

QDateTime JalaliDateTime::toLocalDateTime() const
{
    return jalaliToGregorian(date, time);
}

JalaliDateTime JalaliDateTime::addMonths(int months) const
{
    // Counts months from year 0, with the month zero-based, so division and remainder carry the
    // year. 1403/12 plus 1 is 16848, giving 1404 and month 1. The count must not go below zero,
    // where both would round the other way.
    const int index = date.year * 12 + (date.month - 1) + months;
    JalaliDateTime result = *this;
    result.date.year = index / 12;
    result.date.month = index % 12 + 1;
    result.date.day = std::min(date.day, jalaliDaysInMonth(result.date.year, result.date.month));
    return result;
}

bool isBeforeJalali(const JalaliDateTime& a, const JalaliDateTime& b)
{
    return a < b;
}

// The day is not checked; callers pass one that exists in that month.
JalaliDateTime jalaliWithDay(const JalaliDateTime& value, int day)
{
    JalaliDateTime result = value;
    result.date.day = day;
    return result;
}

std::optional<JalaliDate> jalaliFromDateText(const QString& gregorianDate)
{
    const QDate date = QDate::fromString(gregorianDate.trimmed(), Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    // A readable Gregorian date can still lack a valid Jalali counterpart, so both are checked.
    const JalaliDate jalali = gregorianToJalali(date);
    if (!jalali.isValid())
        return std::nullopt;
    return jalali;
}

QString jalaliDateLabel(const std::optional<QString>& gregorianDate)
{
    if (!gregorianDate || gregorianDate->isEmpty())
        return EngineTexts::rangeUnset;
    const auto jalali = jalaliFromDateText(*gregorianDate);
    if (!jalali)
        return *gregorianDate;
    return QStringLiteral("%1/%2/%3")
        .arg(jalali->year, 4, 10, QLatin1Char('0'))
        .arg(twoDigits(jalali->month), twoDigits(jalali->day));
}
