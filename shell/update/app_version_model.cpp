/*
 * Reads the update check's JSON answer into a model through small typed readers. The readers ask
 * present() for the value first: a missing or null one gives the default, while a wrong type ends
 * in wrongType(), whose exception abandons the whole answer. Fields the model does not keep pass
 * through such checks too, so they can also reject it. The release date is more lenient about
 * content: a text that is no time falls back to the given one.
 */
#include "shell/update/app_version_model.h"

#include "core/util/json_format_error.h"
#include "core/util/server_date.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

namespace {

// Never returns, so the readers can go on as if the type were right. A bad build number gives: app
// version: "latest_build" is not an integer.
[[noreturn]] void wrongType(const char* key, const char* expected)
{
    throw JsonFormatError(std::string("app version: \"") + key + "\" is not " + expected);
}

// The value of a key that is present and not null, or nothing.
std::optional<QJsonValue> present(const QJsonObject& json, const char* key)
{
    // QJsonObject gives an undefined value for a missing key, which is not the same as a JSON
    // null, hence the two tests.
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}

bool readBool(const QJsonObject& json, const char* key)
{
    const auto value = present(json, key);
    if (!value)
        return false;
    if (!value->isBool())
        wrongType(key, "a boolean");
    return value->toBool();
}

QString readText(const QJsonObject& json, const char* key)
{
    const auto value = present(json, key);
    if (!value)
        return {};
    if (!value->isString())
        wrongType(key, "a text");
    return value->toString();
}

// Both 12 and 12.0 give 12. 12.5 is refused because truncation changes it, and the text "12"
// because it is not a number.
qint64 readInteger(const QJsonObject& json, const char* key)
{
    const auto value = present(json, key);
    if (!value)
        return 0;
    // JSON numbers arrive as doubles: an integral one is an integer.
    const double number = value->isDouble() ? value->toDouble() : std::nan("");
    // A value of another type has become NaN above, so the finite test catches it. The limit,
    // about 4.6e18, keeps the cast in range, as converting a double that does not fit is undefined
    // behaviour. The full qint64 maximum would not do as a limit: as a double it rounds up to
    // 2^63, which no longer fits.
    if (!std::isfinite(number) || std::trunc(number) != number
        || std::abs(number) > double(std::numeric_limits<qint64>::max() / 2))
        wrongType(key, "an integer");
    return static_cast<qint64>(number);
}

// Tests the type alone, so a fraction such as 12.5 passes here, unlike in readInteger().
void checkNumber(const QJsonObject& json, const char* key)
{
    const auto value = present(json, key);
    if (value && !value->isDouble())
        wrongType(key, "a number");
}

// An empty list passes. Inside the list a null does not count as missing: it is no text and
// rejects the answer.
void checkTextList(const QJsonObject& json, const char* key)
{
    const auto value = present(json, key);
    if (!value)
        return;
    if (!value->isArray())
        wrongType(key, "a list of texts");
    for (const QJsonValue& item : value->toArray()) {
        if (!item.isString())
            wrongType(key, "a list of texts");
    }
}

} // namespace

AppVersionModel AppVersionModel::fromJson(const QJsonObject& json, const QDateTime& now)
{
    AppVersionModel model;
    model.hasUpdate = readBool(json, "has_update");
    model.latestVersion = readText(json, "latest_version");
    model.latestBuild = readInteger(json, "latest_build");
    model.forceUpdate = readBool(json, "force_update");
    // Called only for the exception it may throw; the result is dropped.
    readBool(json, "is_critical");
    model.title = readText(json, "title");
    model.description = readText(json, "description");
    checkTextList(json, "changes");
    model.downloadUrl = readText(json, "download_url");
    readText(json, "file_type");
    checkNumber(json, "file_size_mb");
    const QString released = readText(json, "released_at");
    // Set first, so that a missing, null or empty date keeps it.
    model.releasedAt = now;
    if (!released.isEmpty()) {
        // An ISO-8601 text; one that does not read as a time is now.
        const QDateTime parsed = QDateTime::fromString(released, Qt::ISODateWithMs);
        // The parse above only decides whether the text is a time; the value kept comes from
        // parseServerDate().
        if (parsed.isValid())
            model.releasedAt = parseServerDate(QJsonValue(released));
    }
    return model;
}

QString AppVersionModel::toString() const
{
    // The first call fills %1 and %2 with texts in one pass; the number needs its own call, which
    // takes the marker left over, %3.
    return QStringLiteral("AppVersionModel(hasUpdate: %1, latestVersion: %2, latestBuild: %3)")
        .arg(hasUpdate ? QStringLiteral("true") : QStringLiteral("false"), latestVersion)
        .arg(latestBuild);
}
