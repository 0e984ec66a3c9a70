/*
 * Shows the shared purchase list as pages of cards with search, filters, a pager and an add
 * button, and runs what the cards offer. Input goes to the list controller or the notifier; the
 * notifier's changed signal then leads back to render(), which redraws from the shared state. The
 * constructor depends on its order: build() creates the widgets, follow() connects the notifier,
 * and only then are fields filled and rendered. Actions run as detached coroutines that can
 * outlast a card or the screen, so they hold QPointers and check them again after waiting.
 */
#include "purchases/purchase_invoice_list_screen.h"

#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "core/util/error_text.h"
#include "invoices/invoice_export.h"
#include "invoices/invoice_list_screen_kit.h"
#include "invoices/invoice_page_texts.h"
#include "money/accounts_resource.h"
#include "money/money_form_kit.h"
#include "products/products_resource.h"
#include "purchases/purchase_detail_screen.h"
#include "purchases/purchase_invoice_tile.h"
#include "purchases/purchase_invoices_notifier.h"
#include "purchases/purchase_pages.h"
#include "purchases/purchase_texts.h"
#include "resources/date_range_filter_bar.h"
#include "resources/list_gate.h"
#include "resources/resource_operations.h"
#include "widgets/common/numbered_pager.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/feedback/feedback.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>


namespace {

// The pointer is a by-value parameter and so lives in the coroutine's own frame. A load that
// starts after the container is gone does nothing.
QCoro::Task<void> loadList(QPointer<AppContainer> container, std::optional<int> page)
{
    if (container)
        co_await PurchaseInvoiceListController(*container).load(page);
}

// The search itself is set without waiting; the coroutine form exists because runWhenConnected
// accepts only actions that return a task.
QCoro::Task<void> searchList(QPointer<AppContainer> container, QString text)
{
    if (container)
        PurchaseInvoiceListController(*container).setSearch(text);
    co_return;
}

// A minimum or maximum total under its caption, as the drop-downs beside
// it: free text, sent as typed.
QLineEdit* addAmountField(const QString& label, QWidget* parent, QHBoxLayout* row)
{
    // The parent owns the whole field and the row places it, while callers get just the inner
    // edit, whose text they set and watch. The input hint guides on-screen keyboards and does not
    // validate what is typed.
    auto* field = new MoneyField(MoneyField::Kind::text, label, QString(), parent);
    field->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    row->addWidget(field, 1);
    return field->edit();
}

} // namespace

int activePurchaseFilterCount(const PurchaseInvoiceListState& state)
{
    // A key counts only with a non-empty value. With payment_status "pending", an empty max_total
    // and a selected month the result is 1 + 0 + 1 = 2. The search text is not counted here, so
    // renderList tests it separately.
    int count = 0;
    for (const char* key : {"payment_status", "date_range", "min_total", "max_total"}) {
        const std::optional<QString> value = filterValue(state.filters, key);
        if (value && !value->isEmpty())
            ++count;
    }
    return count + (state.selectedMonth ? 1 : 0);
}

bool purchaseDeleteOffered(const PurchaseInvoice& invoice)
{
    // The paid amount is tested as well as the status, so a purchase marked "pending" with 200
    // already paid is not offered for deletion.
    return !isClosedPaymentStatus(invoice.paymentStatus) && invoice.paymentStatus != QLatin1String("partial")
        && invoice.paidAmount <= Decimal();
}

PurchaseInvoiceListScreen::PurchaseInvoiceListScreen(QWidget* parent)
    : PurchaseInvoiceListScreen(AppContainer::instance(), parent)
{
}

PurchaseInvoiceListScreen::PurchaseInvoiceListScreen(AppContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("purchaseInvoiceListScreen"));
    build();
    follow();
    // The search and amounts that the shared list is filtered by (here or on
    // an earlier visit), so that no field hides a filter in force.
    const PurchaseInvoiceListState& state = notifier().state();
    m_frame.search.field->setText(state.search);
    m_frame.search.clear->setVisible(!m_frame.search.field->text().isEmpty());
    // Setting a text emits textChanged, which buildFilterCard has already connected to the shared
    // filter. Each blocker lasts for one turn of the loop, so later typing is heard again.
    for (auto [field, key] : {std::pair{m_minTotal, "min_total"}, std::pair{m_maxTotal, "max_total"}}) {
        const QSignalBlocker quiet(field);   // showing a bound is no change of it
        field->setText(filterValue(state.filters, key).value_or(QString()));
    }
    connect(&container, &AppContainer::invalidated, this, [this] {
        // The signal does not say here which provider was renewed, so the notifier's address is
        // compared with the one being followed. A new notifier has not announced a change to this
        // screen yet, hence the explicit render().
        if (&m_container.read(PurchaseInvoicesProvider) != m_notifier.data()) {
            follow();
            render();
        }
    });
    // The pay flag: a bank account or a cash box on the first page of 10.
    const auto changed = [this] { render(); };
    // Both watches are created before either starts, since a change in one calls render(), which
    // reads both.
    m_banks = std::make_unique<PreloadWatch<BankAccountRecord>>(m_container, bankAccountsProvider, payAccountsQuery(),
                                                               this, changed);
    m_cashBoxes = std::make_unique<PreloadWatch<CashBoxRecord>>(m_container, cashBoxesProvider, payAccountsQuery(),
                                                               this, changed);
    m_banks->start();
    m_cashBoxes->start();
    render();
}

PurchaseInvoiceListScreen::~PurchaseInvoiceListScreen() = default;

bool PurchaseInvoiceListScreen::searchPending() const
{
    return m_frame.searchDebounce->isActive();
}

PurchaseInvoicesNotifier& PurchaseInvoiceListScreen::notifier() const
{
    // Looked up anew on each call, so the answer is the container's current notifier; m_notifier
    // only remembers which one is connected.
    return m_container.read(PurchaseInvoicesProvider);
}

void PurchaseInvoiceListScreen::follow()
{
    // Without this a replaced notifier that still lives would go on triggering redraws, and
    // following the same one twice would render twice per change.
    if (m_notifier)
        disconnect(m_notifier, nullptr, this, nullptr);
    m_notifier = &notifier();
    connect(m_notifier, &Notifier::changed, this, [this] { render(); });
}

void PurchaseInvoiceListScreen::build()
{
    AppContainer* container = &m_container;
    // Two guards with different reach: list loads need only the container and may finish without
    // the screen, while opening a page or exporting needs the screen itself. The callbacks below
    // pass on whichever guard their action needs.
    const QPointer<AppContainer> alive(container);
    const QPointer<PurchaseInvoiceListScreen> self(this);
    m_frame = buildListScreenFrame(
        this,
        {.title = PurchaseListTexts::title,
         .bodyName = QStringLiteral("purchaseInvoiceListBody"),
         .searchHint = PurchaseTexts::searchHint,
         .loadingName = PurchaseTexts::loading,
         .addLabel = PurchaseListTexts::newPurchase,
         .searchDelayMs = searchDelayMs,
         .filterCard = [this] { return buildFilterCard(); },
         .onExport =
             [self](const QString& format) {
                 if (self)
                     runDetached(self->exportPurchaseInvoices(format), "[PurchaseInvoiceListScreen] export");
             },
         .onSearch = [this](const QString& text) { searchNow(text); },
         .onReload = [this, alive] { runWhenConnected([alive] { return loadList(alive, std::nullopt); }); },
         // The numbered pages: every page of the list can be reached.
         .onPage = [this, alive](int page) { runWhenConnected([alive, page] { return loadList(alive, page); }); },
         .onAdd = [this, self, container] {
             runWhenConnected([self, container] { return newInvoice(self, container); });
         }});
}

QWidget* PurchaseInvoiceListScreen::buildFilterCard()
{
    // Runs inside build(), through the frame's filterCard callback, so the amount fields exist by
    // the time the constructor fills them. The card is kept because render() updates its badge.
    m_card = makeListFilterCard(this);
    const auto setFilter = [this](const QString& key, const std::optional<QString>& value) {
        PurchaseInvoiceListController(m_container).setFilter(key, value);
    };
    m_period = addPeriodFilters(
        m_card, this,
        {.setFilter = setFilter,
         .setMonth = [this](std::optional<int> month) { notifier().setMonth(month); },
         .setDateRange = [this](const std::optional<QString>& from,
                                const std::optional<QString>& to) { notifier().setDateRange(from, to); }});

    // The amounts, side by side; each change is sent at once, as typed.
    auto* amounts = new QHBoxLayout;
    amounts->setSpacing(10);
    m_minTotal = addAmountField(PurchaseListTexts::minTotal, m_card.body, amounts);
    m_maxTotal = addAmountField(PurchaseListTexts::maxTotal, m_card.body, amounts);
    m_card.rows->addLayout(amounts);
    for (auto [field, key] : {std::pair{m_minTotal, "min_total"}, std::pair{m_maxTotal, "max_total"}}) {
        // The key is captured as a bare pointer, which is valid because it points to a string
        // literal. The setFilter lambda is copied into the connection, as the local one ends with
        // this method.
        connect(field, &QLineEdit::textChanged, this, [setFilter, key](const QString& text) {
            setFilter(QString::fromLatin1(key), choiceValue(text));
        });
    }
    return m_card.card;
}

void PurchaseInvoiceListScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The button floats outside the layouts, so it has to be placed by hand on every show and
    // every resize.
    placeFloatingButton(m_frame.add, m_frame.area.holder);
    // Later shows, such as coming back to this screen, only place the button again and do not
    // start another first load.
    if (m_firstShown)
        return;
    m_firstShown = true;
    // After the first frame: the page that the shared state holds.
    QTimer::singleShot(0, this, [this] {
        // Set before the load starts: from here on an empty list without an error may be shown as
        // empty, where renderList showed it as loading until now. The timer is bound to this
        // screen, so it does not fire once the screen is destroyed.
        m_requested = true;
        runDetached(PurchaseInvoiceListController(m_container).load(), "[PurchaseInvoiceListScreen] first load");
    });
}

void PurchaseInvoiceListScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeFloatingButton(m_frame.add, m_frame.area.holder);
}

void PurchaseInvoiceListScreen::render()
{
    const PurchaseInvoiceListState& state = notifier().state();
    // A watch that is not created yet, has not started or holds no value counts as having no
    // accounts, so paying is not offered until an account is known.
    const auto any = [](const auto* watch) {
        return watch && watch->started() && watch->state().value() && !watch->state().value()->data().isEmpty();
    };
    // Refreshed before renderList(), which compares it with the flag the present cards were built
    // with.
    m_canPay = any(m_banks.get()) || any(m_cashBoxes.get());
    showPeriodFilters(m_period, state.filters, state.selectedMonth);
    showFilterCount(m_card.badge, activePurchaseFilterCount(state));
    renderList(state);
}

void PurchaseInvoiceListScreen::renderList(const PurchaseInvoiceListState& state)
{
    // The order sets the priority: loading hides an error, and an error hides items. Before the
    // first request an empty state counts as loading, so the "no purchases" message does not flash
    // up; items or an error left in the shared state are shown at once.
    if (state.loading || (!m_requested && state.items.isEmpty() && !state.error)) {
        m_shown = Shown::loading;
    } else if (state.error) {
        m_shown = Shown::error;
        m_frame.area.error->setText(PurchaseTexts::errorPrefix + *state.error);
    } else if (state.items.isEmpty()) {
        m_shown = Shown::empty;
        // The typed text counts even while its search is still waiting to be sent. It decides
        // whether the empty page says that nothing matches or that there are no purchases.
        const bool narrowed = activePurchaseFilterCount(state) > 0 || !m_frame.search.field->text().isEmpty();
        showEmptyList({.empty = m_frame.area.empty, .emptyIcon = m_frame.area.emptyIcon}, narrowed, InvoicePageTexts::noMatch, PurchaseListTexts::noPurchases);
    } else {
        m_shown = Shown::list;
    }
    m_frame.area.stack->setCurrentIndex(m_shown == Shown::loading ? ListArea::loadingPage
                            : m_shown == Shown::error ? ListArea::errorPage
                            : m_shown == Shown::empty ? ListArea::emptyPage
                                                      : ListArea::listPage);

    m_frame.pager->setVisible(state.pages > 1);
    m_frame.pager->setPages(state.page, state.pages, invoicePagerSummary(state.page, state.pages, state.total));

    // The cards, rebuilt only when the page or the pay flag changed.
    if (state.items == m_tileRows && m_tilesPay == m_canPay && m_tiles.size() == state.items.size())
        return;
    // Remembered so that a change signal with the same rows, for instance when only the loading
    // flag moved, leaves the cards alone. The comparison covers every field of each record, so a
    // single changed amount rebuilds all the cards.
    m_tileRows = state.items;
    m_tilesPay = m_canPay;
    // Old cards go after the current event (a click in one may still be running).
    for (PurchaseInvoiceTile* tile : std::as_const(m_tiles)) {
        // Taken out of the layout right away, although deletion comes later, so that the new cards
        // can be inserted from index 0.
        m_frame.area.tiles->removeWidget(tile);
        tile->hide();
        tile->deleteLater();
    }
    m_tiles.clear();
    const QPointer<PurchaseInvoiceListScreen> self(this);
    AppContainer* container = &m_container;
    int index = 0;
    for (const PurchaseInvoice& invoice : state.items) {
        const bool closed = isClosedPaymentStatus(invoice.paymentStatus);
        const QString id = invoice.id;
        // The card's own actions end quietly once the card is gone.
        const auto card = std::make_shared<QPointer<PurchaseInvoiceTile>>();
        // The callbacks are created before the card they refer to, so they share a slot that is
        // filled right after construction. When clicked they read the card from the slot, and it
        // reads as null once that card is deleted.
        PurchaseInvoiceTile::Action onView = [self, card, container, id] {
            if (self)
                self->runWhenConnected([card, container, id] { return openFetched(*card, container, id, false); });
        };
        // Stays empty for a closed purchase. Editing starts from the record as listed, captured by
        // value, whereas viewing and paying capture only the id and fetch the purchase again.
        PurchaseInvoiceTile::Action onEdit;
        if (!closed) {
            onEdit = [self, container, invoice] {
                if (self)
                    self->runWhenConnected([self, container, invoice] { return editInvoice(self, container, invoice); });
            };
        }
        // Needs both an open purchase and at least one known bank account or cash box.
        PurchaseInvoiceTile::Action onPay;
        if (!closed && m_canPay) {
            onPay = [self, card, container, id] {
                if (self)
                    self->runWhenConnected([card, container, id] { return openFetched(*card, container, id, true); });
            };
        }
        PurchaseInvoiceTile::Action onDelete;
        if (purchaseDeleteOffered(invoice)) {
            // Does not go through runWhenConnected yet: the question can be asked first, and
            // confirmDelete turns to the connection only after a yes.
            onDelete = [self, card, container, id] {
                if (self)
                    runDetached(confirmDelete(self, *card, container, id), "[PurchaseInvoiceListScreen] delete");
            };
        }
        auto* tile = new PurchaseInvoiceTile(invoice, onView, onEdit, onDelete, onPay, m_canPay);
        *card = tile;
        // A card keeps its full height; the list scrolls.
        tile->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Inserting at a running index keeps the order of the records and places the cards ahead
        // of anything else the layout holds.
        m_frame.area.tiles->insertWidget(index++, tile);
        m_tiles.append(tile);
    }
}

void PurchaseInvoiceListScreen::searchNow(const QString& text)
{
    // Only the container is captured, so the search does not depend on the screen still being
    // there when it is set.
    const QPointer<AppContainer> alive(&m_container);
    runWhenConnected([alive, text] { return searchList(alive, text); });
}

// An action may be called after its caller has returned, so it must capture by value. It should
// also call a named coroutine, as the callers do, and not be a coroutine itself: a coroutine's
// parameters are copied into its frame, while a lambda's captures end with the lambda.
void PurchaseInvoiceListScreen::runWhenConnected(std::function<QCoro::Task<void>()> action)
{
    runDetached(runOnceConnected(QPointer<QWidget>(this), std::move(action)), "[PurchaseInvoiceListScreen] action");
}

QCoro::Task<void> PurchaseInvoiceListScreen::exportPurchaseInvoices(QString format)
{
    // Not a coroutine itself; it passes on the task of exportInvoiceList, so the arguments are
    // built at the moment of the call.
    return exportInvoiceList(QPointer<QWidget>(this), m_container, QStringLiteral("/purchaseinvoice"),
                             QStringLiteral("purchase_invoices"), std::move(format));
}

QCoro::Task<void> PurchaseInvoiceListScreen::openFetched(QPointer<PurchaseInvoiceTile> tile, AppContainer* container,
                                                         QString id, bool payment)
{
    const QPointer<AppContainer> alive(container);
    // Declared outside the try block so that the fetched record can still be used after it.
    PurchaseInvoice fresh;
    try {
        fresh = co_await PurchaseInvoiceListController(*container).getById(id);
    } catch (...) {
        co_return;   // the list shows the stored error
    }
    // The list may have been redrawn during the fetch. If that deleted the card, no page opens,
    // even though the purchase was fetched.
    if (!tile || !alive)
        co_return;
    if (!payment) {
        // Nothing reloads when it closes: its changes reach the shared list.
        pushListPage(tile, buildPurchaseInvoiceDetailPage(*alive, fresh), {});
        co_return;
    }
    // Unlike the detail page, this one loads the list again on closing. The callback holds only
    // the guarded container, so it does not rely on the card that opened the page.
    pushListPage(tile, new PurchasePaymentPage(*alive, fresh), [alive] {
        runDetached(loadList(alive, std::nullopt), "[PurchaseInvoiceListScreen] after payment");
    });
}

QCoro::Task<void> PurchaseInvoiceListScreen::editInvoice(QPointer<PurchaseInvoiceListScreen> self,
                                                         AppContainer* container, PurchaseInvoice invoice)
{
    if (!self)
        co_return;
    const QPointer<AppContainer> alive(container);
    // The page works on the coroutine's own copy of the record, which a reload of the list cannot
    // replace underneath it.
    pushListPage(self, new EditPurchaseInvoicePage(*container, invoice), [alive] {
        runDetached(loadList(alive, std::nullopt), "[PurchaseInvoiceListScreen] after edit");
    });
}

QCoro::Task<void> PurchaseInvoiceListScreen::newInvoice(QPointer<PurchaseInvoiceListScreen> self,
                                                        AppContainer* container)
{
    // The screen may have gone between the press and the start of this coroutine; without it there
    // is nothing to open the page from.
    if (!self)
        co_return;
    const QPointer<AppContainer> alive(container);
    pushListPage(self, new NewPurchaseInvoicePage(*container), [alive] {
        runDetached(loadList(alive, std::nullopt), "[PurchaseInvoiceListScreen] after new purchase");
    });
}

QCoro::Task<void> PurchaseInvoiceListScreen::confirmDelete(QPointer<PurchaseInvoiceListScreen> self,
                                                           QPointer<PurchaseInvoiceTile> tile, AppContainer* container,
                                                           QString id)
{
    if (!self)
        co_return;
    const bool yes = co_await confirmRowAction(self, PurchaseTexts::deleteTitle, PurchaseTexts::deleteQuestion, PurchaseTexts::no, PurchaseTexts::remove, true);
    // The screen is checked a second time because it can disappear while the question is open.
    if (!yes || !self)
        co_return;
    // The screen is needed only to start the action. The deletion itself gets the card and the
    // container, so it can finish after the screen is gone.
    self->runWhenConnected([tile, container, id] { return deleteInvoice(tile, container, id); });
}

QCoro::Task<void> PurchaseInvoiceListScreen::deleteInvoice(QPointer<PurchaseInvoiceTile> tile, AppContainer* container,
                                                           QString id)
{
    const QPointer<AppContainer> alive(container);
    if (!alive)
        co_return;
    try {
        co_await PurchaseInvoiceListController(*container).remove(id);
    } catch (...) {
        // The message appears only if the card still exists. Returning here skips the refresh of
        // the products, since a failed deletion gives no reason for one.
        showErrorSnackIfMounted(QPointer<QWidget>(tile.data()),
                                serverErrorText(std::current_exception(), PurchaseListTexts::deleteFailed));
        co_return;
    }
    // The purchase's goods left the stock: the products' lists fetch again.
    if (alive)
        alive->invalidate(productsProvider);
}
