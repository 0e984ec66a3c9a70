#include "invoices/sales_invoice_list_screen.h"

#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "core/util/digits.h"
#include "core/util/error_text.h"
#include "core/util/list_query.h"
#include "invoices/invoice_export.h"
#include "invoices/invoice_issuers.h"
#include "invoices/invoice_page_texts.h"
#include "invoices/invoice_pages.h"
#include "invoices/invoice_texts.h"
#include "invoices/sales_invoice_detail_screen.h"
#include "invoices/sales_invoice_tile.h"
#include "money/accounts_resource.h"
#include "money/money_form_kit.h"
#include "resources/date_range_filter_bar.h"
#include "resources/list_gate.h"
#include "resources/resource_list_view_icons.h"
#include "resources/resource_operations.h"
#include "sales/invoices_notifier.h"
#include "widgets/common/glyphs.h"
#include "widgets/common/line_icons.h"
#include "widgets/common/numbered_pager.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/common/progress_ring.h"
#include "widgets/feedback/feedback.h"
#include "widgets/nav/navigator.h"
#include "widgets/net/connectivity_guard.h"
#include "widgets/theme/theme.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace PT = InvoicePageTexts;
namespace T = InvoiceTexts;

namespace {

enum ScreenArea { areaLoading = 0, areaError = 1, areaEmpty = 2, areaList = 3 };

const QString kUpdateKey = QStringLiteral("invoice.update");
const QString kDeleteKey = QStringLiteral("invoice.delete");
const QString kPaymentKey = QStringLiteral("invoice.payment");
const QString kAddKey = QStringLiteral("invoice.add");

std::optional<QString> stateFilter(const InvoiceFilters& filters, const char* key)
{
    for (const auto& [name, value] : filters) {
        if (name == QLatin1String(key))
            return value;
    }
    return std::nullopt;
}

void fillFilter(MoneyChoice* choice, const QList<FilterOption>& options, const std::optional<QString>& value)
{
    const QString shown = shownOption(options, value);
    choice->setEntries(options, shown);
    const QSignalBlocker block(choice->box());
    choice->box()->setCurrentIndex(std::max(0, choice->box()->findData(shown)));
}

// Delete is offered on an open invoice that nothing was paid on yet.
bool deleteOffered(const SalesInvoice& invoice)
{
    return !isInvoiceClosed(invoice) && invoice.paymentStatus != QLatin1String("partial")
        && invoice.paidAmount <= Decimal();
}

QString screenStyleSheet()
{
    const auto& c = Theme::colors();
    return QStringLiteral(R"(
QWidget#salesInvoiceListBody { background: #F5F5F5; }
QFrame#invoiceSearchBox { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }
QFrame#invoiceFilterCard { background: white; border-radius: 16px; }
QToolButton#invoiceFilterToggle { font-weight: 700; font-size: 14px; border: none; padding: 6px; text-align: right; }
QToolButton#invoiceFilterToggle:focus { border: 1px solid %1; border-radius: 8px; }
QLabel#invoiceFilterBadge { background: %2; color: %3; border-radius: 9px; min-width: 18px; max-height: 18px;
  font-size: 11px; font-weight: 700; padding: 0 5px; }
QPushButton#invoiceNewButton { background: %2; color: %3; font-weight: 700; border-radius: 24px;
  min-height: 48px; max-height: 48px; padding: 0 24px; }
QPushButton#invoiceNewButton:focus { border: 2px solid %1; }
QLabel#invoiceListError { color: %4; font-size: 14px; }
QLabel#invoiceListEmpty { color: #757575; font-size: 15px; }
)")
        .arg(c.onSurface.name(), c.primary.name(), c.onPrimary.name(), c.error.name());
}

QWidget* centredColumn(const QList<QWidget*>& content)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addStretch(1);
    for (QWidget* widget : content)
        column->addWidget(widget, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

QCoro::Task<void> reloadList(QPointer<AppContainer> container, std::optional<int> page)
{
    if (container)
        co_await InvoiceListController(*container).refresh(page);
}

QCoro::Task<void> searchList(QPointer<AppContainer> container, QString text)
{
    if (container)
        InvoiceListController(*container).search(text);
    co_return;
}

} // namespace

int activeFilterCount(const InvoiceListState& state)
{
    int count = 0;
    for (const char* key : {"payment_status", "date_range", "shipping_status", "created_by"}) {
        const std::optional<QString> value = stateFilter(state.filters, key);
        if (value && !value->isEmpty())
            ++count;
    }
    return count + (state.selectedMonth ? 1 : 0);
}

QString invoicePagerSummary(int page, int pages, int total)
{
    const QString text = PT::pageWord + QString::number(page) + PT::ofWord + QString::number(pages)
        + QStringLiteral(" — ") + QString::number(total) + PT::invoicesWord;
    return persianDigits(text);
}

SalesInvoiceListScreen::SalesInvoiceListScreen(QWidget* parent)
    : SalesInvoiceListScreen(AppContainer::instance(), parent)
{
}

SalesInvoiceListScreen::SalesInvoiceListScreen(AppContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("salesInvoiceListScreen"));
    build();
    follow();
    // The search that the shared list is searched by (here, on the workspace
    // tab or on an earlier visit), so the field never hides it.
    m_search->setText(notifier().state().search);
    m_clear->setVisible(!m_search->text().isEmpty());
    auto& permissions = container.read(currentPermissionsProvider);
    connect(&permissions, &Notifier::changed, this, [this] { userChanged(); });
    connect(&container, &AppContainer::invalidated, this, [this] {
        if (&m_container.read(InvoicesProvider) != m_notifier.data()) {
            follow();
            render();
        }
    });
    userChanged();
}

SalesInvoiceListScreen::~SalesInvoiceListScreen() = default;

bool SalesInvoiceListScreen::searchPending() const
{
    return m_searchDebounce->isActive();
}

InvoicesNotifier& SalesInvoiceListScreen::notifier() const
{
    return m_container.read(InvoicesProvider);
}

void SalesInvoiceListScreen::follow()
{
    if (m_notifier)
        disconnect(m_notifier, nullptr, this, nullptr);
    m_notifier = &notifier();
    connect(m_notifier, &Notifier::changed, this, [this] { render(); });
}

void SalesInvoiceListScreen::build()
{
    setStyleSheet(screenStyleSheet());
    const auto& c = Theme::colors();
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // The app bar: title, reload, export.
    m_bar = new PageAppBar(PageAppBar::TitlePlacement::Start, this);
    m_bar->setTitle(PT::listTitle);
    auto* barRow = qobject_cast<QHBoxLayout*>(m_bar->layout());
    m_reload = new QToolButton(m_bar);
    m_reload->setObjectName(QStringLiteral("invoiceReload"));
    m_reload->setIcon(glyphIcon(Glyph::Refresh, 22, c.onSurface));
    m_reload->setIconSize(QSize(22, 22));
    m_reload->setAutoRaise(true);
    m_reload->setToolTip(PT::reload + QStringLiteral(" (F5)"));
    m_reload->setAccessibleName(PT::reload);
    m_reload->setCursor(Qt::PointingHandCursor);
    const QPointer<SalesInvoiceListScreen> self(this);
    m_export = makeExportMenuButton(m_bar, [self](const QString& format) {
        if (self)
            runDetached(self->exportInvoices(format), "[SalesInvoiceListScreen] export");
    });
    if (barRow) {
        barRow->addWidget(m_reload);
        barRow->addWidget(m_export);
    }
    root->addWidget(m_bar);

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("salesInvoiceListBody"));
    body->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(10);

    // The search field: icon at the start, the clear button while it holds text.
    auto* searchBox = new QFrame(body);
    searchBox->setObjectName(QStringLiteral("invoiceSearchBox"));
    searchBox->setFixedHeight(44);
    auto* searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(10, 0, 6, 0);
    auto* searchIcon = new QLabel(searchBox);
    searchIcon->setPixmap(listIconPixmap(ListIcon::search, 20, c.onSurfaceVariant));
    searchRow->addWidget(searchIcon);
    m_search = new QLineEdit(searchBox);
    m_search->setObjectName(QStringLiteral("invoiceSearchField"));
    m_search->setFrame(false);
    m_search->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; }"));
    m_search->setPlaceholderText(PT::searchHint);
    m_search->setAccessibleName(PT::searchHint);
    searchRow->addWidget(m_search, 1);
    m_clear = new QToolButton(searchBox);
    m_clear->setObjectName(QStringLiteral("invoiceSearchClear"));
    m_clear->setIcon(listIcon(ListIcon::clear, c.onSurfaceVariant));
    m_clear->setAutoRaise(true);
    m_clear->setToolTip(PT::clearSearch);
    m_clear->setAccessibleName(PT::clearSearch);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->hide();
    searchRow->addWidget(m_clear);
    column->addWidget(searchBox);
    m_searchDebounce = new QTimer(this);
    m_searchDebounce->setSingleShot(true);
    m_searchDebounce->setInterval(searchDelayMs);

    column->addWidget(buildFilterPanel());

    // The list: progress, error, empty, or the cards.
    m_areaHolder = new QWidget(body);
    m_area = new QStackedLayout(m_areaHolder);
    auto* ring = new ProgressRing(36);
    ring->setAccessibleName(PT::loading);
    m_area->insertWidget(areaLoading, centredColumn({ring}));
    auto* errorIcon = new QLabel;
    errorIcon->setPixmap(listIconPixmap(ListIcon::error, 48, c.error));
    m_error = new QLabel;
    m_error->setObjectName(QStringLiteral("invoiceListError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    m_retry = new QPushButton(glyphIcon(Glyph::Refresh, 18, c.primary), PT::retry);
    m_retry->setObjectName(QStringLiteral("invoiceRetry"));
    m_retry->setAccessibleName(PT::retry);
    m_retry->setCursor(Qt::PointingHandCursor);
    m_area->insertWidget(areaError, centredColumn({errorIcon, m_error, m_retry}));
    m_emptyIcon = new QLabel;
    m_empty = new QLabel;
    m_empty->setObjectName(QStringLiteral("invoiceListEmpty"));
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setAlignment(Qt::AlignCenter);
    m_area->insertWidget(areaEmpty, centredColumn({m_emptyIcon, m_empty}));
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("invoiceTileScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* tilesHolder = new QWidget(scroll);
    auto* tilesRow = new QHBoxLayout(tilesHolder);
    tilesRow->setContentsMargins(0, 4, 0, 0);
    auto* tilesBox = new QWidget(tilesHolder);
    tilesBox->setMaximumWidth(760);
    m_tileColumn = new QVBoxLayout(tilesBox);
    m_tileColumn->setContentsMargins(4, 0, 4, 0);
    m_tileColumn->setSpacing(12);
    m_tileColumn->addSpacing(88);   // room for the floating button under the last card
    m_tileColumn->addStretch(1);
    tilesRow->addStretch(1);
    tilesRow->addWidget(tilesBox, 100);
    tilesRow->addStretch(1);
    scroll->setWidget(tilesHolder);
    m_area->insertWidget(areaList, scroll);
    column->addWidget(m_areaHolder, 1);
    root->addWidget(body, 1);

    m_pager = new NumberedPager(this);
    m_pager->hide();
    root->addWidget(m_pager);

    m_add = new QPushButton(listIcon(ListIcon::add, c.onPrimary), PT::newInvoice, this);
    m_add->setObjectName(QStringLiteral("invoiceNewButton"));
    m_add->setAccessibleName(PT::newInvoice);
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->hide();

    AppContainer* container = &m_container;
    const QPointer<AppContainer> alive(container);
    const auto reload = [this, alive] { runWhenConnected([alive] { return reloadList(alive, std::nullopt); }); };
    connect(m_reload, &QToolButton::clicked, this, reload);
    connect(m_retry, &QPushButton::clicked, this, reload);
    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, reload);
    connect(m_search, &QLineEdit::textEdited, this, [this] {
        m_clear->setVisible(!m_search->text().isEmpty());
        m_searchDebounce->start();   // a newer keystroke replaces the pending search
    });
    connect(m_searchDebounce, &QTimer::timeout, this, [this] { searchNow(m_search->text()); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        m_searchDebounce->stop();
        searchNow(m_search->text());
    });
    connect(m_clear, &QToolButton::clicked, this, [this] {
        m_searchDebounce->stop();
        m_search->clear();
        m_clear->hide();
        m_search->setFocus();
        searchNow(QString());
    });
    connect(m_pager, &NumberedPager::pageRequested, this, [this, alive](int page) {
        runWhenConnected([alive, page] { return reloadList(alive, page); });
    });
    connect(m_add, &QPushButton::clicked, this, [this, container] {
        const QPointer<SalesInvoiceListScreen> screen(this);
        runWhenConnected([screen, container] { return newInvoice(screen, container); });
    });
}

QWidget* SalesInvoiceListScreen::buildFilterPanel()
{
    const auto& c = Theme::colors();
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("invoiceFilterCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 6, 12, 6);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    m_filterToggle = new QToolButton(card);
    m_filterToggle->setObjectName(QStringLiteral("invoiceFilterToggle"));
    m_filterToggle->setText(PT::filters);
    m_filterToggle->setIcon(listIcon(ListIcon::search, c.onSurface));
    m_filterToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_filterToggle->setCheckable(true);
    m_filterToggle->setAutoRaise(true);
    m_filterToggle->setAccessibleName(PT::filters);
    m_filterToggle->setCursor(Qt::PointingHandCursor);
    header->addWidget(m_filterToggle);
    m_badge = new QLabel(card);
    m_badge->setObjectName(QStringLiteral("invoiceFilterBadge"));
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->hide();
    header->addWidget(m_badge);
    header->addStretch(1);
    auto* chevron = new QLabel(card);
    chevron->setPixmap(lineIconPixmap(LineIcon::ChevronDown, 18, {c.onSurfaceVariant}));
    header->addWidget(chevron);
    column->addLayout(header);

    m_filterBody = new QWidget(card);
    auto* grid = new QVBoxLayout(m_filterBody);
    grid->setContentsMargins(0, 0, 0, 6);
    grid->setSpacing(10);
    m_paymentStatus = new MoneyChoice(T::paymentStatus, m_filterBody);
    m_month = new MoneyChoice(T::month, m_filterBody);
    m_dateRange = new MoneyChoice(T::dateRange, m_filterBody);
    m_rangeBar = new DateRangeFilterBar(std::nullopt, std::nullopt, m_filterBody);
    m_shippingStatus = new MoneyChoice(T::shippingStatus, m_filterBody);
    m_issuer = new MoneyChoice(T::issuer, m_filterBody);
    m_issuer->hide();
    auto* pair = new QHBoxLayout;
    pair->setSpacing(10);
    pair->addWidget(m_paymentStatus, 1);
    pair->addWidget(m_month, 1);
    grid->addLayout(pair);
    grid->addWidget(m_dateRange);
    grid->addWidget(m_rangeBar);
    grid->addWidget(m_shippingStatus);
    grid->addWidget(m_issuer);
    m_filterBody->hide();
    column->addWidget(m_filterBody);
    connect(m_filterToggle, &QToolButton::toggled, this, [this, chevron](bool open) {
        m_filterBody->setVisible(open);
        chevron->setPixmap(lineIconPixmap(open ? LineIcon::ChevronUp : LineIcon::ChevronDown, 18,
                                          {Theme::colors().onSurfaceVariant}));
    });

    // Filter changes go without the connectivity check.
    const auto filterTo = [this](MoneyChoice* choice, const char* key) {
        connect(choice, &MoneyChoice::picked, this, [this, key](const QString& value) {
            InvoiceListController(m_container)
                .setFilter(QString::fromLatin1(key), value.isEmpty() ? std::nullopt : std::optional<QString>(value));
        });
    };
    filterTo(m_paymentStatus, "payment_status");
    filterTo(m_dateRange, "date_range");
    filterTo(m_shippingStatus, "shipping_status");
    filterTo(m_issuer, "created_by");
    connect(m_month, &MoneyChoice::picked, this, [this](const QString& value) {
        notifier().setMonth(value.isEmpty() ? std::nullopt : std::optional<int>(value.toInt()));
    });
    connect(m_rangeBar, &DateRangeFilterBar::rangeChanged, this,
            [this](const std::optional<QString>& from, const std::optional<QString>& to) {
                notifier().setDateRange(from, to);
            });
    return card;
}

void SalesInvoiceListScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    placeAddButton();
    if (m_firstShown)
        return;
    m_firstShown = true;
    // After the first frame: the page that the shared state holds.
    QTimer::singleShot(0, this, [this] {
        m_requested = true;
        runDetached(InvoiceListController(m_container).refresh(), "[SalesInvoiceListScreen] first load");
    });
}

void SalesInvoiceListScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeAddButton();
}

void SalesInvoiceListScreen::placeAddButton()
{
    // Over the list's end corner, above the pager.
    m_add->adjustSize();
    const QRect area = m_areaHolder->geometry().translated(m_areaHolder->parentWidget()->pos());
    const int x = layoutDirection() == Qt::RightToLeft ? area.left() + 16 : area.right() - m_add->width() - 16;
    m_add->move(x, area.bottom() - m_add->height() - 16);
    m_add->raise();
}

void SalesInvoiceListScreen::userChanged()
{
    m_user = m_container.read(currentPermissionsProvider).state();
    m_add->setVisible(hasPermission(m_user, kAddKey));
    placeAddButton();
    watchBanks();
    if (!m_user.isStaff && !m_watchingStaff) {
        m_watchingStaff = true;
        watchIssuerStaff(m_container, this, [this](QList<IssuerStaff> staff) {
            m_staff = std::move(staff);
            ++m_stamp;
            render();
        });
    }
    ++m_stamp;
    render();
}

void SalesInvoiceListScreen::watchBanks()
{
    // Without "invoice.payment" the bank accounts are not asked for; cash
    // boxes are not consulted here.
    if (m_banks || !hasPermission(m_user, kPaymentKey))
        return;
    m_banks = std::make_unique<PreloadWatch<BankAccountRecord>>(m_container, bankAccountsProvider,
                                                               ListQuery(1, 10, QString(), std::nullopt, true, {}),
                                                               this, [this] {
                                                                   ++m_stamp;
                                                                   render();
                                                               });
    m_banks->start();
}

void SalesInvoiceListScreen::render()
{
    const InvoiceListState& state = notifier().state();
    const bool anyBank = m_banks && m_banks->started() && m_banks->state().value()
        && !m_banks->state().value()->data().isEmpty();
    m_canPay = hasPermission(m_user, kPaymentKey) && anyBank;
    m_issuerShown = showIssuer(m_user, m_staff);
    renderFilters(state);
    renderList(state);
}

void SalesInvoiceListScreen::renderFilters(const InvoiceListState& state)
{
    fillFilter(m_paymentStatus, paymentStatusOptions(), stateFilter(state.filters, "payment_status"));
    fillFilter(m_month, monthOptions(),
               state.selectedMonth ? std::optional<QString>(QString::number(*state.selectedMonth)) : std::nullopt);
    fillFilter(m_dateRange, dateRangeOptions(), stateFilter(state.filters, "date_range"));
    m_rangeBar->setRange(stateFilter(state.filters, "from_date"), stateFilter(state.filters, "to_date"));
    fillFilter(m_shippingStatus, shippingStatusOptions(), stateFilter(state.filters, "shipping_status"));
    m_issuer->setVisible(m_issuerShown);
    if (m_issuerShown)
        fillFilter(m_issuer, issuerOptions(m_user, m_staff), stateFilter(state.filters, "created_by"));
    const int count = activeFilterCount(state);
    m_badge->setVisible(count > 0);
    m_badge->setText(persianDigits(QString::number(count)));
    m_badge->setAccessibleName(persianDigits(QString::number(count)) + QLatin1Char(' ') + PT::activeFilters);
}

void SalesInvoiceListScreen::renderList(const InvoiceListState& state)
{
    if (state.loading || (!m_requested && state.items.isEmpty() && !state.error)) {
        m_shown = Shown::loading;
    } else if (state.error) {
        m_shown = Shown::error;
        m_error->setText(PT::errorPrefix + *state.error);
    } else if (state.items.isEmpty()) {
        m_shown = Shown::empty;
        const bool narrowed = activeFilterCount(state) > 0 || !m_search->text().isEmpty();
        m_empty->setText(narrowed ? PT::noMatch : PT::noInvoices);
        m_emptyIcon->setPixmap(narrowed ? listIconPixmap(ListIcon::search, 56, QColor(0x9E, 0x9E, 0x9E))
                                        : listIconPixmap(ListIcon::emptyBox, 56, QColor(0x9E, 0x9E, 0x9E)));
    } else {
        m_shown = Shown::list;
    }
    m_area->setCurrentIndex(m_shown == Shown::loading ? areaLoading
                            : m_shown == Shown::error ? areaError
                            : m_shown == Shown::empty ? areaEmpty
                                                      : areaList);

    m_pager->setVisible(state.pages > 1);
    m_pager->setPages(state.page, state.pages, invoicePagerSummary(state.page, state.pages, state.total));

    // The cards, rebuilt only when the page or what they offer changed.
    if (state.items == m_tileRows && m_tileStamp == m_stamp)
        return;
    m_tileRows = state.items;
    m_tileStamp = m_stamp;
    // Old cards go after the current event (a click in one may still be running).
    for (SalesInvoiceTile* tile : std::as_const(m_tiles)) {
        m_tileColumn->removeWidget(tile);
        tile->hide();
        tile->deleteLater();
    }
    m_tiles.clear();
    const QPointer<SalesInvoiceListScreen> self(this);
    AppContainer* container = &m_container;
    const bool canEdit = hasPermission(m_user, kUpdateKey);
    const bool canDelete = hasPermission(m_user, kDeleteKey);
    int index = 0;
    for (const SalesInvoice& invoice : state.items) {
        const bool closed = isInvoiceClosed(invoice);
        const QString id = invoice.id;
        SalesInvoiceTile::Action onView = [self, container, id] {
            if (!self)
                return;
            self->runWhenConnected([self, container, id]() -> QCoro::Task<void> {
                // The detail page fetches the invoice afresh; nothing reloads
                // when it closes (its changes reach the shared list).
                if (self)
                    openSalesInvoiceDetail(self, *container, id, {});
                co_return;
            });
        };
        SalesInvoiceTile::Action onEdit;
        if (canEdit && !closed) {
            onEdit = [self, container, invoice] {
                if (self)
                    self->runWhenConnected([self, container, invoice] { return editInvoice(self, container, invoice); });
            };
        }
        SalesInvoiceTile::Action onPay;
        if (!closed && m_canPay) {
            onPay = [self, container, id] {
                if (self)
                    self->runWhenConnected([self, container, id] { return payInvoice(self, container, id); });
            };
        }
        SalesInvoiceTile::Action onDelete;
        if (canDelete && deleteOffered(invoice)) {
            onDelete = [self, container, id] {
                if (self)
                    runDetached(confirmDelete(self, container, id), "[SalesInvoiceListScreen] delete");
            };
        }
        auto* tile = new SalesInvoiceTile(invoice, onView, onEdit, onDelete, onPay, m_canPay,
                                          IssuerDisplayName(invoice, m_user, m_staff));
        // A card keeps its full height; the list scrolls.
        tile->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_tileColumn->insertWidget(index++, tile);
        m_tiles.append(tile);
    }
}

void SalesInvoiceListScreen::searchNow(const QString& text)
{
    const QPointer<AppContainer> alive(&m_container);
    runWhenConnected([alive, text] { return searchList(alive, text); });
}

void SalesInvoiceListScreen::runWhenConnected(std::function<QCoro::Task<void>()> action)
{
    runDetached(whenConnected(QPointer<QWidget>(this), std::move(action)), "[SalesInvoiceListScreen] action");
}

QCoro::Task<void> SalesInvoiceListScreen::whenConnected(QPointer<QWidget> self, std::function<QCoro::Task<void>()> action)
{
    std::function<void()> retry = [action] { runDetached(action(), "[SalesInvoiceListScreen] retry"); };
    const bool online = co_await ensureConnected(self, std::move(retry));
    if (!online || !self)
        co_return;
    co_await action();
}

QCoro::Task<void> SalesInvoiceListScreen::exportInvoices(QString format)
{
    return exportInvoiceList(QPointer<QWidget>(this), m_container, QStringLiteral("/invoice"),
                             QStringLiteral("invoices"), std::move(format));
}

// Pushes `page` over the screen; `onTrue` runs when it closes with true.
static void pushPage(QWidget* screen, QWidget* page, std::function<void()> onTrue)
{
    Navigator* navigator = Navigator::of(screen);
    if (!navigator) {
        delete page;
        return;
    }
    navigator->push(page, [onTrue = std::move(onTrue)](const QVariant& result) {
        if (result.toBool() && onTrue)
            onTrue();
    });
}

QCoro::Task<void> SalesInvoiceListScreen::editInvoice(QPointer<SalesInvoiceListScreen> self, AppContainer* container,
                                                      SalesInvoice invoice)
{
    if (!self)
        co_return;
    const QPointer<AppContainer> alive(container);
    pushPage(self, new EditInvoicePage(*container, invoice), [alive] {
        runDetached(reloadList(alive, std::nullopt), "[SalesInvoiceListScreen] after edit");
    });
}

QCoro::Task<void> SalesInvoiceListScreen::payInvoice(QPointer<SalesInvoiceListScreen> self, AppContainer* container,
                                                     QString id)
{
    const QPointer<AppContainer> alive(container);
    SalesInvoice fresh;
    try {
        fresh = co_await InvoiceListController(*container).fetch(id);
    } catch (...) {
        co_return;   // the list shows the stored error
    }
    if (!self || !alive)
        co_return;
    pushPage(self, new InvoicePaymentPage(*container, fresh), [alive] {
        runDetached(reloadList(alive, std::nullopt), "[SalesInvoiceListScreen] after payment");
    });
}

QCoro::Task<void> SalesInvoiceListScreen::newInvoice(QPointer<SalesInvoiceListScreen> self, AppContainer* container)
{
    if (!self)
        co_return;
    const QPointer<AppContainer> alive(container);
    pushPage(self, new NewInvoicePage(*container), [alive] {
        runDetached(reloadList(alive, std::nullopt), "[SalesInvoiceListScreen] after new invoice");
    });
}

QCoro::Task<void> SalesInvoiceListScreen::confirmDelete(QPointer<SalesInvoiceListScreen> self, AppContainer* container,
                                                        QString id)
{
    if (!self)
        co_return;
    const bool yes = co_await confirmRowAction(self, T::deleteTitle, T::deleteQuestion, T::no, T::remove, true);
    if (!yes || !self)
        co_return;
    self->runWhenConnected([self, container, id] { return deleteInvoice(self, container, id); });
}

QCoro::Task<void> SalesInvoiceListScreen::deleteInvoice(QPointer<SalesInvoiceListScreen> self, AppContainer* container,
                                                        QString id)
{
    const QPointer<AppContainer> alive(container);
    if (!alive)
        co_return;
    try {
        co_await InvoiceListController(*container).del(id);
    } catch (...) {
        showErrorSnackIfMounted(QPointer<QWidget>(self.data()),
                                serverErrorText(std::current_exception(), PT::deleteFailed));
        co_return;
    }
    if (alive)
        refreshAfterMoneyMoved(*alive, MoneyPlace::customers);
}
