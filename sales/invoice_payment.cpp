/*
 * Converts payments from and to JSON, with two degrees of strictness. A full payment is read
 * through the required-field helpers and can be written back under the same keys, while a summary
 * entry is only read, and its missing fields are tolerated.
 */
#include "sales/invoice_payment.h"

#include "core/util/json_format_error.h"
#include "core/util/strict_json.h"
#include "sales/invoice_json.h"

InvoicePayment InvoicePayment::fromJson(const QJsonObject& json)
{
    constexpr const char* what = "invoice payment";
    InvoicePayment p;
    p.id = StrictJson::requiredText(json, "_id", what);
    p.paymentMethod = StrictJson::requiredText(json, "payment_method", what);
    p.amount = InvoiceJson::requiredAmount(json, "amount", what);
    // A missing key and an explicit null both leave the optional empty; a list, text or number
    // throws.
    const QJsonValue details = json.value(QLatin1String("method_details"));
    if (details.isObject())
        p.methodDetails = details.toObject();
    else if (!details.isNull() && !details.isUndefined())
        throw JsonFormatError("invoice payment: \"method_details\" is not an object");
    p.createdAt = InvoiceJson::requiredTime(json, "created_at", what);
    return p;
}

QJsonObject InvoicePayment::toJson() const
{
    // Empty details are written as null instead of dropping the key, and fromJson reads that null
    // back as empty.
    return QJsonObject{
        {QStringLiteral("_id"), id},
        {QStringLiteral("payment_method"), paymentMethod},
        {QStringLiteral("amount"), amount.toJson()},
        {QStringLiteral("method_details"), methodDetails ? QJsonValue(*methodDetails) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("created_at"), InvoiceJson::isoText(createdAt)},
    };
}

PaymentSummaryEntry PaymentSummaryEntry::fromJson(const QJsonObject& json)
{
    using namespace InvoiceJson;
    PaymentSummaryEntry e;
    e.id = textForm(json.value(QLatin1String("_id")));
    e.amount = optionalAmount(json, "amount", "payment summary entry");
    e.createdAt = localTimeOrNone(json.value(QLatin1String("created_at")));
    e.paymentMethod = textForm(json.value(QLatin1String("payment_method")));
    const QJsonValue account = json.value(QLatin1String("account_name"));
    // Checked before textForm so that a missing or null name stays nullopt and differs from an
    // empty text.
    if (!account.isNull() && !account.isUndefined())
        e.accountName = textForm(account);
    return e;
}
