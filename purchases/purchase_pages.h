#pragma once

#include "purchases/purchase_invoice.h"

#include <QWidget>

class AppContainer;
class PageAppBar;
class PurchaseInvoiceEditorPanel;
class PurchasePaymentPanelDialog;

// The full-screen pages around the purchase editor and the supplier payment
// form, pushed by the full-screen purchase list. Each sends what its form
// submits through the shared purchase list after the connectivity check
// (offline, the no-internet notice sends it once the connection is back,
// with the same idempotency key), tells a failure in a red snack bar with
// the page's prefix and keeps the form as it was, and closes itself with
// true after a successful save; left otherwise, it closes with no result.

// "ثبت فاکتور خرید": a new purchase.
class NewPurchaseInvoicePage : public QWidget {
    Q_OBJECT
public:
    explicit NewPurchaseInvoicePage(AppContainer& container, QWidget* parent = nullptr);
    PurchaseInvoiceEditorPanel* editor() const { return m_editor; }
    PageAppBar* appBar() const { return m_bar; }

private:
    PageAppBar* m_bar = nullptr;
    PurchaseInvoiceEditorPanel* m_editor = nullptr;
};

// "ویرایش فاکتور خرید": a listed purchase in the editor.
class EditPurchaseInvoicePage : public QWidget {
    Q_OBJECT
public:
    EditPurchaseInvoicePage(AppContainer& container, const PurchaseInvoice& invoice, QWidget* parent = nullptr);
    PurchaseInvoiceEditorPanel* editor() const { return m_editor; }
    PageAppBar* appBar() const { return m_bar; }

private:
    PageAppBar* m_bar = nullptr;
    PurchaseInvoiceEditorPanel* m_editor = nullptr;
};

// "پرداخت فاکتور خرید " and the whole number: a supplier payment of one
// purchase, fetched afresh by the list. A payment says so in green and
// closes the page.
class PurchasePaymentPage : public QWidget {
    Q_OBJECT
public:
    PurchasePaymentPage(AppContainer& container, const PurchaseInvoice& invoice, QWidget* parent = nullptr);
    PurchasePaymentPanelDialog* form() const { return m_form; }
    PageAppBar* appBar() const { return m_bar; }

private:
    PageAppBar* m_bar = nullptr;
    PurchasePaymentPanelDialog* m_form = nullptr;
};
