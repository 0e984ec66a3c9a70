#include "purchases/purchase_pages.h"

#include <QLabel>
#include <QVBoxLayout>

// Placeholders until the pages are built: each shows its title only.
namespace {
void placeholder(QWidget* page, const QString& title)
{
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(title, page);
    label->setAccessibleName(title);
    layout->addWidget(label);
}
} // namespace

NewPurchaseInvoicePage::NewPurchaseInvoicePage(AppContainer& container, QWidget* parent) : QWidget(parent)
{
    Q_UNUSED(container);
    placeholder(this, QStringLiteral("ثبت فاکتور خرید"));
}

EditPurchaseInvoicePage::EditPurchaseInvoicePage(AppContainer& container, const PurchaseInvoice& invoice,
                                                 QWidget* parent)
    : QWidget(parent)
{
    Q_UNUSED(container);
    Q_UNUSED(invoice);
    placeholder(this, QStringLiteral("ویرایش فاکتور خرید"));
}

PurchasePaymentPage::PurchasePaymentPage(AppContainer& container, const PurchaseInvoice& invoice, QWidget* parent)
    : QWidget(parent)
{
    Q_UNUSED(container);
    placeholder(this, QStringLiteral("پرداخت فاکتور خرید ") + invoice.purchaseInvoiceNumber);
}
