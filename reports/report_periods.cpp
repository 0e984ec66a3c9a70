/*
 * Turns a chosen period into a pair of Gregorian date texts and supplies the names to choose from.
 * jalaliMonthRange takes a whole choice: it hands a preset to presetDateRange and converts a
 * Jalali month itself. Both get the current day as an argument, so that the caller fixes the day;
 * currentJalaliYear reads the clock.
 */
#include "reports/report_periods.h"

#include "core/util/jalali_calendar.h"

#include <QRegularExpression>

const QList<PeriodPreset>& periodPresetLabels()
{
    static const QList<PeriodPreset> presets{
        {"today", u"امروز"},           {"yesterday", u"دیروز"},         {"days_ago_2", u"۲ روز قبل"},
        {"days_ago_3", u"۳ روز قبل"},  {"days_ago_4", u"۴ روز قبل"},    {"days_ago_5", u"۵ روز قبل"},
        {"days_ago_6", u"۶ روز قبل"},  {"this_week", u"این هفته"},      {"last_week", u"هفته قبل"},
        {"this_month", u"این ماه"},    {"last_month", u"ماه قبل"}};
    return presets;
}

const QList<QString>& jalaliMonthNames()
{
    // The order counts: the month box takes the position plus one as the month number.
    static const QList<QString> names{
        QStringLiteral("فروردین"), QStringLiteral("اردیبهشت"), QStringLiteral("خرداد"), QStringLiteral("تیر"),
        QStringLiteral("مرداد"),   QStringLiteral("شهریور"),   QStringLiteral("مهر"),   QStringLiteral("آبان"),
        QStringLiteral("آذر"),     QStringLiteral("دی"),       QStringLiteral("بهمن"),  QStringLiteral("اسفند")};
    return names;
}

QString gregorianDateText(const QDate& date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

// On Wednesday 2025-03-12 the week began (3 + 1) % 7 = 4 days back, on 2025-03-08. So this_week is
// 2025-03-08 to 2025-03-12, ending today, and last_week is 2025-03-01 to 2025-03-07.
std::optional<DateSpan> presetDateRange(const QString& key, const QDate& today)
{
    const auto span = [](const QDate& from, const QDate& to) {
        return std::optional<DateSpan>(DateSpan{gregorianDateText(from), gregorianDateText(to)});
    };
    // Saturday starts the week: Monday is 1 .. Sunday 7, so Saturday (6) steps back 0 days.
    const QDate weekStart = today.addDays(-((today.dayOfWeek() + 1) % 7));
    static const QRegularExpression daysAgo(QStringLiteral("^days_ago_(\\d+)$"));
    if (const QRegularExpressionMatch match = daysAgo.match(key); match.hasMatch()) {
        // The pattern takes any number of days, not just the 2 to 6 on offer; one too large for an
        // int gives none.
        bool ok = false;
        const int days = match.captured(1).toInt(&ok);
        if (!ok)
            return std::nullopt;
        const QDate day = today.addDays(-days);
        return span(day, day);
    }
    if (key == QLatin1String("today"))
        return span(today, today);
    if (key == QLatin1String("yesterday"))
        return span(today.addDays(-1), today.addDays(-1));
    if (key == QLatin1String("this_week"))
        return span(weekStart, today);
    if (key == QLatin1String("last_week"))
        return span(weekStart.addDays(-7), weekStart.addDays(-1));
    // The month presets use Gregorian months, not Jalali ones: on 2025-03-12 last_month is
    // 2025-02-01 to 2025-02-28.
    const QDate monthStart(today.year(), today.month(), 1);
    if (key == QLatin1String("this_month"))
        return span(monthStart, today);
    if (key == QLatin1String("last_month"))
        return span(monthStart.addMonths(-1), monthStart.addDays(-1));
    return std::nullopt;
}

std::optional<DateSpan> jalaliMonthRange(const PeriodChoice& choice, int year, const QDate& today)
{
    if (choice.from || choice.to)
        return DateSpan{choice.from.value_or(*choice.to), choice.to.value_or(*choice.from)};
    // An unknown preset ends here with none; the month is not tried instead.
    if (choice.preset)
        return presetDateRange(*choice.preset, today);
    if (!choice.month || *choice.month < 1 || *choice.month > 12)
        return std::nullopt;
    const int month = *choice.month;
    const QDate first = jalaliToGregorian(JalaliDate{year, month, 1});
    // Jalali months differ in length, the twelfth also by leap year, so the last day is looked up.
    // Month 1 of 1404 gives 2025-03-21 to 2025-04-20.
    const QDate last = jalaliToGregorian(JalaliDate{year, month, jalaliDaysInMonth(year, month)});
    if (!first.isValid() || !last.isValid())
        return std::nullopt;
    return DateSpan{gregorianDateText(first), gregorianDateText(last)};
}

int currentJalaliYear()
{
    return gregorianToJalali(QDate::currentDate()).year;
}
