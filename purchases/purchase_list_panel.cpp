/*
 * Builds the purchase list tab and keeps it in step with a list state shared through the app
 * container. User input goes to PurchaseInvoiceListController or the notifier; the notifier's
 * changed signal leads back to render(), which redraws the filters, the grid and the pager from
 * that state. Column sorting is the exception: it lives in the panel and reorders the current page
 * without a request. The row actions defined here run as static coroutines that hold the panel
 * through a QPointer, since it can be destroyed while they wait. The widgets must be built before
 * the first render.
 */
#include "purchases/purchase_list_panel.h"

#include "purchases/purchase_editor_entry.h"

#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "core/util/date_format.h"
#include "core/util/digits.h"
#include "core/util/number_format.h"
#include "money/money_form_kit.h"
#include "purchases/goods_receipt_actions.h"
#include "purchases/purchase_invoices_notifier.h"
#include "purchases/purchase_texts.h"
#include "purchases/purchase_view_dialog.h"
#include "resources/data_grid_table.h"
#include "resources/date_range_filter_bar.h"
#include "resources/engine_icons.h"
#include "resources/list_pager.h"
#include "resources/resource_list_view_icons.h"
#include "resources/resource_operations.h"
#include "sales/sales_invoice.h"
#include "widgets/common/progress_ring.h"
#include "widgets/theme/theme.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace T = PurchaseTexts;

namespace {

// The values are the stacked layout's indexes, so build() has to insert the pages in this same
// order.
enum AreaPage { loadingPage = 0, errorPage = 1, emptyPage = 2, gridPage = 3 };

std::optional<QString> purchaseFilter(const InvoiceFilters& filters, const char* key)
{
    for (const auto& [name, value] : filters) {
        if (name == QLatin1String(key))
            return value;
    }
    return std::nullopt;
}

// The badge is held between two stretches so it stays in the middle of its cell. A blank or
// whitespace label becomes the plain T::noValue text instead of an empty badge.
QWidget* centredBadge(const QString& label, const QColor& color, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    if (label.trimmed().isEmpty()) {
        auto* none = new QLabel(T::noValue, holder);
        none->setAccessibleName(T::noValue);
        row->addWidget(none);
    } else {
        row->addWidget(makeStatusBadge(label.trimmed(), color, holder));
    }
    row->addStretch(1);
    return holder;
}

QWidget* paymentStatusCell(const QVariant& value, QWidget* parent)
{
    const auto [label, color] = invoiceStatusLook(value.toString());
    return centredBadge(label, color, parent);
}

// Here the value is already the label made by receiptCellText. It is trimmed because
// receiptBadgeColor matches whole texts, and stray spaces would make it fall through to its
// default colour.
QWidget* receiptStatusCell(const QVariant& value, QWidget* parent)
{
    return centredBadge(value.toString(), receiptBadgeColor(value.toString().trimmed()), parent);
}

QIcon purchaseIcon(const char* name, const QColor& color)
{
    return tintedSvgIcon(QStringLiteral(":/invoices/icons/") + QLatin1String(name) + QStringLiteral(".svg"), color);
}

} // namespace

PurchaseInvoiceListPanel::PurchaseInvoiceListPanel(QWidget* parent)
    : PurchaseInvoiceListPanel(AppContainer::instance(), parent)
{
}

PurchaseInvoiceListPanel::PurchaseInvoiceListPanel(AppContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("purchaseListPanel"));
    build();
    follow();
    // The search that the shared state holds (made here or on another list).
    m_search->setText(notifier().state().search);
    // After an invalidation the container may hand out another notifier, so the addresses are
    // compared. A destroyed notifier reads as null from the QPointer and so differs too.
    connect(&container, &AppContainer::invalidated, this, [this] {
        if (&m_container.read(PurchaseInvoicesProvider) != m_notifier.data()) {
            follow();
            render();
        }
    });
    render();
}

PurchaseInvoiceListPanel::~PurchaseInvoiceListPanel() = default;

PurchaseInvoicesNotifier& PurchaseInvoiceListPanel::notifier() const
{
    return m_container.read(PurchaseInvoicesProvider);
}

void PurchaseInvoiceListPanel::follow()
{
    // Drops the connections to the former notifier, or its later changes would still trigger
    // render(). A null QPointer needs no disconnect: Qt removed the connections when the object
    // was destroyed.
    if (m_notifier)
        disconnect(m_notifier, nullptr, this, nullptr);
    m_notifier = &notifier();
    connect(m_notifier, &Notifier::changed, this, [this] { render(); });
}

void PurchaseInvoiceListPanel::build()
{
    setStyleSheet(QStringLiteral("QLabel#purchaseListError { color: %1; }"
                                 "QLabel#purchaseListEmpty { color: #9E9E9E; font-size: 12pt; }")
                      .arg(Theme::colors().error.name()));
    const auto& c = Theme::colors();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 12);
    outer->setSpacing(12);

    // Toolbar: the search box.
    auto* toolbar = new QHBoxLayout;
    auto* searchBox = new QFrame(this);
    searchBox->setObjectName(QStringLiteral("searchBox"));
    searchBox->setFixedSize(300, 40);
    auto* searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(6, 0, 10, 0);
    searchRow->setSpacing(2);
    m_searchButton = new QToolButton(searchBox);
    m_searchButton->setObjectName(QStringLiteral("searchButton"));
    m_searchButton->setIcon(listIcon(ListIcon::search, c.onSurfaceVariant));
    m_searchButton->setIconSize(QSize(20, 20));
    m_searchButton->setFixedSize(32, 32);
    m_searchButton->setAutoRaise(true);
    m_searchButton->setCursor(Qt::PointingHandCursor);
    m_searchButton->setToolTip(T::searchButton);
    m_searchButton->setAccessibleName(T::searchButton);
    m_searchButton->setProperty("iconButton", QStringLiteral("round"));
    m_search = new QLineEdit(searchBox);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setFrame(false);
    m_search->setPlaceholderText(T::searchHint);
    m_search->setAccessibleName(T::searchHint);
    searchRow->addWidget(m_searchButton);
    searchRow->addWidget(m_search, 1);
    toolbar->addWidget(searchBox);
    toolbar->addStretch(1);
    toolbar->addWidget(makeNewPurchaseButton(this, m_container));
    outer->addLayout(toolbar);

    // Filters: the preset, then the custom range taking the rest of the row.
    auto* filters = new QHBoxLayout;
    filters->setSpacing(12);
    m_dateRange = new MoneyChoice(T::dateRange, this);
    m_dateRange->setFixedWidth(200);
    m_rangeBar = new DateRangeFilterBar(std::nullopt, std::nullopt, this);
    filters->addWidget(m_dateRange, 0, Qt::AlignBottom);
    filters->addWidget(m_rangeBar, 1, Qt::AlignBottom);
    outer->addLayout(filters);

    // The list area: progress, error, empty or the grid with its pager.
    auto* area = new QWidget(this);
    m_area = new QStackedLayout(area);
    auto centred = [](QWidget* content) {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->addStretch(1);
        column->addWidget(content, 0, Qt::AlignHCenter);
        column->addStretch(1);
        return page;
    };
    auto* ring = new ProgressRing(36);
    ring->setAccessibleName(T::loading);
    m_area->insertWidget(loadingPage, centred(ring));
    m_error = new QLabel;
    m_error->setObjectName(QStringLiteral("purchaseListError"));
    // Plain text keeps markup characters in an error message visible as they are; QLabel would
    // otherwise guess the format and could render them.
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    m_area->insertWidget(errorPage, centred(m_error));
    auto* emptyBox = new QWidget;
    auto* emptyColumn = new QVBoxLayout(emptyBox);
    auto* emptyIcon = new QLabel;
    emptyIcon->setAlignment(Qt::AlignCenter);
    emptyIcon->setPixmap(listIconPixmap(ListIcon::emptyBox, 48, QColor(0x9E, 0x9E, 0x9E)));
    emptyColumn->addWidget(emptyIcon);
    auto* emptyText = new QLabel(T::empty);
    emptyText->setObjectName(QStringLiteral("purchaseListEmpty"));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText);
    m_area->insertWidget(emptyPage, centred(emptyBox));
    auto* gridBox = new QWidget;
    auto* gridColumn = new QVBoxLayout(gridBox);
    gridColumn->setContentsMargins(0, 0, 0, 0);
    m_grid = new DataGridTable(gridBox);
    m_grid->setObjectName(QStringLiteral("purchaseGrid"));
    gridColumn->addWidget(m_grid, 1);
    m_pager = new ListPager(ListPager::Style::panel, gridBox);
    gridColumn->addWidget(m_pager);
    m_area->insertWidget(gridPage, gridBox);
    outer->addWidget(area, 1);

    // The search is sent on Enter or on the button, not at each keystroke, so typing alone leaves
    // the shared state as it is.
    const auto search = [this] { PurchaseInvoiceListController(m_container).setSearch(m_search->text()); };
    connect(m_search, &QLineEdit::returnPressed, this, search);
    connect(m_searchButton, &QToolButton::clicked, this, search);
    connect(m_dateRange, &MoneyChoice::picked, this, [this](const QString& value) {
        PurchaseInvoiceListController(m_container)
            .setFilter(QStringLiteral("date_range"), value.isEmpty() ? std::nullopt : std::optional<QString>(value));
    });
    connect(m_rangeBar, &DateRangeFilterBar::rangeChanged, this,
            [this](const std::optional<QString>& from, const std::optional<QString>& to) {
                notifier().setDateRange(from, to);
            });
    connect(m_pager, &ListPager::previousRequested, this, [this] {
        runDetached(PurchaseInvoiceListController(m_container).load(notifier().state().page - 1), "[PurchaseList] page");
    });
    connect(m_pager, &ListPager::nextRequested, this, [this] {
        runDetached(PurchaseInvoiceListController(m_container).load(notifier().state().page + 1), "[PurchaseList] page");
    });
    connect(m_grid, &DataGridTable::sortRequested, this, [this](const QString& field) { toggleSortColumn(field); });
    // A grid row is an index into m_rows, which has the grid's sorted order; state.items may be
    // ordered differently. The range check drops an index that does not fit the rows.
    connect(m_grid, &DataGridTable::rowDoubleClicked, this, [this](int row) {
        if (row >= 0 && row < m_rows.size())
            runDetached(openView(m_rows.at(row)), "[PurchaseList] view");
    });
}

void PurchaseInvoiceListPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it becomes visible again; the flag limits the load to
    // the first.
    if (m_firstShown)
        return;
    m_firstShown = true;
    // After the first frame: the page that the shared state holds.
    QTimer::singleShot(0, this, [this] {
        // Set before the load starts: from here on renderGrid() may call an empty result empty
        // instead of showing progress.
        m_requested = true;
        runDetached(PurchaseInvoiceListController(m_container).load(), "[PurchaseList] first load");
    });
}

// No request is made: render() sorts the held page anew, so the order covers this page and not the
// whole list.
void PurchaseInvoiceListPanel::toggleSortColumn(const QString& key)
{
    m_sort.toggleSortColumn(key);
    render();
}

void PurchaseInvoiceListPanel::render()
{
    const PurchaseInvoiceListState& state = notifier().state();
    const QList<FilterOption> presets = dateRangeOptions();
    const QString preset = shownOption(presets, purchaseFilter(state.filters, "date_range"));
    m_dateRange->setEntries(presets, preset);
    {
        // Setting the index in code must not be signalled as a pick, which would set the filter
        // and lead back into render(). A preset without an entry gives -1 from findData, and
        // max(0, -1) selects the first entry.
        const QSignalBlocker block(m_dateRange->box());
        m_dateRange->box()->setCurrentIndex(std::max(0, m_dateRange->box()->findData(preset)));
    }
    m_rangeBar->setRange(purchaseFilter(state.filters, "from_date"), purchaseFilter(state.filters, "to_date"));
    renderGrid(state);
}

// Chooses the page to show, then fills the grid and the pager whichever page that is, so they are
// also current behind progress or an error. Loading is tested before an error, and an error before
// the items.
void PurchaseInvoiceListPanel::renderGrid(const PurchaseInvoiceListState& state)
{
    // Until the first load starts, an empty state is not an empty list.
    if (state.loading || (!m_requested && state.items.isEmpty() && !state.error)) {
        m_shown = Shown::loading;
    } else if (state.error) {
        m_shown = Shown::error;
        m_error->setText(T::errorPrefix + *state.error);
    } else if (state.items.isEmpty()) {
        m_shown = Shown::empty;
    } else {
        m_shown = Shown::grid;
    }
    m_area->setCurrentIndex(m_shown == Shown::loading ? loadingPage
                            : m_shown == Shown::error ? errorPage
                            : m_shown == Shown::empty ? emptyPage
                                                      : gridPage);

    // Kept as a member because double clicks look up their row in it; it has to be the same list
    // that setContent gets.
    m_rows = sortedPurchases(state.items, m_sort);
    // The value is what the cell receives, while the sort key names the field that
    // comparePurchases reads. Total and date are therefore ordered as values: 9000 comes before
    // 10000, though as texts "10000" would come first. The two status columns hand their value to
    // a cell builder below.
    const QList<ColumnSpec<PurchaseInvoice>> columns{
        {.title = T::columnNumber,
         .value = [](const PurchaseInvoice& i) { return QVariant(invoiceDisplayNumber(i.purchaseInvoiceNumber)); },
         .sortKey = QStringLiteral("purchaseInvoiceNumber")},
        {.title = T::columnSupplier,
         .value = [](const PurchaseInvoice& i) { return QVariant(supplierText(i)); },
         .sortKey = QStringLiteral("supplierName")},
        {.title = T::columnDate,
         .value = [](const PurchaseInvoice& i) { return QVariant(persianDigits(jalaliLongDate(i.createdAt.toLocalTime()))); },
         .sortKey = QStringLiteral("createdAt")},
        {.title = T::columnTotal,
         .value = [](const PurchaseInvoice& i) { return QVariant(formatToman(i.total)); },
         .sortKey = QStringLiteral("total")},
        {.title = T::columnStatus,
         .value = [](const PurchaseInvoice& i) { return QVariant(i.paymentStatus); },
         .sortKey = QStringLiteral("paymentStatus")},
        {.title = T::columnReceipt,
         .value = [](const PurchaseInvoice& i) { return QVariant(receiptCellText(i)); },
         .sortKey = QStringLiteral("receiptStatus")},
    };

    // The actions stay in the grid and their coroutines can outlast the panel, so they hold a
    // QPointer that turns null with it. The container is a plain pointer and has to outlive them.
    const QPointer<PurchaseInvoiceListPanel> self(this);
    AppContainer* container = &m_container;
    QList<RowAction<PurchaseInvoice>> actions;
    for (const PurchaseAction action : purchaseActions()) {
        RowAction<PurchaseInvoice> row;
        row.visibleWhen = [action](const PurchaseInvoice& i) { return purchaseActionShown(action, i); };
        switch (action) {
        case PurchaseAction::view:
            row.label = T::view;
            row.icon = purchaseIcon("eye", QColor(0x61, 0x61, 0x61));
            row.onTap = [self, container](const PurchaseInvoice& i) { return runView(self, container, i); };
            break;
        case PurchaseAction::receive:
            row.label = T::receive;
            row.color = T::receiveActionColor;
            row.icon = tintedSvgIcon(QStringLiteral(":/purchases/icons/receive.svg"), *row.color);
            row.onTap = [self, container](const PurchaseInvoice& i) { return runReceipt(self, container, i, true); };
            break;
        case PurchaseAction::cancelReceipt:
            row.label = T::cancelReceipt;
            row.color = T::cancelActionColor;
            row.icon = purchaseIcon("cancel", *row.color);
            row.onTap = [self, container](const PurchaseInvoice& i) { return runReceipt(self, container, i, false); };
            break;
        case PurchaseAction::remove:
            row.label = T::remove;
            row.tone = ActionTone::danger;
            row.icon = listIcon(ListIcon::remove, QColor(0xF4, 0x43, 0x36));
            row.onTap = [self, container](const PurchaseInvoice& i) { return runDelete(self, container, i); };
            break;
        }
        actions.append(row);
    }
    insertPurchaseEditingActions(actions, self, container);
    // The cell builders are keyed by the same names as the columns' sort keys, so a renamed key
    // has to change in both places.
    m_grid->setContent(columns, m_rows, actions,
                       {{QStringLiteral("paymentStatus"), paymentStatusCell},
                        {QStringLiteral("receiptStatus"), receiptStatusCell}});

    PagerModel pager;
    // With 3 pages, page 1 allows next (1 < 3) but not previous (1 >= 2 fails), and page 3 the
    // reverse. With one page or none the pager is not shown.
    pager.shown = state.pages > 1;
    pager.page = state.page;
    pager.pageCount = state.pages;
    pager.canPrevious = state.page >= 2;
    pager.canNext = state.page < state.pages;
    m_pager->setCountSuffix(pagerCountSuffix(state.total));
    m_pager->setModel(pager);
}

// Not a coroutine itself: it wraps this in a QPointer and returns the task of the static function,
// which can go on without a living panel.
QCoro::Task<void> PurchaseInvoiceListPanel::openView(PurchaseInvoice invoice)
{
    return runView(QPointer<PurchaseInvoiceListPanel>(this), &m_container, std::move(invoice));
}

QCoro::Task<void> PurchaseInvoiceListPanel::receiveGoods(PurchaseInvoice invoice)
{
    return runReceipt(QPointer<PurchaseInvoiceListPanel>(this), &m_container, std::move(invoice), true);
}

QCoro::Task<void> PurchaseInvoiceListPanel::undoReceipt(PurchaseInvoice invoice)
{
    return runReceipt(QPointer<PurchaseInvoiceListPanel>(this), &m_container, std::move(invoice), false);
}

QCoro::Task<void> PurchaseInvoiceListPanel::deletePurchase(PurchaseInvoice invoice)
{
    return runDelete(QPointer<PurchaseInvoiceListPanel>(this), &m_container, std::move(invoice));
}

// Static, with its arguments taken by value: they are stored in the coroutine's frame, so the
// purchase stays valid across the wait even when the panel or the grid row is gone.
QCoro::Task<void> PurchaseInvoiceListPanel::runView(QPointer<PurchaseInvoiceListPanel> self, AppContainer* container,
                                                   PurchaseInvoice invoice)
{
    PurchaseInvoice fresh;
    try {
        fresh = co_await PurchaseInvoiceListController(*container).getById(invoice.id);
    } catch (...) {
        co_return;   // the list shows the stored error
    }
    if (!self)
        co_return;
    auto* dialog = new PurchaseInvoiceViewDialog(*container, fresh, self);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    self->m_view = dialog;
    // When it closes after a receipt change, the page is fetched again.
    connect(dialog, &QDialog::finished, self, [self, container, dialog] {
        if (self && dialog->changed())
            runDetached(PurchaseInvoiceListController(*container).load(), "[PurchaseList] after view");
    });
    // open() returns at once, unlike exec(), so the coroutine ends while the dialog is still up;
    // what follows its closing belongs in the finished handler.
    dialog->open();
}

// Serves both directions: true confirms the receipt, false takes it back. The purchase is read
// again by id first, so the step does not work on the row's copy.
QCoro::Task<void> PurchaseInvoiceListPanel::runReceipt(QPointer<PurchaseInvoiceListPanel> self,
                                                      AppContainer* container, PurchaseInvoice invoice, bool receive)
{
    // A second press while this purchase's receipt runs does nothing.
    if (receiptActionRunning(invoice.id))
        co_return;
    PurchaseInvoice fresh;
    try {
        fresh = co_await PurchaseInvoiceListController(*container).getById(invoice.id);
    } catch (...) {
        co_return;   // the list shows the stored error
    }
    if (!self)
        co_return;
    ReceiptActionResult result;
    if (receive)
        result = co_await confirmGoodsReceipt(self, *container, fresh);
    else
        result = co_await cancelGoodsReceipt(self, *container, fresh);
    // A result without a change needs no new fetch. The panel is tested again because the awaited
    // step may outlast it.
    if (result.changed && self)
        co_await PurchaseInvoiceListController(*container).load();
}

// Asks first and sends the removal after a yes. The panel is tested before the question, which is
// given it as parent, and again after, as it may be gone by then.
QCoro::Task<void> PurchaseInvoiceListPanel::runDelete(QPointer<PurchaseInvoiceListPanel> self, AppContainer* container,
                                                     PurchaseInvoice invoice)
{
    if (!self)
        co_return;
    const bool yes = co_await confirmRowAction(self, T::deleteTitle, T::deleteQuestion, T::no, T::remove, true);
    if (!yes || !self)
        co_return;
    try {
        // Goes through the container, not the panel, so the request does not depend on the panel
        // staying open meanwhile.
        co_await PurchaseInvoiceListController(*container).remove(invoice.id);
    } catch (...) {
        co_return;   // the list shows the stored error
    }
}
