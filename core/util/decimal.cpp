/*
 * Does fixed-point arithmetic on whole thousandths. Sums, products and quotients are formed in 128
 * bits, rounded where digits must be dropped, and then narrowed to 64 bits. Rounding works on
 * magnitudes, with the sign put back afterwards. Out-of-range arithmetic throws, while text and
 * fractional doubles go through fromString, which reports unusable input as an empty optional.
 */
#include "core/util/decimal.h"

#include "core/util/digits.h"

#include <QHashFunctions>
#include <QJsonValue>
#include <QLocale>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

__extension__ using Int128 = __int128;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Where the dropped part of a result lies between two representable values.
enum class Remainder { None, BelowHalf, Half, AboveHalf };

// Rounds the magnitude `truncated` (already cut toward zero) by the rule.
Int128 roundMagnitude(Int128 truncated, Remainder rest, bool negative, Rounding rounding)
{
    // An exact result must leave here, or AwayFromZero, Floor and Ceiling could move it by one.
    if (rest == Remainder::None)
        return truncated;
    bool up = false;
    switch (rounding) {
    case Rounding::HalfAwayFromZero:
        up = rest != Remainder::BelowHalf;
        break;
    case Rounding::HalfEven:
        // A tie goes to the even neighbour: 2.5 arrives as 2 and stays, 3.5 arrives as 3 and
        // becomes 4.
        up = rest == Remainder::AboveHalf || (rest == Remainder::Half && truncated % 2 != 0);
        break;
    case Rounding::TowardZero:
        up = false;
        break;
    case Rounding::AwayFromZero:
        up = true;
        break;
    case Rounding::Floor:
        // Raising the magnitude of a negative number moves it down: -2.1 arrives as 2, becomes 3
        // and ends as -3.
        up = negative;
        break;
    case Rounding::Ceiling:
        up = !negative;
        break;
    }
    return up ? truncated + 1 : truncated;
}

// numerator ÷ denominator as a whole number, rounded by the rule.
Int128 divideRounded(Int128 numerator, Int128 denominator, Rounding rounding)
{
    if (denominator == 0)
        throw std::domain_error("Decimal: division by zero");
    const bool negative = (numerator < 0) != (denominator < 0) && numerator != 0;
    const Int128 n = numerator < 0 ? -numerator : numerator;
    const Int128 d = denominator < 0 ? -denominator : denominator;
    const Int128 q = n / d;
    const Int128 r = n % d;
    Remainder rest = Remainder::None;
    // Doubling the remainder compares it with half the divisor without a division that would lose
    // the half of an odd one: for 1 ÷ 3, 2 < 3 is below half.
    if (r != 0)
        rest = 2 * r < d ? Remainder::BelowHalf : (2 * r == d ? Remainder::Half : Remainder::AboveHalf);
    const Int128 magnitude = roundMagnitude(q, rest, negative, rounding);
    return negative ? -magnitude : magnitude;
}

// Narrows arithmetic results; the cast is reached only when the value fits in 64 bits.
Decimal checked(Int128 millis)
{
    if (millis > kMax || millis < kMin)
        throw std::overflow_error("Decimal: result out of range");
    return Decimal::fromMillis(static_cast<std::int64_t>(millis));
}

// The counterpart of checked for parsed input, where a value too large is an ordinary outcome and
// not an exception.
std::optional<Decimal> inRange(Int128 millis)
{
    if (millis > kMax || millis < kMin)
        return std::nullopt;
    return Decimal::fromMillis(static_cast<std::int64_t>(millis));
}

bool isGroupMark(char16_t c)
{
    return c == u',' || c == u'\u066C';
}

bool isDecimalMark(char16_t c)
{
    return c == u'.' || c == u'\u066B' || c == u'/';
}

} // namespace

Decimal Decimal::fromInteger(std::int64_t value)
{
    return checked(Int128(value) * kUnit);
}

std::optional<Decimal> Decimal::fromDouble(double value, Rounding rounding)
{
    // Beyond 2^53 a double no longer holds every whole number; beyond the range
    // the value cannot be held at all.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e15)
        return std::nullopt;
    // The 'f' format never writes an exponent, which fromString would reject.
    const QByteArray text = QByteArray::number(value, 'f', QLocale::FloatingPointShortest);
    return fromString(QString::fromLatin1(text), rounding);
}

std::optional<Decimal> Decimal::fromString(QStringView text, Rounding rounding)
{
    text = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && text[i].unicode() == u'\u200E')
        ++i;
    bool negative = false;
    if (i < n && (text[i].unicode() == u'-' || text[i].unicode() == u'\u2212')) {
        negative = true;
        ++i;
    }

    Int128 whole = 0;
    Int128 fraction = 0;        // the first three decimals
    int fractionDigits = 0;
    Remainder rest = Remainder::None;
    bool inFraction = false;
    bool anyDigit = false;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        const int digit = digitValue(c);
        if (digit >= 0) {
            anyDigit = true;
            if (!inFraction) {
                whole = whole * 10 + digit;
                // Checked after every digit, so that however long the text is, neither the next
                // multiplication by 10 nor the later one by kUnit can overflow 128 bits.
                if (whole > Int128(kMax))
                    return std::nullopt;
            } else if (fractionDigits < kScale) {
                fraction = fraction * 10 + digit;
                ++fractionDigits;
            } else if (fractionDigits == kScale) {
                // The fourth decimal sets the remainder and later digits only refine it. In
                // "1.00050001" the 5 gives Half and the final 1 makes it AboveHalf, so HalfEven
                // yields 1.001, where "1.0005" yields 1.
                rest = digit > 5 ? Remainder::AboveHalf
                     : digit == 5 ? Remainder::Half
                     : digit > 0 ? Remainder::BelowHalf
                                 : Remainder::None;
                ++fractionDigits;
            } else if (digit > 0) {
                // Any later non-zero digit lifts the remainder a little.
                if (rest == Remainder::Half)
                    rest = Remainder::AboveHalf;
                else if (rest == Remainder::None)
                    rest = Remainder::BelowHalf;
            }
        } else if (isGroupMark(c) && !inFraction) {
            // Group marks are skipped without checking their spacing, so "12,34" reads as 1234.
            // After the decimal mark they are rejected.
            continue;
        } else if (isDecimalMark(c) && !inFraction) {
            inFraction = true;
        } else {
            return std::nullopt;
        }
    }
    // Rejects texts such as "-" or "." that hold no digit; ".5" and "5." are both accepted.
    if (!anyDigit)
        return std::nullopt;
    // Scales a short fraction to thousandths: "1.5" has collected 5, which becomes 500.
    for (int k = fractionDigits; k < kScale; ++k)
        fraction *= 10;
    const Int128 magnitude = roundMagnitude(whole * kUnit + fraction, rest, negative, rounding);
    // The sign is applied before the range check because the minimum's magnitude is one above
    // kMax.
    return inRange(negative ? -magnitude : magnitude);
}

std::optional<Decimal> Decimal::fromJson(const QJsonValue& value)
{
    if (value.isDouble()) {
        // The 9.2e15 limit below also keeps the product with kUnit inside int64: 9.2e18 is under
        // the maximum of about 9.223e18.
        const double d = value.toDouble();
        // Whole numbers are read as integers, exactly, even past 2^53.
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.2e15)
            return fromMillis(value.toInteger() * kUnit);
        return fromDouble(d);
    }
    if (value.isString())
        return fromString(value.toString());
    return std::nullopt;
}

QJsonValue Decimal::toJson() const
{
    // Whole values are written as integers because a double cannot hold all of them beyond 2^53.
    if (isWhole())
        return QJsonValue(static_cast<qint64>(wholePart()));
    return QJsonValue(toDouble());
}

double Decimal::toDouble() const
{
    return static_cast<double>(m_millis) / static_cast<double>(kUnit);
}

QString Decimal::toString() const
{
    // Built from the magnitude; the minimum value has no positive counterpart in int64.
    const Int128 m = m_millis < 0 ? -Int128(m_millis) : Int128(m_millis);
    auto whole = static_cast<std::uint64_t>(m / kUnit);
    auto fraction = static_cast<int>(m % kUnit);
    QString text;
    if (m_millis < 0)
        text += QLatin1Char('-');
    text += QString::number(whole);
    if (fraction != 0) {
        // Each dropped zero shortens the padding width, which keeps the leading zeros: for 1.050
        // the fraction 50 becomes 5 with width 2, giving "1.05".
        int digits = kScale;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        text += QLatin1Char('.') + QString::number(fraction).rightJustified(digits, QLatin1Char('0'));
    }
    return text;
}

int Decimal::integerDigits() const
{
    // Divides before negating, since the minimum value itself cannot be negated in int64.
    std::uint64_t whole = m_millis < 0 ? static_cast<std::uint64_t>(-(m_millis / kUnit))
                                       : static_cast<std::uint64_t>(m_millis / kUnit);
    int digits = 1;
    while (whole >= 10) {
        whole /= 10;
        ++digits;
    }
    return digits;
}

Decimal Decimal::operator+(Decimal other) const
{
    // Widening one operand makes the whole sum 128-bit, so checked sees the true result instead of
    // an overflowed one.
    return checked(Int128(m_millis) + other.m_millis);
}

Decimal Decimal::operator-(Decimal other) const
{
    return checked(Int128(m_millis) - other.m_millis);
}

Decimal Decimal::operator-() const
{
    // Negating the minimum value throws, as its positive counterpart is out of range.
    return checked(-Int128(m_millis));
}

Decimal Decimal::multipliedBy(Decimal factor, Rounding rounding) const
{
    // Both factors carry the scale, so one kUnit is divided out: 2.5 × 1.5 is 2500 × 1500 / 1000 =
    // 3750, or 3.75.
    return checked(divideRounded(Int128(m_millis) * factor.m_millis, kUnit, rounding));
}

Decimal Decimal::multipliedBy(std::int64_t count) const
{
    return checked(Int128(m_millis) * count);
}

Decimal Decimal::dividedBy(Decimal divisor, Rounding rounding) const
{
    // The scale cancels in a quotient, so it is multiplied in first: 1 ÷ 3 is 1000 × 1000 / 3000 =
    // 333, or 0.333.
    return checked(divideRounded(Int128(m_millis) * kUnit, divisor.m_millis, rounding));
}

Decimal Decimal::percentOf(Decimal percent, Rounding rounding) const
{
    // Removes the percent's scale and the hundred in one division, so rounding happens once: 15
    // percent of 200 is 200000 × 15000 / 100000 = 30000, or 30.
    return checked(divideRounded(Int128(m_millis) * percent.m_millis, Int128(kUnit) * 100, rounding));
}

Decimal Decimal::rounded(int decimals, Rounding rounding) const
{
    if (decimals >= kScale)
        return *this;
    Int128 step = 1;
    // A negative count is treated as 0. With one decimal the step is 100, so 1.25 becomes 1250 /
    // 100, rounds half away to 13 and returns as 1300, or 1.3.
    for (int k = decimals < 0 ? 0 : decimals; k < kScale; ++k)
        step *= 10;
    return checked(divideRounded(m_millis, step, rounding) * step);
}

Decimal Decimal::abs() const
{
    // Throws for the minimum value, through the unary minus.
    return m_millis < 0 ? -*this : *this;
}

size_t qHash(Decimal value, size_t seed) noexcept
{
    return qHash(static_cast<qint64>(value.millis()), seed);
}
