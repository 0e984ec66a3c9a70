/*
 * Loads a customer's financial summary, draws it, and turns the same JSON into a PDF to share or
 * print. CustomerHistoryView does the loading and drawing, in a roomy page style or a plainer
 * dialog style, and starts the request from its constructor. The screen and the dialog each host
 * one view and take the summary from it, so their export buttons do nothing until it has loaded.
 * The work runs in detached coroutines that hold a QPointer to their widget and test it after
 * waiting, because the user may close the widget meanwhile.
 */
#include "money/customer_history_screen.h"

#include "core/util/digits.h"
#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/date_format.h"
#include "core/util/decimal.h"
#include "core/util/error_text.h"
#include "core/util/json_format_error.h"
#include "core/util/number_format.h"
#include "money/customer_summary.h"
#include "money/money_texts.h"
#include "printing/customer_history_pdf.h"
#include "printing/store_info.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/common/progress_ring.h"
#include "widgets/feedback/feedback.h"
#include "widgets/net/connectivity_guard.h"
#include "widgets/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>


namespace {

// Ends with a space because the customer's name is appended directly.
const QString kTitlePrefix = QStringLiteral("تاریخچه ");
const QString kExport = QStringLiteral("خروجی PDF");
const QString kExportFailed = QStringLiteral("خطا در ساخت فایل PDF");
const QString kPrint = QStringLiteral("چاپ");
const QString kShare = QStringLiteral("اشتراک‌گذاری");
const QString kPrintFailed = QStringLiteral("چاپ تاریخچه ناموفق بود");
const QString kShareFailed = QStringLiteral("اشتراک‌گذاری تاریخچه ناموفق بود");

const QColor kRed(0xD3, 0x2F, 0x2F);
const QColor kGreen(0x2E, 0x7D, 0x32);
const QColor kBlueGrey(0x54, 0x6E, 0x7A);
const QColor kOrange(0xEF, 0x6C, 0x00);
const QColor kGrey(0x75, 0x75, 0x75);
const QColor kBlue(0x19, 0x76, 0xD2);

// An amount of the summary, or "مبلغ نامعلوم" when it cannot be read.
QString money(const std::optional<Decimal>& amount)
{
    return amount ? formatToman(*amount) : MoneyTexts::unreadableAmount;
}

// The defaults mean "leave as it is": 0 points keeps the widget's own font size, and a default
// QColor is invalid, so the palette stays untouched. The label has no parent until a layout adopts
// it.
QLabel* label(const QString& text, qreal points = 0, bool bold = false, const QColor& color = {})
{
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    QFont font = l->font();
    if (points > 0)
        font.setPointSizeF(points);
    font.setBold(bold);
    l->setFont(font);
    if (color.isValid()) {
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, color);
        l->setPalette(palette);
    }
    return l;
}

// A small rounded chip: the text in its colour on a light tint of it.
QLabel* chip(const QString& text, const QColor& color)
{
    auto* l = new QLabel(text);
    // The same colour serves twice: for kGreen the text is #2e7d32 and the background
    // rgba(46,125,50) at an alpha of about 0.12. The numbered placeholders are filled in the order
    // of the arg() calls.
    QColor tint = color;
    tint.setAlphaF(0.12);
    // The chip's colour is its status's.
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(%2,%3,%4,%5); border-radius: 10px;"
                                    " padding: 2px 10px; font-weight: 700; }")
                         .arg(color.name())
                         .arg(tint.red())
                         .arg(tint.green())
                         .arg(tint.blue())
                         .arg(tint.alphaF()));
    return l;
}

QFrame* card()
{
    auto* frame = new QFrame;
    applyCardDecoration(frame);
    return frame;
}

// Maps the server's payment status to the text and colour of an invoice's chip. The comparison is
// exact, so case matters.
std::pair<QString, QColor> pageStatus(const QString& status)
{
    if (status == QLatin1String("paid"))
        return {QStringLiteral("تسویه شده"), kGreen};
    if (status == QLatin1String("partial"))
        return {QStringLiteral("پرداخت ناقص"), kOrange};
    if (status == QLatin1String("pending"))
        return {QStringLiteral("در انتظار"), kRed};
    // Both spellings are accepted and give the same chip.
    if (status == QLatin1String("canceled") || status == QLatin1String("cancelled"))
        return {QStringLiteral("لغو شده"), kGrey};
    // An unknown status is shown as it came, in a neutral colour, so a new value such as
    // "refunded" is still visible to the user.
    return {status, kBlueGrey};
}

QString dateText(const QString& value)
{
    // The format with milliseconds is tried first and the plain ISO one second. Text that fits
    // neither leaves the date invalid, and it is passed on in that state.
    QDateTime date = QDateTime::fromString(value, Qt::ISODateWithMs);
    if (!date.isValid())
        date = QDateTime::fromString(value, Qt::ISODate);
    return persianDigits(jalaliLongDate(date));
}

} // namespace

// The id is taken by value so that it lives in the coroutine's frame across the wait; the client
// is a reference and has to outlive the request.
QCoro::Task<QJsonObject> fetchCustomerSummary(ApiClient& client, QString customerId)
{
    // Encoding keeps the id within one path segment: "a/b" becomes "a%2Fb". The encoded bytes are
    // plain ASCII, so the Latin-1 conversion loses nothing.
    const QString path = QStringLiteral("/customer/") + QString::fromLatin1(QUrl::toPercentEncoding(customerId))
                       + QStringLiteral("/summary");
    const ApiResponse response = co_await client.get(path);
    const QJsonValue data = response.object().value(QLatin1String("data"));
    // A missing key yields an undefined value, so an absent, null or wrongly typed "data" all
    // throw here. For the view, load() turns that into the error text.
    if (!data.isObject())
        throw JsonFormatError("the customer summary has no \"data\" object");
    co_return data.toObject();
}

// --- CustomerHistoryView

CustomerHistoryView::CustomerHistoryView(AppContainer& container, CustomerRecord customer, Style style,
                                         QWidget* parent)
    : QWidget(parent), m_container(container), m_customer(std::move(customer)), m_style(style)
{
    setObjectName(QStringLiteral("customerHistoryView"));
    m_stack = new QStackedLayout(this);
    auto* loadingPage = new QWidget;
    auto* loadingLayout = new QVBoxLayout(loadingPage);
    auto* ring = new ProgressRing;
    ring->setAccessibleName(QStringLiteral("در حال بارگذاری"));
    loadingLayout->addWidget(ring, 0, Qt::AlignCenter);
    // The first widget added to a stacked layout becomes the current one, so the ring shows until
    // render() switches to the content.
    m_stack->addWidget(loadingPage);
    // Comes last because the result is drawn into the stack built above.
    load();
}

void CustomerHistoryView::load()
{
    // The lambda captures nothing and gets what it needs as parameters. Parameters are copied into
    // the coroutine's frame, whereas captures would die with the lambda object when load()
    // returns.
    auto task = [](QPointer<CustomerHistoryView> self, AppContainer* container, QString id) -> QCoro::Task<void> {
        std::optional<QJsonObject> summary;
        QString error;
        try {
            summary = co_await fetchCustomerSummary(container->read(apiClientProvider), id);
        } catch (...) {
            // The text has to be taken inside the handler, where the exception is still current.
            // The summary stays empty, which is how render() recognises a failure.
            error = currentExceptionText();
        }
        // The view may have been closed during the request; no member may be touched before this
        // test.
        if (!self)
            co_return;
        // The fields are set before render(), which reads them, and loaded is emitted after it, so
        // listeners find the new content in place.
        self->m_loading = false;
        self->m_summary = summary;
        self->m_error = error;
        self->render();
        Q_EMIT self->loaded();
    };
    runDetached(task(this, &m_container, m_customer.id), "[CustomerHistoryView] load");
}

void CustomerHistoryView::render()
{
    // Drops what an earlier render put up, so the stack holds one content widget at a time. The
    // loading page is not m_content and stays in the stack, unseen.
    if (m_content) {
        m_stack->removeWidget(m_content);
        m_content->deleteLater();
    }
    if (!m_summary) {
        auto* error = label(QStringLiteral("خطا: ") + m_error, 0, false, kRed);
        error->setObjectName(QStringLiteral("customerHistoryError"));
        error->setAlignment(Qt::AlignCenter);
        m_content = error;
    } else {
        // Both builders return a widget without a parent; adding it to the stack below gives it
        // one.
        m_content = m_style == Style::Page ? pageContent() : dialogContent();
    }
    m_stack->addWidget(m_content);
    m_stack->setCurrentWidget(m_content);
}

// Builds the page style: a balance card, then one card per invoice with its status chip, items and
// total. The JSON is parsed anew at each call, so the widgets depend on m_summary alone.
QWidget* CustomerHistoryView::pageContent()
{
    const CustomerSummary s = CustomerSummary::fromJson(*m_summary);
    auto* scroll = new QScrollArea;
    // The body follows the width of the viewport, which lets the word-wrapped labels break instead
    // of forcing a horizontal scroll.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    scroll->setWidget(body);

    // The balance.
    // An unreadable balance has no status: it says so instead of "تسویه".
    const std::optional<Decimal> balance = s.balance;
    // The missing balance is tested first because the comparisons dereference it. A balance of 500
    // gives "بدهکار" in red and -500 gives "طلبکار" in green; the same colour is reused for the
    // amount below.
    const auto [status, color] = !balance                ? std::pair{MoneyTexts::unreadableAmount, kGrey}
                                 : *balance > Decimal() ? std::pair{QStringLiteral("بدهکار"), kRed}
                                 : *balance < Decimal() ? std::pair{QStringLiteral("طلبکار"), kGreen}
                                                        : std::pair{QStringLiteral("تسویه"), kBlueGrey};
    auto* balanceCard = card();
    balanceCard->setObjectName(QStringLiteral("customerBalanceCard"));
    auto* b = new QVBoxLayout(balanceCard);
    b->setContentsMargins(16, 14, 16, 14);
    auto* head = new QHBoxLayout;
    head->addWidget(label(QStringLiteral("وضعیت مالی"), 11.5, true), 1);
    auto* statusChip = chip(status, color);
    statusChip->setObjectName(QStringLiteral("customerBalanceStatus"));
    head->addWidget(statusChip);
    b->addLayout(head);
    b->addWidget(label(QStringLiteral("بدهکاری: ") + money(s.totalWithdrawal)));
    b->addWidget(label(QStringLiteral("بستانکاری: ") + money(s.totalDeposit)));
    // The sign is dropped because the chip already tells the direction: -500 is shown as 500
    // beside "طلبکار". A missing balance stays missing, so money() can say that it is unreadable.
    auto* final = label(QStringLiteral("بالانس نهایی: ") + money(balance ? std::optional(balance->abs()) : std::nullopt),
                        11, true, color);
    final->setObjectName(QStringLiteral("customerBalanceAmount"));
    b->addWidget(final);
    column->addWidget(balanceCard);

    if (s.invoices.isEmpty()) {
        auto* empty = label(QStringLiteral("فاکتور بازی برای این مشتری ثبت نشده"), 10.5, false, kGrey);
        empty->setObjectName(QStringLiteral("customerHistoryEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        column->addSpacing(24);
        column->addWidget(label(QStringLiteral("🧾"), 24), 0, Qt::AlignHCenter);
        column->addWidget(empty);
    } else {
        column->addWidget(label(QStringLiteral("فاکتورها"), 11.5, true));
        for (const CustomerSummaryInvoice& invoice : s.invoices) {
            auto* frame = card();
            frame->setObjectName(QStringLiteral("customerHistoryInvoice"));
            auto* v = new QVBoxLayout(frame);
            v->setContentsMargins(16, 12, 16, 12);
            auto* top = new QHBoxLayout;
            top->addWidget(label(QStringLiteral("فاکتور ") + invoice.number, 0, true), 1);
            // An invoice without a payment status gets no chip, which differs from an unknown
            // status, shown as raw text.
            if (invoice.paymentStatus) {
                const auto [text, c] = pageStatus(*invoice.paymentStatus);
                top->addWidget(chip(text, c));
            }
            v->addLayout(top);
            if (invoice.date)
                v->addWidget(label(dateText(*invoice.date), 9, false, kGrey));
            for (const CustomerSummaryItem& item : invoice.items) {
                auto* row = new QHBoxLayout;
                // An item without a name gets the general word "محصول", so that its quantity and
                // price do not stand beside a blank. The stretch of 1 pushes those two to the far
                // edge.
                row->addWidget(label(item.productName.isEmpty() ? QStringLiteral("محصول") : item.productName, 0, true),
                               1);
                row->addWidget(label(QStringLiteral("x") + persianDigits(item.quantity), 0, false, kGrey));
                row->addSpacing(16);
                row->addWidget(label(money(item.price), 0, true));
                v->addLayout(row);
            }
            auto* line = new QFrame;
            line->setFrameShape(QFrame::HLine);
            Theme::setLook(line, QStringLiteral("lightDivider"));
            v->addWidget(line);
            v->addWidget(label(QStringLiteral("جمع کل: ") + money(invoice.total), 0, true, kBlue));
            column->addWidget(frame);
        }
    }
    // Takes up the spare height, so that a short history stays at the top instead of being spread
    // over the page.
    column->addStretch(1);
    return scroll;
}

// Builds the dialog style from the same summary: a box of three totals and plainer invoice frames.
// Payment statuses are left out here, and the invoice total stands in the heading row instead of
// at the bottom.
QWidget* CustomerHistoryView::dialogContent()
{
    const CustomerSummary s = CustomerSummary::fromJson(*m_summary);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setSpacing(10);
    scroll->setWidget(body);

    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("customerSummaryBox"));
    auto* b = new QVBoxLayout(box);
    b->addWidget(label(QStringLiteral("وضعیت مالی"), 11, true));
    // Adds one line of name and value to the box. The values share an object name, so they are
    // told apart by order: withdrawals, deposits, final balance. It captures by reference and is
    // used within this function only.
    auto row = [&](const QString& name, const QString& value, bool strong) {
        auto* r = new QHBoxLayout;
        r->addWidget(label(name, 0, strong), 1);
        auto* v = label(value, 0, strong);
        v->setObjectName(QStringLiteral("customerSummaryValue"));
        r->addWidget(v);
        b->addLayout(r);
    };
    row(QStringLiteral("بدهکاری"), money(s.totalWithdrawal), false);
    row(QStringLiteral("بستانکاری"), money(s.totalDeposit), false);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    b->addWidget(line);
    // The balance keeps its sign here, unlike on the page, because this box has no chip to say who
    // owes whom.
    row(QStringLiteral("بالانس نهایی"), money(s.balance), true);
    column->addWidget(box);

    if (s.invoices.isEmpty()) {
        auto* empty = label(QStringLiteral("فاکتوری ثبت نشده"), 0, false, kGrey);
        empty->setObjectName(QStringLiteral("customerHistoryEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        column->addWidget(empty);
    } else {
        column->addWidget(label(QStringLiteral("فاکتورها"), 11, true));
        for (const CustomerSummaryInvoice& invoice : s.invoices) {
            auto* frame = new QFrame;
            frame->setObjectName(QStringLiteral("customerHistoryInvoice"));
            auto* v = new QVBoxLayout(frame);
            auto* top = new QHBoxLayout;
            top->addWidget(label(QStringLiteral("فاکتور ") + invoice.number, 0, true), 1);
            top->addWidget(label(money(invoice.total), 0, true, kGreen));
            v->addLayout(top);
            if (invoice.date)
                v->addWidget(label(dateText(*invoice.date), 8.5, false, kGrey));
            for (const CustomerSummaryItem& item : invoice.items) {
                auto* r = new QHBoxLayout;
                r->addWidget(label(item.productName), 1);
                r->addWidget(label(QStringLiteral("×") + persianDigits(item.quantity), 0, false, kGrey));
                r->addSpacing(12);
                r->addWidget(label(money(item.price)));
                v->addLayout(r);
            }
            column->addWidget(frame);
        }
    }
    // As on the page, the spare height goes below the last invoice.
    column->addStretch(1);
    return scroll;
}

// --- CustomerHistoryScreen

CustomerHistoryScreen::CustomerHistoryScreen(AppContainer& container, const CustomerRecord& customer, QWidget* parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("customerHistoryScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QHBoxLayout;
    auto* appBar = new PageAppBar;
    appBar->setTitle(kTitlePrefix + customer.name);
    bar->addWidget(appBar, 1);
    m_export = new QToolButton;
    m_export->setObjectName(QStringLiteral("customerHistoryExport"));
    m_export->setText(QStringLiteral("PDF"));
    m_export->setToolTip(kExport);
    m_export->setAccessibleName(kExport);
    m_export->setFocusPolicy(Qt::StrongFocus);
    m_export->setMinimumSize(48, 36);
    // Starts hidden beside the export button; renderExport() shows one of the two at a time.
    m_ring = new ProgressRing(18);
    m_ring->hide();
    bar->addWidget(m_ring);
    bar->addWidget(m_export);
    bar->addSpacing(12);
    column->addLayout(bar);
    // Created without a parent and adopted by the column. Its request starts right here, before
    // the export button is connected.
    m_view = new CustomerHistoryView(container, customer, CustomerHistoryView::Style::Page);
    column->addWidget(m_view, 1);
    connect(m_export, &QToolButton::clicked, this, &CustomerHistoryScreen::exportPdf);
}

// Derives the button and the ring from m_exporting, so this has to be called after each change of
// that flag.
void CustomerHistoryScreen::renderExport()
{
    m_export->setEnabled(!m_exporting);
    m_export->setVisible(!m_exporting);
    m_ring->setVisible(m_exporting);
}

void CustomerHistoryScreen::exportPdf()
{
    // Refuses a second export while one is marked as running, and does nothing while the summary
    // is loading or after it failed to load. The dereference below relies on this test.
    if (m_exporting || !m_view->summary())
        return;
    // The summary is passed by value, so the coroutine works on its own copy even if the view goes
    // away.
    runDetached(runExport(*m_view->summary()), "[CustomerHistoryScreen] exportPdf");
}

QCoro::Task<void> CustomerHistoryScreen::runExport(QJsonObject summary)
{
    // Used for access to the page after a wait, since it turns null when the page is destroyed.
    QPointer<CustomerHistoryScreen> self = this;
    // Taken out of the page now, because the member can no longer be read once the page is gone.
    AppContainer* container = &m_container;
    // Named, not a temporary of the awaited call: g++ 12 destroys such a
    // temporary twice, and a second QPointer destruction frees the page's
    // guard while others still use it.
    std::function<void()> retry = [self] {
        // A retry may be triggered long after the page was closed. It goes through exportPdf()
        // again, so its checks are repeated and the summary is read afresh.
        if (self)
            self->exportPdf();
    };
    // Without a connection nothing has been changed yet, so returning here needs no clean-up.
    if (!co_await ensureConnected(this, retry))
        co_return;
    if (!self)
        co_return;
    // Set after the connection check, so the button gives way to the ring when the real work
    // begins.
    self->m_exporting = true;
    self->renderExport();
    // The outcome is collected in locals and shown further down, after one test that the page
    // still exists, whether the export succeeded or threw.
    bool failed = false;
    QString notice;
    try {
        // The store's details are read at export time, so the PDF carries the current ones.
        const StoreInfo store = container->read(storeInfoProvider).state();
        const QString path = buildCustomerHistoryPdf(summary, store);
        // The page may be closed while sharing is under way; what follows the wait goes to a local
        // and not to a member.
        notice = (co_await shareCustomerHistoryPdf(*container, self, path)).notice();
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return;
    // A failure takes precedence over a notice, and a share that returns an empty notice shows no
    // message.
    if (failed)
        showSnackMessage(self, kExportFailed);
    else if (!notice.isEmpty())
        showSnackMessage(self, notice);
    // Success and failure both get here, so the button comes back in either case. When the page is
    // gone there is nothing to restore.
    self->m_exporting = false;
    self->renderExport();
}

// --- CustomerHistoryDialog

CustomerHistoryDialog::CustomerHistoryDialog(AppContainer& container, const CustomerRecord& customer, QWidget* parent)
    : QDialog(parent), m_container(container)
{
    setObjectName(QStringLiteral("customerHistoryDialog"));
    setWindowTitle(kTitlePrefix + customer.name);
    setAccessibleName(kTitlePrefix + customer.name);
    // The dialog opens at 600 by 620 and can be enlarged slightly, up to 640 by 700.
    setMaximumSize(640, 700);
    resize(600, 620);
    auto* column = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(label(kTitlePrefix + customer.name, 12, true), 1);
    auto* close = new QToolButton;
    close->setText(QStringLiteral("✕"));
    close->setAccessibleName(QStringLiteral("بستن"));
    close->setToolTip(QStringLiteral("بستن"));
    // Closes the dialog as a rejection, the same result as pressing Escape.
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    head->addWidget(close);
    column->addLayout(head);
    m_view = new CustomerHistoryView(container, customer, CustomerHistoryView::Style::Dialog);
    column->addWidget(m_view, 1);
    auto* buttons = new QHBoxLayout;
    m_print = new QPushButton(kPrint);
    m_print->setObjectName(QStringLiteral("customerHistoryPrint"));
    m_share = new QPushButton(kShare);
    m_share->setObjectName(QStringLiteral("customerHistoryShare"));
    m_share->setProperty("variant", QStringLiteral("outlined"));
    buttons->addWidget(m_print, 1);
    buttons->addWidget(m_share, 1);
    column->addLayout(buttons);
    m_failure = label(QString(), 0, false, kRed);
    m_failure->setObjectName(QStringLiteral("customerHistoryFailure"));
    m_failure->setAccessibleName(QStringLiteral("خطا"));
    // Hidden until run() has a failure to report; failureText() relies on this state.
    m_failure->hide();
    column->addWidget(m_failure);
    // Both buttons share run(): true prints, false shares.
    connect(m_print, &QPushButton::clicked, this, [this] { run(true); });
    connect(m_share, &QPushButton::clicked, this, [this] { run(false); });
}

QString CustomerHistoryDialog::failureText() const
{
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false while
    // the dialog is not on screen, and would then lose the text.
    return m_failure->isHidden() ? QString() : m_failure->text();
}

void CustomerHistoryDialog::run(bool print)
{
    // One flag covers both buttons, so sharing is refused while printing is under way and the
    // other way round.
    if (m_busy || !m_view->summary())
        return;
    // Set before the task starts, so a second click during its first wait is already turned away.
    m_busy = true;
    // As in the view's load(), everything is passed as a parameter, so it lives in the coroutine's
    // frame and not in a lambda that is gone once run() returns.
    auto task = [](QPointer<CustomerHistoryDialog> self, AppContainer* container, QJsonObject summary,
                   bool print) -> QCoro::Task<void> {
        QString failure;
        QString notice;
        try {
            const StoreInfo store = container->read(storeInfoProvider).state();
            const QString path = buildCustomerHistoryPdf(summary, store);
            // Printing gives no notice, so the string stays empty on that path and no snack
            // message follows.
            if (print)
                co_await printCustomerHistoryPdf(*container, self, path);
            else
                notice = (co_await shareCustomerHistoryPdf(*container, self, path)).notice();
        } catch (...) {
            // The exception is current only inside the handler, so its text is made here and shown
            // later. The fallback wording depends on which button was pressed.
            failure = serverErrorText(std::current_exception(), print ? kPrintFailed : kShareFailed);
        }
        // The dialog may have been closed while printing or sharing; a failure then goes
        // unreported, as there is nowhere left to show it.
        if (!self)
            co_return;
        // Success and failure both pass here, so the buttons work again after either.
        self->m_busy = false;
        // A share that saved the file says where it is.
        if (!notice.isEmpty())
            showSnackMessage(self, notice);
        // Said in the dialog itself, under its buttons.
        self->m_failure->setText(failure);
        // A successful run leaves the text empty, which also hides the message of an earlier
        // failed attempt.
        self->m_failure->setVisible(!failure.isEmpty());
    };
    // The summary is copied into the task, so the PDF does not depend on the view staying alive.
    runDetached(task(this, &m_container, *m_view->summary(), print), "[CustomerHistoryDialog] run");
}
