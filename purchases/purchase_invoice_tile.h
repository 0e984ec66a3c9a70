#pragma once

#include "invoices/invoice_tile_card.h"
#include "purchases/purchase_invoice.h"

// One purchase as a card of the full-screen purchase list: number and
// status, supplier, date, total and remaining amount, and the actions (the
// sales card's look, without issuer or shipping; the goods receipt is shown
// by the detail page only). It shows what it is given and calls what the list
// passes; a click anywhere (or Return on the focused card) runs `onView`.
class PurchaseInvoiceTile : public InvoiceTileCard {
    Q_OBJECT
public:
    PurchaseInvoiceTile(PurchaseInvoice invoice, Action onView, Action onEdit = {}, Action onDelete = {},
                        Action onPay = {}, bool canPay = false, QWidget* parent = nullptr);

    const PurchaseInvoice& invoice() const { return m_invoice; }

private:
    PurchaseInvoice m_invoice;
};
