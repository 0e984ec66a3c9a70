/*
 * Shows one page of sales invoices with its search, filters, sort and pager, and runs the row
 * actions. User input goes to InvoiceListController or the shared InvoicesNotifier; when that
 * notifier changes, render() redraws the filters and the grid from its state, so the widgets
 * follow the state. Sort, staff list, permissions and account lists live in the panel and also
 * lead to render(). The row actions are static coroutines that hold a QPointer to the panel and a
 * pointer to the container, because the panel may be closed while a request is under way. The
 * invoice editor takes the list's place in the same stacked layout.
 */
#include "invoices/invoice_list_panel.h"

#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "core/util/date_format.h"
#include "core/util/digits.h"
#include "core/util/error_text.h"
#include "core/util/list_query.h"
#include "core/util/number_format.h"
#include "core/net/idempotent_send.h"
#include "invoices/invoice_after_sale.h"
#include "invoices/invoice_editor_panel.h"
#include "invoices/invoice_issuers.h"
#include "invoices/invoice_list_screen_kit.h"
#include "invoices/invoice_payment_dialog.h"
#include "invoices/invoice_texts.h"
#include "invoices/invoice_view_dialog.h"
#include "money/accounts_resource.h"
#include "money/money_form_kit.h"
#include "resources/list_gate.h"
#include "printing/receipt_printing.h"
#include "products/product_picker.h"
#include "products/products_resource.h"
#include "resources/data_grid_table.h"
#include "resources/date_range_filter_bar.h"
#include "resources/engine_icons.h"
#include "resources/list_pager.h"
#include "resources/resource_list_view_icons.h"
#include "resources/resource_operations.h"
#include "sales/invoices_notifier.h"
#include "widgets/common/progress_ring.h"
#include "widgets/feedback/feedback.h"
#include "widgets/net/connectivity_guard.h"
#include "widgets/theme/theme.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace T = InvoiceTexts;

namespace {

// These values are the positions of the pages in m_area. build() inserts the pages in this order
// and renderGrid() selects them by it, so a new page needs its number and its place in build() to
// agree.
enum AreaPage { loadingPage = 0, errorPage = 1, emptyPage = 2, gridPage = 3 };

QString panelStyleSheet()
{
    return QStringLiteral(R"(
QPushButton#invoiceAddButton { background: #1E88E5; color: white; font-weight: 700; border-radius: 10px;
  min-height: 40px; max-height: 40px; padding: 0 18px; }
QPushButton#invoiceAddButton:hover { background: #1976D2; }
QPushButton#invoiceAddButton:focus { border: 2px solid %1; }
QLabel#invoiceListError { color: %2; }
QLabel#invoiceListEmpty { color: #9E9E9E; font-size: 12pt; }
)")
        .arg(Theme::colors().onSurface.name(), Theme::colors().error.name());
}

// The status cell: the label in bold 12-point text of its colour on a 12% tint.
QWidget* statusCell(const QVariant& value, QWidget* parent)
{
    // The column hands over the raw status, so the choice of label and colour is made here and not
    // in the column.
    const auto [label, color] = invoiceStatusLook(value.toString());
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    auto* chip = new QLabel(label, holder);
    chip->setObjectName(QStringLiteral("invoiceStatusCell"));
    chip->setTextFormat(Qt::PlainText);
    chip->setAlignment(Qt::AlignCenter);
    chip->setAccessibleName(label);
    // An alpha of 31 out of 255 is the 12% tint (0.12 × 255 = 30.6). A colour #43A047, for
    // example, gives rgba(67, 160, 71, 31) behind text of the full colour.
    chip->setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(%2, %3, %4, 31); border-radius: 10px;"
                                       " padding: 4px 10px; font-weight: 700; font-size: 12px; }")
                            .arg(color.name())
                            .arg(color.red())
                            .arg(color.green())
                            .arg(color.blue()));
    // A stretch on both sides keeps the chip at its own width in the middle of the cell; without
    // them the tint would fill the column.
    row->addStretch(1);
    row->addWidget(chip);
    row->addStretch(1);
    return holder;
}

// The name is the file name without its ending: "eye" loads ":/invoices/icons/eye.svg" and tints
// it.
QIcon invoiceIcon(const char* name, const QColor& color)
{
    return tintedSvgIcon(QStringLiteral(":/invoices/icons/") + QLatin1String(name) + QStringLiteral(".svg"), color);
}

// The orange of a warning snack bar.
const QColor kWarningSnackColor(0xFB, 0x8C, 0x00);

} // namespace

InvoiceListPanel::InvoiceListPanel(QWidget* parent)
    : InvoiceListPanel(AppContainer::instance(), parent)
{
}

// The order matters: build() creates the widgets that render() writes to, follow() sets the
// notifier that later changes come from, and userChanged() at the end makes the first render()
// with the user's rights known.
InvoiceListPanel::InvoiceListPanel(AppContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("invoiceListPanel"));
    build();
    follow();
    // The search that the shared state holds (made here or on the other list).
    m_search->setText(notifier().state().search);
    auto& permissions = container.read(currentPermissionsProvider);
    connect(&permissions, &Notifier::changed, this, [this] { userChanged(); });
    // An invalidated container may hand out another notifier object. Comparing addresses finds
    // that case; the panel then follows the new one and draws its state, while other invalidations
    // cost nothing more than the read.
    connect(&container, &AppContainer::invalidated, this, [this] {
        if (&m_container.read(InvoicesProvider) != m_notifier.data()) {
            follow();
            render();
        }
    });
    userChanged();
}

InvoiceListPanel::~InvoiceListPanel() = default;

// Null before the first payment and again after the dialog closes, since the dialog deletes itself
// on close and the guarded pointer clears.
InvoicePaymentPanelDialog* InvoiceListPanel::paymentDialog() const
{
    return m_payment.data();
}

// Read from the container at each call and not from m_notifier, so callers get the current
// notifier even before follow() has switched over.
InvoicesNotifier& InvoiceListPanel::notifier() const
{
    return m_container.read(InvoicesProvider);
}

// Drops the connections to the earlier notifier first. Otherwise an old one that is still alive
// would go on calling render(), and following the same one twice would render twice per change.
void InvoiceListPanel::follow()
{
    if (m_notifier)
        disconnect(m_notifier, nullptr, this, nullptr);
    m_notifier = &notifier();
    connect(m_notifier, &Notifier::changed, this, [this] { render(); });
}

// Runs once, from the constructor. It only creates and connects widgets; options, rows and
// visibility by right come later from render() and userChanged().
void InvoiceListPanel::build()
{
    setStyleSheet(panelStyleSheet());
    const auto& c = Theme::colors();
    // The list, or in its place the editor.
    m_pages = new QStackedLayout(this);
    m_listPage = new QWidget(this);
    m_pages->addWidget(m_listPage);
    auto* outer = new QVBoxLayout(m_listPage);
    outer->setContentsMargins(16, 16, 16, 12);
    outer->setSpacing(12);

    // Toolbar: the search box, free space, "افزودن فاکتور".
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
    m_add = new QPushButton(listIcon(ListIcon::add, Qt::white), T::addInvoice, this);
    m_add->setObjectName(QStringLiteral("invoiceAddButton"));
    m_add->setAccessibleName(T::addInvoice);
    m_add->setCursor(Qt::PointingHandCursor);
    // Stays hidden until userChanged() has seen the "invoice.add" right.
    m_add->hide();
    toolbar->addWidget(m_add);
    outer->addLayout(toolbar);

    // Filters, sharing the width, 12 apart.
    auto* filters = new QHBoxLayout;
    filters->setSpacing(12);
    m_paymentStatus = new MoneyChoice(T::paymentStatus, this);
    m_month = new MoneyChoice(T::month, this);
    m_dateRange = new MoneyChoice(T::dateRange, this);
    m_rangeBar = new DateRangeFilterBar(std::nullopt, std::nullopt, this);
    m_shippingStatus = new MoneyChoice(T::shippingStatus, this);
    m_issuer = new MoneyChoice(T::issuer, this);
    m_issuer->hide();
    // The casts give the braced list one element type, which the loop needs because the range bar
    // is not a MoneyChoice. Equal stretch shares the width, and bottom alignment lines up the
    // lower edges when heights differ.
    for (QWidget* filter : {static_cast<QWidget*>(m_paymentStatus), static_cast<QWidget*>(m_month),
                            static_cast<QWidget*>(m_dateRange), static_cast<QWidget*>(m_rangeBar),
                            static_cast<QWidget*>(m_shippingStatus), static_cast<QWidget*>(m_issuer)})
        filters->addWidget(filter, 1, Qt::AlignBottom);
    // The choices share the width and may be narrower than their longest
    // entry, so the row fits beside the side menu in a 1024-pixel window.
    for (MoneyChoice* choice : {m_paymentStatus, m_month, m_dateRange, m_shippingStatus, m_issuer}) {
        // With this policy the width hint comes from the minimum length of 5 characters set below
        // and not from the longest option, such as a long staff name.
        choice->box()->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        choice->box()->setMinimumContentsLength(5);
    }
    outer->addLayout(filters);

    // The list area: progress, error, empty or the grid with its pager.
    auto* area = new QWidget(this);
    m_area = new QStackedLayout(area);
    // Wraps a widget between two stretches so it sits in the middle of the area. The page is made
    // without a parent and gets one when m_area takes it.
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
    m_error->setObjectName(QStringLiteral("invoiceListError"));
    // The error text comes from outside the panel, so it is shown literally and not read as
    // markup.
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    m_area->insertWidget(errorPage, centred(m_error));
    auto* emptyBox = new QWidget;
    auto* emptyColumn = new QVBoxLayout(emptyBox);
    auto* emptyIcon = new QLabel;
    emptyIcon->setAlignment(Qt::AlignCenter);
    emptyIcon->setPixmap(listIconPixmap(ListIcon::emptyBox, 56, QColor(0x9E, 0x9E, 0x9E)));
    emptyColumn->addWidget(emptyIcon);
    auto* emptyText = new QLabel(T::empty);
    emptyText->setObjectName(QStringLiteral("invoiceListEmpty"));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText);
    m_area->insertWidget(emptyPage, centred(emptyBox));
    auto* gridBox = new QWidget;
    auto* gridColumn = new QVBoxLayout(gridBox);
    gridColumn->setContentsMargins(0, 0, 0, 0);
    m_grid = new DataGridTable(gridBox);
    m_grid->setObjectName(QStringLiteral("invoiceGrid"));
    gridColumn->addWidget(m_grid, 1);
    m_pager = new ListPager(ListPager::Style::panel, gridBox);
    gridColumn->addWidget(m_pager);
    m_area->insertWidget(gridPage, gridBox);
    outer->addWidget(area, 1);

    // The search runs on Enter or on the button, not while typing, so one search takes the
    // finished text.
    const auto search = [this] { InvoiceListController(m_container).search(m_search->text()); };
    connect(m_search, &QLineEdit::returnPressed, this, search);
    connect(m_searchButton, &QToolButton::clicked, this, search);
    connect(m_add, &QPushButton::clicked, this, [this] { openEditor(std::nullopt); });
    // The key is kept as a bare pointer inside the connection, so it must be a string literal or
    // something else that lives as long. The keys are the ones renderFilters() reads back from
    // state.filters.
    const auto filterTo = [this](MoneyChoice* choice, const char* key) {
        connect(choice, &MoneyChoice::picked, this, [this, key](const QString& value) {
            InvoiceListController(m_container).setFilter(QString::fromLatin1(key), choiceValue(value));
        });
    };
    filterTo(m_paymentStatus, "payment_status");
    filterTo(m_dateRange, "date_range");
    filterTo(m_shippingStatus, "shipping_status");
    filterTo(m_issuer, "created_by");
    // The month has its own field in the state, not an entry in the filters: "" clears it and "3"
    // sets 3.
    connect(m_month, &MoneyChoice::picked, this, [this](const QString& value) {
        notifier().setMonth(value.isEmpty() ? std::nullopt : std::optional<int>(value.toInt()));
    });
    connect(m_rangeBar, &DateRangeFilterBar::rangeChanged, this,
            [this](const std::optional<QString>& from, const std::optional<QString>& to) {
                notifier().setDateRange(from, to);
            });
    // The target page is worked out at the click from the current state, not from the last
    // drawing. The lower and upper limits are set by canPrevious and canNext in renderGrid().
    connect(m_pager, &ListPager::previousRequested, this, [this] {
        runDetached(InvoiceListController(m_container).refresh(notifier().state().page - 1), "[InvoiceListPanel] page");
    });
    connect(m_pager, &ListPager::nextRequested, this, [this] {
        runDetached(InvoiceListController(m_container).refresh(notifier().state().page + 1), "[InvoiceListPanel] page");
    });
    connect(m_grid, &DataGridTable::sortRequested, this, [this](const QString& field) { toggleSortColumn(field); });
    // The row number is an index into m_rows, the sorted list last given to the grid. The range
    // check covers a number that no longer fits that list.
    connect(m_grid, &DataGridTable::rowDoubleClicked, this, [this](int row) {
        if (row >= 0 && row < m_rows.size())
            runDetached(openInvoiceView(m_rows.at(row)), "[InvoiceListPanel] view");
    });
}

// Qt sends this event each time the panel is shown again, for example after a tab change;
// m_firstShown limits the first load to one.
void InvoiceListPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_firstShown)
        return;
    m_firstShown = true;
    // After the first frame: the page that the shared state holds.
    QTimer::singleShot(0, this, [this] {
        // Set before the refresh starts: from here on renderGrid() may take an empty result for an
        // empty list. The timer has the panel as its context, so it does not fire once the panel
        // is gone.
        m_requested = true;
        runDetached(InvoiceListController(m_container).refresh(), "[InvoiceListPanel] first load");
    });
}

// m_user must be set first, since the actions, the add button, the account watches and render()
// all read it. This runs again at each permission change, while the staff and account watches are
// started at most once.
void InvoiceListPanel::userChanged()
{
    m_user = m_container.read(currentPermissionsProvider).state();
    m_actions = offeredInvoiceActions(m_user);
    m_add->setVisible(hasPermission(m_user, QStringLiteral("invoice.add")));
    watchAccounts();
    // The staff list is an owner's only (a staff member never reads it).
    if (!m_user.isStaff && !m_watchingStaff) {
        m_watchingStaff = true;
        watchIssuerStaff(m_container, this, [this](QList<IssuerStaff> staff) { setIssuerStaff(std::move(staff)); });
    }
    render();
}

void InvoiceListPanel::watchAccounts()
{
    // Without "invoice.payment" neither account list is asked for.
    if (m_banks || !hasPermission(m_user, QStringLiteral("invoice.payment")))
        return;
    // One check of m_banks covers both watches because they are always made together. Both are
    // stored before either is started, so a render() caused by the first start would already find
    // the second.
    m_banks = std::make_unique<PreloadWatch<BankAccountRecord>>(m_container, bankAccountsProvider, payAccountsQuery(),
                                                               this, [this] { render(); });
    m_cashBoxes = std::make_unique<PreloadWatch<CashBoxRecord>>(m_container, cashBoxesProvider, payAccountsQuery(),
                                                               this, [this] { render(); });
    m_banks->start();
    m_cashBoxes->start();
}

// A render is needed because the staff list decides whether the issuer filter and column are there
// at all, as well as the names in them.
void InvoiceListPanel::setIssuerStaff(QList<IssuerStaff> staff)
{
    m_staff = std::move(staff);
    render();
}

// Only the local sort changes; renderGrid() sorts the items already held again, so no request is
// made.
void InvoiceListPanel::toggleSortColumn(const QString& key)
{
    m_sort.toggleSortColumn(key);
    render();
}

// Works out m_canPay and m_issuerShown before the two drawing steps that read them. It may be
// called at any time after build(), and as often as needed, since it draws from the current state.
void InvoiceListPanel::render()
{
    const InvoiceListState& state = notifier().state();
    // True only for a list that was started, has a value and holds at least one account. Until one
    // of the two lists has arrived with an entry, the pay action therefore stays hidden.
    const auto any = [](const auto* watch) {
        return watch && watch->started() && watch->state().value() && !watch->state().value()->data().isEmpty();
    };
    // No bank watch means the payment right was never seen, so the answer is no without looking
    // further. With a bank list that is empty and one cash box, paying is possible.
    m_canPay = m_banks && canPayInvoices(m_user, any(m_banks.get()), any(m_cashBoxes.get()));
    m_issuerShown = showIssuer(m_user, m_staff);
    renderFilters(state);
    renderGrid(state);
}

// Writes the state into the filter widgets, so a filter changed elsewhere through the shared
// notifier also shows here.
void InvoiceListPanel::renderFilters(const InvoiceListState& state)
{
    showFilter(m_paymentStatus, paymentStatusOptions(), filterValue(state.filters, "payment_status"));
    showFilter(m_month, monthOptions(),
               state.selectedMonth ? std::optional<QString>(QString::number(*state.selectedMonth)) : std::nullopt);
    showFilter(m_dateRange, dateRangeOptions(), filterValue(state.filters, "date_range"));
    m_rangeBar->setRange(filterValue(state.filters, "from_date"), filterValue(state.filters, "to_date"));
    showFilter(m_shippingStatus, shippingStatusOptions(), filterValue(state.filters, "shipping_status"));
    m_issuer->setVisible(m_issuerShown);
    // The options are filled only while the choice is visible. Hiding it leaves a "created_by"
    // filter in the state as it was.
    if (m_issuerShown)
        showFilter(m_issuer, issuerOptions(m_user, m_staff), filterValue(state.filters, "created_by"));
}

// Picks one of the four pages in the order loading, error, empty, grid: a running load hides an
// earlier error and rows already held. The grid and pager are filled in every case, even when
// another page covers them.
void InvoiceListPanel::renderGrid(const InvoiceListState& state)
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

    // Sorts a copy, so the shared state keeps the server's order. The grid must get exactly this
    // list, because a double click finds its invoice by position in m_rows.
    m_rows = sortedInvoices(state.items, m_sort);
    // Each value is display text, while its sort key goes back through toggleSortColumn() to a
    // comparison of the invoices themselves. The date is turned to local time before the Jalali
    // day is taken: 21:00 UTC is already 00:30 of the next day at UTC+3:30.
    QList<ColumnSpec<SalesInvoice>> columns{
        {.title = T::columnNumber,
         .value = [](const SalesInvoice& i) { return QVariant(invoiceDisplayNumber(i.invoiceNumber)); },
         .sortKey = QStringLiteral("invoiceNumber")},
        {.title = T::columnCustomer,
         .value = [](const SalesInvoice& i) {
             // A missing name and an empty one are both shown as a walk-in customer.
             return QVariant(i.customerName && !i.customerName->isEmpty() ? *i.customerName : T::walkIn);
         },
         .sortKey = QStringLiteral("customerName")},
        {.title = T::columnDate,
         .value = [](const SalesInvoice& i) { return QVariant(persianDigits(jalaliLongDate(i.createdAt.toLocalTime()))); },
         .sortKey = QStringLiteral("createdAt")},
        {.title = T::columnTotal,
         .value = [](const SalesInvoice& i) { return QVariant(formatToman(i.total)); },
         .sortKey = QStringLiteral("total")},
        {.title = T::columnStatus,
         .value = [](const SalesInvoice& i) { return QVariant(i.paymentStatus); },
         .sortKey = QStringLiteral("paymentStatus")},
    };
    if (m_issuerShown) {
        // Copies, because the column function stays with the grid after this method returns. A
        // later change of user or staff reaches it through the next render(), which builds the
        // columns anew.
        const CurrentUser user = m_user;
        const QList<IssuerStaff> staff = m_staff;
        columns.append({.title = T::issuer,
                        .value = [user, staff](const SalesInvoice& i) { return QVariant(issuerCellText(i, user, staff)); },
                        .sortable = false});
    }
    // The issuer column comes and goes with the staff list: a new column set.
    if (columns.size() != m_gridColumns) {
        // The count tells the two sets apart: 5 columns without the issuer, 6 with it. A negative
        // m_gridColumns means no set has been given yet, so the first render skips this step.
        if (m_gridColumns >= 0)
            m_grid->takeNewColumns();
        m_gridColumns = int(columns.size());
    }

    // The grid keeps the action functions, and the tasks they start can outlast the panel. They
    // therefore carry a guarded pointer and the container, never the bare panel.
    const QPointer<InvoiceListPanel> self(this);
    AppContainer* container = &m_container;
    QList<RowAction<SalesInvoice>> actions;
    const bool canPay = m_canPay;
    for (const InvoiceAction action : m_actions) {
        RowAction<SalesInvoice> row;
        // Two separate filters apply: m_actions holds what the user's rights allow, and this test
        // decides for each invoice whether the action appears on its row.
        row.visibleWhen = [action, canPay](const SalesInvoice& i) { return invoiceActionShown(action, i, canPay); };
        switch (action) {
        case InvoiceAction::view:
            row.label = T::view;
            row.icon = invoiceIcon("eye", QColor(0x61, 0x61, 0x61));
            row.onTap = [self, container](const SalesInvoice& i) { return runView(self, container, i); };
            break;
        case InvoiceAction::receipt:
            row.label = T::printReceipt;
            row.icon = invoiceIcon("receipt", QColor(0x61, 0x61, 0x61));
            row.onTap = [self, container](const SalesInvoice& i) { return runReceipt(self, container, i); };
            break;
        case InvoiceAction::edit:
            row.label = T::edit;
            row.tone = ActionTone::edit;
            row.icon = listIcon(ListIcon::edit, QColor(0x21, 0x96, 0xF3));
            // The last argument sends runView() to the editor instead of the view dialog.
            row.onTap = [self, container](const SalesInvoice& i) { return runView(self, container, i, true); };
            break;
        case InvoiceAction::pay:
            row.label = T::pay;
            row.color = QColor(0x43, 0xA0, 0x47);
            // Reads the optional colour just set, so the line above has to come first.
            row.icon = invoiceIcon("payment", *row.color);
            row.onTap = [self, container](const SalesInvoice& i) { return runPay(self, container, i); };
            break;
        case InvoiceAction::cancel:
            row.label = T::cancel;
            row.color = QColor(0xE5, 0x39, 0x35);
            row.icon = invoiceIcon("cancel", *row.color);
            row.onTap = [self, container](const SalesInvoice& i) { return runCancel(self, container, i); };
            break;
        case InvoiceAction::remove:
            row.label = T::remove;
            row.tone = ActionTone::danger;
            row.icon = listIcon(ListIcon::remove, QColor(0xF4, 0x43, 0x36));
            row.onTap = [self, container](const SalesInvoice& i) { return runDelete(self, container, i); };
            break;
        }
        actions.append(row);
    }
    // The cell builder is tied to the key "paymentStatus": that column passes the raw status on,
    // and statusCell() turns it into the coloured chip.
    m_grid->setContent(columns, m_rows, actions, {{QStringLiteral("paymentStatus"), statusCell}});

    // With 3 pages, page 1 allows only next, page 2 both and page 3 only previous. With one page
    // or none the pager's shown flag is off.
    PagerModel pager;
    pager.shown = state.pages > 1;
    pager.page = state.page;
    pager.pageCount = state.pages;
    pager.canPrevious = state.page >= 2;
    pager.canNext = state.page < state.pages;
    m_pager->setCountSuffix(pagerCountSuffix(state.total));
    m_pager->setModel(pager);
}

// Opens the editor in place of the list, empty for a new invoice or filled with the given one. An
// editor already open is closed first, so there is at most one.
void InvoiceListPanel::openEditor(const std::optional<SalesInvoice>& invoice)
{
    closeEditor();
    const QPointer<InvoiceListPanel> self(this);
    AppContainer* container = &m_container;
    // Fixed when the editor opens, this id decides later in submitInvoice() between an update (id
    // present) and a new invoice (none).
    const std::optional<QString> editedId = invoice ? std::optional<QString>(invoice->id) : std::nullopt;
    InvoiceEditorPanel::Submit submit = [self, container, editedId](QJsonObject body, bool print, QString key) {
        return submitInvoice(self, container, editedId, std::move(body), print, std::move(key));
    };
    m_editor = new InvoiceEditorPanel(m_container, invoice, std::move(submit), [self] {
        if (self)
            self->closeEditor();
    }, this);
    m_pages->addWidget(m_editor);
    m_pages->setCurrentWidget(m_editor);
    m_editor->setFocus();
    // The focus moves on to the product picker only after control returns to the event loop, when
    // the editor is in place. The timer dies with the editor, and an editor without a picker keeps
    // the focus itself.
    QTimer::singleShot(0, m_editor, [editor = m_editor] {
        if (editor && editor->productPicker())
            editor->productPicker()->setFocus();
    });
}

// Does nothing when no editor is open, so callers need not check.
void InvoiceListPanel::closeEditor()
{
    if (!m_editor)
        return;
    m_pages->setCurrentWidget(m_listPage);
    m_pages->removeWidget(m_editor);
    m_editor->hide();
    // Deletion is put off because this can be called from inside the editor's own close callback
    // or while its submit task is still running; deleting at once would pull the object away
    // beneath them. Clearing m_editor right after lets a new editor open before the old one is
    // gone.
    m_editor->deleteLater();
    m_editor = nullptr;
}

InvoiceEditorPanel* InvoiceListPanel::editor() const
{
    return m_editor.data();
}

// Saves, then refreshes the other data, closes the editor, reloads the list and prints if asked. A
// failed save is thrown on to the editor, which stays open with what was entered. The arguments
// are taken by value because they must last across the waits.
QCoro::Task<void> InvoiceListPanel::submitInvoice(QPointer<InvoiceListPanel> self, AppContainer* container,
                                                  std::optional<QString> editedId, QJsonObject body, bool print,
                                                  QString idempotencyKey)
{
    QString id;
    const QPointer<AppContainer> alive(container);
    try {
        if (editedId) {
            co_await InvoiceListController(*container).update(*editedId, body, idempotencyKey);
            id = *editedId;
        } else {
            const SalesInvoice created = co_await InvoiceListController(*container).create(body, idempotencyKey);
            id = created.id;
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!alive)
            throw;   // the application's state is gone (signed out, or the program ends)
        // No answer: the invoice may have been recorded, so the figures are fetched again.
        if (isOutcomeUnknown(failure))
            refreshAfterSale(*container);
        showErrorSnackIfMounted(QPointer<QWidget>(self.data()), serverErrorText(failure, T::saveFailed));
        throw;
    }
    // Two checks with different reach: without the container nothing more can be done, while
    // without the panel the refresh of the shared data below still has to happen.
    if (!alive)
        co_return;
    // The customer's balance and the products' stock moved.
    refreshAfterSale(*container);
    if (!self)
        co_return;
    self->closeEditor();
    // Started without waiting, so printing does not depend on how long the list takes or whether
    // it loads.
    runDetached(InvoiceListController(*container).refresh(), "[InvoiceListPanel] after save");
    if (!print)
        co_return;
    try {
        // Printing uses a newly fetched invoice, for an update as well as for a new one, and not
        // the body that was sent.
        const SalesInvoice fresh = co_await InvoiceListController(*container).fetch(id);
        if (!self)
            co_return;
        co_await printReceipt(*container, fresh, self);
    } catch (...) {
        // The invoice is already saved at this point. The failure is shown as a warning and not
        // thrown on, since the editor's caller would otherwise take the whole save for failed.
        if (self)
            showColoredSnack(self, T::printAfterSaveFailed + currentExceptionText(), kWarningSnackColor);
    }
}

// This and the next four methods only hand over to the static coroutines. The returned task holds
// a guarded pointer instead of the panel itself, so it may outlast the panel.
QCoro::Task<void> InvoiceListPanel::openInvoiceView(SalesInvoice invoice)
{
    return runView(QPointer<InvoiceListPanel>(this), &m_container, std::move(invoice));
}

QCoro::Task<void> InvoiceListPanel::printInvoiceReceipt(SalesInvoice invoice)
{
    return runReceipt(QPointer<InvoiceListPanel>(this), &m_container, std::move(invoice));
}

QCoro::Task<void> InvoiceListPanel::payInvoice(SalesInvoice invoice)
{
    return runPay(QPointer<InvoiceListPanel>(this), &m_container, std::move(invoice));
}

QCoro::Task<void> InvoiceListPanel::cancelInvoice(SalesInvoice invoice)
{
    return runCancel(QPointer<InvoiceListPanel>(this), &m_container, std::move(invoice));
}

QCoro::Task<void> InvoiceListPanel::deleteInvoice(SalesInvoice invoice)
{
    return runDelete(QPointer<InvoiceListPanel>(this), &m_container, std::move(invoice));
}

QCoro::Task<void> InvoiceListPanel::runView(QPointer<InvoiceListPanel> self, AppContainer* container,
                                            SalesInvoice invoice, bool edit)
{
    if (!self)
        co_return;
    if (edit) {
        // The editor starts from the invoice as the list holds it; only the view below fetches it
        // again.
        self->openEditor(invoice);
        co_return;
    }
    // The view shows the invoice as the server has it now.
    SalesInvoice fresh;
    try {
        fresh = co_await InvoiceListController(*container).fetch(invoice.id);
    } catch (...) {
        co_return;   // the list shows the stored error
    }
    if (!self)
        co_return;
    auto* dialog = new InvoiceViewDialog(*container, fresh, self->m_user, self->m_staff, runWhenConnectedFor(self), self);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog still exists when finished is sent, as its deletion on close is deferred, so it
    // can be asked here. The list is loaded again only if the shipping was changed.
    QObject::connect(dialog, &QDialog::finished, self, [self, container, dialog] {
        if (self && dialog->shippingChanged())
            runDetached(InvoiceListController(*container).refresh(), "[InvoiceListPanel] after view");
    });
    // open() returns at once, so this task ends while the dialog is still showing. That is why the
    // dialog lives on the heap and deletes itself.
    dialog->open();
}

// One handler covers the fetch and the printing, so either failure ends in the same message.
QCoro::Task<void> InvoiceListPanel::runReceipt(QPointer<InvoiceListPanel> self, AppContainer* container,
                                               SalesInvoice invoice)
{
    try {
        const SalesInvoice fresh = co_await InvoiceListController(*container).fetch(invoice.id);
        if (!self)
            co_return;
        co_await printReceipt(*container, fresh, self);
    } catch (...) {
        showErrorSnackIfMounted(QPointer<QWidget>(self.data()), T::receiptFailed + currentExceptionText());
    }
}

// The invoice is fetched before the dialog opens, so the payment starts from the server's current
// figures and not from the row's, which may be older.
QCoro::Task<void> InvoiceListPanel::runPay(QPointer<InvoiceListPanel> self, AppContainer* container,
                                           SalesInvoice invoice)
{
    SalesInvoice fresh;
    try {
        fresh = co_await InvoiceListController(*container).fetch(invoice.id);
    } catch (...) {
        co_return;   // the list shows the stored error
    }
    if (!self)
        co_return;
    // The submit function is built before the dialog it needs to know, so it shares this holder,
    // filled right after construction. A plain copy of the pointer would stay null. The holder
    // does not own the dialog, so the two do not keep each other alive.
    auto dialogRef = std::make_shared<QPointer<InvoicePaymentPanelDialog>>();
    const QString id = fresh.id;
    InvoicePaymentPanelDialog::Submit submit = [self, container, dialogRef, id](QJsonObject body, QString key) {
        return submitPayment(self, container, *dialogRef, id, std::move(body), std::move(key));
    };
    auto* dialog = new InvoicePaymentPanelDialog(*container, fresh, std::move(submit), self);
    *dialogRef = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    self->m_payment = dialog;
    dialog->open();
}

// A failed payment is not caught here: the exception goes to the dialog's submit, nothing below
// runs and the dialog is not accepted.
QCoro::Task<void> InvoiceListPanel::submitPayment(QPointer<InvoiceListPanel> self, AppContainer* container,
                                                  QPointer<InvoicePaymentPanelDialog> dialog, QString id,
                                                  QJsonObject body, QString key)
{
    // "bank" refreshes the customers and the bank accounts; any other method counts as a cash box.
    const bool bank = body.value(QLatin1String("payment_method")).toString() == QLatin1String("bank");
    const QPointer<AppContainer> alive(container);
    co_await InvoiceListController(*container).pay(id, body, key);
    if (!alive)
        co_return;   // the application's state is gone (signed out, or the program ends)
    // The account and the customer's balance moved: every list and history
    // showing them fetches again, whether or not the tab is still open.
    refreshAfterMoneyMoved(*container, MoneyPlace::customers | (bank ? MoneyPlace::banks : MoneyPlace::cashBoxes));
    // The user may have closed the dialog during the request, so the panel and the dialog are
    // checked separately.
    if (self && dialog)
        dialog->accept();
    // Runs even without the panel, because it loads the shared state and not a widget.
    runDetached(InvoiceListController(*container).refresh(), "[InvoiceListPanel] after payment");
}

// Waits twice, for the answer and for the connection, and checks the panel after each wait, as it
// may be closed in between.
QCoro::Task<void> InvoiceListPanel::runCancel(QPointer<InvoiceListPanel> self, AppContainer* container,
                                              SalesInvoice invoice)
{
    if (!self)
        co_return;
    const bool yes = co_await confirmRowAction(self, T::cancelTitle, T::cancelQuestion, T::no, T::cancelTitle, true);
    if (!yes || !self)
        co_return;
    const QString id = invoice.id;
    // Offline: the notice sends the cancel once the connection is back.
    std::function<void()> retry = [self, container, id] {
        runDetached(sendCancel(self, container, id), "[InvoiceListPanel] cancel retry");
    };
    // A false result ends this run without sending, and the cancel is then left to the retry given
    // here; both ways lead to sendCancel(), so one confirmation does not send it twice.
    const bool online = co_await ensureConnected(self, std::move(retry));
    if (!online || !self)
        co_return;
    co_await sendCancel(self, container, id);
}

// Shared by the direct path and the offline retry. After a failure only the message is shown;
// neither the customers nor the list are loaded again.
QCoro::Task<void> InvoiceListPanel::sendCancel(QPointer<InvoiceListPanel> self, AppContainer* container, QString id)
{
    try {
        co_await InvoiceListController(*container).cancel(id);
    } catch (...) {
        showErrorSnackIfMounted(QPointer<QWidget>(self.data()), serverErrorText(std::current_exception(), T::cancelFailed));
        co_return;
    }
    // The customer no longer owes what was left of the invoice.
    refreshAfterMoneyMoved(*container, MoneyPlace::customers);
    // Waited for, unlike the detached refresh after a payment, so the row action's task ends only
    // when the list has been loaded again.
    if (self)
        co_await InvoiceListController(*container).refresh();
}

QCoro::Task<void> InvoiceListPanel::runDelete(QPointer<InvoiceListPanel> self, AppContainer* container,
                                              SalesInvoice invoice)
{
    if (!self)
        co_return;
    const bool yes = co_await confirmRowAction(self, T::deleteTitle, T::deleteQuestion, T::no, T::remove, true);
    if (!yes || !self)
        co_return;
    try {
        co_await InvoiceListController(*container).del(invoice.id);
    } catch (...) {
        co_return;   // the list shows the stored error
    }
    // Reached only after the server has accepted the deletion, since the handler above returns on
    // failure.
    refreshAfterMoneyMoved(*container, MoneyPlace::customers);
}
