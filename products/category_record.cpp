/*
 * Converts categories from and to JSON with different id keys: "_id" is read and "id" written, so
 * toJson() output is not input for fromJson().
 */
#include "products/category_record.h"

#include "core/util/strict_json.h"

#include <QJsonValue>

CategoryRecord CategoryRecord::fromJson(const QJsonObject& json)
{
    return {StrictJson::requiredText(json, "_id", "category"), StrictJson::requiredText(json, "name", "category"),
            StrictJson::optionalText(json, "description", "category")};
}

QJsonObject CategoryRecord::toJson() const
{
    // A missing description is written as an explicit null, keeping the key present.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("description"), description ? QJsonValue(*description) : QJsonValue(QJsonValue::Null)}};
}
