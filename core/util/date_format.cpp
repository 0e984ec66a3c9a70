/*
 * Formats dates as text and compares days. The Jalali forms share one helper that converts to
 * local time first, while dateTimeDateText and isSameDay use the date as stored.
 */
#include "core/util/date_format.h"

#include "core/util/jalali_calendar.h"

namespace {

JalaliDate localJalaliDate(const QDateTime& value)
{
    if (!value.isValid())
        return {};
    // Local time must come before the date is taken: 22:00 UTC is already 01:30 of the next day at
    // +03:30.
    const JalaliDate date = gregorianToJalali(value.toLocalTime().date());
    // Years below 1 give the same default date as an invalid value.
    return date.year >= 1 ? date : JalaliDate{};
}

void appendTwoDigits(QString& out, int value)
{
    // Negative numbers are not padded: -5 stays "-5".
    if (value >= 0 && value < 10)
        out += QLatin1Char('0');
    out += QString::number(value);
}

} // namespace

QString jalaliShortDate(const QDateTime& value)
{
    const JalaliDate date = localJalaliDate(value);
    if (date.year == 0)
        return {};
    QString out = QString::number(date.year);
    out += QLatin1Char('/');
    appendTwoDigits(out, date.month);
    out += QLatin1Char('/');
    appendTwoDigits(out, date.day);
    return out;
}

QString jalaliLongDate(const QDateTime& value)
{
    const JalaliDate date = localJalaliDate(value);
    if (date.year == 0)
        return {};
    return QString::number(date.day) + QLatin1Char(' ') + jalaliMonthName(date.month) + QLatin1Char(' ')
        + QString::number(date.year);
}

QString dateTimeDateText(const QDateTime& value)
{
    if (!value.isValid())
        return {};
    const QDate date = value.date();
    QString out = QString::number(date.year());
    out += QLatin1Char('-');
    appendTwoDigits(out, date.month());
    out += QLatin1Char('-');
    appendTwoDigits(out, date.day());
    return out;
}

QString twoDigits(int value)
{
    QString out;
    appendTwoDigits(out, value);
    return out;
}

bool isSameDay(const QDateTime& a, const QDateTime& b)
{
    // Two default-constructed values count as the same day, since both dates are null.
    return a.date() == b.date();
}
