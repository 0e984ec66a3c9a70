#pragma once

#include "core/session/current_user.h"
#include "invoices/invoice_editor_panel.h"
#include "sales/sales_invoice.h"

#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

class AppContainer;
class InvoicePaymentPanelDialog;
class PageAppBar;
class QLabel;
class QVBoxLayout;

// The full-screen pages around the invoice editor and the payment form.
// Each sends what its form submits through the shared invoice list (after
// the connectivity check: offline, the no-internet notice sends it once the
// connection is back), tells a failure in a red snack bar with the page's
// prefix and keeps the form as it was, and closes itself with true on
// success.

// The route "/add-invoice": a new invoice. Only for a user with
// "invoice.add"; anyone else is told so and gets no editor. After the save
// the shared list shows page 1, the new invoice first.
class NewInvoicePage : public QWidget {
    Q_OBJECT
public:
    explicit NewInvoicePage(QWidget* parent = nullptr);   // the program's container
    explicit NewInvoicePage(AppContainer& container, QWidget* parent = nullptr);

    // Null while the user may not add invoices (or is still loading).
    InvoiceEditorPanel* editor() const { return m_editor.data(); }
    // The line that says the user may not add invoices (hidden when allowed).
    QLabel* messageLabel() const { return m_message; }
    PageAppBar* appBar() const { return m_bar; }

private:
    void render(const CurrentUser& user);

    AppContainer& m_container;
    PageAppBar* m_bar = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QLabel* m_message = nullptr;
    QPointer<InvoiceEditorPanel> m_editor;
};

// A listed invoice in the editor; pushed by the full-screen list.
class EditInvoicePage : public QWidget {
    Q_OBJECT
public:
    EditInvoicePage(AppContainer& container, const SalesInvoice& invoice, QWidget* parent = nullptr);
    InvoiceEditorPanel* editor() const { return m_editor; }
    PageAppBar* appBar() const { return m_bar; }

private:
    PageAppBar* m_bar = nullptr;
    InvoiceEditorPanel* m_editor = nullptr;
};

// The payment of one invoice ("پرداخت فاکتور " and its whole number); pushed
// by the full-screen list with the invoice fetched afresh.
class InvoicePaymentPage : public QWidget {
    Q_OBJECT
public:
    InvoicePaymentPage(AppContainer& container, const SalesInvoice& invoice, QWidget* parent = nullptr);
    InvoicePaymentPanelDialog* form() const { return m_form; }
    PageAppBar* appBar() const { return m_bar; }

private:
    PageAppBar* m_bar = nullptr;
    InvoicePaymentPanelDialog* m_form = nullptr;
};
