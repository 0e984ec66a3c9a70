/*
 * Turns the value map that a filter control reports into the filters of a list state, and keeps
 * the on/off rules of single filters. applyListFilters is the only step that touches the state;
 * the rest work on maps and dates. Values are compared as text, so a control and a filter agree
 * when their texts are equal.
 */
#include "resources/list_filters.h"

#include "core/util/date_format.h"
#include "core/util/jalali_calendar.h"

namespace {

QString textOf(const QVariant& value)
{
    return QueryParameters::valueText(value);
}

} // namespace

// A length of 0 stands for a month that does not exist and ends the work before any conversion.
// The last day is included: month 1 of 1404 has 31 days and gives 2025-03-21 to 2025-04-20.
std::optional<std::pair<QDate, QDate>> jalaliMonthRange(int jalaliYear, int month)
{
    const int length = jalaliDaysInMonth(jalaliYear, month);
    if (length == 0)
        return std::nullopt;
    const QDate start = jalaliToGregorian(JalaliDate{jalaliYear, month, 1});
    const QDate end = jalaliToGregorian(JalaliDate{jalaliYear, month, length});
    if (!start.isValid() || !end.isValid())
        return std::nullopt;
    return std::pair{start, end};
}

QString filterDateText(const QDate& date)
{
    if (!date.isValid())
        return {};
    return QString::number(date.year()) + QLatin1Char('-') + twoDigits(date.month()) + QLatin1Char('-')
         + twoDigits(date.day());
}

QueryParameters withoutFilterKeys(const QueryParameters& values, const QStringList& keys)
{
    QueryParameters kept;
    for (const auto& [key, value] : values) {
        if (!keys.contains(key))
            kept.set(key, value);
    }
    return kept;
}

void applyListFilters(ResourceListState& state, const QueryParameters& reported, const QDate& today)
{
    const QueryParameters read = reported;
    QueryParameters send = reported;
    if (read.contains(kJalaliMonthFilterKey)) {
        const QString month = textOf(read.value(kJalaliMonthFilterKey));
        if (month == kAllMonthsValue) {
            // This has to come before the number is parsed: "0" reads as a number but has no
            // range, so the path below would leave earlier from and to dates in the map.
            state.replaceFilters(withoutFilterKeys(send, {kJalaliMonthFilterKey, kFromDateFilterKey, kToDateFilterKey}));
            return;
        }
        bool ok = false;
        const int m = month.trimmed().toInt(&ok);
        // A month outside 1..12 is treated like one that does not read: no range.
        if (ok) {
            // The year is that of today in the Jalali calendar, not the Gregorian one. On
            // 2024-03-20, which is 1403/01/01, month 1 gives 2024-03-20 to 2024-04-19.
            const int year = gregorianToJalali(today).year;
            if (const auto range = jalaliMonthRange(year, m)) {
                send.set(kFromDateFilterKey, filterDateText(range->first));
                send.set(kToDateFilterKey, filterDateText(range->second));
            }
        }
        // Runs for unreadable months too, so the key is dropped while any reported from and to
        // dates stay as they were.
        send = withoutFilterKeys(send, {kJalaliMonthFilterKey});
    }
    state.replaceFilters(send);
}

bool isFilterActive(const QueryParameters& values, const FilterSpec& filter)
{
    // A filter without a type is a toggle, and one without a value is compared as empty text.
    if (!filter.type) {
        return values.contains(filter.key) && textOf(values.value(filter.key)) == filter.value.value_or(QString());
    }
    if (*filter.type == FilterType::date) {
        if (!values.contains(filter.key))
            return false;
        return QDate::fromString(textOf(values.value(filter.key)).trimmed(), Qt::ISODate).isValid();
    }
    return values.contains(filter.key);
}

void applyToggleRule(QueryParameters& values, const FilterSpec& filter)
{
    const QString on = filter.value.value_or(QString());
    // The same test that isFilterActive makes for a toggle, so a tap switches off exactly what
    // shows as on.
    if (values.contains(filter.key) && textOf(values.value(filter.key)) == on)
        values = withoutFilterKeys(values, {filter.key});
    else
        values.set(filter.key, on);
}
