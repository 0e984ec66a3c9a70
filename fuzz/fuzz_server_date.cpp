// parseServerDate over any text, any {"$date": ...} object and any JSON value,
// and the update check's version reader over any object.

#include "core/util/json_format_error.h"
#include "core/util/server_date.h"
#include "fuzz/fuzz_target.h"
#include "shell/update/app_version_model.h"

#include <QJsonArray>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(Fuzz::bytes(data, size));
    // The parseServerDate calls stand outside any try, so an exception from one escapes and fails
    // the run.
    parseServerDate(QJsonValue(text));
    parseServerDate(QJsonObject{{QStringLiteral("$date"), text}});

    // The same bytes are now read as JSON; if they do not parse, neither branch below runs.
    const QJsonDocument document = Fuzz::json(data, size);
    if (document.isArray()) {
        for (const QJsonValue& value : document.array())
            parseServerDate(value);
    }
    if (document.isObject()) {
        const QJsonObject object = document.object();
        parseServerDate(object);
        for (auto it = object.begin(); it != object.end(); ++it)
            parseServerDate(it.value());
        try {
            // A constant moment instead of the clock keeps the result dependent on the input
            // alone, so a failure can be repeated.
            AppVersionModel::fromJson(object, QDateTime::fromSecsSinceEpoch(1700000000));
        } catch (const JsonFormatError&) {
        }
    }
    return 0;
}
