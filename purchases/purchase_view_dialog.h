#pragma once

#include "purchases/purchase_invoice.h"

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

class AppContainer;
class QLabel;
class QPushButton;
class QVBoxLayout;

// A status as a badge: the label, bold 12 px, in the colour on a tint of it
// (`alpha` of 255: 12% unless given), radius 10. The label is also its
// accessible name.
QLabel* makeStatusBadge(const QString& label, const QColor& color, QWidget* parent, int alpha = 31);

// The read-only summary of one purchase (freshly fetched): header with the
// number and payment status, supplier, date, the goods-receipt section with
// its buttons, the lines and the total. A goods-receipt action that changes
// the purchase shows the new one at once and marks the dialog as changed.
class PurchaseInvoiceViewDialog : public QDialog {
    Q_OBJECT
public:
    PurchaseInvoiceViewDialog(AppContainer& container, PurchaseInvoice invoice, QWidget* parent = nullptr);

    const PurchaseInvoice& invoice() const { return m_invoice; }
    // A goods-receipt action changed the purchase while the dialog was open.
    bool changed() const { return m_changed; }

    QPushButton* receiveButton() const { return m_receive; }
    QPushButton* dateButton() const { return m_date; }
    QPushButton* cancelReceiptButton() const { return m_cancelReceipt; }
    QLabel* receiptBadge() const { return m_receiptBadge; }

private:
    void render();
    void runAction(int which);
    static QCoro::Task<void> runActionTask(QPointer<PurchaseInvoiceViewDialog> self, AppContainer* container,
                                           int which);

    AppContainer& m_container;
    PurchaseInvoice m_invoice;
    bool m_changed = false;
    bool m_busy = false;
    QVBoxLayout* m_content = nullptr;
    QWidget* m_body = nullptr;
    QPushButton* m_receive = nullptr;
    QPushButton* m_date = nullptr;
    QPushButton* m_cancelReceipt = nullptr;
    QLabel* m_receiptBadge = nullptr;
};
