/*
 * Turns the definition's enums into their qualified text names and a form's values into the JSON
 * body of a request. Each function works from its argument alone and keeps no state, so they can
 * be called in any order.
 */
#include "resources/resource_definition.h"

#include <QJsonValue>

QString columnTypeText(ColumnType type)
{
    // Without a default label a compiler can warn about an enumerator that has no text yet. A
    // number outside the enum gets the empty string below.
    switch (type) {
    case ColumnType::text: return QStringLiteral("ColumnType.text");
    case ColumnType::number: return QStringLiteral("ColumnType.number");
    case ColumnType::currency: return QStringLiteral("ColumnType.currency");
    }
    return {};
}

QString fieldTypeText(FieldType type)
{
    switch (type) {
    case FieldType::text: return QStringLiteral("FieldType.text");
    case FieldType::number: return QStringLiteral("FieldType.number");
    case FieldType::select: return QStringLiteral("FieldType.select");
    case FieldType::plainText: return QStringLiteral("FieldType.plainText");
    case FieldType::jalaliDate: return QStringLiteral("FieldType.jalaliDate");
    case FieldType::jalaliDateTime: return QStringLiteral("FieldType.jalaliDateTime");
    case FieldType::textarea: return QStringLiteral("FieldType.textarea");
    case FieldType::toggle: return QStringLiteral("FieldType.toggle");
    case FieldType::searchSelect: return QStringLiteral("FieldType.searchSelect");
    case FieldType::barcode: return QStringLiteral("FieldType.barcode");
    }
    return {};
}

QString filterTypeText(FilterType type)
{
    switch (type) {
    case FilterType::select: return QStringLiteral("FilterType.select");
    case FilterType::date: return QStringLiteral("FilterType.date");
    case FilterType::text: return QStringLiteral("FilterType.text");
    case FilterType::number: return QStringLiteral("FilterType.number");
    }
    return {};
}

QJsonObject formValuesToJson(const FormValues& values)
{
    QJsonObject body;
    // A key without a value is sent as null, not left out: name "A" and city none give {"city":
    // null, "name": "A"}.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        body.insert(it.key(), it.value() ? QJsonValue(*it.value()) : QJsonValue(QJsonValue::Null));
    return body;
}
