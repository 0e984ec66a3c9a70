/*
 * Converts an expense between the server's JSON and ExpenseRecord, and maps its type and status
 * codes to Persian labels. Reading goes through StrictJson and throws at the first bad member, so
 * no half-filled record reaches the caller.
 */
#include "expenses/expense_record.h"

#include "core/util/json_format_error.h"
#include "core/util/strict_json.h"
#include "expenses/expense_texts.h"

#include <QRegularExpression>

namespace {
// Starts the StrictJson error texts; the date error in fromJson spells the same word out by hand.
const char* const kWhat = "expense";

// An ISO-8601 date-time text ("2026-12-01T09:30:00.000Z"); Qt alone also
// reads other shapes.
QDateTime isoDateTime(const QString& text)
{
    // Only the start is checked: ten characters of date, then "T" or the end. "2026-12-01 09:30"
    // is refused for its space, while "2026-13-01" passes and is left for Qt to find invalid.
    static const QRegularExpression shape(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}(T|$))"));
    if (!shape.match(text).hasMatch())
        return {};
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}
} // namespace

ExpenseRecord ExpenseRecord::fromJson(const QJsonObject& json)
{
    using namespace StrictJson;
    ExpenseRecord e;
    e.id = requiredText(json, "_id", kWhat);
    e.name = requiredText(json, "name", kWhat);
    e.amount = requiredNumber(json, "amount", kWhat);
    e.costType = requiredText(json, "cost_type", kWhat);
    e.relatedModel = requiredText(json, "related_model", kWhat);
    e.relatedId = requiredText(json, "related_id", kWhat);
    e.description = optionalText(json, "description", kWhat);
    e.date = isoDateTime(requiredText(json, "date", kWhat));
    if (!e.date.isValid())
        throw JsonFormatError("expense: \"date\" is not an ISO-8601 date");
    e.authorId = requiredText(json, "author_id", kWhat);
    e.userId = requiredText(json, "user_id", kWhat);
    // The default covers only an absent status; a number there still throws, and an empty text is
    // kept.
    e.status = optionalText(json, "status", kWhat).value_or(QStringLiteral("active"));
    return e;
}

QJsonObject ExpenseRecord::toJson() const
{
    // An empty description is written as null, not left out, and optionalText reads that back as
    // empty.
    return {{QStringLiteral("_id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("amount"), amount},
            {QStringLiteral("cost_type"), costType},
            {QStringLiteral("related_model"), relatedModel},
            {QStringLiteral("related_id"), relatedId},
            {QStringLiteral("description"), description ? QJsonValue(*description) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("date"), date.toString(Qt::ISODateWithMs)},
            {QStringLiteral("author_id"), authorId},
            {QStringLiteral("user_id"), userId},
            {QStringLiteral("status"), status}};
}

QString expenseCostTypeLabel(const QString& costType)
{
    return costType == QLatin1String("fixed") ? ExpenseTexts::fixedCost : ExpenseTexts::variableCost;
}

// The comparison is exact, so "Active" is labelled as canceled, in agreement with isActive().
QString expenseStatusLabel(const QString& status)
{
    return status == QLatin1String("active") ? ExpenseTexts::active : ExpenseTexts::canceled;
}
