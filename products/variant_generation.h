#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The values chosen for one attribute, in the order they were chosen.
struct AttributeSelection {
    QString attributeId;
    QString name;
    QStringList values;
};
// Every attribute drawn by the generator, in the order first drawn.
using VariantSelections = QList<AttributeSelection>;

// The most attributes one generation combines.
inline constexpr int kMaxGeneratedAttributes = 5;

// The number of combinations: the product of the sizes of the non-empty sets;
// 0 when every set is empty.
qint64 combinationCount(const VariantSelections& selections);

// The generator's action: "ساخت" below one combination, else "ساخت 12 تنوع".
QString generateActionLabel(qint64 count);

// The error of a choice before any request: nothing chosen, or more than five
// attributes with values; none when it may be sent.
std::optional<QString> generationChoiceError(const VariantSelections& selections);

// The request's "attributes": {"attribute_id", "values"} for each non-empty
// set, in order.
QJsonArray generationAttributes(const VariantSelections& selections);

// The titles of the combinations, in the order the server forms them (the
// first attribute varies slowest), values joined with " / "; at most `limit`.
QStringList combinationTitles(const VariantSelections& selections, int limit);
