// The strict field readers and the JSON number conversions over every value
// of any object, at any depth.

#include "core/util/json_format_error.h"
#include "core/util/json_number.h"
#include "core/util/strict_json.h"
#include "fuzz/fuzz_target.h"

#include <QJsonArray>

#include <climits>

namespace {

void readNumber(const QJsonValue& value)
{
    const std::optional<qint64> whole = JsonNumber::wholeNumber(value);
    const std::optional<int> small = JsonNumber::intNumber(value);
    // The check goes one way: an int must come with an equal whole number, but a whole number too
    // large for int, such as 3000000000, may come without one.
    if (small && (!whole || *whole != *small))
        __builtin_trap();
    // With 0 as the lower limit, a negative result breaks the range asked for.
    const int bounded = JsonNumber::boundedInt(value, 0, INT_MAX, 1);
    if (bounded < 0)
        __builtin_trap();
    JsonNumber::boundedInt(value, INT_MIN, INT_MAX, 0);
    if (value.isDouble()) {
        const QString text = JsonNumber::text(value.toDouble());
        // The text reads back as the same number.
        bool ok = false;
        // The left side runs first and sets `ok`, so the second test sees the outcome of this
        // conversion.
        if (text.toDouble(&ok) != value.toDouble() || !ok)
            __builtin_trap();
    }
}

void readObject(const QJsonObject& object, int depth)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        // `name` points into this array, so the array must live as long as the reads below.
        const QByteArray key = it.key().toUtf8();
        const char* name = key.constData();
        // The unary plus turns each lambda into a plain function pointer, giving the list a single
        // element type.
        for (const auto& read : {
                 +[](const QJsonObject& o, const char* k) { StrictJson::requiredText(o, k, "record"); },
                 +[](const QJsonObject& o, const char* k) { StrictJson::optionalText(o, k, "record"); },
                 +[](const QJsonObject& o, const char* k) { StrictJson::optionalNumber(o, k, "record"); },
                 +[](const QJsonObject& o, const char* k) { StrictJson::requiredNumber(o, k, "record"); },
                 +[](const QJsonObject& o, const char* k) { StrictJson::optionalFlag(o, k, "record"); },
             }) {
            // Caught per reader, so one refusal does not keep the others from trying the same key.
            try {
                read(object, name);
            } catch (const JsonFormatError&) {
            }
        }
        readNumber(it.value());
        // The root has depth 0 and descent stops at 8, which bounds the recursion; members at
        // depth 8 are still read, but not entered.
        if (depth < 8 && it.value().isObject())
            readObject(it.value().toObject(), depth + 1);
        if (depth < 8 && it.value().isArray()) {
            for (const QJsonValue& element : it.value().toArray()) {
                readNumber(element);
                if (element.isObject())
                    readObject(element.toObject(), depth + 1);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QJsonDocument document = Fuzz::json(data, size);
    // An array at the root is wrapped in an object, because the field readers need a key.
    if (document.isObject())
        readObject(document.object(), 0);
    else if (document.isArray())
        readObject(QJsonObject{{QStringLiteral("list"), document.array()}}, 0);
    return 0;
}
