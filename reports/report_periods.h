#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The period of the two monthly reports: a Jalali month, a preset such as
// "this_week", or an explicit pair of Gregorian dates (y-mm-dd). The
// presentations set at most one kind at a time.
struct PeriodChoice {
    std::optional<int> month; // Jalali 1..12
    std::optional<QString> preset;
    std::optional<QString> from;
    std::optional<QString> to;
    friend bool operator==(const PeriodChoice&, const PeriodChoice&) = default;
};

// [from, to], each a Gregorian y-mm-dd text.
using DateSpan = std::pair<QString, QString>;

struct PeriodPreset {
    const char* key;
    const char16_t* label;
};
// The preset keys offered by both presentations, in their order.
const QList<PeriodPreset>& periodPresetLabels();
// The twelve Jalali month names, فروردین first.
const QList<QString>& jalaliMonthNames();

// year-mm-dd with the year as a plain number: 2025-03-09.
QString gregorianDateText(const QDate& date);
// The span of a preset on the day `today`; none for an unknown key.
std::optional<DateSpan> presetDateRange(const QString& key, const QDate& today);
// The span of a choice: the dates when either is set (one end makes a
// single day), else the preset, else month `month` of Jalali year `year`,
// else none.
std::optional<DateSpan> jalaliMonthRange(const PeriodChoice& choice, int year, const QDate& today);
// The Jalali year of the local clock's day.
int currentJalaliYear();
