/*
 * Decides from a purchase's fields how rows are ordered, what the supplier and receipt cells say,
 * and which actions a row offers. Sorting goes from sortedPurchases through
 * comparePurchasesByColumn to a three-way comparison that knows the column keys. The receipt label
 * ties several parts together: it is the cell's text, the sort value of its column and the input
 * for the badge colour. No state is kept here, so calls may come in any order.
 */
#include "purchases/purchase_list_logic.h"

#include "purchases/purchase_texts.h"
#include "sales/sales_invoice.h"

#include <algorithm>

namespace T = PurchaseTexts;

namespace {

// <0, 0 or >0 as a comes before, with or after b by `key`.
int comparePurchases(const PurchaseInvoice& a, const PurchaseInvoice& b, const QString& key)
{
    // Compares by character code, so the number "10" comes before "9", as '1' is lower than '9'.
    const auto texts = [](const QString& x, const QString& y) { return x < y ? -1 : (y < x ? 1 : 0); };
    if (key == QLatin1String("purchaseInvoiceNumber"))
        return texts(a.purchaseInvoiceNumber, b.purchaseInvoiceNumber);
    // A missing supplier sorts as empty text, ahead of named ones when ascending, not by the
    // placeholder its cell shows.
    if (key == QLatin1String("supplierName"))
        return texts(a.supplierName.value_or(QString()), b.supplierName.value_or(QString()));
    if (key == QLatin1String("createdAt"))
        return a.createdAt < b.createdAt ? -1 : (b.createdAt < a.createdAt ? 1 : 0);
    if (key == QLatin1String("total"))
        return a.total < b.total ? -1 : (b.total < a.total ? 1 : 0);
    if (key == QLatin1String("paymentStatus"))
        return texts(a.paymentStatus, b.paymentStatus);
    if (key == QLatin1String("receiptStatus"))
        return texts(receiptCellText(a), receiptCellText(b));
    return 0;
}

} // namespace

bool comparePurchasesByColumn(const PurchaseInvoice& a, const PurchaseInvoice& b, const InvoiceSort& sort)
{
    if (!sort.column)
        return false;
    const int order = comparePurchases(a, b, *sort.column);
    // Descending tests order > 0 instead of negating the ascending test: a tie must give false
    // both ways, or the strict ordering std::stable_sort needs is broken.
    return sort.ascending ? order < 0 : order > 0;
}

QList<PurchaseInvoice> sortedPurchases(QList<PurchaseInvoice> page, const InvoiceSort& sort)
{
    if (sort.column) {
        std::stable_sort(page.begin(), page.end(), [&sort](const PurchaseInvoice& a, const PurchaseInvoice& b) {
            return comparePurchasesByColumn(a, b, sort);
        });
    }
    return page;
}

QString supplierText(const PurchaseInvoice& invoice)
{
    return invoice.supplierName && !invoice.supplierName->isEmpty() ? *invoice.supplierName : T::noSupplier;
}

QString receiptCellText(const PurchaseInvoice& invoice)
{
    const auto label = receiptStatusLabel(invoice);
    return label ? label->first : QString();
}

QColor receiptBadgeColor(const QString& label)
{
    if (label == T::inTransit)
        return T::inTransitColor;
    if (label == T::received)
        return T::receivedColor;
    return T::awaitingColor;
}

QList<PurchaseAction> purchaseActions()
{
    return {PurchaseAction::view, PurchaseAction::receive, PurchaseAction::cancelReceipt, PurchaseAction::remove};
}

bool purchaseActionShown(PurchaseAction action, const PurchaseInvoice& invoice)
{
    const bool canceled = invoice.paymentStatus == QLatin1String("canceled");
    const bool received = invoice.receiptStatus == QLatin1String("received");
    switch (action) {
    case PurchaseAction::view:
        return true;
    case PurchaseAction::receive:
        // Without a receipt status, goods count as awaited while stockApplied is false; with it
        // true, the action stays hidden.
        return (invoice.receiptStatus || !invoice.stockApplied) && !received && !canceled;
    case PurchaseAction::cancelReceipt:
        return received && !canceled;
    case PurchaseAction::remove:
        return !(invoice.paymentStatus == QLatin1String("paid") || invoice.paymentStatus == QLatin1String("overpaid")
                 || canceled);
    }
    return false;
}

bool hasReceiptSection(const PurchaseInvoice& invoice)
{
    return invoice.receiptStatus || !invoice.stockApplied;
}
