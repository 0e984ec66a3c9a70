#include "purchases/purchase_detail_screen.h"

#include <QLabel>
#include <QVBoxLayout>

// A placeholder until the page is built: it shows its title only.
QWidget* buildPurchaseInvoiceDetailPage(AppContainer& container, const PurchaseInvoice& invoice)
{
    Q_UNUSED(container);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    const QString title = QStringLiteral("فاکتور خرید ") + invoice.purchaseInvoiceNumber;
    auto* label = new QLabel(title, page);
    label->setAccessibleName(title);
    layout->addWidget(label);
    return page;
}
