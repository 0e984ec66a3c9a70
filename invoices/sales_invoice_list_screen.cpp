/*
 * Drives the invoice list page: it shows the state of the shared InvoicesNotifier and turns clicks
 * into calls on InvoiceListController, on the notifier, or into pages pushed over the list. Input
 * never changes the cards directly; it changes the shared state, whose changed signal leads to
 * render(), and that fills in filters, body, pager and tiles. Changes of user, issuer staff or
 * bank accounts also end in render(), after raising m_stamp so that the tiles are rebuilt even
 * when the rows are the same. The constructor must build the widgets before it follows the
 * notifier and reads the user, because render() uses them all. Actions that may outlive the page
 * carry guarded pointers and test them again after a wait.
 */
#include "invoices/sales_invoice_list_screen.h"

#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "core/util/digits.h"
#include "core/util/error_text.h"
#include "core/util/list_query.h"
#include "invoices/invoice_export.h"
#include "invoices/invoice_issuers.h"
#include "invoices/invoice_list_screen_kit.h"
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

const QString kUpdateKey = QStringLiteral("invoice.update");
const QString kDeleteKey = QStringLiteral("invoice.delete");
const QString kPaymentKey = QStringLiteral("invoice.payment");
const QString kAddKey = QStringLiteral("invoice.add");

// Delete is offered on an open invoice that nothing was paid on yet.
bool deleteOffered(const SalesInvoice& invoice)
{
    // The status is tested besides the amount, so a "partial" invoice is refused even if its paid
    // amount reads zero. An open invoice with 0 paid passes, one with 50 paid does not.
    return !isInvoiceClosed(invoice) && invoice.paymentStatus != QLatin1String("partial")
        && invoice.paidAmount <= Decimal();
}

// Takes the container and not the screen, since it also runs after a pushed page closes or a
// connection returns, when the screen may be gone. An empty `page` is handed on to refresh() as it
// is.
QCoro::Task<void> reloadList(QPointer<AppContainer> container, std::optional<int> page)
{
    if (container)
        co_await InvoiceListController(*container).refresh(page);
}

QCoro::Task<void> searchList(QPointer<AppContainer> container, QString text)
{
    if (container)
        InvoiceListController(*container).search(text);
    // Nothing is awaited here; this statement makes the function a coroutine, so that it can
    // return the Task that runWhenConnected() expects.
    co_return;
}

} // namespace

int activeFilterCount(const InvoiceListState& state)
{
    int count = 0;
    // A key that is present with an empty text counts as not set. With payment_status "paid",
    // created_by "" and a month chosen, the loop gives 1 and the month makes it 2.
    for (const char* key : {"payment_status", "date_range", "shipping_status", "created_by"}) {
        const std::optional<QString> value = filterValue(state.filters, key);
        if (value && !value->isEmpty())
            ++count;
    }
    return count + (state.selectedMonth ? 1 : 0);
}

SalesInvoiceListScreen::SalesInvoiceListScreen(QWidget* parent)
    : SalesInvoiceListScreen(AppContainer::instance(), parent)
{
}

// The order matters: build() creates the widgets, follow() connects the notifier, and
// userChanged() at the end does the first render, which reads the search field filled in between.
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
    // An invalidation can replace the notifier behind InvoicesProvider. Comparing addresses skips
    // invalidations that left it in place; after a replacement the screen would otherwise keep
    // listening to the old one.
    connect(&container, &AppContainer::invalidated, this, [this] {
        if (&m_container.read(InvoicesProvider) != m_notifier.data()) {
            follow();
            render();
        }
    });
    // The signal above reports later changes only, so the current user is taken in here by hand.
    userChanged();
}

// Defaulted here and not in the header, where PreloadWatch is only declared: the unique_ptr in
// m_banks needs the full type to delete it.
SalesInvoiceListScreen::~SalesInvoiceListScreen() = default;

bool SalesInvoiceListScreen::searchPending() const
{
    return m_searchDebounce->isActive();
}

// Reads the container on each call instead of using m_notifier, so callers get the current
// notifier even before follow() has run again.
InvoicesNotifier& SalesInvoiceListScreen::notifier() const
{
    return m_container.read(InvoicesProvider);
}

// Drops the connections to the previous notifier first; otherwise a second call on the same one
// would render twice for each change.
void SalesInvoiceListScreen::follow()
{
    if (m_notifier)
        disconnect(m_notifier, nullptr, this, nullptr);
    m_notifier = &notifier();
    connect(m_notifier, &Notifier::changed, this, [this] { render(); });
}

void SalesInvoiceListScreen::build()
{
    AppContainer* container = &m_container;
    const QPointer<AppContainer> alive(container);
    const QPointer<SalesInvoiceListScreen> self(this);
    // The inner reload and page actions hold the guarded container instead of the screen, because
    // an action kept back while offline may start after the page has closed. The filterCard
    // callback sets the filter widgets that renderFilters() later uses, so it has to have run
    // before the first render.
    const ListScreenFrame frame = buildListScreenFrame(
        this,
        {.title = PT::listTitle,
         .bodyName = QStringLiteral("salesInvoiceListBody"),
         .searchHint = PT::searchHint,
         .loadingName = PT::loading,
         .addLabel = PT::newInvoice,
         .searchDelayMs = searchDelayMs,
         .filterCard = [this] { return buildFilterPanel(); },
         .onExport =
             [self](const QString& format) {
                 if (self)
                     runDetached(self->exportInvoices(format), "[SalesInvoiceListScreen] export");
             },
         .onSearch = [this](const QString& text) { searchNow(text); },
         .onReload = [this, alive] { runWhenConnected([alive] { return reloadList(alive, std::nullopt); }); },
         .onPage = [this, alive](int page) { runWhenConnected([alive, page] { return reloadList(alive, page); }); },
         .onAdd = [this, self, container] {
             runWhenConnected([self, container] { return newInvoice(self, container); });
         }});
    m_bar = frame.bar;
    m_reload = frame.reload;
    m_export = frame.exportButton;
    m_search = frame.search.field;
    m_clear = frame.search.clear;
    m_searchDebounce = frame.searchDebounce;
    m_areaHolder = frame.area.holder;
    m_area = frame.area.stack;
    m_error = frame.area.error;
    m_retry = frame.area.retry;
    m_empty = frame.area.empty;
    m_emptyIcon = frame.area.emptyIcon;
    m_tileColumn = frame.area.tiles;
    m_pager = frame.pager;
    m_add = frame.add;
    // Stays hidden until userChanged() finds the "invoice.add" permission.
    m_add->hide();
}

// Choices stored under a filter key go through the controller, while the month and the from/to
// dates go straight to the notifier. No widget is updated here after a pick; renderFilters() sets
// them from the shared state.
QWidget* SalesInvoiceListScreen::buildFilterPanel()
{
    const ListFilterCard card = makeListFilterCard(this);
    m_filterToggle = card.toggle;
    m_badge = card.badge;
    m_filterBody = card.body;
    const PeriodFilters period = addPeriodFilters(
        card, this,
        {.setFilter = [this](const QString& key,
                             const std::optional<QString>& value) { InvoiceListController(m_container).setFilter(key, value); },
         .setMonth = [this](std::optional<int> month) { notifier().setMonth(month); },
         .setDateRange = [this](const std::optional<QString>& from,
                                const std::optional<QString>& to) { notifier().setDateRange(from, to); }});
    m_paymentStatus = period.paymentStatus;
    m_month = period.month;
    m_dateRange = period.dateRange;
    m_rangeBar = period.rangeBar;
    m_shippingStatus = new MoneyChoice(T::shippingStatus, m_filterBody);
    m_issuer = new MoneyChoice(T::issuer, m_filterBody);
    m_issuer->hide();
    card.rows->addWidget(m_shippingStatus);
    card.rows->addWidget(m_issuer);
    // Both choices share one handler that differs by key. The keys are string literals, so the
    // pointer captured by the lambda stays valid as long as the program runs.
    for (auto [choice, key] : {std::pair{m_shippingStatus, "shipping_status"}, std::pair{m_issuer, "created_by"}}) {
        connect(choice, &MoneyChoice::picked, this, [this, key](const QString& value) {
            InvoiceListController(m_container).setFilter(QString::fromLatin1(key), choiceValue(value));
        });
    }
    return card.card;
}

// Show events come again whenever the page is shown anew, so m_firstShown limits the initial load
// to once. The button is placed before that test because its place has to be right on later shows
// too.
void SalesInvoiceListScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    placeAddButton();
    if (m_firstShown)
        return;
    m_firstShown = true;
    // After the first frame: the page that the shared state holds.
    QTimer::singleShot(0, this, [this] {
        // Set before the refresh starts: from here on an empty list means that there are no
        // invoices, not that nobody has asked yet. The timer is bound to this screen, so it does
        // not fire if the screen is destroyed first.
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
    placeFloatingButton(m_add, m_areaHolder);
}

// m_user is replaced first, since the permission checks, the bank watch and render() below all
// read it. This runs again on each change of permissions, so the watches it starts guard
// themselves against a second start.
void SalesInvoiceListScreen::userChanged()
{
    m_user = m_container.read(currentPermissionsProvider).state();
    m_add->setVisible(hasPermission(m_user, kAddKey));
    placeAddButton();
    watchBanks();
    // The flag is never reset, so the staff watch is set up at most once, for the first user seen
    // here who is not staff.
    if (!m_user.isStaff && !m_watchingStaff) {
        m_watchingStaff = true;
        watchIssuerStaff(m_container, this, [this](QList<IssuerStaff> staff) {
            m_staff = std::move(staff);
            // The tiles carry issuer names taken from m_staff. Without a new stamp renderList()
            // would see the same rows and keep the cards with the old names.
            ++m_stamp;
            render();
        });
    }
    ++m_stamp;
    render();
}

// Creates the watch once, when the permission is first seen. It is kept if the permission is lost
// later, which is why render() tests the permission again.
void SalesInvoiceListScreen::watchBanks()
{
    // Without "invoice.payment" the bank accounts are not asked for; cash
    // boxes are not consulted here.
    if (m_banks || !hasPermission(m_user, kPaymentKey))
        return;
    m_banks = std::make_unique<PreloadWatch<BankAccountRecord>>(m_container, bankAccountsProvider, payAccountsQuery(),
                                                               this, [this] {
                                                                   // Whether payment is offered is fixed into a tile
                                                                   // when it is built, so news about the accounts must
                                                                   // force a rebuild.
                                                                   ++m_stamp;
                                                                   render();
                                                               });
    m_banks->start();
}

void SalesInvoiceListScreen::render()
{
    const InvoiceListState& state = notifier().state();
    // True only with a started watch, a loaded value and at least one account in it. The tests run
    // in this order because the later ones dereference what the earlier ones check; until the
    // accounts arrive, payment is not offered.
    const bool anyBank = m_banks && m_banks->started() && m_banks->state().value()
        && !m_banks->state().value()->data().isEmpty();
    m_canPay = hasPermission(m_user, kPaymentKey) && anyBank;
    m_issuerShown = showIssuer(m_user, m_staff);
    // Both renderers use the fields set just above: the filters need m_issuerShown and the tiles
    // need m_canPay.
    renderFilters(state);
    renderList(state);
}

void SalesInvoiceListScreen::renderFilters(const InvoiceListState& state)
{
    showPeriodFilters({m_paymentStatus, m_month, m_dateRange, m_rangeBar}, state.filters, state.selectedMonth);
    showFilter(m_shippingStatus, shippingStatusOptions(), filterValue(state.filters, "shipping_status"));
    m_issuer->setVisible(m_issuerShown);
    // The options are filled only while the choice is visible. A "created_by" value in the state
    // still counts in the badge when the choice is hidden.
    if (m_issuerShown)
        showFilter(m_issuer, issuerOptions(m_user, m_staff), filterValue(state.filters, "created_by"));
    showFilterCount(m_badge, activeFilterCount(state));
}

void SalesInvoiceListScreen::renderList(const InvoiceListState& state)
{
    // Loading wins over an error, and an error wins over rows still held in the state. Before the
    // first request an empty state shows as loading, not as "no invoices", while rows left from an
    // earlier visit are listed at once.
    if (state.loading || (!m_requested && state.items.isEmpty() && !state.error)) {
        m_shown = Shown::loading;
    } else if (state.error) {
        m_shown = Shown::error;
        m_error->setText(PT::errorPrefix + *state.error);
    } else if (state.items.isEmpty()) {
        m_shown = Shown::empty;
        // Chooses between "nothing matches" and "no invoices". It looks at the field and not at
        // state.search, so text still waiting for its delay counts as narrowing too.
        const bool narrowed = activeFilterCount(state) > 0 || !m_search->text().isEmpty();
        showEmptyList({.empty = m_empty, .emptyIcon = m_emptyIcon}, narrowed, PT::noMatch, PT::noInvoices);
    } else {
        m_shown = Shown::list;
    }
    m_area->setCurrentIndex(m_shown == Shown::loading ? ListArea::loadingPage
                            : m_shown == Shown::error ? ListArea::errorPage
                            : m_shown == Shown::empty ? ListArea::emptyPage
                                                      : ListArea::listPage);

    // The pager is updated before the early return below, because the totals can change while the
    // rows of this page stay equal.
    m_pager->setVisible(state.pages > 1);
    m_pager->setPages(state.page, state.pages, invoicePagerSummary(state.page, state.pages, state.total));

    // The cards, rebuilt only when the page or what they offer changed.
    if (state.items == m_tileRows && m_tileStamp == m_stamp)
        return;
    m_tileRows = state.items;
    // The stamps start apart, 0 here against 1 for m_stamp, so the first pass never takes the
    // early return. Later, equal rows with stamps 5 and 5 keep the cards, and 5 against 6 rebuilds
    // them.
    m_tileStamp = m_stamp;
    // Old cards go after the current event (a click in one may still be running).
    for (SalesInvoiceTile* tile : std::as_const(m_tiles)) {
        // Taken out of the layout and hidden at once, so the old cards take no room beside the new
        // ones while they wait for deletion.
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
        // A closed invoice gets neither edit nor pay, and deleteOffered() refuses it as well;
        // viewing is always offered.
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
        // An action left empty tells the tile that it is not offered. Editing captures the whole
        // invoice of this row, while paying captures just the id because payInvoice() fetches the
        // invoice again.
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
            // Unlike the other actions this one does not check the connection first:
            // confirmDelete() asks the question and checks only after a yes.
            onDelete = [self, container, id] {
                if (self)
                    runDetached(confirmDelete(self, container, id), "[SalesInvoiceListScreen] delete");
            };
        }
        auto* tile = new SalesInvoiceTile(invoice, onView, onEdit, onDelete, onPay, m_canPay,
                                          IssuerDisplayName(invoice, m_user, m_staff));
        // A card keeps its full height; the list scrolls.
        tile->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The running index puts the cards at the top of the column in the order of state.items.
        m_tileColumn->insertWidget(index++, tile);
        m_tiles.append(tile);
    }
}

void SalesInvoiceListScreen::searchNow(const QString& text)
{
    // The search changes shared state, so it holds the container and can still run if this page
    // closes while the connection is awaited.
    const QPointer<AppContainer> alive(&m_container);
    runWhenConnected([alive, text] { return searchList(alive, text); });
}

// Returns at once; the task runs on its own and nobody awaits its result. The guarded pointer lets
// the waiting part notice that the screen is gone.
void SalesInvoiceListScreen::runWhenConnected(std::function<QCoro::Task<void>()> action)
{
    runDetached(runOnceConnected(QPointer<QWidget>(this), std::move(action)), "[SalesInvoiceListScreen] action");
}

QCoro::Task<void> SalesInvoiceListScreen::exportInvoices(QString format)
{
    return exportInvoiceList(QPointer<QWidget>(this), m_container, QStringLiteral("/invoice"),
                             QStringLiteral("invoices"), std::move(format));
}

// Static, like the other row actions, so that a coroutine resumed after the screen is deleted has
// no `this` to touch; it must go through `self`. The reload that follows the edit needs only the
// container.
QCoro::Task<void> SalesInvoiceListScreen::editInvoice(QPointer<SalesInvoiceListScreen> self, AppContainer* container,
                                                      SalesInvoice invoice)
{
    if (!self)
        co_return;
    const QPointer<AppContainer> alive(container);
    pushListPage(self, new EditInvoicePage(*container, invoice), [alive] {
        runDetached(reloadList(alive, std::nullopt), "[SalesInvoiceListScreen] after edit");
    });
}

QCoro::Task<void> SalesInvoiceListScreen::payInvoice(QPointer<SalesInvoiceListScreen> self, AppContainer* container,
                                                     QString id)
{
    const QPointer<AppContainer> alive(container);
    SalesInvoice fresh;
    try {
        // The payment page starts from an invoice fetched now, not from the row, whose amounts may
        // have changed since the list was loaded.
        fresh = co_await InvoiceListController(*container).fetch(id);
    } catch (...) {
        co_return;   // the list shows the stored error
    }
    // Either object may have been destroyed during the fetch, and the next call needs both.
    if (!self || !alive)
        co_return;
    pushListPage(self, new InvoicePaymentPage(*container, fresh), [alive] {
        runDetached(reloadList(alive, std::nullopt), "[SalesInvoiceListScreen] after payment");
    });
}

QCoro::Task<void> SalesInvoiceListScreen::newInvoice(QPointer<SalesInvoiceListScreen> self, AppContainer* container)
{
    if (!self)
        co_return;
    const QPointer<AppContainer> alive(container);
    pushListPage(self, new NewInvoicePage(*container), [alive] {
        runDetached(reloadList(alive, std::nullopt), "[SalesInvoiceListScreen] after new invoice");
    });
}

QCoro::Task<void> SalesInvoiceListScreen::confirmDelete(QPointer<SalesInvoiceListScreen> self, AppContainer* container,
                                                        QString id)
{
    if (!self)
        co_return;
    const bool yes = co_await confirmRowAction(self, T::deleteTitle, T::deleteQuestion, T::no, T::remove, true);
    // The screen can close while the question is open, so `self` is tested again along with the
    // answer.
    if (!yes || !self)
        co_return;
    self->runWhenConnected([self, container, id] { return deleteInvoice(self, container, id); });
}

// The deletion does not depend on the screen: once started it goes on if the page closes, and
// `self` serves only to show a failure.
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
        // Leaves before the refresh below, since a failed delete moved no money.
        co_return;
    }
    // Tested again because the container may have gone during the request. A deleted invoice also
    // affects customer figures, so those are refreshed beyond the list itself.
    if (alive)
        refreshAfterMoneyMoved(*alive, MoneyPlace::customers);
}
