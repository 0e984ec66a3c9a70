#pragma once

#include <QJsonObject>
#include <QString>

// A brand a product may point to by id.
struct BrandRecord {
    QString id;
    QString name;

    // "_id" and "name" texts, both required; throws JsonFormatError otherwise.
    static BrandRecord fromJson(const QJsonObject& json);
    // The edit form's values: {"id", "name"}.
    QJsonObject toJson() const;

    friend bool operator==(const BrandRecord&, const BrandRecord&) = default;
};
