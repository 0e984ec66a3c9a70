#pragma once

#include "invoices/invoice_payment_dialog.h"
#include "purchases/purchase_invoice.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

class AppContainer;

// The workspace dialog that pays a supplier for one purchase, from a bank
// account or a cash box, up to what the purchase still owes: the sales
// payment form with the purchase's title and wording. No account chosen
// (the list loading, failed or empty) is refused at the account field and
// nothing is sent; one press sends one payment with its own key.
class PurchasePaymentPanelDialog : public InvoicePaymentPanelDialog {
    Q_OBJECT
public:
    PurchasePaymentPanelDialog(AppContainer& container, PurchaseInvoice invoice, Submit onSubmit,
                               QWidget* parent = nullptr);

    const PurchaseInvoice& purchase() const { return m_purchase; }

private:
    PurchaseInvoice m_purchase;
};

// The purchase tab's pay action: fetches the purchase again and opens the
// dialog over `host`; the dialog's submit sends the payment through the
// shared list, then closes the dialog, fetches the accounts' balances and
// histories again and reloads the list. Gives the dialog (null when the fetch
// failed: the shared list holds the failure's text and shows it).
QCoro::Task<QPointer<PurchasePaymentPanelDialog>> openPurchasePayment(QPointer<QWidget> host, AppContainer* container,
                                                                     QString purchaseId);
