/*
 * Builds the common widgets of the invoice lists and ties them to callbacks; it holds no list
 * state and loads no rows itself. Control runs in a circle: a control reports a pick or a typed
 * text to the list's callback, the list changes its own state, and the show functions then write
 * that state back into the controls. buildListScreenFrame assembles a whole screen from the
 * smaller builders and makes the connections last; choosing the page of the list area, adding
 * cards and placing the floating button are left to the caller. The object names set here are what
 * the style sheet selects on, so the two must change together.
 */
#include "invoices/invoice_list_screen_kit.h"

#include "core/async/detached.h"
#include "core/util/digits.h"
#include "invoices/invoice_export.h"
#include "invoices/invoice_page_texts.h"
#include "invoices/invoice_texts.h"
#include "money/money_form_kit.h"
#include "resources/date_range_filter_bar.h"
#include "resources/resource_list_view_icons.h"
#include "widgets/common/glyphs.h"
#include "widgets/common/line_icons.h"
#include "widgets/common/numbered_pager.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/common/progress_ring.h"
#include "widgets/nav/navigator.h"
#include "widgets/net/connectivity_guard.h"
#include "widgets/theme/theme.h"

#include <QComboBox>
#include <QEvent>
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

// The equal stretches above and below share the spare height, which keeps the content in the
// middle. The widgets may come without a parent: adding them to the layout makes them children of
// the page, which then owns them.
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

} // namespace

// Walks the pairs in order and returns at the first matching name, so a repeated key gives its
// earliest value.
std::optional<QString> filterValue(const InvoiceFilters& filters, const char* key)
{
    for (const auto& [name, value] : filters) {
        if (name == QLatin1String(key))
            return value;
    }
    return std::nullopt;
}

std::optional<QString> choiceValue(const QString& value)
{
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

// Writes state into the control, the opposite direction to a user's pick.
void showFilter(MoneyChoice* choice, const QList<FilterOption>& options, const std::optional<QString>& value)
{
    const QString shown = shownOption(options, value);
    choice->setEntries(options, shown);
    // With the box's signals blocked, setting the index is not announced as a change, so showing
    // the state does not come back as a new pick.
    const QSignalBlocker block(choice->box());
    // findData gives -1 when no entry holds the value, and index -1 would leave the box blank; max
    // turns that into 0, the first entry. A value found at index 2 stays 2.
    choice->box()->setCurrentIndex(std::max(0, choice->box()->findData(shown)));
}

ListQuery payAccountsQuery()
{
    return ListQuery(1, 10, QString(), std::nullopt, true, {});
}

// The colours are read when this is called and become fixed text, so a changed theme needs a new
// call. The five places are filled by one arg call, which does not look for place marks inside the
// inserted texts. The new-invoice button's radius of 24 is half its height of 48, which gives it
// round ends; change the two together.
QString invoiceListScreenStyleSheet(const QString& bodyName)
{
    const auto& c = Theme::colors();
    return QStringLiteral(R"(
QWidget#%5 { background: #F5F5F5; }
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
        .arg(c.onSurface.name(), c.primary.name(), c.onPrimary.name(), c.error.name(), bodyName);
}

QString invoicePagerSummary(int page, int pages, int total)
{
    const QString text = PT::pageWord + QString::number(page) + PT::ofWord + QString::number(pages)
        + QStringLiteral(" — ") + QString::number(total) + PT::invoicesWord;
    // The digits are converted last, over the finished text, so the three numbers can be put
    // together with plain QString::number.
    return persianDigits(text);
}

// Makes the button without connecting it; buildListScreenFrame ties it to the same callback as the
// retry button and the refresh key.
QToolButton* makeListReloadButton(QWidget* bar)
{
    auto* reload = new QToolButton(bar);
    reload->setObjectName(QStringLiteral("invoiceReload"));
    reload->setIcon(glyphIcon(Glyph::Refresh, 22, Theme::colors().onSurface));
    reload->setIconSize(QSize(22, 22));
    reload->setAutoRaise(true);
    reload->setToolTip(PT::reload + QStringLiteral(" (F5)"));
    reload->setAccessibleName(PT::reload);
    reload->setCursor(Qt::PointingHandCursor);
    return reload;
}

void onRefreshKey(QWidget* screen, std::function<void()> reload)
{
    auto* f5 = new QShortcut(QKeySequence::Refresh, screen);
    // The key works only while the focus is in this screen or one of its children. The default
    // context covers the whole window, where the same key on two screens would be ambiguous and
    // run neither.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(f5, &QShortcut::activated, screen, std::move(reload));
}

// Only builds the parts; wireDebouncedSearch gives them their behaviour. The hint doubles as the
// accessible name because the field has no label of its own.
ListSearchBox makeListSearchBox(QWidget* parent, const QString& hint)
{
    const auto& c = Theme::colors();
    ListSearchBox search;
    search.box = new QFrame(parent);
    search.box->setObjectName(QStringLiteral("invoiceSearchBox"));
    search.box->setFixedHeight(44);
    auto* row = new QHBoxLayout(search.box);
    row->setContentsMargins(10, 0, 6, 0);
    auto* icon = new QLabel(search.box);
    icon->setPixmap(listIconPixmap(ListIcon::search, 20, c.onSurfaceVariant));
    row->addWidget(icon);
    search.field = new QLineEdit(search.box);
    search.field->setObjectName(QStringLiteral("invoiceSearchField"));
    search.field->setFrame(false);
    // The field drops its own frame and background so that the rounded box around it looks like
    // the input.
    search.field->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; }"));
    search.field->setPlaceholderText(hint);
    search.field->setAccessibleName(hint);
    row->addWidget(search.field, 1);
    search.clear = new QToolButton(search.box);
    search.clear->setObjectName(QStringLiteral("invoiceSearchClear"));
    search.clear->setIcon(listIcon(ListIcon::clear, c.onSurfaceVariant));
    search.clear->setAutoRaise(true);
    search.clear->setToolTip(PT::clearSearch);
    search.clear->setAccessibleName(PT::clearSearch);
    search.clear->setCursor(Qt::PointingHandCursor);
    search.clear->hide();
    row->addWidget(search.clear);
    return search;
}

// The timer must be single-shot, as buildListScreenFrame makes it, or it would search again at
// each interval. With a delay of 500 ms, keystrokes at 0, 200 and 400 ms give one search at 900
// ms. The connections end with the context, but they hold plain pointers to the field, the clear
// button and the timer, so those must live as long as it does.
void wireDebouncedSearch(const ListSearchBox& search, QTimer* debounce, QObject* context,
                         std::function<void(const QString&)> onSearch)
{
    QLineEdit* field = search.field;
    QToolButton* clear = search.clear;
    // textEdited reports the user's typing but not changes made by code, so setting the field's
    // text from the state starts no search. Such code must show or hide the clear button itself.
    QObject::connect(field, &QLineEdit::textEdited, context, [field, clear, debounce] {
        clear->setVisible(!field->text().isEmpty());
        debounce->start();   // a newer keystroke replaces the pending search
    });
    QObject::connect(debounce, &QTimer::timeout, context, [field, onSearch] {
        // Only while the page is shown: a page just closed waits hidden for
        // its deletion, and its last keystrokes search nothing.
        if (field->isVisible())
            onSearch(field->text());
    });
    QObject::connect(field, &QLineEdit::returnPressed, context, [field, debounce, onSearch] {
        // Without the stop, the pending timer would search the same text a second time.
        debounce->stop();
        onSearch(field->text());
    });
    QObject::connect(clear, &QToolButton::clicked, context, [field, clear, debounce, onSearch] {
        // Stopping first drops the search still waiting for the old text. Clearing the field from
        // code emits no textEdited, so the handler above does not run, and the button has to be
        // hidden and the empty search sent here.
        debounce->stop();
        field->clear();
        clear->hide();
        // The clicked button has just been hidden, so the focus goes back to the field and the
        // user can type on.
        field->setFocus();
        onSearch(QString());
    });
}

// The toggle starts unchecked and the body hidden, so the two agree before the first click. The
// caller adds its controls to the rows layout with the body as their parent, and they then fold
// away with it.
ListFilterCard makeListFilterCard(QWidget* parent)
{
    const auto& c = Theme::colors();
    ListFilterCard filters;
    filters.card = new QFrame(parent);
    filters.card->setObjectName(QStringLiteral("invoiceFilterCard"));
    filters.card->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(filters.card);
    column->setContentsMargins(12, 6, 12, 6);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    filters.toggle = new QToolButton(filters.card);
    filters.toggle->setObjectName(QStringLiteral("invoiceFilterToggle"));
    filters.toggle->setText(PT::filters);
    filters.toggle->setIcon(listIcon(ListIcon::search, c.onSurface));
    filters.toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    filters.toggle->setCheckable(true);
    filters.toggle->setAutoRaise(true);
    filters.toggle->setAccessibleName(PT::filters);
    filters.toggle->setCursor(Qt::PointingHandCursor);
    header->addWidget(filters.toggle);
    filters.badge = new QLabel(filters.card);
    filters.badge->setObjectName(QStringLiteral("invoiceFilterBadge"));
    filters.badge->setAlignment(Qt::AlignCenter);
    filters.badge->hide();
    header->addWidget(filters.badge);
    header->addStretch(1);
    auto* chevron = new QLabel(filters.card);
    chevron->setPixmap(lineIconPixmap(LineIcon::ChevronDown, 18, {c.onSurfaceVariant}));
    header->addWidget(chevron);
    column->addLayout(header);

    filters.body = new QWidget(filters.card);
    filters.rows = new QVBoxLayout(filters.body);
    filters.rows->setContentsMargins(0, 0, 0, 6);
    filters.rows->setSpacing(10);
    filters.body->hide();
    column->addWidget(filters.body);
    QWidget* body = filters.body;
    // toggled also fires when code checks the button, so opening the card from code moves the body
    // and the arrow together. The colour is read again at each toggle instead of being kept from
    // the build.
    QObject::connect(filters.toggle, &QToolButton::toggled, filters.card, [body, chevron](bool open) {
        body->setVisible(open);
        chevron->setPixmap(lineIconPixmap(open ? LineIcon::ChevronUp : LineIcon::ChevronDown, 18,
                                          {Theme::colors().onSurfaceVariant}));
    });
    return filters;
}

// The text is set even at 0, where the badge is hidden, so an old number never remains in it. The
// accessible name adds words, since a bare number says little when read aloud.
void showFilterCount(QLabel* badge, int count)
{
    const QString number = persianDigits(QString::number(count));
    badge->setVisible(count > 0);
    badge->setText(number);
    badge->setAccessibleName(number + QLatin1Char(' ') + PT::activeFilters);
}

// The controls only report picks through the actions; showPeriodFilters brings the resulting state
// back to them. The three actions must all be set, because calling an empty std::function throws.
// Each connection keeps its own copy, so the caller's struct may go away after the call, and the
// connections end with the context.
PeriodFilters addPeriodFilters(const ListFilterCard& card, QObject* context, PeriodFilterActions actions)
{
    PeriodFilters controls;
    controls.paymentStatus = new MoneyChoice(T::paymentStatus, card.body);
    controls.month = new MoneyChoice(T::month, card.body);
    controls.dateRange = new MoneyChoice(T::dateRange, card.body);
    controls.rangeBar = new DateRangeFilterBar(std::nullopt, std::nullopt, card.body);
    auto* pair = new QHBoxLayout;
    pair->setSpacing(10);
    pair->addWidget(controls.paymentStatus, 1);
    pair->addWidget(controls.month, 1);
    card.rows->addLayout(pair);
    card.rows->addWidget(controls.dateRange);
    card.rows->addWidget(controls.rangeBar);

    // Filter changes go at once, without the connectivity check.
    const auto setFilter = actions.setFilter;
    QObject::connect(controls.paymentStatus, &MoneyChoice::picked, context, [setFilter](const QString& value) {
        setFilter(QStringLiteral("payment_status"), choiceValue(value));
    });
    QObject::connect(controls.dateRange, &MoneyChoice::picked, context, [setFilter](const QString& value) {
        setFilter(QStringLiteral("date_range"), choiceValue(value));
    });
    QObject::connect(controls.month, &MoneyChoice::picked, context, [setMonth = actions.setMonth](const QString& value) {
        // The empty entry means no month and must be caught before toInt, which would turn it into
        // 0. For example, "3" becomes 3 and "" becomes none.
        setMonth(value.isEmpty() ? std::nullopt : std::optional<int>(value.toInt()));
    });
    // Both ends travel in one call, so the state can take the range as a single change; either end
    // may be none.
    QObject::connect(controls.rangeBar, &DateRangeFilterBar::rangeChanged, context,
                     [setDateRange = actions.setDateRange](const std::optional<QString>& from,
                                                           const std::optional<QString>& to) { setDateRange(from, to); });
    return controls;
}

// Undoes the conversions of addPeriodFilters: the month goes back to text because the options hold
// text, so 3 selects the entry "3" and none selects the entry for no filter.
void showPeriodFilters(const PeriodFilters& controls, const InvoiceFilters& filters, std::optional<int> month)
{
    showFilter(controls.paymentStatus, paymentStatusOptions(), filterValue(filters, "payment_status"));
    showFilter(controls.month, monthOptions(), month ? std::optional<QString>(QString::number(*month)) : std::nullopt);
    showFilter(controls.dateRange, dateRangeOptions(), filterValue(filters, "date_range"));
    controls.rangeBar->setRange(filterValue(filters, "from_date"), filterValue(filters, "to_date"));
}

// The pages must be inserted in the order of ListArea::Page, because the enum values serve as
// indexes into the stack; a new page in between would shift the later ones. The first page
// inserted becomes the current one, so a fresh area shows the progress ring until the caller
// switches.
ListArea makeListArea(QWidget* parent, const QString& loadingName)
{
    const auto& c = Theme::colors();
    ListArea area;
    area.holder = new QWidget(parent);
    area.stack = new QStackedLayout(area.holder);
    auto* ring = new ProgressRing(36);
    ring->setAccessibleName(loadingName);
    area.stack->insertWidget(ListArea::loadingPage, centredColumn({ring}));
    auto* errorIcon = new QLabel;
    errorIcon->setPixmap(listIconPixmap(ListIcon::error, 48, c.error));
    area.error = new QLabel;
    area.error->setObjectName(QStringLiteral("invoiceListError"));
    // Plain text shows a message's angle brackets as they are; the default setting could read them
    // as markup.
    area.error->setTextFormat(Qt::PlainText);
    area.error->setWordWrap(true);
    area.error->setAlignment(Qt::AlignCenter);
    area.retry = new QPushButton(glyphIcon(Glyph::Refresh, 18, c.primary), PT::retry);
    area.retry->setObjectName(QStringLiteral("invoiceRetry"));
    area.retry->setAccessibleName(PT::retry);
    area.retry->setCursor(Qt::PointingHandCursor);
    area.stack->insertWidget(ListArea::errorPage, centredColumn({errorIcon, area.error, area.retry}));
    area.emptyIcon = new QLabel;
    area.empty = new QLabel;
    area.empty->setObjectName(QStringLiteral("invoiceListEmpty"));
    area.empty->setTextFormat(Qt::PlainText);
    area.empty->setAlignment(Qt::AlignCenter);
    area.stack->insertWidget(ListArea::emptyPage, centredColumn({area.emptyIcon, area.empty}));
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
    area.tiles = new QVBoxLayout(tilesBox);
    area.tiles->setContentsMargins(4, 0, 4, 0);
    area.tiles->setSpacing(12);
    // This space and the stretch after it must stay the last two items, so a new card goes in at
    // count() - 2: index 0 while there are no cards, index 3 when three are there. The stretch
    // takes up spare height, which keeps a short list at the top.
    area.tiles->addSpacing(88);   // room for the floating button under the last card
    area.tiles->addStretch(1);
    tilesRow->addStretch(1);
    // The stretch of 100 against 1 on each side gives the column nearly the full width until it
    // reaches its maximum of 760; after that the sides share the rest equally. At a width of 1000
    // that leaves 120 on each side.
    tilesRow->addWidget(tilesBox, 100);
    tilesRow->addStretch(1);
    scroll->setWidget(tilesHolder);
    area.stack->insertWidget(ListArea::listPage, scroll);
    return area;
}

// Sets only the contents; the caller still has to switch the stack to the empty page.
void showEmptyList(const ListArea& area, bool narrowed, const QString& noMatch, const QString& none)
{
    area.empty->setText(narrowed ? noMatch : none);
    area.emptyIcon->setPixmap(narrowed ? listIconPixmap(ListIcon::search, 56, QColor(0x9E, 0x9E, 0x9E))
                                       : listIconPixmap(ListIcon::emptyBox, 56, QColor(0x9E, 0x9E, 0x9E)));
}

// The button belongs to no layout, so it has neither a size nor a place until placeFloatingButton
// is called.
QPushButton* makeFloatingAddButton(QWidget* parent, const QString& label)
{
    auto* button = new QPushButton(listIcon(ListIcon::add, Theme::colors().onPrimary), label, parent);
    button->setObjectName(QStringLiteral("invoiceNewButton"));
    button->setAccessibleName(label);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

namespace {

void moveFloatingButton(QPushButton* button, QWidget* areaHolder)
{
    // Over the list's end corner, above the pager.
    button->adjustSize();
    // The area's geometry is relative to its parent, so adding the parent's position gives the
    // coordinates the button uses. This holds only while that parent is a direct child of the
    // button's own parent, as in buildListScreenFrame. With the body at (0, 56) and the area at
    // (16, 120), 768 by 400, the result starts at (16, 176) and ends at right 783, bottom 575.
    const QRect area = areaHolder->geometry().translated(areaHolder->parentWidget()->pos());
    // The end side is the left in a right-to-left layout. For a button 140 wide and an area from
    // 16 to 783, x is 32 there and 783 - 140 - 16 = 627 otherwise.
    const int x = button->layoutDirection() == Qt::RightToLeft ? area.left() + 16 : area.right() - button->width() - 16;
    button->move(x, area.bottom() - button->height() - 16);
    // Siblings created or raised later would otherwise cover the button, since they share the same
    // parent.
    button->raise();
}

// Keeps the button in its corner when the list area moves or changes size
// (the pager shown or hidden, the filter card opened or closed).
class FloatingButtonKeeper : public QObject {
public:
    // The button is the parent, so this object is deleted with it and Qt then drops the event
    // filter; no event can reach a deleted button through it.
    FloatingButtonKeeper(QPushButton* button, QWidget* areaHolder) : QObject(button), m_button(button)
    {
        areaHolder->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends both events after the geometry has changed, so the new position is already
        // there to read. The cast holds because the filter is installed on the area widget alone.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
            moveFloatingButton(m_button, static_cast<QWidget*>(watched));
        // Returning false lets the area handle the event as well; true would swallow it and its
        // layout would miss the resize.
        return false;
    }

private:
    QPushButton* m_button;
};

} // namespace

void placeFloatingButton(QPushButton* button, QWidget* areaHolder)
{
    if (!button->findChild<FloatingButtonKeeper*>(QString(), Qt::FindDirectChildrenOnly))
        new FloatingButtonKeeper(button, areaHolder);
    // The filter reacts only to later moves and resizes, so the first placement is done directly.
    moveFloatingButton(button, areaHolder);
}

// The callbacks are copied into the connections, so the parts may be a temporary. The filterCard
// function is the exception: it is called once, during the build, and must be set and return a
// widget. The frame is handed over only at the end, so filterCard cannot use it yet.
ListScreenFrame buildListScreenFrame(QWidget* screen, const ListScreenParts& parts)
{
    ListScreenFrame frame;
    screen->setStyleSheet(invoiceListScreenStyleSheet(parts.bodyName));
    auto* root = new QVBoxLayout(screen);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // The app bar: title, reload (the desktop's pull to refresh), export.
    frame.bar = new PageAppBar(PageAppBar::TitlePlacement::Start, screen);
    frame.bar->setTitle(parts.title);
    frame.reload = makeListReloadButton(frame.bar);
    frame.exportButton = makeExportMenuButton(frame.bar, parts.onExport);
    // The buttons are already children of the bar; this step gives them their places, reload
    // before export, and applies only when the bar's layout is a horizontal box.
    if (auto* barRow = qobject_cast<QHBoxLayout*>(frame.bar->layout())) {
        barRow->addWidget(frame.reload);
        barRow->addWidget(frame.exportButton);
    }
    root->addWidget(frame.bar);

    auto* body = new QWidget(screen);
    body->setObjectName(parts.bodyName);
    body->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(10);
    frame.search = makeListSearchBox(body, parts.searchHint);
    column->addWidget(frame.search.box);
    frame.searchDebounce = new QTimer(screen);
    // Single-shot makes each pause in typing give one search; wireDebouncedSearch relies on it.
    frame.searchDebounce->setSingleShot(true);
    frame.searchDebounce->setInterval(parts.searchDelayMs);
    column->addWidget(parts.filterCard());
    frame.area = makeListArea(body, parts.loadingName);
    // The stretch gives the list the height that the search box and the filter card leave, so
    // opening the card shrinks the list instead of pushing the pager down.
    column->addWidget(frame.area.holder, 1);
    root->addWidget(body, 1);

    frame.pager = new NumberedPager(screen);
    // A hidden widget takes no room in the layout, so the list reaches the bottom until the pager
    // is shown.
    frame.pager->hide();
    root->addWidget(frame.pager);
    frame.add = makeFloatingAddButton(screen, parts.addLabel);

    // The reload button, the retry button and the refresh key share one callback, so they cannot
    // drift apart. clicked also carries a bool, which Qt drops because the callback takes no
    // argument.
    QObject::connect(frame.reload, &QToolButton::clicked, screen, parts.onReload);
    QObject::connect(frame.area.retry, &QPushButton::clicked, screen, parts.onReload);
    onRefreshKey(screen, parts.onReload);
    wireDebouncedSearch(frame.search, frame.searchDebounce, screen, parts.onSearch);
    QObject::connect(frame.pager, &NumberedPager::pageRequested, screen, parts.onPage);
    QObject::connect(frame.add, &QPushButton::clicked, screen, parts.onAdd);
    return frame;
}

// Takes over the page in both cases, so the caller must not delete it, nor touch it after the call
// when there may be no Navigator.
void pushListPage(QWidget* screen, QWidget* page, std::function<void()> onTrue)
{
    Navigator* navigator = Navigator::of(screen);
    if (!navigator) {
        delete page;
        return;
    }
    navigator->push(page, [onTrue = std::move(onTrue)](const QVariant& result) {
        // A page closed without a result gives an invalid QVariant, which reads as false, so going
        // back runs nothing. onTrue may be empty. Nothing here ties it to the screen, so it must
        // guard what it captures.
        if (result.toBool() && onTrue)
            onTrue();
    });
}

// The arguments are taken by value because the coroutine can outlast the call that started it;
// references could dangle at the first suspension.
QCoro::Task<void> runOnceConnected(QPointer<QWidget> self, std::function<QCoro::Task<void>()> action)
{
    // The retry gets its own copy of the action, since the original is still needed below. It runs
    // detached because nobody awaits it by then, and it does not look at self, so the action has
    // to check its own widgets.
    std::function<void()> retry = [action] { runDetached(action(), "[invoice list] retry"); };
    const bool online = co_await ensureConnected(self, std::move(retry));
    // The screen may have been destroyed during the wait, so the pointer is tested again here and
    // not just at the start.
    if (!online || !self)
        co_return;
    // The action is kept in this coroutine's frame until the await ends, so the captures of a
    // coroutine lambda stay valid while it runs.
    co_await action();
}
