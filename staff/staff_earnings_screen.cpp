/*
 * Shows one Jalali month of staff commissions as totals and one card per row, and starts payouts
 * from the cards. The constructor, the refresh key, the retry button, the month arrows and an
 * accepted payout all load through refresh; it shows the ring, and fetch then ends in render or
 * the failure page. m_request numbers the loads so that late answers are dropped, and
 * m_payoutOpening stops a second payout while the first gathers its accounts. The coroutines fetch
 * and payout hold the screen by QPointer and check it after waiting.
 */
#include "staff/staff_earnings_screen.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "money/money_form_kit.h"
#include "staff/staff_payout.h"
#include "staff/staff_screen.h"
#include "staff/staff_texts.h"
#include "widgets/common/dialog_await.h"
#include "widgets/common/line_icons.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/common/progress_ring.h"
#include "widgets/feedback/feedback.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One answer of an account list, or none when it failed.
QCoro::Task<std::optional<QJsonValue>> accountList(QPointer<ApiClient> client, QString path)
{
    // Every failure becomes an empty result, so payout can await both lists in turn without a try
    // block of its own.
    try {
        if (!client)
            co_return std::nullopt;
        const ApiResponse response = co_await client->get(path);
        co_return response.body;
    } catch (...) {
        co_return std::nullopt;
    }
}

// The arrow points left when `next` and a right-to-left parent are both true or both false: the
// next month is left in Persian reading order and right otherwise. The direction is read once,
// when the button is made.
QToolButton* monthArrow(bool next, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    // Reading order: the earlier month on the reading side's start.
    button->setArrowType(next == (parent->layoutDirection() == Qt::RightToLeft) ? Qt::LeftArrow : Qt::RightArrow);
    button->setText(next ? StaffTexts::nextMonth : StaffTexts::previousMonth);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setToolTip(next ? StaffTexts::nextMonth : StaffTexts::previousMonth);
    button->setAccessibleName(next ? StaffTexts::nextMonth : StaffTexts::previousMonth);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

StaffEarningsScreen::StaffEarningsScreen(QWidget* parent) : StaffEarningsScreen(AppContainer::instance(), parent) {}

StaffEarningsScreen::StaffEarningsScreen(AppContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_month(currentEarningsMonth())
{
    setObjectName(QStringLiteral("staffEarningsScreen"));
    // Has to come before refresh, which switches the pages of m_stack.
    build();
    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    // The key works only while the focus is on this screen or inside it, so other widgets in the
    // same window keep their own refresh.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, &StaffEarningsScreen::refresh);
    refresh();
}

void StaffEarningsScreen::build()
{
    namespace T = StaffTexts;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* bar = new PageAppBar(PageAppBar::TitlePlacement::Start, this);
    bar->setTitle(T::earningsTitle);
    outer->addWidget(bar);
    auto* holder = new QWidget(this);
    outer->addWidget(holder, 1);
    // Holds three pages: the ring, the failure note and the content. The page on top is itself the
    // loading state, which isLoading reads, so no separate flag can disagree with it.
    m_stack = new QStackedLayout(holder);

    m_loading = centredProgressRing(holder);
    m_stack->addWidget(m_loading);

    m_failure = new QWidget(holder);
    auto* failure = new QVBoxLayout(m_failure);
    failure->addStretch(1);
    auto* failed = staffLabel(T::earningsFailed, QStringLiteral("emptyNote"), m_failure);
    failed->setAlignment(Qt::AlignCenter);
    failure->addWidget(failed);
    m_retry = new QPushButton(T::retry, m_failure);
    m_retry->setAccessibleName(T::retry);
    connect(m_retry, &QPushButton::clicked, this, &StaffEarningsScreen::refresh);
    failure->addWidget(m_retry, 0, Qt::AlignHCenter);
    failure->addStretch(1);
    m_stack->addWidget(m_failure);

    auto* scroll = new QScrollArea(holder);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_scroll = scroll;
    m_content = new QWidget(scroll);
    m_content->setObjectName(QStringLiteral("staffEarningsContent"));
    // The content grows with the window up to this width; beyond it, the scroll area's alignment
    // centres it.
    m_content->setMaximumWidth(760);
    scroll->setWidget(m_content);
    scroll->setAlignment(Qt::AlignHCenter);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(12);

    auto* monthRow = new QHBoxLayout;
    monthRow->addStretch(1);
    QToolButton* previous = monthArrow(false, m_content);
    connect(previous, &QToolButton::clicked, this, [this] { shiftMonth(-1); });
    monthRow->addWidget(previous);
    m_monthLabel = staffLabel(QString(), QStringLiteral("heading"), m_content);
    m_monthLabel->setObjectName(QStringLiteral("staffEarningsMonth"));
    m_monthLabel->setWordWrap(false);
    m_monthLabel->setAlignment(Qt::AlignCenter);
    // Room for the label even while its text is short or empty, so the arrows do not shift from
    // month to month.
    m_monthLabel->setMinimumWidth(110);
    monthRow->addWidget(m_monthLabel);
    QToolButton* next = monthArrow(true, m_content);
    connect(next, &QToolButton::clicked, this, [this] { shiftMonth(1); });
    monthRow->addWidget(next);
    monthRow->addStretch(1);
    column->addLayout(monthRow);

    QFrame* totals = makeMoneyCard(m_content);
    totals->setObjectName(QStringLiteral("staffEarningsTotals"));
    // Relies on makeMoneyCard giving its card a QVBoxLayout; the cast yields null for another
    // layout type, and the loop adds its lines here.
    auto* totalsColumn = qobject_cast<QVBoxLayout*>(totals->layout());
    // render fills these by position: commission, paid, payable, invoice count. The first is
    // styled as the card's title.
    for (int i = 0; i < 4; ++i) {
        QLabel* line = staffLabel(QString(), i == 0 ? QStringLiteral("cardTitle") : QString(), totals);
        m_totals.append(line);
        totalsColumn->addWidget(line);
    }
    column->addWidget(totals);
    column->addWidget(staffLabel(T::earningsNote, QStringLiteral("note"), m_content));
    m_emptyRows = staffLabel(T::noEarnings, QStringLiteral("emptyNote"), m_content);
    m_emptyRows->setAlignment(Qt::AlignCenter);
    column->addWidget(m_emptyRows);
    // A layout of its own keeps cards added later between the empty note and the final stretch.
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(10);
    column->addLayout(m_rows);
    column->addStretch(1);
    m_stack->addWidget(scroll);
}

bool StaffEarningsScreen::isLoading() const
{
    return m_stack->currentWidget() == m_loading;
}

void StaffEarningsScreen::refresh()
{
    // Each load takes a new number. With loads 5 and 6 under way, the answer to 5 finds m_request
    // at 6 and is dropped, and the ring stays until 6 is answered.
    const int request = ++m_request;
    m_stack->setCurrentWidget(m_loading);
    runDetached(fetch(QPointer<StaffEarningsScreen>(this), request), "[StaffEarningsScreen] fetch");
}

void StaffEarningsScreen::shiftMonth(int delta)
{
    // The month moves at once, before the answer. If the load fails, the retry button asks for
    // this same month; the label follows only in render.
    m_month = shiftEarningsMonth(m_month, delta);
    refresh();
}

QCoro::Task<void> StaffEarningsScreen::fetch(QPointer<StaffEarningsScreen> self, int request)
{
    // Runs before the first wait, still inside the call from refresh, so the screen is sure to
    // exist. The month is copied because m_month may change while the request is under way.
    ApiClient* client = &self->m_container.read(apiClientProvider);
    const EarningsMonth month = self->m_month;
    QJsonObject body;
    bool failed = false;
    try {
        body = co_await fetchStaffEarnings(*client, month);
    } catch (...) {
        // Only noted here, so that a failure passes the same check as an answer: an outdated one
        // must not cover the result of a newer load.
        failed = true;
    }
    // Only the newest request is shown.
    if (!self || self->m_request != request)
        co_return;
    if (failed)
        self->m_stack->setCurrentWidget(self->m_failure);
    else
        self->render(body);
    // Sent after a failure too, but not for a load that was superseded.
    Q_EMIT self->monthShown();
}

QStringList StaffEarningsScreen::totalsLines() const
{
    QStringList lines;
    for (const QLabel* line : m_totals)
        lines << line->text();
    return lines;
}

void StaffEarningsScreen::render(const QJsonObject& body)
{
    namespace T = StaffTexts;
    // shiftMonth changes m_month and starts a new request together, so an answer that passed the
    // check in fetch belongs to the month named here.
    m_monthLabel->setText(earningsMonthLabel(m_month));
    m_monthLabel->setAccessibleName(m_monthLabel->text());
    const QJsonObject totals = body.value(QLatin1String("totals")).toObject();
    const QJsonValue count = totals.value(QLatin1String("invoice_count"));
    m_totals[0]->setText(T::commissionTotal + earningsMoney(totals.value(QLatin1String("commission_total"))));
    m_totals[1]->setText(T::paidTotal + earningsMoney(totals.value(QLatin1String("paid_total"))));
    m_totals[2]->setText(T::payableTotal + earningsMoney(totals.value(QLatin1String("payable_total"))));
    m_totals[3]->setText(T::invoiceCount + (count.isUndefined() || count.isNull() ? QStringLiteral("0") : staffJsonText(count)));
    // Deleting a card also takes it out of m_rows. The list is cleared straight after, so that it
    // holds no deleted pointers.
    qDeleteAll(m_rowCards);
    m_rowCards.clear();
    // A missing or non-array "data" reads as an empty array and shows the empty note.
    const QJsonArray rows = body.value(QLatin1String("data")).toArray();
    m_emptyRows->setVisible(rows.isEmpty());
    for (const QJsonValue& row : rows) {
        QWidget* card = makeRowCard(row.toObject());
        m_rows->addWidget(card);
        m_rowCards.append(card);
    }
    // Switched last, so the page appears already filled.
    m_stack->setCurrentWidget(m_scroll);
}

QWidget* StaffEarningsScreen::makeRowCard(const QJsonObject& row)
{
    namespace T = StaffTexts;
    auto* card = new QFrame(m_content);
    card->setObjectName(QStringLiteral("staffEarningCard"));
    card->setProperty("card", true);
    applyCardDecoration(card);
    auto* layout = new QHBoxLayout(card);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* title = staffLabel(earningTitle(row), QStringLiteral("cardTitle"), card);
    title->setObjectName(QStringLiteral("staffEarningTitle"));
    texts->addWidget(title);
    // A right-to-left line also when it starts with a Latin invoice number.
    QLabel* subtitle = staffLabel(QChar(0x200F) + earningSubtitle(row), QStringLiteral("muted"), card);
    subtitle->setObjectName(QStringLiteral("staffEarningSubtitle"));
    texts->addWidget(subtitle);
    // The texts take the spare width; the amount and button column keeps its natural size.
    layout->addLayout(texts, 1);
    auto* end = new QVBoxLayout;
    end->setSpacing(4);
    QLabel* amount = staffLabel(earningsMoney(row.value(QLatin1String("commission_amount"))), QStringLiteral("strong"), card);
    amount->setObjectName(QStringLiteral("staffEarningAmount"));
    amount->setWordWrap(false);
    amount->setAlignment(Qt::AlignCenter);
    end->addWidget(amount);
    // The amount still payable chooses between button and note, not the row's status. A missing or
    // unreadable amount reads as 0, so such a row gets the note.
    if (earningsAmount(row.value(QLatin1String("payable_amount"))) > Decimal()) {
        auto* pay = new QPushButton(T::pay, card);
        pay->setObjectName(QStringLiteral("staffPayButton"));
        // The title in the name tells the otherwise equal buttons apart for a screen reader.
        pay->setAccessibleName(T::pay + QLatin1Char(' ') + earningTitle(row));
        pay->setCursor(Qt::PointingHandCursor);
        // The row is captured by value, since the JSON object built in render is gone by the time
        // of the click.
        connect(pay, &QPushButton::clicked, this, [this, row] { openPayout(row); });
        end->addWidget(pay);
    } else {
        QLabel* done = staffLabel(T::fullyPaid, QStringLiteral("note"), card);
        done->setObjectName(QStringLiteral("staffFullyPaid"));
        done->setAlignment(Qt::AlignCenter);
        end->addWidget(done);
    }
    layout->addLayout(end);
    return card;
}

void StaffEarningsScreen::openPayout(const QJsonObject& row)
{
    // A second press while the account lists are loading is ignored, which prevents two dialogs
    // from one double click.
    if (m_payoutOpening)
        return;
    m_payoutOpening = true;
    runDetached(payout(QPointer<StaffEarningsScreen>(this), row), "[StaffEarningsScreen] payout");
}

QCoro::Task<void> StaffEarningsScreen::payout(QPointer<StaffEarningsScreen> self, QJsonObject row)
{
    // Taken before the first wait, while the screen is sure to exist.
    AppContainer* container = &self->m_container;
    QPointer<ApiClient> client(&container->read(apiClientProvider));
    // Both lists are asked for at once.
    QCoro::Task<std::optional<QJsonValue>> cashTask = accountList(client, QStringLiteral("/cashregister"));
    QCoro::Task<std::optional<QJsonValue>> bankTask = accountList(client, QStringLiteral("/bank"));
    // Both requests are already running, so the wait is about that of the slower one, not the sum.
    const std::optional<QJsonValue> cash = co_await std::move(cashTask);
    const std::optional<QJsonValue> banks = co_await std::move(bankTask);
    if (!self)
        co_return;
    // Reached whether or not a list failed, because accountList does not let exceptions out.
    // Cleared before the checks below, so that the pay buttons work again after an error message.
    self->m_payoutOpening = false;
    // One failed list is enough to stop, with a message different from that for having no account
    // to pay from.
    if (!cash || !banks) {
        showErrorSnack(self, StaffTexts::accountsFailed);
        co_return;
    }
    PayoutAccounts accounts = fundedPayoutAccounts(*cash, *banks);
    // One kind of account is enough to go on.
    if (accounts.cash.isEmpty() && accounts.banks.isEmpty()) {
        showErrorSnack(self, StaffTexts::noFundedAccount);
        co_return;
    }
    auto* dialog = new StaffPayoutDialog(*container, row, std::move(accounts), self);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Returns at once, unlike exec, and blocks input to the window below; the wait for the result
    // is the co_await.
    dialog->open();
    const std::optional<int> result = co_await dialogFinished(dialog);
    // The screen may have been destroyed while the dialog was open, so it is checked again. An
    // empty result is unequal to Accepted and reloads nothing.
    if (self && result == QDialog::Accepted)
        self->refresh();
}
