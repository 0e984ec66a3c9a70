#pragma once

#include "purchases/purchase_invoice.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class AppContainer;
class QWidget;

// The three goods-receipt actions of the purchase list and its view dialog:
// set the expected arrival day, record that the goods arrived (the server adds
// the lines to stock), undo a recorded receipt (the stock goes out again).
// Each asks first where it says so, checks the connection (offline, the
// notice sends it once the connection is back), sends through the shared
// purchase list, and reports on `panel` with a green or red snack bar while
// that is still shown.
//
// One action at a time per purchase: a press while another action of the
// same purchase runs (from its row or its dialog) does nothing, so a double
// press receives the goods once. Each press sends its own idempotency key.

// What an action did.
struct ReceiptActionResult {
    bool changed = false;                    // the change stands on the server
    std::optional<PurchaseInvoice> invoice;  // as fetched again (none when that fetch failed)
};

QCoro::Task<ReceiptActionResult> pickExpectedReceiptDate(QWidget* panel, AppContainer& container,
                                                         PurchaseInvoice invoice);
QCoro::Task<ReceiptActionResult> confirmGoodsReceipt(QWidget* panel, AppContainer& container, PurchaseInvoice invoice);
QCoro::Task<ReceiptActionResult> cancelGoodsReceipt(QWidget* panel, AppContainer& container, PurchaseInvoice invoice);

// A receipt action of this purchase is under way.
bool receiptActionRunning(const QString& invoiceId);
