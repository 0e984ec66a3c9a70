#pragma once

#include "core/session/current_user.h"
#include "invoices/invoice_list_logic.h"
#include "invoices/shipping_card.h"
#include "sales/sales_invoice.h"

#include <QDialog>

#include <QCoro/QCoroTask>

class AppContainer;
class QLabel;
class QPushButton;
struct InvoicePageFormat;

// The desktop list's view of one invoice (its row action "مشاهده"): the
// header, the shipping card, the lines and the total, with A4 and A5
// printing, the receipt and sharing. Its invoice changes only through the
// shipping card; shippingChanged() tells the list to reload after it closes.
// A print or share that fails says so on the dialog's message line.
class InvoiceViewDialog : public QDialog {
    Q_OBJECT
public:
    InvoiceViewDialog(AppContainer& container, SalesInvoice invoice, CurrentUser viewer, QList<IssuerStaff> staff,
                      RunWhenConnected runWhenConnected, QWidget* parent = nullptr);

    const SalesInvoice& invoice() const { return m_invoice; }
    bool shippingChanged() const { return m_shippingChanged; }

    InvoiceShippingCard* shippingCard() const { return m_card; }
    QPushButton* printA4Button() const { return m_printA4; }
    QPushButton* printA5Button() const { return m_printA5; }
    QPushButton* receiptButton() const { return m_receipt; }
    QPushButton* shareButton() const { return m_share; }
    QLabel* messageLine() const { return m_message; }
    QString messageText() const;

    // What the buttons run; public for the tests.
    QCoro::Task<void> print(InvoicePageFormat format);
    QCoro::Task<void> printReceipt();
    QCoro::Task<void> share();

private:
    void showMessage(const QString& text, bool failure);

    AppContainer& m_container;
    SalesInvoice m_invoice;
    bool m_shippingChanged = false;
    InvoiceShippingCard* m_card = nullptr;
    QPushButton* m_printA4 = nullptr;
    QPushButton* m_printA5 = nullptr;
    QPushButton* m_receipt = nullptr;
    QPushButton* m_share = nullptr;
    QLabel* m_message = nullptr;
};
