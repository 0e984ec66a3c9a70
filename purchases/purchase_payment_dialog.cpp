/*
 * Pays a supplier by reusing the sales payment form: a purchase is turned into the few
 * sales-invoice fields the form needs, and only the title and one message are reworded.
 * openPurchasePayment fetches the purchase first, then shows the form with a submit callback; that
 * callback sends the payment, refreshes the accounts, closes the form and reloads the list. The
 * tab, the form and the container may each vanish while the payment is under way, so submitPayment
 * checks them again after the wait.
 */
#include "purchases/purchase_payment_dialog.h"

#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "money/money_form_kit.h"
#include "purchases/purchase_invoices_notifier.h"
#include "purchases/purchase_texts.h"
#include "sales/sales_invoice.h"

#include <QLabel>

#include <memory>

namespace T = PurchaseEditorTexts;

namespace {

// What the payment form reads of an invoice: its id, number and remaining amount.
SalesInvoice payableOf(const PurchaseInvoice& purchase)
{
    SalesInvoice payable;
    payable.id = purchase.id;
    payable.invoiceNumber = purchase.purchaseInvoiceNumber;
    payable.total = purchase.total;
    payable.paidAmount = purchase.paidAmount;
    payable.remainingAmount = purchase.remainingAmount;
    payable.paymentStatus = purchase.paymentStatus;
    payable.createdAt = purchase.createdAt;
    return payable;
}

QCoro::Task<void> submitPayment(QPointer<QWidget> host, AppContainer* container,
                                std::shared_ptr<QPointer<PurchasePaymentPanelDialog>> dialog, QString id,
                                QJsonObject body, QString key)
{
    // A method other than "bank", a missing one included, counts as a cash box when the balances
    // are refreshed.
    const bool bank = body.value(QLatin1String("payment_method")).toString() == QLatin1String("bank");
    const QPointer<AppContainer> alive(container);
    // A failed send throws here, so nothing below runs: the form stays open and the failure goes
    // on to whoever awaits the submit.
    co_await PurchaseInvoiceListController(*container).addPayment(id, body, key);
    if (!alive)
        co_return;   // the application's state is gone (signed out, or the program ends)
    // The account's balance and history moved, whether or not the tab is still open.
    refreshAfterMoneyMoved(*container, bank ? MoneyPlace::banks : MoneyPlace::cashBoxes);
    if (host && *dialog)
        (*dialog)->accept();
    // Detached, so the form's submit ends without waiting for the list.
    runDetached(PurchaseInvoiceListController(*container).load(), "[PurchasePayment] after payment");
}

} // namespace

// The base class is built before m_purchase, so payableOf still reads the whole invoice before it
// is moved away.
PurchasePaymentPanelDialog::PurchasePaymentPanelDialog(AppContainer& container, PurchaseInvoice invoice,
                                                       Submit onSubmit, QWidget* parent)
    : InvoicePaymentPanelDialog(container, payableOf(invoice), std::move(onSubmit), parent)
    , m_purchase(std::move(invoice))
{
    setObjectName(QStringLiteral("purchasePaymentDialog"));
    // Keeps what follows the last dash: "A-12-345" gives 345, and a number without a dash is shown
    // whole.
    const QString title = T::payTitle + m_purchase.purchaseInvoiceNumber.section(u'-', -1);
    titleLabel()->setText(title);
    setWindowTitle(title);
    setAboveRemainingText(T::amountAboveRemaining);
}

QCoro::Task<QPointer<PurchasePaymentPanelDialog>> openPurchasePayment(QPointer<QWidget> host, AppContainer* container,
                                                                     QString purchaseId)
{
    PurchaseInvoice fresh;
    try {
        fresh = co_await PurchaseInvoiceListController(*container).getById(purchaseId);
    } catch (...) {
        co_return QPointer<PurchasePaymentPanelDialog>();   // the list holds the failure's text and shows it
    }
    if (!host)
        co_return QPointer<PurchasePaymentPanelDialog>();
    // The callback has to exist before the dialog does, so it captures this shared holder, which
    // is filled once the dialog is built.
    auto dialogRef = std::make_shared<QPointer<PurchasePaymentPanelDialog>>();
    const QPointer<QWidget> owner = host;
    InvoicePaymentPanelDialog::Submit submit = [owner, container, dialogRef, purchaseId](QJsonObject body, QString key) {
        return submitPayment(owner, container, dialogRef, purchaseId, std::move(body), std::move(key));
    };
    auto* dialog = new PurchasePaymentPanelDialog(*container, fresh, std::move(submit), host);
    *dialogRef = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    co_return QPointer<PurchasePaymentPanelDialog>(dialog);
}
