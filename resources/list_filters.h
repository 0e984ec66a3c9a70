#pragma once

#include "core/util/query_parameters.h"
#include "resources/resource_definition.h"
#include "resources/resource_list_state.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The rules a filter control keeps its value map by (filter key -> text), and
// the step that turns a reported map into a list's filters.

// The key a month filter reports; it is turned into a from/to date range.
inline const QString kJalaliMonthFilterKey = QStringLiteral("jalali_month");
inline const QString kFromDateFilterKey = QStringLiteral("from_date");
inline const QString kToDateFilterKey = QStringLiteral("to_date");
// The month filters' choice "همه ماه‌ها" (its value and its label): no month range.
inline const QString kAllMonthsValue = QStringLiteral("0");
inline const QString kAllMonthsLabel = QStringLiteral("همه ماه‌ها");

// The reported map -> the state's filters, back to page 1. A "jalali_month"
// of 1..12 becomes "from_date"/"to_date" (Gregorian "yyyy-MM-dd") of that
// month in today's Jalali year; "0" removes the range and keeps the other
// filters; any other month value adds nothing. "jalali_month" itself is never
// sent.
void applyListFilters(ResourceListState& state, const QueryParameters& reported,
                      const QDate& today = QDate::currentDate());

// The first and last day of Jalali month `month` (1..12) of `jalaliYear`, in
// Gregorian; none outside 1..12.
std::optional<std::pair<QDate, QDate>> jalaliMonthRange(int jalaliYear, int month);

// A day as a date filter sends it: year in plain digits, "-", month and day
// as two digits ("2025-03-21").
QString filterDateText(const QDate& date);

// The map without the given keys (the others keep their order).
QueryParameters withoutFilterKeys(const QueryParameters& values, const QStringList& keys);

// A toggle is on when the map holds its value under its key; a date filter is
// active when its text reads as a day; any other filter when its key is present.
bool isFilterActive(const QueryParameters& values, const FilterSpec& filter);

// A tap on a toggle: removes its key when the map holds the toggle's value
// there, otherwise puts the value under the key (replacing another toggle's
// value on the same key).
void applyToggleRule(QueryParameters& values, const FilterSpec& filter);
