#pragma once

#include "invoices/invoice_tile_card.h"
#include "sales/sales_invoice.h"

#include <optional>

class QLabel;

// The sales card's flags: those of every invoice card.
using SalesTileFlags = InvoiceTileFlags;
SalesTileFlags salesTileFlags(const SalesInvoice& invoice, bool hasEdit, bool hasDelete, bool hasPay, bool canPay);

// One sales invoice as a card of the full-screen list: number and status,
// customer, date, issuer, shipping, total and remaining amount, and the
// actions. It shows what it is given and calls what the list passes; a
// click anywhere (or Return on the focused card) runs `onView`.
class SalesInvoiceTile : public InvoiceTileCard {
    Q_OBJECT
public:
    SalesInvoiceTile(SalesInvoice invoice, Action onView, Action onEdit = {}, Action onDelete = {},
                     Action onPay = {}, bool canPay = false, std::optional<QString> issuerName = std::nullopt,
                     QWidget* parent = nullptr);

    const SalesInvoice& invoice() const { return m_invoice; }
    QLabel* shippingLabel() const { return m_shipping; }

private:
    SalesInvoice m_invoice;
    QLabel* m_shipping = nullptr;
};
