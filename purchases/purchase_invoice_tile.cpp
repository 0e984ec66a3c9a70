/*
 * Fills a shared invoice card with one purchase, giving the base its identity and action flags
 * before adding rows and a footer.
 */
#include "purchases/purchase_invoice_tile.h"

#include "purchases/purchase_list_logic.h"

PurchaseInvoiceTile::PurchaseInvoiceTile(PurchaseInvoice invoice, Action onView, Action onEdit, Action onDelete,
                                         Action onPay, bool canPay, QWidget* parent)
    : InvoiceTileCard(QStringLiteral("purchaseInvoiceTile"), invoice.purchaseInvoiceNumber, invoice.paymentStatus,
                      supplierText(invoice), std::move(onView),
                      invoiceTileFlags(invoice.paymentStatus, invoice.paidAmount, invoice.remainingAmount, bool(onEdit),
                                       bool(onDelete), bool(onPay), canPay),
                      parent)
    , m_invoice(std::move(invoice))
{
    // Reads `m_invoice`, because the parameter was moved from once the base had taken its number,
    // status and amounts.
    addCounterpartAndDate(supplierText(m_invoice), m_invoice.createdAt);
    addFooter(m_invoice.total, m_invoice.remainingAmount, onEdit, onDelete, onPay);
}
