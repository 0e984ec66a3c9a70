#pragma once

#include "core/util/decimal.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// Reading rules shared by the invoice and shipping records. Strict readers
// throw JsonFormatError naming the record (`what`) and the key.
namespace InvoiceJson {

// A JSON number as an exact amount; fails when the key is missing or not a
// number. Qt keeps every JSON number as a double: the value is read through
// its shortest decimal text and kept to three decimals.
Decimal requiredAmount(const QJsonObject& object, const char* key, const char* what);
// The same, `fallback` when the key is absent or null.
Decimal optionalAmount(const QJsonObject& object, const char* key, const char* what, Decimal fallback = {});
// A number or nothing (absent or null); fails for another type.
std::optional<Decimal> amountOrNone(const QJsonObject& object, const char* key, const char* what);

// The text form of a value: a text as it is, a whole number without decimals
// ("12"), another number in its shortest form, a flag as "true"/"false", an
// object or list as compact JSON; "" for null or absent.
QString textForm(const QJsonValue& value);
// The text form trimmed; none for null, absent, or an empty result.
std::optional<QString> trimmedText(const QJsonValue& value);

// An ISO-8601 date-time text: a time with a zone ("Z" or an offset) is kept
// in UTC, one without stays local. None when it does not parse.
std::optional<QDateTime> isoDateTime(const QString& text);
// A required ISO-8601 text; fails when missing, not a text or unparsable.
QDateTime requiredTime(const QJsonObject& object, const char* key, const char* what);
// None when absent or null; otherwise as requiredTime.
std::optional<QDateTime> strictOptionalTime(const QJsonObject& object, const char* key, const char* what);
// Tolerant: none for absent, null or a text form that does not parse;
// otherwise the time in local time.
std::optional<QDateTime> localTimeOrNone(const QJsonValue& value);
// The list under `key`, every element an object; throws JsonFormatError
// naming `what` when it is missing, not a list or holds anything else.
QJsonArray requiredObjectList(const QJsonObject& object, const char* key, const char* what);
// An answer's body as an object, and the object under its "data"; a
// JsonFormatError naming `what` ("invoice answer") otherwise.
QJsonObject answerBody(const QJsonValue& body, const char* what);
QJsonObject answerData(const QJsonValue& body, const char* what);
// Absent or null.
inline bool isAbsent(const QJsonValue& value)
{
    return value.isNull() || value.isUndefined();
}
// ISO-8601 text with milliseconds, for writers ("2024-07-31T08:30:00.000Z").
QString isoText(const QDateTime& time);

} // namespace InvoiceJson
