/*
 * Converts a sales invoice between the server's JSON and the SalesInvoice value, and holds small
 * rules for names, numbers and closed statuses. fromJson() reads key by key into a local record
 * and returns it at the end, so an exception on the way leaves the caller with no half-filled
 * invoice. Fields with more than one accepted shape, such as the customer and the issuer, are told
 * apart by JSON type. toJson() writes a flatter form with fewer keys than fromJson() reads.
 */
#include "sales/sales_invoice.h"

#include "core/util/json_format_error.h"
#include "core/util/strict_json.h"
#include "sales/invoice_json.h"

#include <QJsonArray>

using namespace InvoiceJson;

namespace {

constexpr const char* kWhat = "invoice";

QJsonValue at(const QJsonObject& json, const char* key)
{
    return json.value(QLatin1String(key));
}

} // namespace

SalesInvoice SalesInvoice::fromJson(const QJsonObject& json)
{
    SalesInvoice inv;
    inv.id = StrictJson::requiredText(json, "_id", kWhat);
    inv.invoiceNumber = StrictJson::requiredText(json, "invoice_number", kWhat);

    // The customer comes either as a bare id or as an object holding "_id" and "name". The bare id
    // leaves customerName unset, and a value of another type leaves both fields unset without an
    // error.
    const QJsonValue customer = at(json, "customer_id");
    if (customer.isString()) {
        inv.customerId = customer.toString();
    } else if (customer.isObject()) {
        const QJsonObject object = customer.toObject();
        if (object.value(QLatin1String("_id")).isString())
            inv.customerId = object.value(QLatin1String("_id")).toString();
        if (object.value(QLatin1String("name")).isString())
            inv.customerName = object.value(QLatin1String("name")).toString();
    }

    for (const QJsonValue& line : requiredObjectList(json, "items", kWhat))
        inv.items.append(InvoiceLine::fromJson(line.toObject()));
    inv.subtotal = requiredAmount(json, "subtotal", kWhat);
    inv.discount = requiredAmount(json, "discount", kWhat);
    inv.tax = requiredAmount(json, "tax", kWhat);
    inv.total = requiredAmount(json, "total", kWhat);
    inv.paymentStatus = StrictJson::requiredText(json, "payment_status", kWhat);

    // A missing payment list stays nullopt, which is different from an empty one: toJson() writes
    // null for the first and [] for the second. Code that tests the list must keep the two cases
    // apart.
    if (!isAbsent(at(json, "payments"))) {
        QList<InvoicePayment> payments;
        for (const QJsonValue& payment : requiredObjectList(json, "payments", kWhat))
            payments.append(InvoicePayment::fromJson(payment.toObject()));
        inv.payments = std::move(payments);
    }
    // The type is tested first, so a summary that is not an array is ignored and the list stays
    // empty, whereas a present "payments" of the wrong type still goes to the strict reader.
    if (at(json, "payment_summary").isArray()) {
        for (const QJsonValue& entry : requiredObjectList(json, "payment_summary", kWhat))
            inv.paymentSummary.append(PaymentSummaryEntry::fromJson(entry.toObject()));
    }

    inv.createdAt = requiredTime(json, "created_at", kWhat);
    inv.updatedAt = strictOptionalTime(json, "updated_at", kWhat);
    inv.paidAmount = optionalAmount(json, "paid_amount", kWhat);
    inv.remainingAmount = optionalAmount(json, "remaining_amount", kWhat);
    if (const QJsonValue shipping = at(json, "shipping"); shipping.isObject())
        inv.shipping = InvoiceShipping::fromJson(shipping.toObject());
    inv.deliveryDate = localTimeOrNone(at(json, "delivery_date"));

    // The issuer is an object with an id and a name, or a bare id. The bare form goes through
    // textForm() rather than an isString() test, so it need not be a JSON string.
    const QJsonValue issuer = at(json, "created_by");
    if (issuer.isObject()) {
        const QJsonValue issuerId = issuer.toObject().value(QLatin1String("_id"));
        if (!isAbsent(issuerId))
            inv.createdById = textForm(issuerId);
        inv.createdByName = PersonDisplayName(issuer.toObject());
    } else if (!isAbsent(issuer)) {
        inv.createdById = textForm(issuer);
    }
    return inv;
}

QJsonObject SalesInvoice::toJson() const
{
    QJsonArray lines;
    for (const InvoiceLine& line : items)
        lines.append(line.toJson());
    QJsonValue paymentList(QJsonValue::Null);
    if (payments) {
        QJsonArray list;
        for (const InvoicePayment& payment : *payments)
            list.append(payment.toJson());
        paymentList = list;
    }
    const auto optional = [](const std::optional<QString>& text) {
        return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
    };
    // The customer is written as a plain id with the name beside it under "customer_name".
    // fromJson() takes the name from a customer object, so parsing this output again gives
    // customerId but no customerName.
    return QJsonObject{
        {QStringLiteral("_id"), id},
        {QStringLiteral("invoice_number"), invoiceNumber},
        {QStringLiteral("customer_id"), optional(customerId)},
        {QStringLiteral("customer_name"), optional(customerName)},
        {QStringLiteral("items"), lines},
        {QStringLiteral("subtotal"), subtotal.toJson()},
        {QStringLiteral("discount"), discount.toJson()},
        {QStringLiteral("tax"), tax.toJson()},
        {QStringLiteral("total"), total.toJson()},
        {QStringLiteral("payment_status"), paymentStatus},
        {QStringLiteral("payments"), paymentList},
        {QStringLiteral("created_at"), isoText(createdAt)},
        {QStringLiteral("updated_at"), updatedAt ? QJsonValue(isoText(*updatedAt)) : QJsonValue(QJsonValue::Null)},
    };
}

std::optional<QString> PersonDisplayName(const QJsonObject& person)
{
    // Trimming after the join removes the space left by a missing half: no name and lastname
    // "Karimi" give " Karimi", then "Karimi". With both missing a single space remains, which
    // trims to empty and leads to the phone.
    const QString joined = textForm(person.value(QLatin1String("name"))) + u' '
        + textForm(person.value(QLatin1String("lastname")));
    const QString name = joined.trimmed();
    if (!name.isEmpty())
        return name;
    const QString phone = textForm(person.value(QLatin1String("phone")));
    return phone.isEmpty() ? std::nullopt : std::optional<QString>(phone);
}

QString invoiceDisplayNumber(const QString& invoiceNumber)
{
    // Section -1 is the last piece, so a number without "-" is kept whole ("42" gives "#42") and
    // one ending in "-" gives just "#".
    return u'#' + invoiceNumber.section(u'-', -1);
}

bool isInvoiceClosed(const SalesInvoice& invoice)
{
    return isClosedPaymentStatus(invoice.paymentStatus);
}

bool isClosedPaymentStatus(const QString& paymentStatus)
{
    // The comparison is case-sensitive, unlike the lookup behind PaymentStatusLabel(), so callers
    // must pass the status as the server writes it.
    return paymentStatus == QLatin1String("paid") || paymentStatus == QLatin1String("overpaid")
        || paymentStatus == QLatin1String("canceled");
}
