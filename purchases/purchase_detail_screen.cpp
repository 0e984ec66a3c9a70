/*
 * Shows one purchase on a full page and runs its receipt actions and its cancel. `render` builds
 * the sections from `m_invoice` and throws the old ones away, while the app bar with its cancel
 * button is made once in the constructor. Two separate flags, one for the cancel and one for the
 * receipt, are turned into visible buttons or rings by `updateBusy`. Receipt actions report back
 * through hooks that end in `receiptEnded`; the cancel sends its own request and closes the page
 * on success. Since the page can vanish during a wait, the coroutines go through guarded pointers
 * afterwards.
 */
#include "purchases/purchase_detail_screen.h"

#include "core/async/detached.h"
#include "core/net/idempotent_send.h"
#include "core/state/app_container.h"
#include "core/util/date_format.h"
#include "core/util/digits.h"
#include "core/util/error_text.h"
#include "invoices/form_page_kit.h"
#include "invoices/invoice_detail_sections.h"
#include "invoices/invoice_detail_texts.h"
#include "invoices/shipping_card.h"
#include "products/products_resource.h"
#include "purchases/goods_receipt_actions.h"
#include "purchases/purchase_detail_texts.h"
#include "purchases/purchase_invoices_notifier.h"
#include "purchases/purchase_texts.h"
#include "purchases/purchase_view_dialog.h"
#include "resources/resource_operations.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/common/progress_ring.h"
#include "widgets/feedback/feedback.h"
#include "widgets/feedback/snack_host.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace PST = PurchaseTexts;
namespace PDT = PurchaseDetailTexts;
namespace SDT = DetailTexts;

QString purchaseDisplayNumber(const PurchaseInvoice& invoice)
{
    // "PI-1403-0042" gives "#0042", "57" gives "#57", and a number ending in "-" gives just "#".
    return QStringLiteral("#") + invoice.purchaseInvoiceNumber.section(u'-', -1);
}

bool purchaseDetailOffersCancel(const PurchaseInvoice& invoice)
{
    // The comparison is exact, so a status not in this list, an unfamiliar one included, still
    // offers the cancel.
    static const QStringList closed{QStringLiteral("paid"), QStringLiteral("partial"), QStringLiteral("overpaid"),
                                    QStringLiteral("canceled")};
    return !closed.contains(invoice.paymentStatus);
}

bool purchaseHasReceiptCard(const PurchaseInvoice& invoice)
{
    // Just one combination hides the card: no receipt status and stock already applied. With no
    // status and stock not applied, it shows so the goods can be received.
    return invoice.receiptStatus.has_value() || !invoice.stockApplied;
}

namespace {

bool isReceived(const PurchaseInvoice& invoice)
{
    // An absent status compares as false, so no separate check for a value is needed.
    return invoice.receiptStatus == QLatin1String("received");
}

// The card's badge: in transit, received, else awaiting (a cancelled purchase included).
std::pair<QString, QColor> receiptBadgeLook(const PurchaseInvoice& invoice)
{
    // The first match wins, so a purchase in transit gets that badge before the received status is
    // looked at.
    if (isInTransit(invoice))
        return {PST::inTransit, PST::inTransitColor};
    if (isReceived(invoice))
        return {PST::received, PST::receivedColor};
    return {PST::awaiting, PST::awaitingColor};
}

// The object name is more than a label: the page's style sheet picks the red undo button by it, so
// a renamed button loses its colour.
QPushButton* cardButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAccessibleName(text);
    // Inside a dialog, an auto-default button could be pressed by Enter; this keeps a stray key
    // from starting an action.
    button->setAutoDefault(false);
    button->setMinimumHeight(40);
    return button;
}

} // namespace

PurchaseInvoiceDetailScreen::PurchaseInvoiceDetailScreen(AppContainer& container, PurchaseInvoice invoice,
                                                         QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_invoice(std::move(invoice))
{
    setObjectName(QStringLiteral("purchaseInvoiceDetailScreen"));
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    const QString title = PST::viewTitlePrefix + purchaseDisplayNumber(m_invoice);
    setAccessibleName(title);
    // These rules match by object name, so they also apply to the sections that `render` creates
    // later. The alpha of 26 out of 255 is about 10% orange.
    setStyleSheet(QStringLiteral("QFrame#purchaseDetailTransitNote { background: rgba(255, 152, 0, 26);"
                                 " border-radius: 10px; }"
                                 "QLabel#purchaseDetailTransitText { color: #E65100; }"
                                 "QPushButton#purchaseDetailCancelReceipt { color: #F44336; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    const DetailPageFrame frame = buildDetailPageFrame(this, outer, title, SDT::cancelInvoice);
    m_bar = frame.bar;
    m_cancel = frame.cancel;
    m_cancelRing = frame.cancelRing;
    m_column = frame.column;
    m_cancel->setObjectName(QStringLiteral("purchaseDetailCancel"));
    m_cancelRing->setAccessibleName(PDT::cancelling);
    connect(m_cancel, &QToolButton::clicked, this,
            [this] { runDetached(startCancel(), "[PurchaseDetail] cancel"); });
    // Has to come last: it fills `m_column`, and its `updateBusy` uses `m_cancel` and
    // `m_cancelRing` without a null check.
    render();
}

void PurchaseInvoiceDetailScreen::render()
{
    // The sections are values of the purchase: built anew when it changes.
    if (m_content) {
        // The old content is taken out and hidden at once because `deleteLater` waits for the
        // event loop; until then it would show beside the new sections. The QPointer fields to its
        // parts turn null by themselves when it is deleted.
        m_column->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(buildHeader(m_content));
    // Null when the purchase has no card, for example after a fresh answer that no longer calls
    // for one.
    m_receiptCard = purchaseHasReceiptCard(m_invoice) ? buildReceiptCard(m_content) : nullptr;
    if (m_receiptCard)
        column->addWidget(m_receiptCard);
    column->addWidget(new InvoiceItemsSection(m_invoice.items, m_content));
    // The values are matched by position, so their order must follow the struct's fields: items,
    // discount, tax, total, paid, remaining.
    column->addWidget(new InvoiceTotalsSummary({m_invoice.items, m_invoice.discount, m_invoice.tax, m_invoice.total,
                                                m_invoice.paidAmount, m_invoice.remainingAmount},
                                               m_content));
    column->addStretch(1);
    m_column->addWidget(m_content);
    // A child created in a parent that is already visible starts hidden, as happens on each
    // rebuild after the first.
    m_content->show();
    // The new buttons and the ring know nothing of the busy flags yet; without this call the ring
    // would show next to the buttons while idle.
    updateBusy();
}

QWidget* PurchaseInvoiceDetailScreen::buildHeader(QWidget* parent)
{
    // A missing name and an empty one both fall back to the placeholder text.
    const QString supplier =
        m_invoice.supplierName && !m_invoice.supplierName->isEmpty() ? *m_invoice.supplierName : PST::noSupplier;
    auto* header = makeDetailHeaderCard(PST::viewTitlePrefix + purchaseDisplayNumber(m_invoice), m_invoice.paymentStatus,
                                        PST::supplier, supplier,
                                        persianDigits(jalaliLongDate(m_invoice.createdAt.toLocalTime())), parent);
    header->setObjectName(QStringLiteral("purchaseDetailHeader"));
    return header;
}

QWidget* PurchaseInvoiceDetailScreen::buildReceiptCard(QWidget* parent)
{
    auto* card = new DetailSectionCard(parent);
    card->setObjectName(QStringLiteral("purchaseReceiptCard"));
    card->setAccessibleName(PST::receiptSection);
    QWidget* titleRow = makeSectionTitleRow(QStringLiteral("truck"), PST::receiptSection, card);
    const auto [badgeText, badgeColor] = receiptBadgeLook(m_invoice);
    m_receiptBadge = makeStatusBadge(badgeText, badgeColor, titleRow, PDT::badgeAlpha);
    // The cast is unchecked and relies on `makeSectionTitleRow` giving the row a QHBoxLayout;
    // another layout type there would be undefined behaviour.
    static_cast<QHBoxLayout*>(titleRow->layout())->addWidget(m_receiptBadge);
    card->column()->addWidget(titleRow);

    if (m_invoice.expectedReceiptDate)
        card->column()->addWidget(makeDetailInfoRow(
            PST::expectedAt, persianDigits(jalaliShortDate(m_invoice.expectedReceiptDate->toLocalTime())), card));
    // Both conditions count: a receipt time left on a purchase that is no longer received is not
    // shown.
    if (isReceived(m_invoice) && m_invoice.receivedAt)
        card->column()->addWidget(makeDetailInfoRow(
            PST::receivedAtLabel, persianDigits(jalaliLongDate(m_invoice.receivedAt->toLocalTime())), card));

    // Cleared first, because the note of the previous card may still be waiting for deletion and
    // `transitNote()` would return it.
    m_transitNote = nullptr;
    if (isInTransit(m_invoice)) {
        auto* note = new QFrame(card);
        note->setObjectName(QStringLiteral("purchaseDetailTransitNote"));
        note->setAccessibleName(PST::inTransitNote);
        auto* noteRow = new QHBoxLayout(note);
        noteRow->setContentsMargins(12, 8, 12, 8);
        auto* glyph = new QLabel(note);
        glyph->setPixmap(invoiceLineIcon(QStringLiteral("note"), PST::inTransitColor).pixmap(18, 18));
        auto* text = new QLabel(PST::inTransitNote, note);
        text->setObjectName(QStringLiteral("purchaseDetailTransitText"));
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        noteRow->addWidget(glyph);
        noteRow->addWidget(text, 1);
        card->column()->addWidget(note);
        m_transitNote = note;
    }

    // Reset before the early return, so a cancelled purchase has a card with badge and dates but
    // no buttons, and `updateBusy` finds null pointers to skip.
    m_receive = m_date = m_cancelReceipt = nullptr;
    m_receiptRing = nullptr;
    if (m_invoice.paymentStatus == QLatin1String("canceled"))
        return card;
    auto* actions = new QWidget(card);
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 6, 0, 0);
    // Created with the buttons and kept in the same row, so a busy card swaps one for the other
    // without being rebuilt.
    m_receiptRing = new ProgressRing(24, actions);
    m_receiptRing->setAccessibleName(PDT::receiptBusy);
    row->addWidget(m_receiptRing);
    // A received purchase can only be undone; any other can be received or given a new date. So
    // either `m_cancelReceipt` or the pair `m_receive` and `m_date` is set, not both.
    if (isReceived(m_invoice)) {
        m_cancelReceipt = cardButton(PST::cancelReceipt, QStringLiteral("purchaseDetailCancelReceipt"), actions);
        m_cancelReceipt->setProperty("variant", QStringLiteral("text"));
        m_cancelReceipt->setIcon(invoiceLineIcon(QStringLiteral("cancel"), DetailColors::red));
        row->addWidget(m_cancelReceipt);
        row->addStretch(1);
        connect(m_cancelReceipt, &QPushButton::clicked, this,
                [this] { runDetached(undoReceipt(), "[PurchaseDetail] undo receipt"); });
    } else {
        m_receive = cardButton(PST::receive, QStringLiteral("purchaseDetailReceive"), actions);
        m_receive->setProperty("buttonRole", QStringLiteral("primary"));
        m_date = cardButton(PST::changeDate, QStringLiteral("purchaseDetailChangeDate"), actions);
        m_date->setProperty("variant", QStringLiteral("outlined"));
        m_date->setIcon(invoiceLineIcon(QStringLiteral("calendar"), DetailColors::grey600));
        // The stretch of 1 gives the receive button the spare width; the date button keeps its
        // natural size.
        row->addWidget(m_receive, 1);
        row->addWidget(m_date);
        connect(m_receive, &QPushButton::clicked, this,
                [this] { runDetached(receiveGoods(), "[PurchaseDetail] receive"); });
        connect(m_date, &QPushButton::clicked, this,
                [this] { runDetached(changeExpectedDate(), "[PurchaseDetail] date"); });
    }
    card->column()->addWidget(actions);
    return card;
}

void PurchaseInvoiceDetailScreen::updateBusy()
{
    // Button and ring exclude each other, and both hide when no cancel is offered. Unpaid and idle
    // shows the button, unpaid and cancelling shows the ring, "paid" shows neither.
    const bool offered = purchaseDetailOffersCancel(m_invoice);
    m_cancel->setVisible(offered && !m_cancelling);
    m_cancelRing->setVisible(offered && m_cancelling);
    // While a receipt request runs the ring stands in for the card's buttons.
    if (m_receiptRing)
        m_receiptRing->setVisible(m_receiptBusy);
    // Which buttons exist depends on the receipt status, so each pointer is tested.
    for (QPushButton* button : {m_receive.data(), m_date.data(), m_cancelReceipt.data()}) {
        if (button)
            button->setVisible(!m_receiptBusy);
    }
}

// ---------------------------------------------------------------- goods receipt

QCoro::Task<void> PurchaseInvoiceDetailScreen::receiveGoods()
{
    // Not a coroutine itself: it hands on the task of `runReceiptAction`, as do the two below.
    return runReceiptAction(ReceiptAction::receive);
}

QCoro::Task<void> PurchaseInvoiceDetailScreen::changeExpectedDate()
{
    return runReceiptAction(ReceiptAction::date);
}

QCoro::Task<void> PurchaseInvoiceDetailScreen::undoReceipt()
{
    return runReceiptAction(ReceiptAction::undo);
}

QCoro::Task<void> PurchaseInvoiceDetailScreen::runReceiptAction(ReceiptAction action)
{
    // Covers only the time of the request, as the flag is set in `sending`. A press while the
    // question is still open passes here and is refused by the purchase's hold inside the action,
    // without any hook being called.
    if (m_receiptBusy)
        co_return;
    const QPointer<PurchaseInvoiceDetailScreen> self(this);
    // The hooks reach the page also when the no-connection notice sends the request later.
    ReceiptActionHooks hooks;
    hooks.pickWithin365Days = true;
    // Holds `self` instead of `this`, because the hook may run after the page has closed.
    hooks.sending = [self] {
        if (!self)
            return;
        self->m_receiptBusy = true;
        self->updateBusy();
    };
    hooks.ended = [self](const ReceiptActionResult& result) {
        if (self)
            self->receiptEnded(result);
    };
    // A copy from the moment of the press; `m_invoice` is replaced in `receiptEnded` while this
    // coroutine is still waiting.
    const PurchaseInvoice shown = m_invoice;
    // The returned results are ignored since `hooks.ended` has already delivered them. Nothing
    // after the waits touches the page, which may be gone by then.
    switch (action) {
    case ReceiptAction::receive:
        co_await confirmGoodsReceipt(this, m_container, shown, std::move(hooks));
        break;
    case ReceiptAction::date:
        co_await pickExpectedReceiptDate(this, m_container, shown, std::move(hooks));
        break;
    case ReceiptAction::undo:
        co_await cancelGoodsReceipt(this, m_container, shown, std::move(hooks));
        break;
    }
}

void PurchaseInvoiceDetailScreen::receiptEnded(const ReceiptActionResult& result)
{
    // Must come before `render`, whose `updateBusy` would otherwise hide the new buttons behind
    // the ring.
    m_receiptBusy = false;
    // The purchase as the server answered it; when that fetch failed the
    // change still stands and the page keeps what it showed (the warning says so).
    if (result.invoice && result.invoice->id == m_invoice.id) {
        // The whole purchase is replaced, so badge, dates, buttons and totals all follow the same
        // answer.
        m_invoice = *result.invoice;
        render();
        return;
    }
    // No new purchase to show, after a failure or a failed fetch: the existing buttons just come
    // back.
    updateBusy();
}

// ---------------------------------------------------------------- cancel

QCoro::Task<void> PurchaseInvoiceDetailScreen::startCancel()
{
    const QPointer<PurchaseInvoiceDetailScreen> self(this);
    const bool yes = co_await confirmRowAction(this, PDT::cancelTitle, SDT::cancelQuestion, PST::no, SDT::cancelInvoice, true);
    if (!yes || !self)
        co_return;
    // One press, one key: a cancel sent again after the connection returns is the same cancel.
    const QString key = QString::fromLatin1(newIdempotencyKey());
    // The page is tested again inside, since this may run long after the question was answered.
    runWhenConnectedFor(this)([self, key]() -> QCoro::Task<void> {
        if (self)
            co_await self->cancel(key);
    });
}

// The key is taken by value because the coroutine outlives the caller's variable while it waits.
QCoro::Task<void> PurchaseInvoiceDetailScreen::cancel(QString idempotencyKey)
{
    if (m_cancelling)
        co_return;
    const QPointer<PurchaseInvoiceDetailScreen> self(this);
    // Looked up while the page still exists, so the success message can appear even if the page
    // closes before the answer.
    const QPointer<SnackHost> snacks = SnackHost::of(this);
    // Copied out of the member: after the wait `this` may be destroyed, and reading `m_container`
    // through it would be invalid. `alive` tells whether the container itself still exists.
    AppContainer* container = &m_container;
    const QPointer<AppContainer> alive(container);
    // Set before the first wait, so a second call returns at the guard above and sends nothing.
    m_cancelling = true;
    updateBusy();
    try {
        co_await PurchaseInvoiceListController(*container).cancel(m_invoice.id, idempotencyKey);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // No answer: the cancel may have gone through, and goods with it.
        if (alive && isOutcomeUnknown(failure))
            container->invalidate(productsProvider);
        if (self) {
            showErrorSnack(self, serverErrorText(failure, SDT::cancelFailed));
            self->m_cancelling = false;
            self->updateBusy();
        }
        co_return;
    }
    // Goods that were in stock left it with the purchase.
    if (alive)
        container->invalidate(productsProvider);
    if (snacks)
        snacks->show({PDT::cancelled, DetailColors::green, {}, {}});
    if (!self)
        co_return;
    self->m_cancelling = false;
    self->updateBusy();
    // Comes last, as the page is on its way out from here; true marks the cancel as done.
    closeFormPage(self, true);
}

QWidget* buildPurchaseInvoiceDetailPage(AppContainer& container, const PurchaseInvoice& invoice)
{
    // Created without a parent, so the caller must place it in one or delete it.
    return new PurchaseInvoiceDetailScreen(container, invoice);
}
