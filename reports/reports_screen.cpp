/*
 * Rebuilds the reports page from the controller's state instead of updating it in place: render
 * drops the old body and puts up a progress ring, a full error view or the current tab's content.
 * It runs when the watched controller reports a change and when another tab is picked. Requests go
 * the other way, from the reload and retry buttons and the period controls to the controller, and
 * their outcome comes back through its state. Between renders the page itself keeps the current
 * tab, the period choice and the year.
 */
#include "reports/reports_screen.h"

#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "reports/monthly_bar_chart.h"
#include "reports/report_cards.h"
#include "reports/report_period_controls.h"
#include "reports/report_views.h"
#include "reports/reports_controller.h"
#include "reports/reports_texts.h"
#include "resources/thin_progress_bar.h"
#include "widgets/common/glyphs.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/common/progress_ring.h"
#include "widgets/feedback/feedback.h"
#include "widgets/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel* text(const QString& value, const QString& look, Qt::Alignment align = Qt::AlignCenter)
{
    auto* label = new QLabel(value);
    label->setAlignment(align);
    label->setWordWrap(true);
    Theme::setLook(label, look);
    return label;
}

// A large grey icon above "داده‌ای موجود نیست".
QWidget* emptyView()
{
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->addStretch();
    auto* icon = new QLabel;
    icon->setPixmap(lineIconPixmap(LineIcon::Reports, 64, LineIconStyle{.color = QColor(0xBD, 0xBD, 0xBD)}));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    column->addWidget(text(QString::fromUtf16(ReportsText::noData), QStringLiteral("message")));
    column->addStretch();
    return view;
}

// Frames a chart, or the message shown in its place, in the same way; the card becomes the parent
// of content.
QFrame* chartCard(QWidget* content)
{
    auto* card = new QFrame;
    applyCardDecoration(card);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(content);
    return card;
}

// Colours are written as 0xRRGGBB. QColor's QRgb constructor ignores the alpha byte and makes the
// colour opaque, so 0x2196F3, whose alpha is 0, still shows as solid blue.
ReportTotalTile* tile(const char16_t* title, qint64 value, QRgb color, LineIcon icon, bool count = false)
{
    return new ReportTotalTile(QString::fromUtf16(title), value, QColor(color), icon, count, 10);
}

} // namespace

ReportsScreen::ReportsScreen(QWidget* parent) : ReportsScreen(AppContainer::instance(), parent) {}

ReportsScreen::ReportsScreen(AppContainer& container, QWidget* parent)
    : QWidget(parent),
      m_controller(container.get(reportsControllerProvider)),
      m_year(currentJalaliYear()),
      m_tabs(new QTabBar),
      m_reload(new QToolButton)
{
    Theme::setLook(this, QStringLiteral("page"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new PageAppBar;
    bar->setTitle(QString::fromUtf16(ReportsText::screenTitle));
    m_reload->setIcon(glyphIcon(Glyph::Refresh, 22, Theme::colors().onSurface));
    m_reload->setIconSize(QSize(22, 22));
    m_reload->setToolTip(QString::fromUtf16(ReportsText::reload));
    m_reload->setAccessibleName(QString::fromUtf16(ReportsText::reload));
    m_reload->setAutoRaise(true);
    if (auto* row = qobject_cast<QHBoxLayout*>(bar->layout()))
        row->addWidget(m_reload);
    connect(m_reload, &QToolButton::clicked, this, &ReportsScreen::reloadAll);
    column->addWidget(bar);

    Theme::setLook(m_tabs, QStringLiteral("pageTabs"));
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setAccessibleName(QString::fromUtf16(ReportsText::screenTitle));
    // render casts the tab index back to ReportKind, so this list must follow the enum's order:
    // index 3 has to be OpenInvoices. Adding the first tab also emits currentChanged, so the
    // signal is connected only after the loop; render must not run before m_bodyLayout exists.
    for (ReportKind kind : {ReportKind::MonthlySales, ReportKind::PaymentStatus, ReportKind::TopProducts,
                            ReportKind::OpenInvoices, ReportKind::ExpenseMonthly})
        m_tabs->addTab(reportKindLabel(kind));
    auto* tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(8, 0, 8, 0);
    tabRow->addWidget(m_tabs);
    tabRow->addStretch();
    column->addLayout(tabRow);
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { render(); });

    m_bodyLayout = new QVBoxLayout;
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_bodyLayout, 1);

    watch(m_controller.get(), this, [this] { render(); });
    // Queued for the event loop, so the first load starts after the constructor has returned. With
    // this as the context, the call is dropped if the page is destroyed before then.
    QTimer::singleShot(0, this, [this] { reloadAll(); });
}

// Passes on the period in use, so a reload or retry asks again for the span the user picked.
void ReportsScreen::reloadAll()
{
    runDetached(m_controller->reloadAllReports(m_choice, m_year), "reports: reload all");
}

// Returns a new widget without a parent; the body's layout in render takes it over. For the three
// reports without a period, an empty result gives emptyView. The two monthly kinds leave the
// switch and share the scroll page below, which shows the period controls even without data, so
// that another span can be picked.
QWidget* ReportsScreen::tabPage(ReportKind kind)
{
    const ReportsState& state = m_controller->state();
    switch (kind) {
    case ReportKind::PaymentStatus:
        return state.paymentStatus.isEmpty() ? emptyView() : createPaymentStatusPieChart(state.paymentStatus);
    case ReportKind::TopProducts:
        return state.topProducts.isEmpty() ? emptyView() : createTopProductsTab(state.topProducts);
    case ReportKind::OpenInvoices:
        return state.openInvoices.isEmpty() ? emptyView() : createOpenInvoicesTab(state.openInvoices);
    case ReportKind::MonthlySales:
    case ReportKind::ExpenseMonthly:
        break;
    }
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* page = new QWidget;
    Theme::setLook(page, QStringLiteral("clear"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    auto* period = new ReportPeriodControls(ReportPeriodControls::Form::PageCards, m_choice, m_year);
    // Both values are copied to the page before the reload starts, because a change of state leads
    // to render, which replaces these controls with new ones made from the copies.
    connect(period, &ReportPeriodControls::periodChanged, this, [this, period] {
        m_choice = period->choice();
        m_year = period->year();
        runDetached(m_controller->reloadPeriodReports(m_choice, m_year, true), "reports: period reload");
    });
    column->addWidget(period);
    column->addSpacing(16);
    // The expense comes from a report of its own. While that one is absent it counts as 0, and the
    // net profit then equals the total profit.
    const qint64 expense = state.expenseMonthly ? state.expenseMonthly->totalExpense : 0;
    const QString noData = QString::fromUtf16(ReportsText::noSpanData);
    if (kind == ReportKind::MonthlySales) {
        const MonthlySalesSummary s = state.monthlySales ? state.monthlySales->summary : MonthlySalesSummary{};
        column->addWidget(tile(ReportsText::totalSales, s.totalSales, 0x2196F3, LineIcon::Invoice));
        column->addSpacing(12);
        column->addWidget(tile(ReportsText::totalProfit, s.totalProfit, 0x4CAF50, LineIcon::Reports));
        column->addSpacing(12);
        column->addWidget(tile(ReportsText::invoiceCount, s.totalInvoices, 0xFF9800, LineIcon::Product, true));
        column->addSpacing(12);
        column->addWidget(tile(ReportsText::totalExpense, expense, 0xF44336, LineIcon::Expense));
        column->addSpacing(12);
        // Can be negative: a profit of 500 and an expense of 700 give -200.
        column->addWidget(tile(ReportsText::netProfit, s.totalProfit - expense, 0x9C27B0, LineIcon::CashBox));
        column->addSpacing(24);
        if (state.monthlySales && !state.monthlySales->byPeriod.isEmpty())
            column->addWidget(chartCard(createSalesProfitChart(state.monthlySales->byPeriod, 250)));
        else
            column->addWidget(chartCard(text(noData, QStringLiteral("message"))));
    } else {
        column->addWidget(tile(ReportsText::totalExpense, expense, 0xF44336, LineIcon::Expense));
        column->addSpacing(24);
        if (state.expenseMonthly && !state.expenseMonthly->byPeriod.isEmpty())
            column->addWidget(chartCard(createExpenseMonthlyChart(state.expenseMonthly->byPeriod)));
        else
            column->addWidget(chartCard(text(noData, QStringLiteral("message"))));
    }
    // The scroll area stretches the page to at least its own height; this takes up the spare part
    // and keeps the cards together at the top.
    column->addStretch();
    scroll->setWidget(page);
    return scroll;
}

// The order of the tests matters. Without data, loading comes before an error, so a retry shows
// the ring in place of the failure. Data already loaded stays on screen, with the progress bar or
// the error strip added above it. With no data, no load and no error, the tabs appear with their
// no-data messages.
void ReportsScreen::render()
{
    const ReportsState& state = m_controller->state();
    m_reload->setEnabled(!state.loading);
    if (m_body) {
        // render may be reached from a signal of a widget inside this body, such as a retry
        // button, so the body must outlive the current call; deleteLater waits for the event loop.
        // Hiding it at once keeps it from sharing the space with the new body until then.
        m_body->hide();
        m_body->deleteLater();
    }
    const bool hasData = state.hasData();
    if (state.loading && !hasData) {
        m_body = centredProgressRing(nullptr);
    } else if (state.error && !hasData) {
        // The full error view with its retry.
        m_body = new QWidget;
        auto* column = new QVBoxLayout(m_body);
        column->addStretch();
        auto* icon = new QLabel;
        icon->setPixmap(glyphPixmap(Glyph::Error, 56, QColor(0xD32F2F)));
        icon->setAlignment(Qt::AlignCenter);
        column->addWidget(icon);
        column->addWidget(text(QString::fromUtf16(ReportsText::errorPrefix) + *state.error, QStringLiteral("failure")));
        auto* retry = new QPushButton(glyphIcon(Glyph::Refresh, 18, Qt::white), QString::fromUtf16(ReportsText::retry));
        retry->setAccessibleName(QString::fromUtf16(ReportsText::retry));
        connect(retry, &QPushButton::clicked, this, &ReportsScreen::reloadAll);
        column->addWidget(retry, 0, Qt::AlignHCenter);
        column->addStretch();
    } else {
        m_body = new QWidget;
        auto* column = new QVBoxLayout(m_body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        if (state.loading) {
            auto* bar = new ThinProgressBar;
            bar->setFixedHeight(3);
            column->addWidget(bar);
        }
        if (state.error) {
            auto* strip = new QWidget;
            strip->setObjectName(QStringLiteral("reportsErrorStrip"));
            auto* row = new QHBoxLayout(strip);
            row->setContentsMargins(16, 8, 16, 8);
            auto* icon = new QLabel;
            icon->setPixmap(glyphPixmap(Glyph::Error, 20, QColor(0xD32F2F)));
            row->addWidget(icon);
            // AlignLeading follows the layout direction, so the message starts at the right in a
            // right-to-left interface.
            QLabel* message = text(*state.error, QStringLiteral("failure"), Qt::AlignLeading | Qt::AlignVCenter);
            row->addWidget(message, 1);
            auto* retry = new QPushButton(QString::fromUtf16(ReportsText::retry));
            retry->setFlat(true);
            retry->setAccessibleName(QString::fromUtf16(ReportsText::retry));
            connect(retry, &QPushButton::clicked, this, &ReportsScreen::reloadAll);
            row->addWidget(retry);
            column->addWidget(strip);
        }
        column->addWidget(tabPage(ReportKind(m_tabs->currentIndex())), 1);
    }
    // Keeps a name the body already has and gives the others a common one.
    m_body->setObjectName(m_body->objectName().isEmpty() ? QStringLiteral("reportsBody") : m_body->objectName());
    m_bodyLayout->addWidget(m_body);
}
