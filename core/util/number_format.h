#pragma once

#include "core/util/decimal.h"

#include <QString>

#include <concepts>
#include <cstdint>

// The unit written after amounts: "تومان".
inline constexpr char16_t kTomanUnit[] = u"تومان";

// A number in the Persian (fa_IR) decimal format "#,##0.###": Persian digits,
// "٬" between groups of three integer digits, "٫" before at most three
// decimals (rounded half away from zero, trailing zeros dropped), and a
// negative number preceded by the left-to-right mark and "−" (U+200E U+2212).
// The digits and marks are those of QLocale(Persian, Iran).
QString formatFaNumber(const Decimal& value);
QString formatFaNumber(double value);
template <std::integral T>
QString formatFaNumber(T value)
{
    return formatFaNumber(Decimal::fromInteger(static_cast<std::int64_t>(value)));
}

// formatFaNumber of the amount, a space and "تومان": "۱٬۲۵۰٬۰۰۰ تومان".
QString formatToman(const Decimal& value);
QString formatToman(double value);
template <std::integral T>
QString formatToman(T value)
{
    return formatToman(Decimal::fromInteger(static_cast<std::int64_t>(value)));
}

// The shared "#,##0" format of the en_US locale: ASCII digits, "," between
// groups of three, no decimals (a fraction is rounded half away from zero),
// "-" before a negative number. 0 gives "0". Amount fields show their values
// with it. Obtain the one instance through groupedNumberFormat().
class GroupedNumberFormat {
public:
    QString format(std::int64_t value) const;
    QString format(const Decimal& value) const;
    QString format(double value) const;
    template <std::integral T>
    QString format(T value) const
    {
        return format(static_cast<std::int64_t>(value));
    }
    // Groups a string of ASCII digits as it stands (no reading as a number, so
    // it has no length limit); leading zeros are the caller's business.
    QString groupDigits(QStringView digits) const;

private:
    friend const GroupedNumberFormat& groupedNumberFormat();
    GroupedNumberFormat() = default;
};

// The one shared grouped number format, created on first use.
const GroupedNumberFormat& groupedNumberFormat();
