#include "products/unit_conversion.h"

#include <QByteArray>
#include <QLocale>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

__extension__ using Int128 = __int128;

// A finite double as mantissa × 10^exponent, read from its shortest decimal
// text ("8.333333333333334e+03" → 8333333333333334 × 10^-12).
struct ExactDecimal {
    Int128 mantissa = 0;
    int exponent = 0;
};

std::optional<ExactDecimal> exactForm(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const QByteArray text = QByteArray::number(value, 'e', QLocale::FloatingPointShortest);
    ExactDecimal exact;
    bool negative = false;
    int fractionDigits = 0;
    bool inFraction = false;
    qsizetype i = 0;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    for (; i < text.size() && text[i] != 'e'; ++i) {
        const char c = text[i];
        if (c == '.') {
            inFraction = true;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        exact.mantissa = exact.mantissa * 10 + (c - '0');
        if (inFraction)
            ++fractionDigits;
    }
    int power = 0;
    if (i < text.size()) {
        bool ok = false;
        power = text.mid(i + 1).toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    exact.exponent = power - fractionDigits;
    if (negative)
        exact.mantissa = -exact.mantissa;
    return exact;
}

// 10^n for 0 ≤ n ≤ 38, none beyond what 128 bits hold.
std::optional<Int128> powerOfTen(int n)
{
    if (n < 0 || n > 38)
        return std::nullopt;
    Int128 p = 1;
    for (int k = 0; k < n; ++k)
        p *= 10;
    return p;
}

// numerator ÷ denominator (denominator > 0), half away from zero.
Int128 divideRounded(Int128 numerator, Int128 denominator)
{
    const bool negative = numerator < 0;
    const Int128 n = negative ? -numerator : numerator;
    Int128 q = n / denominator;
    if (2 * (n % denominator) >= denominator)
        ++q;
    return negative ? -q : q;
}

constexpr Int128 kMax128 = ~(Int128(1) << 127);

// mantissa × multiplier × 10^exponent ÷ divisor as a whole number of
// thousandths, half away from zero; none beyond Decimal's range. The callers
// keep |mantissa × multiplier| below 10^37 (a mantissa has at most 17 digits,
// a multiplier is at most a Decimal's 19 digits) and divisor > 0.
std::optional<Decimal> scaled(Int128 mantissa, Int128 multiplier, Int128 divisor, int exponent)
{
    Int128 numerator = mantissa * multiplier;
    Int128 denominator = divisor;
    if (numerator == 0)
        return Decimal();
    if (exponent >= 0) {
        const auto p = powerOfTen(exponent);
        const Int128 magnitude = numerator < 0 ? -numerator : numerator;
        if (!p || magnitude > kMax128 / *p)
            return std::nullopt;
        numerator *= *p;
    } else {
        // A denominator beyond 2 × 10^37 leaves less than half a thousandth.
        const auto p = powerOfTen(-exponent);
        if (!p || denominator > kMax128 / *p)
            return Decimal();
        denominator *= *p;
    }
    const Int128 millis = divideRounded(numerator, denominator);
    if (millis > std::numeric_limits<std::int64_t>::max() || millis < std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return Decimal::fromMillis(static_cast<std::int64_t>(millis));
}

} // namespace

std::optional<Decimal> perUnitValue(double perSmallestUnit, Decimal factor)
{
    const auto exact = exactForm(perSmallestUnit);
    if (!exact)
        return std::nullopt;
    // value × (factor.millis / 1000) in thousandths = mantissa × factor.millis × 10^exponent.
    return scaled(exact->mantissa, factor.millis(), 1, exact->exponent);
}

std::optional<Decimal> amountInUnit(double smallestUnits, Decimal factor)
{
    if (factor.isZero())
        return std::nullopt;
    const auto exact = exactForm(smallestUnits);
    if (!exact)
        return std::nullopt;
    // value ÷ (factor.millis / 1000) in thousandths = mantissa × 10^(exponent + 6) ÷ factor.millis.
    Int128 divisor = factor.millis();
    Int128 mantissa = exact->mantissa;
    if (divisor < 0) {
        divisor = -divisor;
        mantissa = -mantissa;
    }
    return scaled(mantissa, 1, divisor, exact->exponent + 6);
}

std::optional<double> preciseAmountInUnit(double smallestUnits, Decimal factor)
{
    // Range and validity as amountInUnit.
    if (!amountInUnit(smallestUnits, factor))
        return std::nullopt;
    const auto exact = exactForm(smallestUnits);
    // value ÷ factor = mantissa × 10^(exponent + 3) ÷ factor.millis, written
    // out by long division to 20 significant digits and read as a double.
    Int128 divisor = factor.millis();
    Int128 numerator = exact->mantissa;
    if (divisor < 0) {
        divisor = -divisor;
        numerator = -numerator;
    }
    const bool negative = numerator < 0;
    if (negative)
        numerator = -numerator;
    const int power = exact->exponent + 3; // the quotient is (numerator ÷ divisor) × 10^power
    const Int128 quotient = numerator / divisor;
    Int128 rest = numerator % divisor;
    QByteArray digits = QByteArray::number(static_cast<qulonglong>(quotient)); // numerator < 10^17
    int significant = quotient == 0 ? 0 : static_cast<int>(digits.size());
    int fraction = 0;
    while (rest != 0 && significant < 20) {
        rest *= 10;
        const int digit = static_cast<int>(rest / divisor);
        rest %= divisor;
        digits.append(static_cast<char>('0' + digit));
        ++fraction;
        if (significant > 0 || digit != 0)
            ++significant;
    }
    const QByteArray text = (negative ? QByteArray("-") : QByteArray()) + digits + 'e'
        + QByteArray::number(power - fraction);
    bool ok = false;
    const double result = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return result;
}
