/*
 * Translates a purchase between the server's JSON and the record the app works with, and derives
 * the goods-receipt badge from such a record. Reading either gives a whole record or ends in an
 * exception, because the strict readers throw before anything is returned. Each line first gets
 * its price settled by purchaseLineFromJson and is then parsed by the shared sales-line code.
 * Writing keeps optional fields as explicit nulls instead of dropping their keys. The badge
 * functions look only at the record, and the order of their tests decides which state wins.
 */
#include "purchases/purchase_invoice.h"

#include "core/util/json_format_error.h"
#include "core/util/strict_json.h"
#include "purchases/purchase_texts.h"
#include "sales/invoice_json.h"

#include <QJsonArray>

using namespace InvoiceJson;

namespace {

constexpr const char* kWhat = "purchase invoice";

QJsonValue at(const QJsonObject& json, const char* key)
{
    // A missing key gives an Undefined value, not an error, so callers can test for absence or
    // compare the result directly.
    return json.value(QLatin1String(key));
}

// Lenient: the value's text form as ISO-8601, none when it does not parse.
std::optional<QDateTime> lenientTime(const QJsonValue& value)
{
    if (isAbsent(value))
        return std::nullopt;
    return isoDateTime(textForm(value));
}

QJsonValue optionalText(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

QJsonValue optionalTime(const std::optional<QDateTime>& time)
{
    return time ? QJsonValue(isoText(*time)) : QJsonValue(QJsonValue::Null);
}

} // namespace

InvoiceLine purchaseLineFromJson(const QJsonObject& json)
{
    // Without a price of its own the line costs 0: the product's sell price
    // is what the shop sells at, not what it paid.
    QJsonObject line = json;
    // The default goes into a copy, so the caller's object stays as it was. A price that is
    // present passes through unchanged.
    if (isAbsent(line.value(QLatin1String("price"))))
        line.insert(QStringLiteral("price"), 0);
    return InvoiceLine::fromJson(line);
}

PurchaseInvoice PurchaseInvoice::fromJson(const QJsonObject& json)
{
    PurchaseInvoice inv;
    inv.id = StrictJson::requiredText(json, "_id", kWhat);
    inv.purchaseInvoiceNumber = StrictJson::requiredText(json, "purchase_invoice_number", kWhat);

    const QJsonValue supplier = at(json, "supplier_id");
    // The key comes in two shapes, the supplier object or a bare id. Inside an object each member
    // is read leniently: {"_id": "a1", "name": 5} gives the id "a1" and no name, without an error.
    // A bare text gives an id without a name, while a number or an array throws.
    if (supplier.isObject()) {
        const QJsonObject object = supplier.toObject();
        if (object.value(QLatin1String("_id")).isString())
            inv.supplierId = object.value(QLatin1String("_id")).toString();
        if (object.value(QLatin1String("name")).isString())
            inv.supplierName = object.value(QLatin1String("name")).toString();
    } else if (!isAbsent(supplier)) {
        if (!supplier.isString())
            throw JsonFormatError(std::string(kWhat) + ": \"supplier_id\" is neither an id nor an object");
        inv.supplierId = supplier.toString();
    }

    for (const QJsonValue& line : requiredObjectList(json, "items", kWhat))
        inv.items.append(purchaseLineFromJson(line.toObject()));
    inv.subtotal = requiredAmount(json, "subtotal", kWhat);
    inv.discount = requiredAmount(json, "discount", kWhat);
    inv.tax = requiredAmount(json, "tax", kWhat);
    inv.total = requiredAmount(json, "total", kWhat);
    inv.paymentStatus = StrictJson::requiredText(json, "payment_status", kWhat);
    // An absent list stays none, which differs from an empty list; toJson keeps the two apart as
    // null and [].
    if (!isAbsent(at(json, "payments"))) {
        QList<InvoicePayment> payments;
        for (const QJsonValue& payment : requiredObjectList(json, "payments", kWhat))
            payments.append(InvoicePayment::fromJson(payment.toObject()));
        inv.payments = std::move(payments);
    }
    inv.createdAt = requiredTime(json, "created_at", kWhat);
    inv.updatedAt = strictOptionalTime(json, "updated_at", kWhat);
    inv.paidAmount = optionalAmount(json, "paid_amount", kWhat);
    inv.remainingAmount = optionalAmount(json, "remaining_amount", kWhat);
    inv.expectedReceiptDate = lenientTime(at(json, "expected_receipt_date"));
    inv.receiptStatus = StrictJson::optionalText(json, "receipt_status", kWhat);
    inv.receivedAt = lenientTime(at(json, "received_at"));
    inv.receiptNote = StrictJson::optionalText(json, "receipt_note", kWhat);
    // A missing key is Undefined, which is unequal to false, so the stock counts as applied. The
    // same holds for null, 0 or the text "false".
    inv.stockApplied = at(json, "stock_applied") != QJsonValue(false);
    return inv;
}

QJsonObject PurchaseInvoice::toJson() const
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
    // The supplier goes out flat, as an id and a separate name. fromJson takes a name only from a
    // supplier object, so a record rebuilt from this JSON has the id alone.
    return QJsonObject{
        {QStringLiteral("_id"), id},
        {QStringLiteral("purchase_invoice_number"), purchaseInvoiceNumber},
        {QStringLiteral("supplier_id"), optionalText(supplierId)},
        {QStringLiteral("supplier_name"), optionalText(supplierName)},
        {QStringLiteral("items"), lines},
        {QStringLiteral("subtotal"), subtotal.toJson()},
        {QStringLiteral("discount"), discount.toJson()},
        {QStringLiteral("tax"), tax.toJson()},
        {QStringLiteral("total"), total.toJson()},
        {QStringLiteral("payment_status"), paymentStatus},
        {QStringLiteral("payments"), paymentList},
        {QStringLiteral("created_at"), isoText(createdAt)},
        {QStringLiteral("updated_at"), optionalTime(updatedAt)},
        {QStringLiteral("expected_receipt_date"), optionalTime(expectedReceiptDate)},
        {QStringLiteral("received_at"), optionalTime(receivedAt)},
        {QStringLiteral("receipt_status"), optionalText(receiptStatus)},
        {QStringLiteral("receipt_note"), optionalText(receiptNote)},
        {QStringLiteral("stock_applied"), stockApplied},
    };
}

bool isInTransit(const PurchaseInvoice& invoice)
{
    // A canceled purchase is not in transit even when its stock was never applied.
    return !invoice.stockApplied && invoice.paymentStatus != QLatin1String("canceled");
}

std::optional<std::pair<QString, QColor>> receiptStatusLabel(const PurchaseInvoice& invoice)
{
    // Must come first: isInTransit rules out canceled purchases by itself, but the receipt status
    // tests below do not.
    if (invoice.paymentStatus == QLatin1String("canceled"))
        return std::nullopt;
    // Outranks the receipt status: with stockApplied false, even a status of "received" shows the
    // in-transit badge.
    if (isInTransit(invoice))
        return std::pair{PurchaseTexts::inTransit, PurchaseTexts::inTransitColor};
    if (invoice.receiptStatus == QLatin1String("received"))
        return std::pair{PurchaseTexts::received, PurchaseTexts::receivedColor};
    // Reached with some status other than "received"; its text is not examined further. With no
    // status at all there is no badge.
    if (invoice.receiptStatus)
        return std::pair{PurchaseTexts::awaiting, PurchaseTexts::awaitingColor};
    return std::nullopt;
}
