/*
 * Writes numbers in groups of three digits in a Persian and an ASCII style, which share one
 * routine and differ in their NumberSymbols. A Decimal is handled as a whole count of thousandths,
 * so splitting it into integer part and decimals is exact integer arithmetic. A double is first
 * converted to Decimal; when that gives no value, the locale prints it without decimals. The toman
 * functions add the unit to the finished Persian text.
 */
#include "core/util/number_format.h"

#include <QLocale>

#include <cmath>

namespace {

// Digits and marks of one locale, read once.
struct NumberSymbols {
    // The digits of a script have consecutive code points, so this plus 0 to 9 gives the digit
    // wanted.
    char16_t zero;
    QString group;
    QString decimal;
    QString minus;
};

// The locale is queried on the first call only; the reference stays valid because the symbols are
// static.
const NumberSymbols& persianSymbols()
{
    static const NumberSymbols symbols = [] {
        const QLocale fa(QLocale::Persian, QLocale::Iran);
        return NumberSymbols{fa.zeroDigit().at(0).unicode(), fa.groupSeparator(), fa.decimalPoint(),
                             fa.negativeSign()};
    }();
    return symbols;
}

const NumberSymbols& asciiSymbols()
{
    static const NumberSymbols symbols{u'0', QStringLiteral(","), QStringLiteral("."), QStringLiteral("-")};
    return symbols;
}

// Appends the magnitude `whole` with a group mark every three digits.
void appendGrouped(QString& out, std::uint64_t whole, const NumberSymbols& symbols)
{
    // The largest 64-bit magnitude, 18446744073709551615, has exactly 20 digits.
    char16_t digits[20];
    int count = 0;
    // Digits come out lowest first, which is why the next loop runs backwards. Testing at the end
    // makes 0 produce one digit instead of none.
    do {
        digits[count++] = char16_t(symbols.zero + whole % 10);
        whole /= 10;
    } while (whole != 0);
    for (int i = count - 1; i >= 0; --i) {
        out += QChar(digits[i]);
        // i is the number of digits still to write, so 1234567 gets a mark after the 1 and after
        // the 4.
        if (i > 0 && i % 3 == 0)
            out += symbols.group;
    }
}

QString formatDecimal(const Decimal& value, const NumberSymbols& symbols)
{
    const std::int64_t millis = value.millis();
    // The magnitude in unsigned arithmetic: the minimum int64 has no positive twin.
    const std::uint64_t magnitude = millis < 0 ? 0 - static_cast<std::uint64_t>(millis)
                                               : static_cast<std::uint64_t>(millis);
    const auto unit = static_cast<std::uint64_t>(Decimal::kUnit);
    QString out;
    out.reserve(32);
    if (millis < 0)
        out += symbols.minus;
    appendGrouped(out, magnitude / unit, symbols);
    auto fraction = static_cast<unsigned>(magnitude % unit);
    if (fraction != 0) {
        out += symbols.decimal;
        // Writes decimals from the tenths down and stops once nothing is left, which drops
        // trailing zeros but keeps leading ones. For 1250.050 the fraction is 50: step 100 writes
        // 0, step 10 writes 5, and the loop ends. At step 1 the remainder is always 0, so step
        // never reaches zero as a divisor.
        for (unsigned step = 100; fraction != 0; step /= 10) {
            out += QChar(char16_t(symbols.zero + fraction / step));
            fraction %= step;
        }
    }
    return out;
}

QString formatOutOfRange(double value, const QLocale& locale)
{
    // Only NaN, infinities and magnitudes past 9.2e15 get here; decimals of such
    // values carry nothing.
    return locale.toString(value, 'f', 0);
}

QString tomanText(const QString& number)
{
    return number + QLatin1Char(' ') + QStringView(kTomanUnit);
}

} // namespace

QString formatFaNumber(const Decimal& value)
{
    return formatDecimal(value, persianSymbols());
}

QString formatFaNumber(double value)
{
    if (const auto d = Decimal::fromDouble(value))
        return formatFaNumber(*d);
    return formatOutOfRange(value, QLocale(QLocale::Persian, QLocale::Iran));
}

QString formatToman(const Decimal& value)
{
    return tomanText(formatFaNumber(value));
}

QString formatToman(double value)
{
    return tomanText(formatFaNumber(value));
}

QString GroupedNumberFormat::format(std::int64_t value) const
{
    QString out;
    if (value < 0)
        out += QLatin1Char('-');
    // Negated after the cast, as in formatDecimal, so that the minimum int64 does not overflow.
    appendGrouped(out, value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value),
                  asciiSymbols());
    return out;
}

QString GroupedNumberFormat::format(const Decimal& value) const
{
    // Rounding first leaves no fraction, so formatDecimal writes no decimal mark. It also takes
    // the sign from the rounded value: -0.4 becomes "0", not "-0".
    return formatDecimal(value.rounded(0, Rounding::HalfAwayFromZero), asciiSymbols());
}

QString GroupedNumberFormat::format(double value) const
{
    if (const auto d = Decimal::fromDouble(value))
        return format(*d);
    return formatOutOfRange(value, QLocale(QLocale::English, QLocale::UnitedStates));
}

QString GroupedNumberFormat::groupDigits(QStringView digits) const
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        out += digits[i];
        // Counts the digits still to come: in "1234" three are left after the 1, so the comma goes
        // there. None follows the last digit, and an empty input gives an empty text.
        const qsizetype left = digits.size() - 1 - i;
        if (left > 0 && left % 3 == 0)
            out += QLatin1Char(',');
    }
    return out;
}

const GroupedNumberFormat& groupedNumberFormat()
{
    static const GroupedNumberFormat format;
    return format;
}
