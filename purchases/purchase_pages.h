#pragma once

#include "purchases/purchase_invoice.h"

#include <QWidget>

class AppContainer;

// The full-screen pages around the purchase editor and the supplier payment
// form, pushed by the full-screen purchase list. Each closes itself with true
// after a successful save; left otherwise, it closes with no result.

// "ثبت فاکتور خرید": a new purchase.
class NewPurchaseInvoicePage : public QWidget {
    Q_OBJECT
public:
    explicit NewPurchaseInvoicePage(AppContainer& container, QWidget* parent = nullptr);
};

// "ویرایش فاکتور خرید": a listed purchase in the editor.
class EditPurchaseInvoicePage : public QWidget {
    Q_OBJECT
public:
    EditPurchaseInvoicePage(AppContainer& container, const PurchaseInvoice& invoice, QWidget* parent = nullptr);
};

// "پرداخت فاکتور خرید " and the whole number: a supplier payment of one
// purchase, fetched afresh by the list.
class PurchasePaymentPage : public QWidget {
    Q_OBJECT
public:
    PurchasePaymentPage(AppContainer& container, const PurchaseInvoice& invoice, QWidget* parent = nullptr);
};
