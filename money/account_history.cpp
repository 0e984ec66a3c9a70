/*
 * Shows one account's transactions with month and kind filters and a pager, inside a dialog or a
 * full page. A filter choice, a page step, a retry or a money movement ends in requery(), which
 * numbers the request, shows the loading page and starts the load() coroutine. The result returns
 * through apply() or fail(), which ignore it unless its number is still the latest. setState()
 * then picks one of four stacked pages and signals the change. The panel and screen classes at the
 * end are thin shells that build a frame and put one AccountHistoryView in it.
 */
#include "money/account_history.h"

#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "core/util/jalali_calendar.h"
#include "core/util/number_format.h"
#include "money/money_form_kit.h"
#include "money/money_icons.h"
#include "money/money_texts.h"
#include "widgets/common/card_shadow.h"
#include "widgets/common/bidi_text.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/common/progress_ring.h"
#include "widgets/feedback/feedback.h"
#include "widgets/theme/theme.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These colours serve both as text colours and, through paleTint(), as backgrounds, so a change
// here shows in badges, circles and amounts.
const QColor kWithdrawColor(0xE5, 0x39, 0x35);
const QColor kDepositColor(0x2E, 0x7D, 0x32);
const QColor kOtherColor(0x75, 0x75, 0x75);

QColor kindColor(TransactionRow::Kind kind)
{
    switch (kind) {
    case TransactionRow::Kind::withdrawal: return kWithdrawColor;
    case TransactionRow::Kind::deposit: return kDepositColor;
    case TransactionRow::Kind::other: return kOtherColor;
    }
    // The switch has no default, so a compiler can warn when a kind is added; this return covers a
    // value outside the enumerators.
    return kOtherColor;
}

// Builds a style sheet colour at 12% opacity from the red, green and blue parts; the input's own
// alpha is ignored. kWithdrawColor (E5, 39, 35 in hex) becomes "rgba(229, 57, 53, 0.12)".
QString paleTint(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, 0.12)").arg(color.red()).arg(color.green()).arg(color.blue());
}

QLabel* plainLabel(const QString& text, QWidget* parent, const QString& style = {})
{
    auto* label = new QLabel(text, parent);
    // QLabel would otherwise guess the format and render text that looks like HTML as rich text.
    // Account names, descriptions and error messages pass through here and must appear literally.
    label->setTextFormat(Qt::PlainText);
    // The callers' styles carry a colour per transaction kind.
    if (!style.isEmpty())
        label->setStyleSheet(style);
    return label;
}

QString comboStyle(AccountKind kind, HistoryPresentation presentation)
{
    // The dialogs: light grey, grey outline of radius 10, blue when focused;
    // the bank page: a thin black outline of radius 10; the cash page: light
    // grey with a thin black outline of radius 12.
    QString background = QStringLiteral("#F7F7F7");
    QString border = QStringLiteral("#BDBDBD");
    int radius = 10;
    QString focus = QStringLiteral("#1E88E5");
    // The values above are the dialogs' and stay untouched for them; a page overrides the outline
    // and focus colours, then either the background (bank) or the radius (cash box).
    if (presentation == HistoryPresentation::page) {
        border = QStringLiteral("#212121");
        focus = Theme::colors().primary.name();
        if (kind == AccountKind::bank)
            background = QStringLiteral("white");
        else
            radius = 12;
    }
    // The four-argument arg() fills the placeholders in one pass and takes strings, which is why
    // the radius is converted first. The order of the arguments must match %1 to %4.
    return QStringLiteral("QComboBox { background: %1; border: 1px solid %2; border-radius: %3px;"
                          " padding: 4px 12px; min-height: 26px; }"
                          "QComboBox:focus { border: 2px solid %4; }"
                          "QComboBox::drop-down { border: none; width: 28px; }"
                          "QComboBox::down-arrow { image: url(:/money/icons/chevron_down.svg); width: 14px; height: 14px; }")
        .arg(background, border, QString::number(radius), focus);
}

// A dropdown with its label above it.
QWidget* labelledBox(const QString& label, QComboBox* box, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* caption = plainLabel(label, holder);
    Theme::setLook(caption, QStringLiteral("note"));
    // The buddy ties the caption to the dropdown for keyboard and accessibility use; the
    // accessible name set below repeats the same text for the box itself.
    caption->setBuddy(box);
    layout->addWidget(caption);
    // Adding the box to this layout also reparents it from the history view to the holder, which
    // owns it from then on.
    layout->addWidget(box);
    box->setAccessibleName(label);
    return holder;
}

QFrame* shadowedBox(QWidget* parent, int radius)
{
    auto* box = new QFrame(parent);
    // The name is the style selector used below: it limits the white background and rounding to
    // this frame, so the labels inside do not pick them up. Renaming one means renaming the other.
    box->setObjectName(QStringLiteral("historyRow"));
    box->setAttribute(Qt::WA_StyledBackground);
    // The corner's radius differs between the bank and the cash page.
    box->setStyleSheet(QStringLiteral("#historyRow { background: white; border-radius: %1px; }").arg(radius));
    // The shadow gets the same radius as the style sheet, so its corners follow the box's.
    applyPaintedShadow(box, {QColor(0, 0, 0, 22), QPoint(0, 3), 10, radius});
    return box;
}

QLabel* kindCircle(TransactionRow::Kind kind, QWidget* parent)
{
    const QColor color = kindColor(kind);
    auto* circle = new QLabel(parent);
    // The 20px radius in the style is half of this side, which turns the square into a circle;
    // change both together.
    circle->setFixedSize(40, 40);
    circle->setAlignment(Qt::AlignCenter);
    // The circle's tint is the transaction kind's colour.
    circle->setStyleSheet(QStringLiteral("background: %1; border-radius: 20px;").arg(paleTint(color)));
    // Anything that is neither a withdrawal nor a deposit falls through to the transfer icon,
    // matching the grey that kindColor() gives it.
    const MoneyIcon icon = kind == TransactionRow::Kind::withdrawal ? MoneyIcon::Withdraw
        : kind == TransactionRow::Kind::deposit                     ? MoneyIcon::Deposit
                                                                    : MoneyIcon::Transfer;
    circle->setPixmap(moneyIcon(icon, color).pixmap(22, 22));
    return circle;
}

} // namespace

AccountHistoryView::AccountHistoryView(AppContainer& container, AccountKind kind, HistoryPresentation presentation,
                                       QString accountId, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_accountKind(kind)
    , m_presentation(presentation)
    , m_accountId(std::move(accountId))
    , m_today(QDate::currentDate())
    , m_kind(kAllTransactions)
{
    const auto& c = Theme::colors();
    // The cash box page is the richest variant; this flag switches on its filter card, error icon,
    // retry button, text pager buttons and refresh shortcut.
    const bool cashPage = kind == AccountKind::cashBox && presentation == HistoryPresentation::page;
    auto* layout = new QVBoxLayout(this);
    // In a dialog the side margins are 0 because setUpHistoryDialog() already leaves 20 px around
    // the view; setUpHistoryPage() leaves none, so here the page brings its own 16.
    layout->setContentsMargins(presentation == HistoryPresentation::dialog ? 0 : 16, 12,
                               presentation == HistoryPresentation::dialog ? 0 : 16, 12);
    layout->setSpacing(12);

    // Filters
    m_monthBox = new QComboBox(this);
    m_monthBox->setObjectName(QStringLiteral("historyMonth"));
    // The item data, not the position or the text, is what the query gets: 0 stands for no month
    // filter and equals m_month's initial value, 1 to 12 are the Jalali months.
    m_monthBox->addItem(MoneyTexts::allOption, 0);
    for (int month = 1; month <= 12; ++month)
        m_monthBox->addItem(jalaliMonthName(month), month);
    m_kindBox = new QComboBox(this);
    m_kindBox->setObjectName(QStringLiteral("historyKind"));
    // The data of these items is read back as a string into m_kind, and the first one equals the
    // value m_kind starts with, so dropdown and query agree before the user has chosen anything.
    m_kindBox->addItem(MoneyTexts::allOption, kAllTransactions);
    m_kindBox->addItem(MoneyTexts::withdrawAction, kWithdrawal);
    m_kindBox->addItem(MoneyTexts::depositKind, kDeposit);
    for (QComboBox* box : {m_monthBox, m_kindBox}) {
        // Each account kind and presentation draws its filters differently.
        box->setStyleSheet(comboStyle(kind, presentation));
        box->setCursor(Qt::PointingHandCursor);
    }
    auto* filters = new QWidget(this);
    filters->setObjectName(QStringLiteral("historyFilters"));
    auto* filterRow = new QHBoxLayout(filters);
    filterRow->setSpacing(12);
    filterRow->addWidget(labelledBox(MoneyTexts::monthLabel, m_monthBox, filters), 1);
    filterRow->addWidget(labelledBox(MoneyTexts::kindLabel, m_kindBox, filters), 1);
    if (cashPage) {
        applyCardDecoration(filters);
        filterRow->setContentsMargins(14, 10, 14, 12);
    } else {
        filterRow->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(filters);
    // activated fires for a choice by the user, not for an index set in code, and also when the
    // current item is chosen again, which then refetches from page 1. The page is reset before
    // requery() because the new filter may have fewer pages than the old one.
    connect(m_monthBox, &QComboBox::activated, this, [this] {
        m_month = m_monthBox->currentData().toInt();
        m_page = 1;
        requery();
    });
    connect(m_kindBox, &QComboBox::activated, this, [this] {
        m_kind = m_kindBox->currentData().toString();
        m_page = 1;
        requery();
    });

    // Loading, error, empty, rows
    auto* body = new QWidget(this);
    // One of the four pages added below is visible at a time; setState() is where the choice is
    // made. The pager sits inside the rows page, so it disappears together with the rows during
    // loading, on an error and on an empty result.
    m_stack = new QStackedLayout(body);

    m_loadingPage = new QWidget(body);
    auto* loading = new QVBoxLayout(m_loadingPage);
    loading->setContentsMargins(0, 32, 0, 32);
    // With equal stretches above and below, the ring is centred on a page; with 0 above, it stays
    // near the top of a dialog, below the 32 px margin.
    loading->addStretch(presentation == HistoryPresentation::page ? 1 : 0);
    loading->addWidget(new ProgressRing(30, m_loadingPage), 0, Qt::AlignHCenter);
    loading->addStretch(1);
    m_stack->addWidget(m_loadingPage);

    m_errorPage = new QWidget(body);
    auto* error = new QVBoxLayout(m_errorPage);
    error->addStretch(1);
    if (cashPage) {
        auto* icon = new QLabel(m_errorPage);
        icon->setPixmap(moneyIcon(MoneyIcon::Error, c.error).pixmap(48, 48));
        error->addWidget(icon, 0, Qt::AlignHCenter);
    }
    // Stays blank until fail() fills it in.
    m_errorText = plainLabel(QString(), m_errorPage,
                             QStringLiteral("color: %1;").arg(cashPage ? QStringLiteral("#424242") : c.onSurface.name()));
    m_errorText->setObjectName(QStringLiteral("historyError"));
    m_errorText->setAlignment(Qt::AlignCenter);
    m_errorText->setWordWrap(true);
    error->addWidget(m_errorText);
    if (cashPage) {
        // Created for the cash box page alone, so m_retry and retryButton() are null in the other
        // three presentations and callers must check.
        m_retry = new QPushButton(MoneyTexts::retry, m_errorPage);
        m_retry->setObjectName(QStringLiteral("historyRetry"));
        m_retry->setAccessibleName(MoneyTexts::retry);
        m_retry->setCursor(Qt::PointingHandCursor);
        connect(m_retry, &QPushButton::clicked, this, &AccountHistoryView::reload);
        error->addWidget(m_retry, 0, Qt::AlignHCenter);
    }
    error->addStretch(1);
    m_stack->addWidget(m_errorPage);

    m_emptyPage = new QWidget(body);
    auto* empty = new QVBoxLayout(m_emptyPage);
    empty->addStretch(1);
    if (presentation == HistoryPresentation::page) {
        auto* icon = new QLabel(m_emptyPage);
        icon->setPixmap(moneyIcon(MoneyIcon::Empty, c.outlineVariant).pixmap(64, 64));
        empty->addWidget(icon, 0, Qt::AlignHCenter);
    }
    auto* emptyText = plainLabel(MoneyTexts::noTransactions, m_emptyPage,
                                 QStringLiteral("color: %1; font-size: 10.5pt;").arg(c.onSurfaceVariant.name()));
    emptyText->setObjectName(QStringLiteral("historyEmpty"));
    empty->addWidget(emptyText, 0, Qt::AlignHCenter);
    empty->addStretch(1);
    m_stack->addWidget(m_emptyPage);

    m_rowsPage = new QWidget(body);
    auto* rowsOuter = new QVBoxLayout(m_rowsPage);
    rowsOuter->setContentsMargins(0, 0, 0, 0);
    rowsOuter->setSpacing(8);
    auto* scroll = new QScrollArea(m_rowsPage);
    scroll->setObjectName(QStringLiteral("historyScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    Theme::setLook(scroll, QStringLiteral("clear"));
    auto* rowsHolder = new QWidget(scroll);
    rowsHolder->setObjectName(QStringLiteral("historyRows"));
    Theme::setLook(rowsHolder, QStringLiteral("clear"));
    m_rowsLayout = new QVBoxLayout(rowsHolder);
    m_rowsLayout->setContentsMargins(4, 4, 4, 4);
    m_rowsLayout->setSpacing(8);
    // This trailing stretch takes the spare height, so a few rows stay packed at the top. apply()
    // inserts rows in front of it and removes nothing but rows, so it remains the last item.
    m_rowsLayout->addStretch(1);
    scroll->setWidget(rowsHolder);
    rowsOuter->addWidget(scroll, 1);

    // Pager
    m_pager = new QWidget(m_rowsPage);
    m_pager->setObjectName(QStringLiteral("historyPager"));
    auto* pagerRow = new QHBoxLayout(m_pager);
    pagerRow->setContentsMargins(0, 0, 0, 0);
    pagerRow->setSpacing(8);
    m_pageLabel = plainLabel(QString(), m_pager);
    m_pageLabel->setObjectName(QStringLiteral("historyPageText"));
    // The cash box page has buttons with text, the others have icon buttons. Both are kept as
    // QAbstractButton, so the names, signals and enabling below work the same for either type.
    if (cashPage) {
        auto* previous = new QPushButton(MoneyTexts::previousPage, m_pager);
        auto* next = new QPushButton(MoneyTexts::nextPage, m_pager);
        m_previous = previous;
        m_next = next;
        Theme::setLook(m_pageLabel, QStringLiteral("pageCount"));
    } else {
        auto* previous = new QToolButton(m_pager);
        previous->setIcon(moneyIcon(MoneyIcon::PreviousPage, c.onSurface));
        auto* next = new QToolButton(m_pager);
        next->setIcon(moneyIcon(MoneyIcon::NextPage, c.onSurface));
        for (QToolButton* b : {previous, next}) {
            b->setAutoRaise(true);
            b->setIconSize(QSize(22, 22));
        }
        m_previous = previous;
        m_next = next;
        if (presentation == HistoryPresentation::dialog)
            Theme::setLook(m_pageLabel, QStringLiteral("faint"));
    }
    m_previous->setObjectName(QStringLiteral("historyPrevious"));
    m_next->setObjectName(QStringLiteral("historyNext"));
    m_previous->setAccessibleName(MoneyTexts::previousPageName);
    m_previous->setToolTip(MoneyTexts::previousPageName);
    m_next->setAccessibleName(MoneyTexts::nextPageName);
    m_next->setToolTip(MoneyTexts::nextPageName);
    for (QAbstractButton* b : {m_previous, m_next}) {
        b->setCursor(Qt::PointingHandCursor);
        // A QToolButton by default takes focus by Tab but not by click; this gives both button
        // types the same behaviour.
        b->setFocusPolicy(Qt::StrongFocus);
    }
    // The bounds are checked here as well as in updatePager()'s enabling, so m_page cannot drop
    // below 1 or be stepped past m_pages even if a click arrives in another way.
    connect(m_previous, &QAbstractButton::clicked, this, [this] {
        if (m_page >= 2) {
            --m_page;
            requery();
        }
    });
    connect(m_next, &QAbstractButton::clicked, this, [this] {
        if (m_page < m_pages) {
            ++m_page;
            requery();
        }
    });
    pagerRow->addStretch(1);
    pagerRow->addWidget(m_previous);
    pagerRow->addWidget(m_pageLabel);
    pagerRow->addWidget(m_next);
    pagerRow->addStretch(1);
    rowsOuter->addWidget(m_pager);
    m_stack->addWidget(m_rowsPage);
    layout->addWidget(body, 1);

    if (cashPage) {
        // The desktop's pull to refresh.
        auto* refresh = new QShortcut(QKeySequence::Refresh, this);
        // Works while rows are shown: during loading it would merely start a second request, and
        // after a failure the retry button does the job.
        connect(refresh, &QShortcut::activated, this, [this] {
            if (m_state == State::rows)
                reload();
        });
    }
    // Money moved somewhere: the shown page is fetched again.
    const MoneyPlace place = kind == AccountKind::bank ? MoneyPlace::banks : MoneyPlace::cashBoxes;
    // One signal can report several places at once; the view reacts when its own is among them.
    // Passing `this` as context ends the connection with the view. Page and filters are kept,
    // since reload() changes neither.
    connect(&moneyBooks(m_container), &MoneyBooks::moved, this, [this, place](MoneyPlaces places) {
        if (places.testFlag(place))
            reload();
    });
    // Has to come last: it ends up in setState(), which needs the stack and its pages. The first
    // stateChanged is therefore emitted before a caller can connect, so a new owner should read
    // state() instead of waiting for it.
    requery();
}

// Changes the date handed to buildTransactionsQuery() and fetches at once. The chosen page, month
// and kind stay as they are.
void AccountHistoryView::setToday(QDate today)
{
    m_today = today;
    requery();
}

// Repeats the query with the present page and filters, unlike a dropdown choice, which goes back
// to page 1.
void AccountHistoryView::reload()
{
    requery();
}

// The one place where a fetch begins. Raising m_generation makes older requests stale, although
// they keep running; their results are dropped on arrival. Callers must set m_page, m_month,
// m_kind and m_today first, because the values are copied into the coroutine here.
void AccountHistoryView::requery()
{
    const int generation = ++m_generation;
    setState(State::loading);
    runDetached(load(QPointer<AccountHistoryView>(this), &m_container, m_accountKind, generation, m_accountId, m_page,
                     m_month, m_kind, m_today),
                "[AccountHistoryView] load");
}

// Static and fed by value, because the coroutine can outlive both its caller's arguments and the
// view itself. It touches the view solely through `self`, which turns null when the widget is
// destroyed. The container is a plain pointer and must live until the fetch is done.
QCoro::Task<void> AccountHistoryView::load(QPointer<AccountHistoryView> self, AppContainer* container,
                                           AccountKind kind, int generation, QString accountId, int page, int month,
                                           QString type, QDate today)
{
    QJsonObject answer;
    try {
        // Bank and cash box use different query types and fetch functions but yield the same kind
        // of JSON object, so apply() needs no case for the account kind.
        if (kind == AccountKind::bank) {
            const BankTransactionsQuery query =
                buildTransactionsQuery<AccountKind::bank>(accountId, page, month, type, today);
            answer = co_await fetchBankTransactions(*container, query);
        } else {
            const CashTransactionsQuery query =
                buildTransactionsQuery<AccountKind::cashBox>(accountId, page, month, type, today);
            answer = co_await fetchCashTransactions(*container, query);
        }
    } catch (...) {
        // Building the query is inside the try as well, so a failure there also reaches the error
        // page instead of escaping from the detached task.
        const QString message = currentExceptionText();
        // The view may have been closed while the request was under way; then there is nobody to
        // tell and the result is discarded.
        if (self)
            self->fail(generation, message);
        co_return;
    }
    if (self)
        self->apply(generation, answer);
}

// Replaces the shown rows with those of the answer. A stale answer returns before anything is
// changed, so the newer request alone decides what appears.
void AccountHistoryView::apply(int generation, const QJsonObject& answer)
{
    // Example: choosing a month starts request 4 and choosing a kind starts request 5 before 4 is
    // answered. m_generation is 5, so answer 4 is ignored whether it arrives before or after
    // answer 5.
    if (generation != m_generation)
        return;
    for (QWidget* row : std::as_const(m_rowWidgets)) {
        // deleteLater() waits for the event loop, so the row is hidden and taken out of the layout
        // now; otherwise old and new rows could be visible together for a moment.
        row->hide();
        m_rowsLayout->removeWidget(row);
        row->deleteLater();
    }
    m_rowWidgets.clear();
    m_rows = readTransactionRows(answer);
    // Taken from the answer before updatePager() runs, which compares it with m_page.
    m_pages = transactionPageCount(answer);
    if (m_rows.isEmpty()) {
        setState(State::empty);
        return;
    }
    // Counting up from 0 keeps the answer's order and stays ahead of the stretch: three rows take
    // positions 0, 1 and 2 and push the stretch to 3.
    int at = 0;
    for (const TransactionRow& row : std::as_const(m_rows)) {
        QWidget* widget = makeRow(row);
        m_rowsLayout->insertWidget(at++, widget);
        m_rowWidgets.append(widget);
    }
    // The pager is brought up to date before the state changes, so whoever handles stateChanged
    // finds the label and buttons already right.
    updatePager();
    setState(State::rows);
}

// Shows the message unless a newer request has replaced this one. m_rows, m_pages and m_page keep
// their values, so a retry asks for the same page, and rows() goes on returning the previous list
// until an answer is applied.
void AccountHistoryView::fail(int generation, const QString& message)
{
    if (generation != m_generation)
        return;
    m_errorText->setText(MoneyTexts::errorPrefix + message);
    setState(State::error);
}

// Switches the visible page first and signals afterwards. The signal is also sent when the state
// is unchanged, for example when a second requery() follows during loading.
void AccountHistoryView::setState(State state)
{
    m_state = state;
    switch (state) {
    case State::loading: m_stack->setCurrentWidget(m_loadingPage); break;
    case State::error: m_stack->setCurrentWidget(m_errorPage); break;
    case State::empty: m_stack->setCurrentWidget(m_emptyPage); break;
    case State::rows: m_stack->setCurrentWidget(m_rowsPage); break;
    }
    Q_EMIT stateChanged();
}

// On page 1 of 3, "previous" is disabled, "next" is enabled and the pager shows. On page 1 of 1
// both are disabled, and a full page hides the pager while a dialog keeps it.
void AccountHistoryView::updatePager()
{
    m_previous->setEnabled(m_page >= 2);
    m_next->setEnabled(m_page < m_pages);
    m_pageLabel->setText(MoneyTexts::pagePrefix + formatFaNumber(m_page) + MoneyTexts::pageOf
                         + formatFaNumber(m_pages));
    m_pager->setVisible(m_presentation == HistoryPresentation::dialog || m_pages >= 2);
}

// Builds the widget for one transaction without placing it. Its parent is the scrolled holder, so
// Qt owns it; apply() inserts it into the layout and later deletes it through m_rowWidgets.
QWidget* AccountHistoryView::makeRow(const TransactionRow& row)
{
    const auto& c = Theme::colors();
    const QColor color = kindColor(row.kind);
    const bool showDescription = m_accountKind == AccountKind::cashBox && !row.description.isEmpty();
    QWidget* parent = m_rowsLayout->parentWidget();

    if (m_presentation == HistoryPresentation::dialog) {
        auto* box = new QFrame(parent);
        box->setObjectName(QStringLiteral("historyRow"));
        box->setAttribute(Qt::WA_StyledBackground);
        Theme::setLook(box, QStringLiteral("historyRow"));
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(12, 10, 12, 10);
        line->setSpacing(12);
        auto* badge = plainLabel(row.label, box,
                                 QStringLiteral("background: %1; color: %2; font-weight: 700; border-radius: 6px;"
                                                " padding: 3px 10px;")
                                     .arg(paleTint(color), color.name()));
        badge->setObjectName(QStringLiteral("historyLabel"));
        line->addWidget(badge, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* date = plainLabel(row.dateText, box);
        Theme::setLook(date, QStringLiteral("dateNote"));
        date->setObjectName(QStringLiteral("historyDate"));
        texts->addWidget(date);
        if (showDescription) {
            auto* description = plainLabel(shownServerText(row.description), box);
            Theme::setLook(description, QStringLiteral("faintDetail"));
            description->setObjectName(QStringLiteral("historyDescription"));
            description->setWordWrap(true);
            texts->addWidget(description);
        }
        line->addLayout(texts, 1);
        // The amount is optional: a missing one is shown as a notice, not as zero, which would
        // look like a real figure.
        auto* amount = plainLabel(row.amount ? formatToman(*row.amount) : MoneyTexts::unreadableAmount, box,
                                  QStringLiteral("font-weight: 700; color: %1;").arg(c.onSurface.name()));
        amount->setObjectName(QStringLiteral("historyAmount"));
        line->addWidget(amount, 0, Qt::AlignVCenter);
        return box;
    }

    const bool bank = m_accountKind == AccountKind::bank;
    QString sign;
    QColor signColor;
    // The two pages treat Kind::other differently: the bank page groups it with deposits, in
    // green, the cash box page with withdrawals, in red. The circle beside it stays grey, as its
    // colour comes from kindColor().
    if (bank) {
        sign = row.kind == TransactionRow::Kind::withdrawal ? QStringLiteral("-") : QStringLiteral("+");
        signColor = row.kind == TransactionRow::Kind::withdrawal ? kWithdrawColor : kDepositColor;
    } else {
        // Uses the typographic minus followed by a space, where the bank page has a plain hyphen
        // without one.
        sign = row.kind == TransactionRow::Kind::deposit ? QStringLiteral("+ ") : QStringLiteral("\u2212 ");
        signColor = row.kind == TransactionRow::Kind::deposit ? kDepositColor : kWithdrawColor;
    }
    QFrame* box = shadowedBox(parent, bank ? 16 : 14);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(14, 12, 14, 12);
    line->setSpacing(12);
    line->addWidget(kindCircle(row.kind, box), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = plainLabel(row.label, box,
                             QStringLiteral("font-weight: %1; color: %2;")
                                 .arg(bank ? QStringLiteral("600") : QStringLiteral("700"), c.onSurface.name()));
    title->setObjectName(QStringLiteral("historyLabel"));
    texts->addWidget(title);
    auto* date = plainLabel(row.dateText, box);
    Theme::setLook(date, QStringLiteral("dateNote"));
    date->setObjectName(QStringLiteral("historyDate"));
    texts->addWidget(date);
    if (showDescription) {
        auto* description = plainLabel(shownServerText(row.description), box);
        Theme::setLook(description, QStringLiteral("faintDetail"));
        description->setObjectName(QStringLiteral("historyDescription"));
        description->setWordWrap(true);
        // At most two lines; the whole text stays in the tooltip.
        const QFontMetrics metrics(description->font());
        // Two lines plus 2 px of slack: with a line spacing of 18 px the label is capped at 38 px.
        description->setMaximumHeight(metrics.lineSpacing() * 2 + 2);
        description->setToolTip(row.description);
        texts->addWidget(description);
    }
    line->addLayout(texts, 1);
    // An unreadable amount gets no sign, though it keeps the sign's colour.
    auto* amount = plainLabel(row.amount ? sign + formatToman(*row.amount) : MoneyTexts::unreadableAmount, box,
                              QStringLiteral("font-weight: 700; color: %1;").arg(signColor.name()));
    amount->setObjectName(QStringLiteral("historyAmount"));
    line->addWidget(amount, 0, Qt::AlignVCenter);
    return box;
}

// ---------------------------------------------------------------- dialogs

namespace {

// Fills a dialog with a title row and the history view, and returns the view for the caller to
// keep. The widgets are children of the dialog and go with it. Creating the view already starts
// its first fetch.
AccountHistoryView* setUpHistoryDialog(QDialog* dialog, AppContainer& container, AccountKind kind,
                                       const QString& id, const QString& name)
{
    const auto& c = Theme::colors();
    const QString title = MoneyTexts::historyDialogTitle + name;
    dialog->setWindowTitle(title);
    dialog->setObjectName(QStringLiteral("accountHistoryDialog"));
    Theme::setLook(dialog, QStringLiteral("page"));
    dialog->setMaximumSize(640, 720);
    dialog->resize(600, 640);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(8);
    auto* titleRow = new QHBoxLayout;
    auto* heading = plainLabel(title, dialog);
    Theme::setLook(heading, QStringLiteral("heading"));
    heading->setObjectName(QStringLiteral("historyTitle"));
    titleRow->addWidget(heading, 1);
    auto* close = new QToolButton(dialog);
    close->setObjectName(QStringLiteral("historyClose"));
    close->setIcon(moneyIcon(MoneyIcon::Close, c.onSurface));
    close->setIconSize(QSize(20, 20));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setAccessibleName(MoneyTexts::close);
    close->setToolTip(MoneyTexts::close);
    // The dialog has no accept path here; the close button ends it as a rejection.
    QObject::connect(close, &QToolButton::clicked, dialog, &QDialog::reject);
    titleRow->addWidget(close);
    layout->addLayout(titleRow);
    auto* history = new AccountHistoryView(container, kind, HistoryPresentation::dialog, id, dialog);
    // The stretch gives the history the remaining height, leaving the title row at its natural
    // size.
    layout->addWidget(history, 1);
    return history;
}

// The page counterpart of setUpHistoryDialog(): it has no outer margins, so the app bar reaches
// the edges and the view's own margins set the content in.
AccountHistoryView* setUpHistoryPage(QWidget* page, AppContainer& container, AccountKind kind, const QString& id,
                                     const QString& name)
{
    page->setObjectName(QStringLiteral("accountHistoryPage"));
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the page look's background could be missing.
    page->setAttribute(Qt::WA_StyledBackground);
    Theme::setLook(page, QStringLiteral("page"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new PageAppBar(PageAppBar::TitlePlacement::Start, page);
    bar->setTitle(MoneyTexts::historyPageTitle + name);
    layout->addWidget(bar);
    auto* history = new AccountHistoryView(container, kind, HistoryPresentation::page, id, page);
    layout->addWidget(history, 1);
    return history;
}

} // namespace

// The QDialog base is complete before m_history is initialised, so `this` can already serve as
// parent and receive a layout. The id and name are read from the record here, and the record is
// not kept.
BankHistoryPanel::BankHistoryPanel(AppContainer& container, const BankAccountRecord& account, QWidget* parent)
    : QDialog(parent)
    , m_history(setUpHistoryDialog(this, container, AccountKind::bank, account.id, account.name))
{
}

CashHistoryPanel::CashHistoryPanel(AppContainer& container, const CashBoxRecord& cashBox, QWidget* parent)
    : QDialog(parent)
    , m_history(setUpHistoryDialog(this, container, AccountKind::cashBox, cashBox.id, cashBox.name))
{
}

// Uses the application-wide container; the overload below takes one explicitly, and both end in
// the same setup.
BankHistoryScreen::BankHistoryScreen(const BankAccountRecord& account, QWidget* parent)
    : BankHistoryScreen(AppContainer::instance(), account, parent)
{
}

BankHistoryScreen::BankHistoryScreen(AppContainer& container, const BankAccountRecord& account, QWidget* parent)
    : QWidget(parent)
    , m_history(setUpHistoryPage(this, container, AccountKind::bank, account.id, account.name))
{
}

CashHistoryScreen::CashHistoryScreen(const CashBoxRecord& cashBox, QWidget* parent)
    : CashHistoryScreen(AppContainer::instance(), cashBox, parent)
{
}

// Differs from the bank screen in the account kind passed on, which selects the cash box fetch,
// row style and retry button.
CashHistoryScreen::CashHistoryScreen(AppContainer& container, const CashBoxRecord& cashBox, QWidget* parent)
    : QWidget(parent)
    , m_history(setUpHistoryPage(this, container, AccountKind::cashBox, cashBox.id, cashBox.name))
{
}
