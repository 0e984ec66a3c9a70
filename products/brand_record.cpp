/*
 * Reads a brand from JSON, where the id is "_id", and writes it back as "id".
 */
#include "products/brand_record.h"

#include "core/util/strict_json.h"

BrandRecord BrandRecord::fromJson(const QJsonObject& json)
{
    return {StrictJson::requiredText(json, "_id", "brand"), StrictJson::requiredText(json, "name", "brand")};
}

QJsonObject BrandRecord::toJson() const
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
}
