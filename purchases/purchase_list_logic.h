#pragma once

#include "invoices/invoice_list_logic.h"
#include "purchases/purchase_invoice.h"

#include <QColor>
#include <QList>
#include <QString>

// What the purchase list decides without a screen: the sort of the shown
// page, the texts of its cells and which row actions a purchase offers. The
// sort state itself is the sales list's `InvoiceSort`.

// a before b under the sort by the column keys "purchaseInvoiceNumber",
// "supplierName", "createdAt", "total", "paymentStatus" and "receiptStatus"
// (an unknown key: equal). Texts compare by character code.
bool comparePurchasesByColumn(const PurchaseInvoice& a, const PurchaseInvoice& b, const InvoiceSort& sort);
// The page in the sort's order; equal purchases keep the server's order.
QList<PurchaseInvoice> sortedPurchases(QList<PurchaseInvoice> page, const InvoiceSort& sort);

// The supplier's name, or "خرید بدون تأمین‌کننده".
QString supplierText(const PurchaseInvoice& invoice);
// The receipt column's text: the label of receiptStatusLabel, "" without one.
QString receiptCellText(const PurchaseInvoice& invoice);
// The colour of a receipt badge by its text: "در راه" orange, "دریافت شد"
// green, any other blue.
QColor receiptBadgeColor(const QString& label);

enum class PurchaseAction { view, receive, cancelReceipt, remove };

// The actions of the grid, in its order.
QList<PurchaseAction> purchaseActions();
// Shown on a row: view always; "بار رسید" while goods are awaited or on their
// way; "لغو دریافت" once received; delete while the purchase is open. None of
// the receipt actions on a cancelled purchase.
bool purchaseActionShown(PurchaseAction action, const PurchaseInvoice& invoice);
// The view dialog has a goods-receipt section: a receipt status, or stock not applied.
bool hasReceiptSection(const PurchaseInvoice& invoice);
