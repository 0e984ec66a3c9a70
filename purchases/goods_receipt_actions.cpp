/*
 * Runs a goods-receipt change from the press to its report. An action takes a hold on the purchase
 * id, asks the user, and packs the change into a request that `runWhenConnected` sends at once or
 * leaves with the offline notice. Both ways end in `sendAndReport`, which awaits the server,
 * refreshes the product lists, shows the snack bars and calls the hooks. The set of running ids is
 * shared by the whole program, and the hold travels by shared pointer, so an id stays in it until
 * the last copy of the hold is gone.
 */
#include "purchases/goods_receipt_actions.h"

#include "core/async/detached.h"
#include "core/net/idempotent_send.h"
#include "core/state/app_container.h"
#include "core/util/error_text.h"
#include "products/products_resource.h"
#include "purchases/purchase_invoices_notifier.h"
#include "purchases/purchase_texts.h"
#include "resources/jalali_date_picker_dialog.h"
#include "resources/jalali_date_time.h"
#include "resources/resource_operations.h"
#include "widgets/feedback/feedback.h"
#include "widgets/net/connectivity_guard.h"

#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>

namespace T = PurchaseTexts;

namespace {

// The purchases with a receipt action under way (UI thread only).
QSet<QString>& runningReceipts()
{
    // Local to the function, so the set is built on first use and then lives until the program
    // ends.
    static QSet<QString> running;
    return running;
}

// Holds a purchase as busy from the press to the end of its request.
class ReceiptHold {
public:
    // `m_held` is computed from `m_id`, so the two fields must stay declared in this order. A
    // second hold on the same id gets `m_held` false and inserts nothing.
    explicit ReceiptHold(QString id)
        : m_id(std::move(id))
        , m_held(!runningReceipts().contains(m_id))
    {
        if (m_held)
            runningReceipts().insert(m_id);
    }
    ~ReceiptHold()
    {
        // A refused hold must not remove the id: it belongs to the hold that came first, whose
        // action is still running.
        if (m_held)
            runningReceipts().remove(m_id);
    }
    // A copy would remove the id when it died, while the original still counts as held. Sharing
    // goes through `shared_ptr` instead.
    ReceiptHold(const ReceiptHold&) = delete;
    ReceiptHold& operator=(const ReceiptHold&) = delete;
    bool held() const { return m_held; }

private:
    QString m_id;
    bool m_held = false;
};

using ReceiptRequest = std::function<QCoro::Task<ReceiptChange>(AppContainer&)>;

// Sends the change and reports it. The change and the fetch after it are told
// apart: once the change stands, it is reported as done even when the fetch
// fails (that is a warning of its own), so nobody presses again for a change
// already made.
QCoro::Task<ReceiptActionResult> sendAndReport(QPointer<QWidget> panel, QPointer<AppContainer> container,
                                               std::shared_ptr<ReceiptHold> hold, ReceiptRequest request,
                                               QString successText, QString failurePrefix, ReceiptActionHooks hooks)
{
    (void)hold;   // held until the answer is in
    // With the container gone nothing is sent and neither hook runs, so a page never sees
    // `sending` without a matching end from here.
    if (!container)
        co_return ReceiptActionResult{};
    if (hooks.sending)
        hooks.sending();
    ReceiptChange change;
    try {
        // The panel and the container may both be destroyed during this wait, which is why each is
        // tested again below.
        change = co_await request(*container);
    } catch (...) {
        showErrorSnackIfMounted(QPointer<QWidget>(panel.data()),
                                serverErrorText(std::current_exception(), failurePrefix));
        if (hooks.ended)
            hooks.ended(ReceiptActionResult{});
        co_return ReceiptActionResult{};
    }
    // The stock of the lines moved: the products' lists fetch again.
    if (container)
        container->invalidate(productsProvider);
    if (panel) {
        showColoredSnack(panel, successText, T::successColor);
        if (!change.invoice)
            showColoredSnack(panel, T::refreshFailed, T::warningColor);
    }
    // `changed` is true even when `invoice` is empty. The hook gets this result also when the
    // panel has closed, since it is called outside the panel check.
    const ReceiptActionResult result{true, change.invoice};
    if (hooks.ended)
        hooks.ended(result);
    co_return result;
}

// Drops the result, because the detached run takes a task without a value; a page still learns the
// outcome through `hooks.ended`.
QCoro::Task<void> sendLater(QPointer<QWidget> panel, QPointer<AppContainer> container,
                            std::shared_ptr<ReceiptHold> hold, ReceiptRequest request, QString successText,
                            QString failurePrefix, ReceiptActionHooks hooks)
{
    co_await sendAndReport(panel, container, hold, request, successText, failurePrefix, hooks);
}

// Checks the connection, then sends. Offline the notice sends the same press
// (same key) once the connection is back; its result then reaches nobody.
QCoro::Task<ReceiptActionResult> runWhenConnected(QWidget* panel, AppContainer& container,
                                                  std::shared_ptr<ReceiptHold> hold, ReceiptRequest request,
                                                  QString successText, QString failurePrefix, ReceiptActionHooks hooks)
{
    const QPointer<QWidget> shown(panel);
    const QPointer<AppContainer> alive(&container);
    // Everything is captured by value, as this may run long after the calling coroutine has
    // returned. The captured `hold` keeps the purchase busy for as long as the closure exists, so
    // a new press meanwhile is refused.
    std::function<void()> retry = [shown, alive, hold, request, successText, failurePrefix, hooks] {
        runDetached(sendLater(shown, alive, hold, request, successText, failurePrefix, hooks), "[GoodsReceipt] retry");
    };
    const bool online = co_await ensureConnected(panel, std::move(retry));
    // Offline this returns an unchanged result at once, although the request may still be sent
    // later by `retry`.
    if (!online || !shown)
        co_return ReceiptActionResult{};
    ReceiptActionResult result =
        co_await sendAndReport(shown, alive, hold, request, successText, failurePrefix, std::move(hooks));
    co_return result;
}

} // namespace

bool receiptActionRunning(const QString& invoiceId)
{
    // Also true while the question or the date picker is still open, because the hold is taken
    // before either is shown.
    return runningReceipts().contains(invoiceId);
}

QCoro::Task<ReceiptActionResult> pickExpectedReceiptDate(QWidget* panel, AppContainer& container,
                                                         PurchaseInvoice invoice, ReceiptActionHooks hooks)
{
    // Taken before the picker opens, so a second press returns here and shows no second picker.
    auto hold = std::make_shared<ReceiptHold>(invoice.id);
    if (!hold->held())
        co_return ReceiptActionResult{};
    const QPointer<QWidget> shown(panel);
    const JalaliDateTime today = JalaliDateTime::startOfDay(JalaliDateTime::now().date);
    const JalaliDateTime current = invoice.expectedReceiptDate
        ? JalaliDateTime::startOfDay(JalaliDateTime::fromDateTime(invoice.expectedReceiptDate->toLocalTime()).date)
        : today;
    // A date already past is raised to today: expected three days ago, the picker starts on today;
    // expected in five days, it starts on that day.
    const JalaliDateTime initial = current < today ? today : current;
    // The two limits can differ by a day, since a Jalali year has 365 or 366 days.
    const JalaliDateTime last = hooks.pickWithin365Days
        ? JalaliDateTime::startOfDay(JalaliDateTime::fromDateTime(QDateTime::currentDateTime().addDays(365)).date)
        : today.addYears(1);
    const std::optional<JalaliDateTime> picked = co_await showJalaliDatePicker(panel, today, initial, last);
    if (!picked || !shown)
        co_return ReceiptActionResult{};
    // Noon of the picked day, local time.
    const QDateTime noon = JalaliDateTime::startOfDay(picked->date).toLocalDateTime().addSecs(12 * 3600);
    const QString id = invoice.id;
    ReceiptRequest request = [id, noon](AppContainer& c) {
        return PurchaseInvoiceListController(c).setExpectedReceiptDate(id, noon);
    };
    ReceiptActionResult result = co_await runWhenConnected(panel, container, hold, std::move(request), T::dateSaved,
                                                           T::dateFailed, std::move(hooks));
    co_return result;
}

QCoro::Task<ReceiptActionResult> confirmGoodsReceipt(QWidget* panel, AppContainer& container, PurchaseInvoice invoice,
                                                     ReceiptActionHooks hooks)
{
    auto hold = std::make_shared<ReceiptHold>(invoice.id);
    if (!hold->held())
        co_return ReceiptActionResult{};
    const QPointer<QWidget> shown(panel);
    // When the stock is already applied, the question speaks of the status only, not of adding
    // goods to stock.
    const bool yes = co_await confirmRowAction(panel, T::receive,
                                               invoice.stockApplied ? T::receiveStatusOnly : T::receiveAddsStock, T::no,
                                               T::confirmReceipt, false);
    if (!yes || !shown)
        co_return ReceiptActionResult{};
    const QString id = invoice.id;
    // Made once per confirmed press and outside the request, so a send after the connection
    // returns carries the same key. Made inside the lambda, each send would look like a new
    // receipt.
    const QString key = QString::fromLatin1(newIdempotencyKey());
    ReceiptRequest request = [id, key](AppContainer& c) {
        // The time is read when the request runs, so a receipt sent later from the notice records
        // the moment of sending, not of the press.
        return PurchaseInvoiceListController(c).setReceived(id, true, QDateTime::currentDateTime(), key);
    };
    ReceiptActionResult result = co_await runWhenConnected(panel, container, hold, std::move(request),
                                                           T::receiveDone, T::receiveFailed, std::move(hooks));
    co_return result;
}

QCoro::Task<ReceiptActionResult> cancelGoodsReceipt(QWidget* panel, AppContainer& container, PurchaseInvoice invoice,
                                                    ReceiptActionHooks hooks)
{
    auto hold = std::make_shared<ReceiptHold>(invoice.id);
    if (!hold->held())
        co_return ReceiptActionResult{};
    const QPointer<QWidget> shown(panel);
    const bool yes = co_await confirmRowAction(panel, T::cancelReceipt, T::cancelReceiptMessage, T::no,
                                               T::cancelReceipt, true);
    // A "no" or a closed panel ends the action; the hold dies with this coroutine and the purchase
    // is free again.
    if (!yes || !shown)
        co_return ReceiptActionResult{};
    const QString id = invoice.id;
    const QString key = QString::fromLatin1(newIdempotencyKey());
    ReceiptRequest request = [id, key](AppContainer& c) {
        // Undoing uses the same call as receiving, with false and no receipt time.
        return PurchaseInvoiceListController(c).setReceived(id, false, std::nullopt, key);
    };
    ReceiptActionResult result = co_await runWhenConnected(panel, container, hold, std::move(request),
                                                           T::cancelDone, T::cancelFailed, std::move(hooks));
    co_return result;
}
