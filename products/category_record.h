#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// A product category.
struct CategoryRecord {
    QString id;
    QString name;
    std::optional<QString> description;

    // "_id" and "name" texts required, "description" a text or absent/null;
    // throws JsonFormatError otherwise.
    static CategoryRecord fromJson(const QJsonObject& json);
    // The edit form's values: {"id", "name", "description"} (null without one).
    QJsonObject toJson() const;

    friend bool operator==(const CategoryRecord&, const CategoryRecord&) = default;
};
