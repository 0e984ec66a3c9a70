#pragma once

#include "core/util/decimal.h"
#include "sales/invoice_line.h"
#include "sales/invoice_payment.h"
#include "sales/shipping_records.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A sales invoice as the server sends it. Records are values: a change on
// the server gives a new record that replaces the old one.
struct SalesInvoice {
    QString id;
    QString invoiceNumber;
    std::optional<QString> customerId;      // none for a walk-in sale
    std::optional<QString> customerName;    // only when "customer_id" is the customer object
    QList<InvoiceLine> items;
    Decimal subtotal;
    Decimal discount;
    Decimal tax;
    Decimal total;
    QString paymentStatus;                  // "paid", "pending", "partial", "canceled", "overpaid"
    std::optional<QList<InvoicePayment>> payments;
    QList<PaymentSummaryEntry> paymentSummary;
    QDateTime createdAt;                    // UTC when the server gave a zone
    std::optional<QDateTime> updatedAt;
    Decimal paidAmount;
    Decimal remainingAmount;
    std::optional<InvoiceShipping> shipping;
    std::optional<QDateTime> deliveryDate;  // local time
    std::optional<QString> createdById;
    std::optional<QString> createdByName;

    // Strict where the server promises a key (id, number, lines, totals,
    // status, creation time), tolerant elsewhere. Throws JsonFormatError.
    static SalesInvoice fromJson(const QJsonObject& json);
    // "_id" .. "updated_at"; the summary, paid and remaining amounts, the
    // shipping, the delivery date and the issuer are not written.
    QJsonObject toJson() const;

    friend bool operator==(const SalesInvoice&, const SalesInvoice&) = default;
};

// "name" and "lastname" joined and trimmed, else "phone", else none.
std::optional<QString> PersonDisplayName(const QJsonObject& person);
// "#" and the part after the last "-" ("INV-1403-0042" → "#0042").
QString invoiceDisplayNumber(const QString& invoiceNumber);
// "paid", "overpaid" or "canceled" (exactly so written).
bool isInvoiceClosed(const SalesInvoice& invoice);
// The same rule on a payment status (a purchase's too).
bool isClosedPaymentStatus(const QString& paymentStatus);
