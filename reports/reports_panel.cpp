/*
 * Shows one of five reports at a time inside a card, with a row of chips to choose the kind and a
 * period row for the monthly ones. The panel keeps only the chosen kind; the data lives in the
 * shared controller, whose state changes call render. User input takes two paths: a chip changes
 * the kind and renders at once from data already held, while a new period starts a reload whose
 * result comes back through the state. Each render replaces the whole body widget instead of
 * updating it.
 */
#include "reports/reports_panel.h"

#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "reports/monthly_bar_chart.h"
#include "reports/report_cards.h"
#include "reports/report_period_controls.h"
#include "reports/report_views.h"
#include "reports/reports_controller.h"
#include "reports/reports_texts.h"
#include "widgets/common/progress_ring.h"
#include "widgets/feedback/feedback.h"
#include "widgets/theme/theme.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

// The switch has no default, so a compiler can warn when a new kind lacks a label; a value outside
// the enum gives an empty string.
QString reportKindLabel(ReportKind kind)
{
    switch (kind) {
    case ReportKind::MonthlySales:
        return QString::fromUtf16(ReportsText::monthlySales);
    case ReportKind::PaymentStatus:
        return QString::fromUtf16(ReportsText::paymentStatus);
    case ReportKind::TopProducts:
        return QString::fromUtf16(ReportsText::topProducts);
    case ReportKind::OpenInvoices:
        return QString::fromUtf16(ReportsText::openInvoices);
    case ReportKind::ExpenseMonthly:
        return QString::fromUtf16(ReportsText::expenseMonthly);
    }
    return {};
}

namespace {

// Sets the order of the chips from the start side; a kind left out here gets no chip, and looking
// up its button would give null.
constexpr ReportKind kKinds[] = {ReportKind::MonthlySales, ReportKind::PaymentStatus, ReportKind::TopProducts,
                                 ReportKind::OpenInvoices, ReportKind::ExpenseMonthly};

QLabel* centredText(const QString& text, const QString& look)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    Theme::setLook(label, look);
    return label;
}

// `view` at the top of the body, its natural height.
QWidget* topAligned(QWidget* view)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(view);
    // The stretch takes the spare height, which would otherwise pull the view down to the full
    // size of the body.
    column->addStretch();
    return holder;
}

// The panel's view of one kind of report.
QWidget* panelView(ReportKind kind, const ReportsState& state)
{
    const QString noData = QString::fromUtf16(ReportsText::noData);
    switch (kind) {
    case ReportKind::MonthlySales: {
        auto* view = new QWidget;
        auto* column = new QVBoxLayout(view);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(24);
        // With no report in the state the five cards still appear, filled from a default summary,
        // and the note below takes the place of the chart.
        const MonthlySalesSummary s = state.monthlySales ? state.monthlySales->summary : MonthlySalesSummary{};
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(new ReportStatCard(QString::fromUtf16(ReportsText::totalSales), s.totalSales, QColor(0x2196F3), true));
        row->addWidget(new ReportStatCard(QString::fromUtf16(ReportsText::totalProfit), s.totalProfit, QColor(0x4CAF50), true));
        row->addWidget(new ReportStatCard(QString::fromUtf16(ReportsText::invoiceCount), s.totalInvoices, QColor(0xFF9800), false));
        row->addWidget(new ReportStatCard(QString::fromUtf16(ReportsText::totalExpense), s.totalExpense, QColor(0xF44336), true));
        row->addWidget(new ReportStatCard(QString::fromUtf16(ReportsText::netProfit), s.netProfit, QColor(0x9C27B0), true));
        column->addLayout(row);
        if (state.monthlySales && !state.monthlySales->byPeriod.isEmpty())
            column->addWidget(createSalesProfitChart(state.monthlySales->byPeriod, 400));
        else
            column->addWidget(centredText(QString::fromUtf16(ReportsText::noMonthData), QStringLiteral("emptyNote")));
        column->addStretch();
        return view;
    }
    case ReportKind::PaymentStatus:
        return state.paymentStatus.isEmpty() ? centredText(noData, QStringLiteral("emptyNote"))
                                             : topAligned(createPaymentStatusPie(state.paymentStatus));
    case ReportKind::TopProducts:
        return state.topProducts.isEmpty() ? centredText(noData, QStringLiteral("emptyNote"))
                                           : topAligned(createTopProductsTable(state.topProducts));
    case ReportKind::OpenInvoices:
        return state.openInvoices.isEmpty() ? centredText(noData, QStringLiteral("emptyNote"))
                                            : topAligned(createOpenInvoicesTable(state.openInvoices));
    case ReportKind::ExpenseMonthly: {
        auto* view = new QWidget;
        auto* column = new QVBoxLayout(view);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(24);
        auto* card = new ReportStatCard(QString::fromUtf16(ReportsText::totalExpense),
                                        state.expenseMonthly ? state.expenseMonthly->totalExpense : 0, QColor(0xF44336),
                                        true);
        // Alone in its column, the card would otherwise spread over the full width of the panel.
        card->setFixedWidth(260);
        column->addWidget(card);
        if (state.expenseMonthly && !state.expenseMonthly->byPeriod.isEmpty())
            column->addWidget(createExpenseMonthlyChart(state.expenseMonthly->byPeriod));
        else
            column->addWidget(centredText(QString::fromUtf16(ReportsText::noMonthData), QStringLiteral("emptyNote")));
        column->addStretch();
        return view;
    }
    }
    // Reached only by a value outside the enum; render uses the result without a null check, so a
    // widget must come back even then.
    return new QWidget;
}

} // namespace

ReportsPanel::ReportsPanel(QWidget* parent) : ReportsPanel(AppContainer::instance(), parent) {}

// Taking the container as an argument lets a caller supply its own controller; the other
// constructor uses the app-wide one.
ReportsPanel::ReportsPanel(AppContainer& container, QWidget* parent)
    : QWidget(parent),
      m_controller(container.get(reportsControllerProvider)),
      m_chips(new QButtonGroup(this)),
      m_period(new ReportPeriodControls(ReportPeriodControls::Form::PanelRow, {}, currentJalaliYear()))
{
    Theme::setLook(this, QStringLiteral("page"));
    setAccessibleName(QString::fromUtf16(ReportsText::panelTitle));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    auto* card = new QFrame;
    applyCardDecoration(card);
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (ReportKind kind : kKinds) {
        auto* chip = new QPushButton(reportKindLabel(kind));
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setAccessibleName(reportKindLabel(kind));
        Theme::setLook(chip, QStringLiteral("choiceChip"));
        // The button id is the kind's own number, which lets the click handler cast the id back to
        // a kind and lets chip() and setKind find a button by kind.
        m_chips->addButton(chip, int(kind));
        chips->addWidget(chip);
    }
    chips->addStretch();
    m_chips->button(int(m_kind))->setChecked(true);
    connect(m_chips, &QButtonGroup::idClicked, this, [this](int id) { setKind(ReportKind(id)); });
    column->addLayout(chips);
    column->addWidget(m_period);
    connect(m_period, &ReportPeriodControls::periodChanged, this, &ReportsPanel::reloadPeriod);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The holder grows with the viewport, so a short text or the progress ring is centred in the
    // visible area, while taller views scroll.
    scroll->setWidgetResizable(true);
    auto* holder = new QWidget;
    Theme::setLook(holder, QStringLiteral("clear"));
    m_bodyLayout = new QVBoxLayout(holder);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);

    // Set up only after m_bodyLayout exists, because render adds its widget there.
    watch(m_controller.get(), this, [this] { render(); });
    // The first load runs after the panel is built, not inside its construction.
    QTimer::singleShot(0, this, [controller = m_controller] {
        // The timer is bound to the panel, so nothing runs if the panel is deleted first. The
        // error is cleared here because loadAllReports does not do it, and the shared state may
        // still hold one from an earlier load.
        controller->clearError();
        runDetached(controller->loadAllReports(), "reports: load all");
    });
}

QPushButton* ReportsPanel::chip(ReportKind kind) const
{
    return qobject_cast<QPushButton*>(m_chips->button(int(kind)));
}

// Loads nothing, since the state holds all five reports side by side. Checking the button from
// code does not emit idClicked, so this cannot call itself, and the chips stay right when the kind
// is set by something other than a click.
void ReportsPanel::setKind(ReportKind kind)
{
    m_kind = kind;
    m_chips->button(int(kind))->setChecked(true);
    render();
}

// Reloads both monthly reports whichever is on show, because they share one period row and must
// agree when the user switches between them. The year is read anew at each reload, so a panel left
// open over the new year moves to the new one.
void ReportsPanel::reloadPeriod()
{
    // The panel's month always means a month of the current Jalali year.
    runDetached(m_controller->reloadPeriodReports(m_period->choice(), currentJalaliYear(), true),
                "reports: period reload");
}

void ReportsPanel::render()
{
    const ReportsState& state = m_controller->state();
    // The other three reports are loaded without dates, so a period would have no effect on them.
    m_period->setVisible(m_kind == ReportKind::MonthlySales || m_kind == ReportKind::ExpenseMonthly);
    if (m_body) {
        // deleteLater leaves the old body alive until control returns to the event loop, which
        // matters if a signal from inside it led here. Hiding it at once keeps it from showing or
        // taking up space beside the new body.
        m_body->hide();
        m_body->deleteLater();
    }
    // The order matters: a running load hides an older error, and an error hides the data. Both
    // belong to the whole state, so they replace the view of whichever kind is chosen, even when
    // another report caused them.
    if (state.loading)
        m_body = centredProgressRing(nullptr);
    else if (state.error)
        m_body = centredText(QString::fromUtf16(ReportsText::errorPrefix) + *state.error, QStringLiteral("failure"));
    else
        m_body = panelView(m_kind, state);
    // The same name goes on every body, so it can be found whether it is a ring, a text or a
    // report.
    m_body->setObjectName(QStringLiteral("reportsBody"));
    m_bodyLayout->addWidget(m_body);
}
