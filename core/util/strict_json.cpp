/*
 * Reads typed members out of a JSON object. Each reader looks the key up and tests the kind before
 * converting, because Qt's conversions quietly return a default such as "" or 0 for a wrong kind.
 * A mismatch ends in one throwing helper; the optional readers first turn an absent member into an
 * empty optional.
 */
#include "core/util/strict_json.h"

#include "core/util/json_format_error.h"

#include <QJsonValue>

#include <string>

namespace StrictJson {
namespace {

[[noreturn]] void fail(const char* what, const char* key, const char* problem)
{
    // The std::string comes first so that + joins texts rather than adding pointers.
    throw JsonFormatError(std::string(what) + ": \"" + key + "\" " + problem);
}

QJsonValue present(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key));
}

bool absent(const QJsonValue& value)
{
    // A key the object lacks reads as undefined, a stored null as null.
    return value.isNull() || value.isUndefined();
}

} // namespace

QString requiredText(const QJsonObject& object, const char* key, const char* what)
{
    const QJsonValue value = present(object, key);
    // A missing or null member fails this test too, while an empty text passes.
    if (!value.isString())
        fail(what, key, "is missing or not a text");
    return value.toString();
}

std::optional<QString> optionalText(const QJsonObject& object, const char* key, const char* what)
{
    const QJsonValue value = present(object, key);
    if (absent(value))
        return std::nullopt;
    if (!value.isString())
        fail(what, key, "is not a text");
    return value.toString();
}

std::optional<double> optionalNumber(const QJsonObject& object, const char* key, const char* what)
{
    const QJsonValue value = present(object, key);
    if (absent(value))
        return std::nullopt;
    if (!value.isDouble())
        fail(what, key, "is not a number");
    return value.toDouble();
}

double requiredNumber(const QJsonObject& object, const char* key, const char* what)
{
    const QJsonValue value = present(object, key);
    if (!value.isDouble())
        fail(what, key, "is missing or not a number");
    return value.toDouble();
}

std::optional<bool> optionalFlag(const QJsonObject& object, const char* key, const char* what)
{
    const QJsonValue value = present(object, key);
    if (absent(value))
        return std::nullopt;
    if (!value.isBool())
        fail(what, key, "is not a flag");
    return value.toBool();
}

} // namespace StrictJson
