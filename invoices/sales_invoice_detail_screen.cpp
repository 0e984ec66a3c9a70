#include "invoices/sales_invoice_detail_screen.h"

#include "invoices/invoice_not_ready.h"
#include "invoices/invoice_texts.h"

#include <QLabel>

// The detail page is not built yet: the page names the invoice, and opening
// it by id shows the "not ready" card.
QWidget* buildSalesInvoiceDetailPage(AppContainer&, const SalesInvoice& invoice)
{
    auto* page = new QLabel(invoice.invoiceNumber);
    page->setAccessibleName(invoice.invoiceNumber);
    return page;
}

void openSalesInvoiceDetail(QWidget* context, AppContainer&, const QString& invoiceId,
                            std::function<void(bool changed)> onClosed)
{
    auto* dialog = new InvoiceNotReadyDialog(InvoiceTexts::viewTitle, invoiceId, QString(), context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [onClosed] {
        if (onClosed)
            onClosed(false);
    });
    dialog->open();
}
