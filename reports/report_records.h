#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QtGlobal>

// The five server reports as plain values. Every number is read with
// toIntLenient (a missing, null or unreadable value is 0); amounts are tomans.
// The readers throw JsonFormatError when the answer has another shape.

struct MonthlySalesSummary {
    qint64 totalInvoices = 0;
    qint64 totalSales = 0;
    qint64 totalProfit = 0;
    qint64 totalExpense = 0;
    qint64 netProfit = 0;
    static MonthlySalesSummary fromJson(const QJsonObject& json);
    friend bool operator==(const MonthlySalesSummary&, const MonthlySalesSummary&) = default;
};

struct MonthlySalesPoint {
    qint64 year = 0;
    qint64 month = 0;
    qint64 totalSales = 0;
    qint64 totalProfit = 0;
    static MonthlySalesPoint fromJson(const QJsonObject& json);
    friend bool operator==(const MonthlySalesPoint&, const MonthlySalesPoint&) = default;
};

// "data" of GET "/report/monthly-sales".
struct MonthlySalesReport {
    MonthlySalesSummary summary;
    QList<MonthlySalesPoint> byPeriod; // in the server's order
    static MonthlySalesReport fromJson(const QJsonObject& data);
    friend bool operator==(const MonthlySalesReport&, const MonthlySalesReport&) = default;
};

struct ExpenseMonthPoint {
    qint64 year = 0;
    qint64 month = 0;
    qint64 totalExpense = 0;
    static ExpenseMonthPoint fromJson(const QJsonObject& json);
    friend bool operator==(const ExpenseMonthPoint&, const ExpenseMonthPoint&) = default;
};

// "data" of GET "/report/expense-monthly".
struct ExpenseMonthlyReport {
    qint64 totalExpense = 0; // "summary"."totalExpense"
    QList<ExpenseMonthPoint> byPeriod;
    static ExpenseMonthlyReport fromJson(const QJsonObject& data);
    friend bool operator==(const ExpenseMonthlyReport&, const ExpenseMonthlyReport&) = default;
};

// One element of "/report/payment-status".
struct PaymentStatusRow {
    QString status;
    qint64 count = 0;
    qint64 totalSales = 0;
    static PaymentStatusRow fromJson(const QJsonObject& json);
    friend bool operator==(const PaymentStatusRow&, const PaymentStatusRow&) = default;
};

// One element of "/report/top-products".
struct TopProductRow {
    QString name;
    qint64 quantitySold = 0;
    qint64 totalSales = 0;
    qint64 totalProfit = 0;
    static TopProductRow fromJson(const QJsonObject& json);
    friend bool operator==(const TopProductRow&, const TopProductRow&) = default;
};

// One element of "/report/open-invoices".
struct OpenInvoicesRow {
    QString status;
    qint64 count = 0;
    qint64 totalAmount = 0;
    static OpenInvoicesRow fromJson(const QJsonObject& json);
    friend bool operator==(const OpenInvoicesRow&, const OpenInvoicesRow&) = default;
};

// A value written as text: a text as it stands, a whole number without a
// fraction ("2"), null or absent as "".
QString reportText(const QJsonValue& value);
