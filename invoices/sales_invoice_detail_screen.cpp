/*
 * Shows one invoice as a full page and lets the viewer share it as a PDF or cancel it. render()
 * draws the page and runs again when the permissions or the staff list change; it rebuilds the
 * header and payments but keeps the rest. Share and cancel each go in two steps: ask the user,
 * then do the work through runWhenConnectedFor. A flag shared with the opener records a shipping
 * change or a cancellation and is read when the page closes. The page can be closed during any
 * await, so the coroutines then go on through guarded pointers.
 */
#include "invoices/sales_invoice_detail_screen.h"

#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "core/util/date_format.h"
#include "core/util/error_text.h"
#include "core/util/digits.h"
#include "invoices/invoice_detail_sections.h"
#include "invoices/invoice_detail_texts.h"
#include "invoices/invoice_issuers.h"
#include "invoices/shipping_card.h"
#include "money/money_form_kit.h"
#include "printing/invoice_pdf.h"
#include "printing/store_info.h"
#include "products/products_resource.h"
#include "resources/resource_operations.h"
#include "sales/invoices_notifier.h"
#include "sales/payment_status.h"
#include "widgets/common/bottom_sheet.h"
#include "widgets/common/busy_button.h"
#include "widgets/common/dialog_await.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/common/progress_ring.h"
#include "widgets/feedback/feedback.h"
#include "widgets/feedback/snack_host.h"
#include "widgets/nav/navigator.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace D = DetailTexts;

namespace {


// The codes start at 2 because QDialog uses 0 for rejected and 1 for accepted, so a dismissed
// sheet cannot pass for a choice.
enum FormatChoice { chosenA4 = 2, chosenA5 = 3 };

// "A4" or "A5" in a bottom sheet; none when it is dismissed.
QCoro::Task<std::optional<InvoicePageFormat>> askPageFormat(QWidget* context)
{
    QPointer<BottomSheet> sheet = new BottomSheet(context, 600, 0.5);
    sheet->setObjectName(QStringLiteral("pageFormatSheet"));
    sheet->setWindowTitle(D::pageFormatTitle);
    sheet->setAccessibleName(D::pageFormatTitle);
    // The sheet deletes itself on closing, so it is not touched after the await below.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(20, 16, 20, 16);
    for (const auto& [label, code] : {std::pair{D::a4, chosenA4}, std::pair{D::a5, chosenA5}}) {
        auto* entry = new QPushButton(invoiceLineIcon(QStringLiteral("print"), Theme::colors().primary), label, sheet);
        entry->setObjectName(QStringLiteral("pageFormatEntry"));
        entry->setAccessibleName(label);
        entry->setMinimumHeight(44);
        QObject::connect(entry, &QPushButton::clicked, sheet, [sheet, code = code] { sheet->done(code); });
        column->addWidget(entry);
    }
    sheet->open();
    // Pressing A5 ends the sheet with 3, which becomes a5(). Code 0 or an empty result matches
    // neither test and gives no format.
    const std::optional<int> result = co_await dialogFinished(sheet.data());
    if (result == chosenA4)
        co_return InvoicePageFormat::a4();
    if (result == chosenA5)
        co_return InvoicePageFormat::a5();
    co_return std::nullopt;
}

} // namespace

// Works by exclusion: a status outside the list, even an unknown one, offers cancelling if the
// viewer has the permission. A part-paid invoice is in the list, so it is not offered.
bool detailOffersCancel(const SalesInvoice& invoice, const CurrentUser& viewer)
{
    static const QStringList closed{QStringLiteral("paid"), QStringLiteral("partial"), QStringLiteral("overpaid"),
                                    QStringLiteral("canceled")};
    return !closed.contains(invoice.paymentStatus) && hasPermission(viewer, QStringLiteral("invoice.cancel"));
}

SalesInvoiceDetailScreen::SalesInvoiceDetailScreen(AppContainer& container, SalesInvoice invoice, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_invoice(std::move(invoice))
{
    setObjectName(QStringLiteral("salesInvoiceDetailScreen"));
    setAccessibleName(D::invoicePrefix + invoiceDisplayNumber(m_invoice.invoiceNumber));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    const DetailPageFrame frame =
        buildDetailPageFrame(this, outer, D::invoicePrefix + invoiceDisplayNumber(m_invoice.invoiceNumber), D::cancelInvoice);
    m_bar = frame.bar;
    m_cancel = frame.cancel;
    m_cancelRing = frame.cancelRing;
    m_column = frame.column;
    connect(m_cancel, &QToolButton::clicked, this, [this] { runDetached(startCancel(), "[InvoiceDetail] cancel"); });

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("detailBottomBar"));
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(16, 8, 16, 12);
    m_share = new BusyButton(D::share, BusyButton::Look::Filled, bottom);
    m_share->setObjectName(QStringLiteral("detailShareButton"));
    m_share->setIdleIcon(invoiceLineIcon(QStringLiteral("share"), Qt::white));
    m_share->setBusyLabel(D::buildingPdf);
    m_share->setDisabledWhileBusy(true);
    m_share->setMinimumHeight(52);
    m_share->setAccessibleName(D::share);
    connect(m_share, &QPushButton::clicked, this, [this] { runDetached(startShare(), "[InvoiceDetail] share"); });
    bottomRow->addWidget(m_share);
    outer->addWidget(bottom);
    setStyleSheet(QStringLiteral("QPushButton#detailShareButton { background: %1; color: white; font-weight: 700;"
                                 " border-radius: 12px; }")
                      .arg(Theme::colors().primary.name()));

    auto& permissions = m_container.read(currentPermissionsProvider);
    // With the screen as context, the connection ends when the screen is destroyed.
    connect(&permissions, &Notifier::changed, this, [this] { render(); });
    // Must come after the frame and the share button are made, because render() and updateBusy()
    // use them without a null check.
    render();
}

// Brings the page in line with the viewer, the staff list and m_invoice. It can run any number of
// times: the parts that depend on these are deleted and made anew, the others are made on the
// first run only.
void SalesInvoiceDetailScreen::render()
{
    m_viewer = m_container.read(currentPermissionsProvider).state();
    if (!m_viewer.isStaff && !m_watchingStaff) {
        // Set before the call, so a callback that runs at once and re-enters render() does not
        // start a second watch. The watch starts at the first render with a viewer who is not
        // staff, which may come later than the first one.
        m_watchingStaff = true;
        watchIssuerStaff(m_container, this, [this](QList<IssuerStaff> staff) {
            // An unchanged list is dropped here to spare a rebuild.
            if (staff == m_staff)
                return;
            m_staff = std::move(staff);
            render();
        });
    }
    // A list loaded earlier is held back if the viewer has since become staff.
    const QList<IssuerStaff> staff = m_viewer.isStaff ? QList<IssuerStaff>() : m_staff;

    // The shipping card, the lines and the totals are built once: only the
    // header and the payments follow the viewer and the staff list, so a
    // change of those never drops a shipping dialog or a save under way.
    if (!m_content) {
        m_content = new QWidget(this);
        auto* column = new QVBoxLayout(m_content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        QPointer<SalesInvoiceDetailScreen> self(this);
        m_card = new InvoiceShippingCard(m_container, m_invoice, runWhenConnectedFor(this),
                                         [self](const SalesInvoice& answered) {
                                             if (!self)
                                                 return;
                                             // The header and payments take this copy at the next
                                             // render. The flag tells the opener that its list is
                                             // out of date.
                                             self->m_invoice = answered;
                                             *self->m_changed = true;
                                         },
                                         m_content);
        column->addWidget(m_card);
        column->addWidget(new InvoiceItemsSection(m_invoice.items, m_content));
        column->addWidget(new InvoiceTotalsSummary({m_invoice.items, m_invoice.discount, m_invoice.tax, m_invoice.total,
                                                    m_invoice.paidAmount, m_invoice.remainingAmount},
                                                   m_content));
        // Must stay the last item, since the payments go in at count() - 1. Header, card, items,
        // totals and stretch make 5, so the payments land at index 4 and the stretch moves to 5.
        column->addStretch(1);
        m_column->addWidget(m_content);
    }
    // The cast holds because the content's layout is made as a QVBoxLayout above; another layout
    // type there would break it.
    auto* column = static_cast<QVBoxLayout*>(m_content->layout());

    // Header.
    delete m_header;
    const QString customer =
        m_invoice.customerName && !m_invoice.customerName->isEmpty() ? *m_invoice.customerName : D::walkIn;
    auto* header = makeDetailHeaderCard(D::invoicePrefix + invoiceDisplayNumber(m_invoice.invoiceNumber),
                                        m_invoice.paymentStatus, D::customer, customer,
                                        persianDigits(jalaliLongDate(m_invoice.createdAt)), m_content);
    m_header = header;
    if (const std::optional<QString> issuer = IssuerDisplayName(m_invoice, m_viewer, staff))
        header->column()->addWidget(makeDetailInfoRow(D::issuer, *issuer, header));
    column->insertWidget(0, header);
    // Creating a child under a parent that is already visible does not show it, and this happens
    // on every later render.
    header->show();

    delete m_payments;
    // Cleared because the section may not be made again below; a stale pointer would be deleted
    // twice at the next render.
    m_payments = nullptr;
    if (hasPermission(m_viewer, QStringLiteral("invoice.payment")) && !m_invoice.paymentSummary.isEmpty()) {
        m_payments = new PaymentsSummarySection(m_invoice.paymentSummary, m_content);
        column->insertWidget(column->count() - 1, m_payments);   // before the stretch
        m_payments->show();
    }
    // Whether cancelling is offered depends on the viewer just read, so the buttons are set again
    // too.
    updateBusy();
}

// Derives the buttons from the two busy flags, so it must run after either changes. While
// cancelling is offered, exactly one of button and ring shows; otherwise neither does.
void SalesInvoiceDetailScreen::updateBusy()
{
    const bool offered = detailOffersCancel(m_invoice, m_viewer);
    m_cancel->setVisible(offered && !m_cancelling);
    m_cancelRing->setVisible(offered && m_cancelling);
    m_share->setBusy(m_buildingPdf);
}

// Pops only while this page is on top. If another page covers it, a pop would close that one
// instead.
void SalesInvoiceDetailScreen::closeWith(bool result)
{
    if (Navigator* navigator = Navigator::of(this); navigator && navigator->top() == this)
        navigator->pop(result);
}

// Asks for the page size first and needs the connection only afterwards. A dismissed sheet ends it
// with nothing changed.
QCoro::Task<void> SalesInvoiceDetailScreen::startShare()
{
    QPointer<SalesInvoiceDetailScreen> self(this);
    const std::optional<InvoicePageFormat> format = co_await askPageFormat(this);
    if (!self || !format)
        co_return;
    // The captures live in the lambda object, not in its coroutine frame; they are read only
    // before share() is awaited.
    runWhenConnectedFor(this)([self, format = *format]() -> QCoro::Task<void> {
        if (self)
            co_await self->share(format);
    });
}

QCoro::Task<void> SalesInvoiceDetailScreen::share(InvoicePageFormat format)
{
    // Two requests can both get past the sheet, so the second one ends here while a PDF is being
    // made.
    if (m_buildingPdf)
        co_return;
    QPointer<SalesInvoiceDetailScreen> self(this);
    m_buildingPdf = true;
    updateBusy();
    try {
        const StoreInfo store = m_container.read(storeInfoProvider).state();
        const QString path = buildInvoicePdf(m_invoice, store, format);
        const ShareOutcome outcome = co_await shareInvoicePdf(m_container, this, path);
        // A file saved that no program opened is still shared: say where it is.
        if (self && !outcome.notice().isEmpty())
            showSnackMessage(self, outcome.notice());
    } catch (...) {
        if (self)
            showErrorSnack(self, D::shareFailed);
    }
    // Placed after the try block so that success and failure both free the button.
    if (self) {
        self->m_buildingPdf = false;
        self->updateBusy();
    }
}

QCoro::Task<void> SalesInvoiceDetailScreen::startCancel()
{
    QPointer<SalesInvoiceDetailScreen> self(this);
    // The page may be closed while the question is open, so a yes counts only if the screen still
    // exists.
    const bool yes = co_await confirmRowAction(this, D::cancelInvoice, D::cancelQuestion, D::no, D::cancelInvoice, true);
    if (!yes || !self)
        co_return;
    runWhenConnectedFor(this)([self]() -> QCoro::Task<void> {
        if (self)
            co_await self->cancel();
    });
}

// Cancels on the server, then updates the rest of the app even if the page was closed meanwhile.
// Whatever is needed for that (snack host, container) is fetched before the await, while the
// screen surely exists.
QCoro::Task<void> SalesInvoiceDetailScreen::cancel()
{
    if (m_cancelling)
        co_return;
    QPointer<SalesInvoiceDetailScreen> self(this);
    const QPointer<SnackHost> snacks = SnackHost::of(this);
    AppContainer* container = &m_container;
    const QPointer<AppContainer> alive(container);
    m_cancelling = true;
    updateBusy();
    try {
        // The temporary controller lives until the whole expression ends, so it lasts through the
        // await.
        co_await InvoiceListController(*container).cancel(m_invoice.id);
    } catch (...) {
        // After a failure the button comes back for another try. If the page is gone, the error is
        // not shown.
        if (self) {
            showErrorSnack(self, serverErrorText(std::current_exception(), D::cancelFailed));
            self->m_cancelling = false;
            self->updateBusy();
        }
        co_return;
    }
    // Done before the check of `self`: the invoice is cancelled on the server whether or not the
    // page is still open.
    if (alive) {
        // The customer no longer owes the rest, and the stock came back.
        refreshAfterMoneyMoved(*container, MoneyPlace::customers);
        container->invalidate(productsProvider);
    }
    if (snacks)
        snacks->show({D::cancelled, DetailColors::green, {}, {}});
    if (!self)
        co_return;
    // The flag is set before closeWith(), because the pop can lead to the opener's callback, which
    // reads it. Closing comes last, as the screen may not outlive it.
    self->m_cancelling = false;
    *self->m_changed = true;
    self->updateBusy();
    self->closeWith(true);
}

// The page is returned without a parent, so the caller must give it an owner.
QWidget* buildSalesInvoiceDetailPage(AppContainer& container, const SalesInvoice& invoice)
{
    return new SalesInvoiceDetailScreen(container, invoice);
}

namespace {

// Loads the invoice and pushes its page. The parameters are held by value or as a guarded pointer
// because the caller has long returned when the fetch ends. `onClosed` runs only for a page that
// was opened, not after a failed fetch.
QCoro::Task<void> fetchAndOpenDetail(QPointer<QWidget> context, AppContainer* container, QString invoiceId,
                               std::function<void(bool)> onClosed)
{
    // Looked up before the await, so an error can still be shown if `context` is destroyed during
    // the fetch.
    const QPointer<SnackHost> snacks = SnackHost::of(context);
    SalesInvoice invoice;
    try {
        invoice = co_await InvoiceListController(*container).fetch(invoiceId);
    } catch (...) {
        if (snacks)
            snacks->show({serverErrorText(std::current_exception(), D::fetchFailed), errorSnackColor, {}, {}});
        co_return;
    }
    // `context` may be the navigator itself or a widget inside one. If it is gone, both lookups
    // are skipped and no page opens.
    Navigator* navigator = qobject_cast<Navigator*>(context.data());
    if (!navigator && context)
        navigator = Navigator::of(context);
    if (!navigator)
        co_return;
    auto* screen = new SalesInvoiceDetailScreen(*container, invoice);
    // A shared flag, because the callback below may run when the screen no longer exists. The
    // pop's own result is ignored, so a shipping change is reported however the page is closed.
    const std::shared_ptr<bool> changed = screen->changedFlag();
    navigator->push(screen, [changed, onClosed](const QVariant&) {
        if (onClosed)
            onClosed(*changed);
    });
}

} // namespace

// Returns at once, before the invoice is loaded. `container` is passed on by address and must
// outlive the fetch.
void openSalesInvoiceDetail(QWidget* context, AppContainer& container, const QString& invoiceId,
                            std::function<void(bool changed)> onClosed)
{
    runDetached(fetchAndOpenDetail(QPointer<QWidget>(context), &container, invoiceId, std::move(onClosed)),
                "[openSalesInvoiceDetail]");
}
