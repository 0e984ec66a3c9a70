/*
 * Converts JSON values into amounts, texts, times and object lists, keeping no state between
 * calls. Amount readers check the type and then share numberAsAmount; time readers share
 * isoDateTime and differ in whether a bad value throws or gives none. Optional readers treat a
 * null like a missing key. answerData goes through answerBody, so a wrong body is reported before
 * a missing "data".
 */
#include "sales/invoice_json.h"

#include "core/util/json_format_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <cmath>
#include <string>

namespace InvoiceJson {
namespace {

// Called with "invoice line", "price" and "is not a number", it reports: invoice line: "price" is
// not a number. Since it never returns, callers can use the checked value right after it.
[[noreturn]] void fail(const char* what, const char* key, const char* problem)
{
    throw JsonFormatError(std::string(what) + ": \"" + key + "\" " + problem);
}

bool absent(const QJsonValue& value)
{
    return value.isNull() || value.isUndefined();
}

Decimal numberAsAmount(const QJsonValue& value, const char* key, const char* what)
{
    // Most amounts are whole: those need no trip through the decimal text.
    const double number = value.toDouble();
    // Below 1e15 a whole double is exact and the multiplied value has room in a qint64. Thus 12
    // becomes 12 * kUnit millis, while 12.5 takes the path through fromDouble.
    if (std::trunc(number) == number && std::abs(number) < 1e15)
        return Decimal::fromMillis(qint64(number) * Decimal::kUnit);
    const std::optional<Decimal> amount = Decimal::fromDouble(number);
    if (!amount)
        fail(what, key, "is out of range");
    return *amount;
}

} // namespace

Decimal requiredAmount(const QJsonObject& object, const char* key, const char* what)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        fail(what, key, "is missing or not a number");
    return numberAsAmount(value, key, what);
}

std::optional<Decimal> amountOrNone(const QJsonObject& object, const char* key, const char* what)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (absent(value))
        return std::nullopt;
    if (!value.isDouble())
        fail(what, key, "is not a number");
    return numberAsAmount(value, key, what);
}

Decimal optionalAmount(const QJsonObject& object, const char* key, const char* what, Decimal fallback)
{
    // The fallback replaces only an absent or null value; a price given as the text "5" still
    // throws.
    return amountOrNone(object, key, what).value_or(fallback);
}

QString textForm(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Whole numbers go through qint64 because the 'g' format may switch to an exponent, which
        // would spoil a long numeric id.
        if (std::trunc(number) == number && std::abs(number) < 1e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    default:
        return QString();
    }
}

std::optional<QString> trimmedText(const QJsonValue& value)
{
    if (absent(value))
        return std::nullopt;
    const QString text = textForm(value).trimmed();
    // A text of blanks only counts as none, just like a missing one.
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

std::optional<QDateTime> isoDateTime(const QString& text)
{
    const QDateTime parsed = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    // A time of 08:30 with offset +03:30 becomes 05:00 UTC. A text without a zone parses as local
    // time and is returned unchanged.
    return parsed.timeSpec() == Qt::LocalTime ? parsed : parsed.toUTC();
}

QDateTime requiredTime(const QJsonObject& object, const char* key, const char* what)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        fail(what, key, "is missing or not a text");
    const std::optional<QDateTime> time = isoDateTime(value.toString());
    if (!time)
        fail(what, key, "is not an ISO-8601 date-time");
    return *time;
}

std::optional<QDateTime> strictOptionalTime(const QJsonObject& object, const char* key, const char* what)
{
    // Only absence is forgiven: a present value of the wrong type or form throws in requiredTime.
    if (absent(object.value(QLatin1String(key))))
        return std::nullopt;
    return requiredTime(object, key, what);
}

std::optional<QDateTime> localTimeOrNone(const QJsonValue& value)
{
    if (absent(value))
        return std::nullopt;
    // Any type is tried through its text form, and a failed parse gives none, so one bad time
    // doesn't reject the whole record.
    const std::optional<QDateTime> time = isoDateTime(textForm(value));
    if (!time)
        return std::nullopt;
    return time->toLocalTime();
}

QJsonArray requiredObjectList(const QJsonObject& object, const char* key, const char* what)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isArray())
        throw JsonFormatError(std::string(what) + ": \"" + key + "\" is missing or not a list");
    const QJsonArray list = value.toArray();
    // Checking each element here lets callers use toObject on them without a test of their own. An
    // empty list passes.
    for (const QJsonValue& element : list) {
        if (!element.isObject())
            throw JsonFormatError(std::string(what) + ": an element of \"" + key + "\" is not an object");
    }
    return list;
}

QString isoText(const QDateTime& time)
{
    // A UTC time is written with a final Z and a local one without a zone, so isoDateTime reads
    // each back as the same kind.
    return time.toString(Qt::ISODateWithMs);
}

QJsonObject answerBody(const QJsonValue& body, const char* what)
{
    if (!body.isObject())
        throw JsonFormatError(std::string(what) + ": the body is not an object");
    return body.toObject();
}

QJsonObject answerData(const QJsonValue& body, const char* what)
{
    const QJsonValue data = answerBody(body, what).value(QLatin1String("data"));
    if (!data.isObject())
        throw JsonFormatError(std::string(what) + ": \"data\" is missing or not an object");
    return data.toObject();
}

} // namespace InvoiceJson
