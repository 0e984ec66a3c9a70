#pragma once

#include "purchases/purchase_invoice.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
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

// What a page that shows one purchase needs besides the panel's run: to
// know when the request starts and ends, also when the no-connection notice
// sends it later (the answer then still reaches the page through `ended`).
struct ReceiptActionHooks {
    std::function<void()> sending;                                // the request is about to be sent
    std::function<void(const ReceiptActionResult&)> ended;        // it ended, changed or not
    // The last day the picker offers: now plus 365 days instead of one Jalali year ahead.
    bool pickWithin365Days = false;
};

QCoro::Task<ReceiptActionResult> pickExpectedReceiptDate(QWidget* panel, AppContainer& container,
                                                         PurchaseInvoice invoice, ReceiptActionHooks hooks = {});
QCoro::Task<ReceiptActionResult> confirmGoodsReceipt(QWidget* panel, AppContainer& container, PurchaseInvoice invoice,
                                                     ReceiptActionHooks hooks = {});
QCoro::Task<ReceiptActionResult> cancelGoodsReceipt(QWidget* panel, AppContainer& container, PurchaseInvoice invoice,
                                                    ReceiptActionHooks hooks = {});

// A receipt action of this purchase is under way.
bool receiptActionRunning(const QString& invoiceId);
