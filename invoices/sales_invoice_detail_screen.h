#pragma once

#include "core/session/current_user.h"
#include "invoices/invoice_list_logic.h"
#include "sales/sales_invoice.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class AppContainer;
class BusyButton;
class InvoiceShippingCard;
class QToolButton;
class QVBoxLayout;
class ProgressRing;
class PageAppBar;
struct InvoicePageFormat;

// The full-screen page of one finished sales invoice: its lines, totals,
// payments and shipping card, with the actions that still apply to it.
QWidget* buildSalesInvoiceDetailPage(AppContainer& container, const SalesInvoice& invoice);

// Fetches the invoice afresh and opens its page on the navigator that shows
// `context`. A failed fetch is told in a snack bar and opens nothing.
// `onClosed` runs when the page closes, with true when the invoice changed
// there (cancelled, its shipping changed or a payment recorded).
void openSalesInvoiceDetail(QWidget* context, AppContainer& container, const QString& invoiceId,
                            std::function<void(bool changed)> onClosed = {});

// The cancel is offered on a "pending" invoice or any status other than
// "paid", "partial", "overpaid" and "canceled", to a viewer with "invoice.cancel".
bool detailOffersCancel(const SalesInvoice& invoice, const CurrentUser& viewer);

// The page itself. Its invoice changes only through the shipping card; after
// a successful cancel it closes itself with true. Every change it makes goes
// through the shared invoice list, so the lists behind it show it at once.
class SalesInvoiceDetailScreen : public QWidget {
    Q_OBJECT
public:
    SalesInvoiceDetailScreen(AppContainer& container, SalesInvoice invoice, QWidget* parent = nullptr);

    const SalesInvoice& invoice() const { return m_invoice; }
    // Set when the invoice changed here (shared with the opener, which may outlive the page).
    std::shared_ptr<bool> changedFlag() const { return m_changed; }
    bool cancelling() const { return m_cancelling; }
    bool buildingPdf() const { return m_buildingPdf; }

    QToolButton* cancelButton() const { return m_cancel; }
    BusyButton* shareButton() const { return m_share; }
    InvoiceShippingCard* shippingCard() const { return m_card; }
    QWidget* paymentsSection() const { return m_payments.data(); }
    QWidget* body() const { return m_content; }

    // What the buttons run; public for the tests.
    QCoro::Task<void> startCancel();
    QCoro::Task<void> startShare();
    QCoro::Task<void> share(InvoicePageFormat format);
    QCoro::Task<void> cancel();

private:
    void render();
    void updateBusy();
    void closeWith(bool result);

    AppContainer& m_container;
    SalesInvoice m_invoice;
    CurrentUser m_viewer;
    QList<IssuerStaff> m_staff;
    bool m_watchingStaff = false;
    bool m_cancelling = false;
    bool m_buildingPdf = false;
    std::shared_ptr<bool> m_changed = std::make_shared<bool>(false);

    PageAppBar* m_bar = nullptr;
    QToolButton* m_cancel = nullptr;
    ProgressRing* m_cancelRing = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_content = nullptr;
    InvoiceShippingCard* m_card = nullptr;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_payments;
    BusyButton* m_share = nullptr;
};
