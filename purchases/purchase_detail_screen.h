#pragma once

#include "purchases/purchase_invoice.h"
#include "widgets/common/progress_ring.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

class AppContainer;
class PageAppBar;
class QToolButton;
class QVBoxLayout;
struct ReceiptActionResult;

// The full-screen page of one purchase: header, goods receipt, lines and
// totals, with the goods-receipt actions and the cancel. The full-screen
// purchase list pushes it with the invoice fetched afresh; after a successful
// cancel it closes itself with true.
QWidget* buildPurchaseInvoiceDetailPage(AppContainer& container, const PurchaseInvoice& invoice);

// "#" and the part of the number after its last "-" (the whole number without one).
QString purchaseDisplayNumber(const PurchaseInvoice& invoice);
// The cancel is offered for every status but "paid", "partial", "overpaid" and "canceled".
bool purchaseDetailOffersCancel(const PurchaseInvoice& invoice);
// The goods-receipt card shows when the purchase has a receipt status or its stock is not applied.
bool purchaseHasReceiptCard(const PurchaseInvoice& invoice);

// The page itself. A goods-receipt action shows the purchase as the server
// answers it; the card's buttons give way to a progress ring while its
// request runs (a second action cannot start). The cancel and the card do
// not block each other. Every change goes through the shared purchase list,
// so the lists behind the page show it at once, and the products' lists
// fetch again whenever stock moved.
class PurchaseInvoiceDetailScreen : public QWidget {
    Q_OBJECT
public:
    PurchaseInvoiceDetailScreen(AppContainer& container, PurchaseInvoice invoice, QWidget* parent = nullptr);

    const PurchaseInvoice& invoice() const { return m_invoice; }
    bool cancelling() const { return m_cancelling; }
    bool receiptBusy() const { return m_receiptBusy; }

    PageAppBar* appBar() const { return m_bar; }
    QToolButton* cancelButton() const { return m_cancel; }
    ProgressRing* cancelRing() const { return m_cancelRing; }
    // The goods-receipt card and its parts; null when not shown.
    QWidget* receiptCard() const { return m_receiptCard.data(); }
    QLabel* receiptBadge() const { return m_receiptBadge.data(); }
    QWidget* transitNote() const { return m_transitNote.data(); }
    QPushButton* receiveButton() const { return m_receive.data(); }
    QPushButton* dateButton() const { return m_date.data(); }
    QPushButton* cancelReceiptButton() const { return m_cancelReceipt.data(); }
    ProgressRing* receiptRing() const { return m_receiptRing.data(); }
    QWidget* body() const { return m_content.data(); }

    // What the buttons run; public for the tests.
    QCoro::Task<void> receiveGoods();
    QCoro::Task<void> changeExpectedDate();
    QCoro::Task<void> undoReceipt();
    QCoro::Task<void> startCancel();
    QCoro::Task<void> cancel(QString idempotencyKey);

private:
    enum class ReceiptAction { receive, date, undo };
    QCoro::Task<void> runReceiptAction(ReceiptAction action);
    void receiptEnded(const ReceiptActionResult& result);
    void render();
    QWidget* buildHeader(QWidget* parent);
    QWidget* buildReceiptCard(QWidget* parent);
    void updateBusy();

    AppContainer& m_container;
    PurchaseInvoice m_invoice;
    bool m_cancelling = false;
    bool m_receiptBusy = false;

    PageAppBar* m_bar = nullptr;
    QToolButton* m_cancel = nullptr;
    ProgressRing* m_cancelRing = nullptr;
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_receiptCard;
    QPointer<QLabel> m_receiptBadge;
    QPointer<QWidget> m_transitNote;
    QPointer<QPushButton> m_receive;
    QPointer<QPushButton> m_date;
    QPointer<QPushButton> m_cancelReceipt;
    QPointer<ProgressRing> m_receiptRing;
};
