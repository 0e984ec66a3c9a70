#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

// JSON numbers arrive as doubles (Qt keeps every JSON number as one). Turning
// one into an integer with a plain cast is undefined when it is out of the
// integer's range (1e300, -1e20) or not a number, so every such conversion
// goes through these helpers, which check the range first.
namespace JsonNumber {

// The largest magnitude up to which every whole double is exact (2^53).
inline constexpr double kExactLimit = 9007199254740992.0;

// The value as a whole number: none unless it is finite, has no fraction and
// lies within ±2^53 (beyond, neighbouring whole numbers share one double).
std::optional<qint64> wholeNumber(double value);
// ... the same for a JSON value; none for anything but a number.
std::optional<qint64> wholeNumber(const QJsonValue& value);

// A whole number that also fits an int; none otherwise.
std::optional<int> intNumber(const QJsonValue& value);

// A count or page number: the number's whole part (toward zero) held to
// [minimum, maximum], so 2^31 pages becomes INT_MAX pages and -3 becomes
// `minimum`. Not a number (NaN, a text, null) gives `fallback`.
int boundedInt(double value, int minimum, int maximum, int fallback);
int boundedInt(const QJsonValue& value, int minimum, int maximum, int fallback);

// The text of a number as a person reads it: whole values within ±2^53
// without a fraction ("42", "-7"), anything else in the shortest form that
// reads back as the same double ("0.5", "1e+300").
QString text(double value);

} // namespace JsonNumber
