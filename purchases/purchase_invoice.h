#pragma once

#include "core/util/decimal.h"
#include "sales/invoice_line.h"
#include "sales/invoice_payment.h"

#include <QColor>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// A purchase invoice as the server sends it: the supplier (a customer), the
// lines, the totals, the payments and the goods-receipt state. Records are
// values: a change on the server gives a new record that replaces the old one.
struct PurchaseInvoice {
    QString id;
    QString purchaseInvoiceNumber;
    std::optional<QString> supplierId;        // none for a purchase without supplier
    std::optional<QString> supplierName;      // only when "supplier_id" is the supplier object
    QList<InvoiceLine> items;
    Decimal subtotal;
    Decimal discount;
    Decimal tax;
    Decimal total;
    QString paymentStatus;                    // "paid", "pending", "partial", "canceled", "overpaid"
    std::optional<QList<InvoicePayment>> payments;
    QDateTime createdAt;                      // UTC when the server gave a zone
    std::optional<QDateTime> updatedAt;
    Decimal paidAmount;
    Decimal remainingAmount;
    std::optional<QDateTime> expectedReceiptDate;   // in the zone its text gives
    std::optional<QString> receiptStatus;     // "received" once the goods are in
    std::optional<QDateTime> receivedAt;
    std::optional<QString> receiptNote;
    bool stockApplied = true;                 // false only for a JSON false

    // Strict where the server promises a key (id, number, lines, totals,
    // status, creation time), tolerant for the receipt dates. Throws
    // JsonFormatError.
    static PurchaseInvoice fromJson(const QJsonObject& json);
    // Every field but the paid and remaining amounts.
    QJsonObject toJson() const;

    friend bool operator==(const PurchaseInvoice&, const PurchaseInvoice&) = default;
};

// A line of a purchase: the sales line's rules, except that the price is the
// line's own "price" (0 when absent), never the product's sell price.
InvoiceLine purchaseLineFromJson(const QJsonObject& json);

// The stock of the lines has not been added yet, and the purchase stands.
bool isInTransit(const PurchaseInvoice& invoice);
// The goods-receipt badge: "در راه", "دریافت شد", "در انتظار دریافت", or none.
std::optional<std::pair<QString, QColor>> receiptStatusLabel(const PurchaseInvoice& invoice);
