/*
 * Opens the purchase editor over a tab and offers the ways into it: a button for a new purchase
 * and two row actions for an open one. The editor lies above the panel's list as a direct child,
 * so closing it uncovers the list as it stood. Saving passes the body and key to
 * savePurchaseFromEditor, which runs the close function on success. The panel is held in a
 * QPointer by the callbacks, since they can run after the tab has gone.
 */
#include "purchases/purchase_editor_entry.h"

#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "purchases/purchase_editor_panel.h"
#include "purchases/purchase_payment_dialog.h"
#include "purchases/purchase_texts.h"
#include "resources/resource_list_view_icons.h"
#include "sales/sales_invoice.h"

#include <QEvent>
#include <QPushButton>

namespace T = PurchaseEditorTexts;

namespace {

const QString kEdit = QStringLiteral("ویرایش");
const QString kPay = QStringLiteral("پرداخت");
const QString kEditorName = QStringLiteral("purchaseEditorPanel");

// Keeps the editor over the whole of the tab it covers.
class CoverFilter : public QObject {
public:
    // A child of the cover, so the filter goes when the editor is deleted; Qt then drops it from
    // the panel by itself.
    CoverFilter(QWidget* panel, QWidget* cover) : QObject(cover), m_cover(cover) { panel->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            m_cover->setGeometry(static_cast<QWidget*>(watched)->rect());
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_cover;
};

bool isOpen(const PurchaseInvoice& invoice)
{
    // The closed test takes a sales invoice, so the payment status is carried over in an otherwise
    // default one.
    SalesInvoice status;
    status.paymentStatus = invoice.paymentStatus;
    return !isInvoiceClosed(status);
}

} // namespace

PurchaseInvoiceEditorPanel* showPurchaseEditor(QWidget* panel, AppContainer& container,
                                               std::optional<PurchaseInvoice> invoice)
{
    // One editor at a time in a tab.
    if (auto* open = panel->findChild<PurchaseInvoiceEditorPanel*>(kEditorName, Qt::FindDirectChildrenOnly))
        return open;
    const QPointer<QWidget> host(panel);
    AppContainer* app = &container;
    const std::optional<QString> editingId = invoice ? std::optional(invoice->id) : std::nullopt;
    // The close function is needed to construct the editor, so it holds a shared slot that is
    // filled just after construction.
    auto editorRef = std::make_shared<QPointer<PurchaseInvoiceEditorPanel>>();
    const auto close = [editorRef] {
        // Closing can start from the editor's own button or its running save, so it is hidden now
        // and deleted later by the event loop.
        if (*editorRef) {
            (*editorRef)->hide();
            (*editorRef)->deleteLater();
        }
    };
    PurchaseInvoiceEditorPanel::Submit save = [host, app, editingId, close](QJsonObject body, QString key) {
        return savePurchaseFromEditor(host, app, editingId, std::move(body), std::move(key), close);
    };
    auto* editor = new PurchaseInvoiceEditorPanel(container, std::move(invoice), std::move(save), close, panel);
    *editorRef = editor;
    editor->setAutoFillBackground(true);
    editor->setGeometry(panel->rect());
    new CoverFilter(panel, editor);
    editor->raise();
    editor->show();
    return editor;
}

QPushButton* makeNewPurchaseButton(QWidget* panel, AppContainer& container)
{
    auto* button = new QPushButton(listIcon(ListIcon::add, Qt::white), T::create, panel);
    button->setObjectName(QStringLiteral("newPurchaseButton"));
    button->setFixedHeight(40);
    button->setAccessibleName(T::create);
    button->setProperty("buttonRole", QStringLiteral("primary"));
    const QPointer<QWidget> host(panel);
    AppContainer* app = &container;
    QObject::connect(button, &QPushButton::clicked, button, [host, app] {
        if (host)
            showPurchaseEditor(host, *app, std::nullopt);
    });
    return button;
}

void insertPurchaseEditingActions(QList<RowAction<PurchaseInvoice>>& actions, QWidget* tab,
                                  AppContainer* container)
{
    const QPointer<QWidget> panel(tab);
    RowAction<PurchaseInvoice> edit;
    edit.label = kEdit;
    edit.tone = ActionTone::edit;
    edit.icon = listIcon(ListIcon::edit, QColor(0x21, 0x96, 0xF3));
    edit.visibleWhen = isOpen;
    edit.onTap = [panel, container](const PurchaseInvoice& invoice) -> QCoro::Task<void> {
        if (panel)
            showPurchaseEditor(panel, *container, invoice);
        co_return;
    };
    RowAction<PurchaseInvoice> pay;
    pay.label = kPay;
    pay.color = QColor(0x43, 0xA0, 0x47);
    pay.icon = listIcon(ListIcon::add, *pay.color);
    pay.visibleWhen = isOpen;
    pay.onTap = [panel, container](const PurchaseInvoice& invoice) -> QCoro::Task<void> {
        co_await openPurchasePayment(panel, container, invoice.id);
    };
    // Both go in at the same index, the later one landing in front: [view, x] becomes [view, edit,
    // pay, x]. An empty list gives index 0.
    const qsizetype at = std::min<qsizetype>(1, actions.size());
    actions.insert(at, pay);
    actions.insert(at, edit);
}
