/*
 * Turns doubles into integers with the range checked before each cast. wholeNumber and intNumber
 * refuse what they cannot represent exactly, while boundedInt truncates and clamps instead. The
 * overloads for JSON values check the type and then rely on the double versions.
 */
#include "core/util/json_number.h"

#include <QLocale>

#include <climits>
#include <cmath>

namespace JsonNumber {

std::optional<qint64> wholeNumber(double value)
{
    if (!std::isfinite(value) || std::trunc(value) != value || std::fabs(value) > kExactLimit)
        return std::nullopt;
    return static_cast<qint64>(value);
}

std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    return wholeNumber(value.toDouble());
}

std::optional<int> intNumber(const QJsonValue& value)
{
    const std::optional<qint64> whole = wholeNumber(value);
    // Compared while still 64 bits wide, so 2147483648 is refused rather than wrapped to a
    // negative int.
    if (!whole || *whole < INT_MIN || *whole > INT_MAX)
        return std::nullopt;
    return static_cast<int>(*whole);
}

int boundedInt(double value, int minimum, int maximum, int fallback)
{
    if (std::isnan(value))
        return fallback;
    // Compared as doubles before any cast: both bounds are exact doubles.
    const double whole = std::trunc(value);
    // Infinities are settled by these two tests as well: minus infinity gives minimum, plus
    // infinity gives maximum. Only a value strictly between the bounds reaches the cast.
    if (whole <= double(minimum))
        return minimum;
    if (whole >= double(maximum))
        return maximum;
    return static_cast<int>(whole);
}

int boundedInt(const QJsonValue& value, int minimum, int maximum, int fallback)
{
    if (!value.isDouble())
        return fallback;
    return boundedInt(value.toDouble(), minimum, maximum, fallback);
}

QString text(double value)
{
    // Negative zero passes as whole too and is written "0", without a sign.
    if (const std::optional<qint64> whole = wholeNumber(value))
        return QString::number(*whole);
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace JsonNumber
