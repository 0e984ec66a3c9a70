/*
 * Turns a summary answer into plain records from the top down: summary, invoices, then items.
 * Small helpers read each field and yield an unknown or empty value instead of failing, so one bad
 * field leaves its neighbours intact.
 */
#include "money/customer_summary.h"

#include <QJsonArray>
#include <QLocale>

#include <cmath>

namespace {

std::optional<Decimal> amountOf(const QJsonObject& object, const char* key)
{
    return Decimal::fromJson(object.value(QLatin1String(key)));
}

// A number is not converted here, so a numeric "date" is unknown, whereas a numeric
// "invoice_number" becomes text through summaryValueText().
std::optional<QString> textOf(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

CustomerSummaryItem itemOf(const QJsonObject& json)
{
    CustomerSummaryItem item;
    item.productName = summaryValueText(json.value(QLatin1String("product_name")));
    item.quantity = summaryValueText(json.value(QLatin1String("quantity")));
    item.price = amountOf(json, "price");
    return item;
}

CustomerSummaryInvoice invoiceOf(const QJsonObject& json)
{
    CustomerSummaryInvoice invoice;
    invoice.number = summaryValueText(json.value(QLatin1String("invoice_number")));
    invoice.paymentStatus = textOf(json, "payment_status");
    invoice.date = textOf(json, "date");
    // A missing or non-array "items" reads as an empty array, so the invoice is kept without
    // items.
    for (const QJsonValue& item : json.value(QLatin1String("items")).toArray())
        if (item.isObject())
            invoice.items.append(itemOf(item.toObject()));
    invoice.total = amountOf(json, "total");
    return invoice;
}

} // namespace

QString summaryValueText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double d = value.toDouble();
        // Below 9e15 a double holds whole numbers exactly and the cast to qint64 cannot overflow:
        // 12.0 gives "12". Fractions and larger values take the shortest text that reads back as
        // the same double, so 2.5 gives "2.5".
        return d == std::floor(d) && std::abs(d) < 9e15 ? QString::number(qint64(d))
                                                         : QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    return {};
}

CustomerSummary CustomerSummary::fromJson(const QJsonObject& json)
{
    CustomerSummary summary;
    summary.balance = amountOf(json, "balance");
    summary.totalWithdrawal = amountOf(json, "totalWithdrawal");
    summary.totalDeposit = amountOf(json, "totalDeposit");
    for (const QJsonValue& invoice : json.value(QLatin1String("invoices")).toArray())
        if (invoice.isObject())
            summary.invoices.append(invoiceOf(invoice.toObject()));
    return summary;
}
