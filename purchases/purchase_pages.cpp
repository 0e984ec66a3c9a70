#include "purchases/purchase_pages.h"

#include "core/state/app_container.h"
#include "core/util/date_format.h"
#include "core/util/digits.h"
#include "core/util/number_format.h"
#include "invoices/form_page_kit.h"
#include "invoices/invoice_detail_sections.h"
#include "invoices/invoice_page_texts.h"
#include "purchases/purchase_detail_texts.h"
#include "purchases/purchase_editor_panel.h"
#include "purchases/purchase_invoices_notifier.h"
#include "purchases/purchase_payment_dialog.h"
#include "purchases/purchase_texts.h"
#include "widgets/common/page_app_bar.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace IPT = InvoicePageTexts;
namespace PDT = PurchaseDetailTexts;

namespace {

// The editor as a page's body: its save goes through the shared list after
// the connectivity check, a success closes the page with true, a failure is
// told with `prefix` and keeps the editor as it was.
PurchaseInvoiceEditorPanel* pageEditor(QWidget* page, AppContainer& container,
                                       std::optional<PurchaseInvoice> invoice, QString prefix)
{
    const QPointer<QWidget> self(page);
    AppContainer* app = &container;
    const std::optional<QString> id = invoice ? std::optional<QString>(invoice->id) : std::nullopt;
    PurchaseInvoiceEditorPanel::Submit save = [self, app, id, prefix](QJsonObject body, QString key) {
        return sendWhenConnected(self, [self, app, id, prefix, body, key] {
            return savePurchaseFromEditor(self, app, id, body, key, [self] { closeFormPage(self, true); }, prefix);
        });
    };
    auto* editor = new PurchaseInvoiceEditorPanel(container, std::move(invoice), std::move(save),
                                                  [self] { closeFormPage(self, false); }, page);
    // The page's app bar has the title and goes back.
    editor->backButton()->hide();
    if (auto* title = editor->findChild<QLabel*>(QStringLiteral("purchaseEditorTitle")))
        title->hide();
    return editor;
}

// The supplier payment of one purchase through the shared list.
QCoro::Task<void> sendPayment(QPointer<QWidget> page, AppContainer* container, QString id, QJsonObject body,
                              QString key)
{
    const bool bank = body.value(QLatin1String("payment_method")).toString() == QLatin1String("bank");
    return sendPagePayment(page, container, [container, id, body, key] {
        return PurchaseInvoiceListController(*container).addPayment(id, body, key);
    }, bank ? MoneyPlace::banks : MoneyPlace::cashBoxes);
}

// What is being paid: the supplier, the day and the total (the form below
// shows what is still owed).
QWidget* purchaseInfoCard(const PurchaseInvoice& invoice)
{
    auto* card = new DetailSectionCard;
    card->setObjectName(QStringLiteral("purchasePaymentInfo"));
    card->setAccessibleName(PDT::infoTitle);
    card->column()->addWidget(makeSectionTitleRow(QStringLiteral("receipt"), PDT::infoTitle, card));
    const QString supplier =
        invoice.supplierName && !invoice.supplierName->isEmpty() ? *invoice.supplierName : QStringLiteral("-");
    card->column()->addWidget(makeDetailInfoRow(PurchaseTexts::supplier, supplier, card));
    card->column()->addWidget(
        makeDetailInfoRow(PurchaseTexts::issuedAt, persianDigits(jalaliShortDate(invoice.createdAt.toLocalTime())), card));
    card->column()->addWidget(makeDetailInfoRow(PurchaseTexts::columnTotal, formatToman(invoice.total), card));
    return card;
}

} // namespace

NewPurchaseInvoicePage::NewPurchaseInvoicePage(AppContainer& container, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("newPurchaseInvoicePage"));
    QVBoxLayout* layout = formPageColumn(this, m_bar, PurchaseEditorTexts::newTitle);
    m_editor = pageEditor(this, container, std::nullopt, PurchaseEditorTexts::saveFailed);
    layout->addWidget(m_editor, 1);
}

EditPurchaseInvoicePage::EditPurchaseInvoicePage(AppContainer& container, const PurchaseInvoice& invoice,
                                                 QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("editPurchaseInvoicePage"));
    QVBoxLayout* layout = formPageColumn(this, m_bar, PurchaseEditorTexts::editTitle);
    m_editor = pageEditor(this, container, invoice, IPT::updateFailed);
    layout->addWidget(m_editor, 1);
}

PurchasePaymentPage::PurchasePaymentPage(AppContainer& container, const PurchaseInvoice& invoice, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("purchasePaymentPage"));
    QVBoxLayout* layout = formPageColumn(this, m_bar, PDT::payTitle + invoice.purchaseInvoiceNumber);
    const QPointer<QWidget> self(this);
    AppContainer* at = &container;
    const QString id = invoice.id;
    // The form checks the connection itself (offline, its notice sends the
    // same press once the connection is back).
    InvoicePaymentPanelDialog::Submit submit = [self, at, id](QJsonObject body, QString key) {
        return sendPayment(self, at, id, std::move(body), std::move(key));
    };
    m_form = new PurchasePaymentPanelDialog(container, invoice, std::move(submit), nullptr);
    // The form as the page's body: the page's app bar has the title and goes back.
    m_form->titleLabel()->hide();
    m_form->closeButton()->hide();
    embedFormInPage(this, layout, m_form, purchaseInfoCard(invoice));
}
