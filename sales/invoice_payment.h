#pragma once

#include "core/util/decimal.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One payment of a sales or purchase invoice (strict: id, method, amount and
// time are required).
struct InvoicePayment {
    QString id;
    QString paymentMethod;                     // "cash" or "bank" when the client paid
    Decimal amount;
    std::optional<QJsonObject> methodDetails;  // "bank_id" or "cashregister_id"
    QDateTime createdAt;

    static InvoicePayment fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

    friend bool operator==(const InvoicePayment&, const InvoicePayment&) = default;
};

// One entry of an invoice's payment summary (every key optional; a present
// amount must be a number).
struct PaymentSummaryEntry {
    QString id;
    Decimal amount;
    std::optional<QDateTime> createdAt;        // local time
    QString paymentMethod;
    std::optional<QString> accountName;

    static PaymentSummaryEntry fromJson(const QJsonObject& json);

    friend bool operator==(const PaymentSummaryEntry&, const PaymentSummaryEntry&) = default;
};
