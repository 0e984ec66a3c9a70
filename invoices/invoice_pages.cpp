#include "invoices/invoice_pages.h"

#include "core/async/detached.h"
#include "core/net/idempotent_send.h"
#include "core/state/app_container.h"
#include "core/util/error_text.h"
#include "invoices/invoice_after_sale.h"
#include "invoices/invoice_editor_panel.h"
#include "invoices/invoice_page_texts.h"
#include "invoices/invoice_payment_dialog.h"
#include "invoices/invoice_texts.h"
#include "money/money_form_kit.h"
#include "printing/receipt_printing.h"
#include "sales/invoices_notifier.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/feedback/feedback.h"
#include "widgets/nav/navigator.h"
#include "widgets/net/connectivity_guard.h"
#include "widgets/theme/theme.h"

#include <QCoro/QCoroFuture>

#include <QLabel>
#include <QPromise>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace PT = InvoicePageTexts;

namespace {

const QString kAddPermission = QStringLiteral("invoice.add");
const QColor kPageWarningColor(0xFB, 0x8C, 0x00);

// Where a page's messages go: the page stack that shows it (it outlives the
// page, so a message still shows when the page has closed meanwhile), else
// the page's window.
QPointer<QWidget> snackHost(QWidget* page)
{
    if (!page)
        return {};
    if (Navigator* navigator = Navigator::of(page))
        return QPointer<QWidget>(navigator);
    return QPointer<QWidget>(page->window());
}

// Closes `page` with `result` when it is the page on top.
void closePage(QWidget* page, bool result)
{
    if (!page)
        return;
    if (Navigator* navigator = Navigator::of(page); navigator && navigator->top() == page)
        navigator->pop(result);
}

QVBoxLayout* pageColumn(QWidget* page, PageAppBar*& bar, const QString& title)
{
    page->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar = new PageAppBar(PageAppBar::TitlePlacement::Start, page);
    bar->setTitle(title);
    layout->addWidget(bar);
    return layout;
}

// Awaits a save sent by the no-internet notice and tells the waiting press
// how it ended.
template <typename Retry>
QCoro::Task<void> retrySave(std::shared_ptr<Retry> retried, QCoro::Task<void> save)
{
    try {
        co_await std::move(save);
    } catch (...) {
        retried->failure = std::current_exception();
    }
    retried->done.finish();
}

// An editor page's save: create (no id) or update, with the press's key.
// A failure is shown with `prefix` and passed on (the editor keeps what was
// entered and, after an unknown outcome, the key).
QCoro::Task<void> sendSave(QPointer<QWidget> page, AppContainer* container, std::optional<QString> id, QJsonObject body,
                           bool print, QString key, QString prefix)
{
    const QPointer<QWidget> host = snackHost(page);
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
    closePage(page, true);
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
        struct Retry {
            QPromise<void> done;
            std::exception_ptr failure;
        };
        auto retried = std::make_shared<Retry>();
        retried->done.start();
        std::function<void()> retry = [self, container, id, prefix, body, print, key, retried] {
            runDetached(retrySave(retried, sendSave(self, container, id, body, print, key, prefix)),
                        "[InvoicePages] retry");
        };
        const bool online = co_await ensureConnected(self, std::move(retry));
        if (!online) {
            co_await retried->done.future();
            if (retried->failure)
                std::rethrow_exception(retried->failure);
            co_return;
        }
        if (!self)
            co_return;
        co_await sendSave(self, container, id, std::move(body), print, std::move(key), prefix);
    };
}

InvoiceEditorPanel* pageEditor(QWidget* page, AppContainer& container, std::optional<SalesInvoice> invoice,
                               const QString& prefix)
{
    const std::optional<QString> id = invoice ? std::optional<QString>(invoice->id) : std::nullopt;
    const QPointer<QWidget> self(page);
    auto* editor = new InvoiceEditorPanel(container, std::move(invoice), editorSubmit(page, &container, id, prefix),
                                          [self] { closePage(self, false); }, page);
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
    m_layout = pageColumn(this, m_bar, PT::newTitle);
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
    QVBoxLayout* layout = pageColumn(this, m_bar, PT::editTitle);
    m_editor = pageEditor(this, container, invoice, PT::updateFailed);
    layout->addWidget(m_editor, 1);
}

// ---------------------------------------------------------------- payment

namespace {

QCoro::Task<void> sendPayment(QPointer<QWidget> page, AppContainer* container, QString id, QJsonObject body,
                              QString key)
{
    const QPointer<QWidget> host = snackHost(page);
    const QPointer<AppContainer> alive(container);
    const bool bank = body.value(QLatin1String("payment_method")).toString() == QLatin1String("bank");
    try {
        co_await InvoiceListController(*container).pay(id, body, key);
    } catch (...) {
        if (host && alive)
            showColoredSnack(host, serverErrorText(std::current_exception(), PT::payFailed), errorSnackColor);
        throw;   // the form stays open with its entries
    }
    if (!alive)
        co_return;
    refreshAfterMoneyMoved(*container, MoneyPlace::customers | (bank ? MoneyPlace::banks : MoneyPlace::cashBoxes));
    if (host)
        showColoredSnack(host, PT::paid, Theme::colors().success);
    closePage(page, true);
}

} // namespace

InvoicePaymentPage::InvoicePaymentPage(AppContainer& container, const SalesInvoice& invoice, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("invoicePaymentPage"));
    QVBoxLayout* layout = pageColumn(this, m_bar, PT::payTitle + invoice.invoiceNumber);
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
    m_form->setWindowFlags(Qt::Widget);
    m_form->setParent(this);
    m_form->titleLabel()->hide();
    m_form->closeButton()->hide();
    connect(m_form, &QDialog::rejected, this, [self] { closePage(self, false); });
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* holder = new QWidget(scroll);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(m_form, 0, Qt::AlignHCenter | Qt::AlignTop);
    column->addStretch(1);
    scroll->setWidget(holder);
    layout->addWidget(scroll, 1);
    m_form->show();
}
