#pragma once

#include "core/util/decimal.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A customer's summary (GET "/customer/<id>/summary", its "data" object) as
// the history screens show it. Read leniently: a part of the wrong kind is
// left out, never a reason to fail the whole summary; an amount that is
// absent, null or not a number is unknown (none), never 0.

struct CustomerSummaryItem {
    QString productName;           // empty: absent or null
    QString quantity;              // as the server wrote it
    std::optional<Decimal> price;
};

struct CustomerSummaryInvoice {
    QString number;                // as the server wrote it (text or number)
    std::optional<QString> paymentStatus;
    std::optional<QString> date;   // the ISO text as sent
    QList<CustomerSummaryItem> items;
    std::optional<Decimal> total;
};

struct CustomerSummary {
    std::optional<Decimal> balance;          // above 0 the customer owes
    std::optional<Decimal> totalWithdrawal;  // "بدهکاری"
    std::optional<Decimal> totalDeposit;     // "بستانکاری"
    QList<CustomerSummaryInvoice> invoices;

    static CustomerSummary fromJson(const QJsonObject& json);
};

// A text or number as the server wrote it (a whole number without a
// fraction); anything else gives an empty text.
QString summaryValueText(const QJsonValue& value);
