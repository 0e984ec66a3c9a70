#include "invoices/invoice_pages.h"

#include "core/async/detached.h"
#include "core/net/idempotent_send.h"
#include "core/state/app_container.h"
#include "core/util/error_text.h"
#include "invoices/invoice_after_sale.h"
#include "invoices/form_page_kit.h"
#include "invoices/invoice_editor_panel.h"
#include "invoices/invoice_page_texts.h"
#include "invoices/invoice_payment_dialog.h"
#include "invoices/invoice_texts.h"
#include "money/money_form_kit.h"
#include "printing/receipt_printing.h"
#include "sales/invoices_notifier.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/feedback/feedback.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace PT = InvoicePageTexts;

namespace {

const QString kAddPermission = QStringLiteral("invoice.add");
const QColor kPageWarningColor(0xFB, 0x8C, 0x00);

// An editor page's save: create (no id) or update, with the press's key.
// A failure is shown with `prefix` and passed on (the editor keeps what was
// entered and, after an unknown outcome, the key).
QCoro::Task<void> sendSave(QPointer<QWidget> page, AppContainer* container, std::optional<QString> id, QJsonObject body,
                           bool print, QString key, QString prefix)
{
    const QPointer<QWidget> host = formPageSnackHost(page);
    const QPointer<AppContainer> alive(container);
    QString savedId;
    try {
        if (id) {
            co_await InvoiceListController(*container).update(*id, body, key);
            savedId = *id;
        } else {
            savedId = (co_await InvoiceListController(*container).create(body, key)).id;
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!alive)
            throw;   // the application's state is gone (signed out, or the program ends)
        // No answer: the invoice may have been recorded, so the figures are fetched again.
        if (isOutcomeUnknown(failure))
            refreshAfterSale(*container);
        if (host)
            showColoredSnack(host, serverErrorText(failure, prefix), errorSnackColor);
        throw;
    }
    if (!alive)
        co_return;
    refreshAfterSale(*container);
    // A new invoice: the shared list shows page 1, where it comes first.
    if (!id)
        runDetached(InvoiceListController(*container).refresh(1), "[InvoicePages] after create");
    closeFormPage(page, true);
    if (!print || !host)
        co_return;
    try {
        const SalesInvoice fresh = co_await InvoiceListController(*container).fetch(savedId);
        if (host && alive)
            co_await printReceipt(*container, fresh, host);
    } catch (...) {
        if (host)
            showColoredSnack(host, InvoiceTexts::printAfterSaveFailed + currentExceptionText(), kPageWarningColor);
    }
}

// The editor's submit on a page: the connectivity check first. Offline, the
// notice sends the same body and key once the connection is back, and the
// editor stays busy until that send has ended (a second press sends nothing;
// a failed retry keeps the press's key).
InvoiceEditorPanel::Submit editorSubmit(QWidget* page, AppContainer* container, std::optional<QString> id,
                                        QString prefix)
{
    const QPointer<QWidget> self(page);
    return [self, container, id, prefix](QJsonObject body, bool print, QString key) -> QCoro::Task<void> {
        return sendWhenConnected(self, [self, container, id, prefix, body, print, key] {
            return sendSave(self, container, id, body, print, key, prefix);
        });
    };
}

InvoiceEditorPanel* pageEditor(QWidget* page, AppContainer& container, std::optional<SalesInvoice> invoice,
                               const QString& prefix)
{
    const std::optional<QString> id = invoice ? std::optional<QString>(invoice->id) : std::nullopt;
    const QPointer<QWidget> self(page);
    auto* editor = new InvoiceEditorPanel(container, std::move(invoice), editorSubmit(page, &container, id, prefix),
                                          [self] { closeFormPage(self, false); }, page);
    // The page's app bar goes back.
    editor->backButton()->hide();
    return editor;
}

} // namespace

// ---------------------------------------------------------------- new invoice

NewInvoicePage::NewInvoicePage(QWidget* parent)
    : NewInvoicePage(AppContainer::instance(), parent)
{
}

NewInvoicePage::NewInvoicePage(AppContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("newInvoicePage"));
    m_layout = formPageColumn(this, m_bar, PT::newTitle);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("newInvoiceMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("QLabel { color: #616161; font-size: 15px; padding: 32px; }"));
    m_layout->addWidget(m_message, 1);
    auto& permissions = container.read(currentPermissionsProvider);
    connect(&permissions, &Notifier::changed, this, [this, &permissions] { render(permissions.state()); });
    render(permissions.state());
}

void NewInvoicePage::render(const CurrentUser& user)
{
    const bool allowed = hasPermission(user, kAddPermission);
    if (allowed && m_editor)
        return;
    if (!allowed) {
        // The permission went away (or never came): no editor, and why.
        if (m_editor) {
            m_editor->hide();
            m_editor->deleteLater();
            m_editor = nullptr;
        }
        const bool loading = m_container.read(currentUserProvider).state().isLoading();
        m_message->setText(loading ? PT::checkingAccess : PT::noAddPermission);
        m_message->setAccessibleName(m_message->text());
        m_message->show();
        return;
    }
    m_message->hide();
    m_editor = pageEditor(this, m_container, std::nullopt, PT::saveFailed);
    m_layout->addWidget(m_editor, 1);
    m_editor->show();
}

// ---------------------------------------------------------------- edit

EditInvoicePage::EditInvoicePage(AppContainer& container, const SalesInvoice& invoice, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("editInvoicePage"));
    QVBoxLayout* layout = formPageColumn(this, m_bar, PT::editTitle);
    m_editor = pageEditor(this, container, invoice, PT::updateFailed);
    layout->addWidget(m_editor, 1);
}

// ---------------------------------------------------------------- payment

namespace {

// The payment of one invoice through the shared list.
QCoro::Task<void> sendPayment(QPointer<QWidget> page, AppContainer* container, QString id, QJsonObject body,
                              QString key)
{
    const bool bank = body.value(QLatin1String("payment_method")).toString() == QLatin1String("bank");
    const MoneyPlaces moved = MoneyPlace::customers | (bank ? MoneyPlace::banks : MoneyPlace::cashBoxes);
    return sendPagePayment(page, container, [container, id, body, key] {
        return InvoiceListController(*container).pay(id, body, key);
    }, moved);
}

} // namespace

InvoicePaymentPage::InvoicePaymentPage(AppContainer& container, const SalesInvoice& invoice, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("invoicePaymentPage"));
    QVBoxLayout* layout = formPageColumn(this, m_bar, PT::payTitle + invoice.invoiceNumber);
    const QPointer<QWidget> self(this);
    AppContainer* at = &container;
    const QString id = invoice.id;
    // The form checks the connection itself (offline, its notice sends the
    // same press once the connection is back).
    InvoicePaymentPanelDialog::Submit submit = [self, at, id](QJsonObject body, QString key) {
        return sendPayment(self, at, id, std::move(body), std::move(key));
    };
    m_form = new InvoicePaymentPanelDialog(container, invoice, std::move(submit), nullptr);
    // The dialog's form as the page's body: the page's app bar has the title
    // and goes back.
    m_form->titleLabel()->hide();
    m_form->closeButton()->hide();
    embedFormInPage(this, layout, m_form);
}
