/*
 * Builds the dashboard body from one notifier state: render() turns loading into a ring, an error
 * into a label and data into a page, and replaces the whole body at each call. The constructor
 * subscribes to the notifier first and starts the request from the event loop afterwards, so the
 * panel is complete before an answer can arrive. Every card copies its formatted texts, so nothing
 * on the page points back into the state. Balance and summary cards open workspace tabs through
 * the container, while module cards push a route on the enclosing Navigator.
 */
#include "reports/dashboard_panel.h"

#include "core/async/detached.h"
#include "core/prefs/module_settings.h"
#include "core/state/app_container.h"
#include "core/util/number_format.h"
#include "reports/dashboard_data.h"
#include "shell/app/app_slots.h"
#include "shell/update/update_banner.h"
#include "shell/workspace/workspace_tab.h"
#include "widgets/common/progress_ring.h"
#include "widgets/nav/navigator.h"
#include "widgets/theme/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

// The texts are child labels in a layout rather than the button's own text, so the accessible name
// has to be put together by hand: title "A" with lines "x" and "y" reads "A: x، y". `large`
// changes only the look of the lines, not of the title.
DashboardCard::DashboardCard(const QString& title, const QStringList& lines, bool large, QWidget* parent)
    : QPushButton(parent), m_title(title), m_lines(lines)
{
    setProperty("card", true);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title + QStringLiteral(": ") + lines.join(QStringLiteral("، ")));
    // The width stretches but the height stays at the size hint, which is why sizeHint() has to
    // count the labels.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(8);
    auto* heading = new QLabel(title);
    Theme::setLook(heading, QStringLiteral("caption"));
    column->addWidget(heading);
    for (const QString& line : lines) {
        auto* label = new QLabel(line);
        label->setWordWrap(true);
        Theme::setLook(label, large ? QStringLiteral("dashboardAmount") : QStringLiteral("notice"));
        column->addWidget(label);
    }
    column->addStretch();
    // Taken after the loop, because the layout's hint covers only the labels added so far.
    setMinimumHeight(column->sizeHint().height());
}

// Takes the larger of the two hints in each direction: a layout of 180 by 110 and a button of 80
// by 32 give 180 by 110. Without a layout the button's own hint stands.
QSize DashboardCard::sizeHint() const
{
    return layout() ? layout()->sizeHint().expandedTo(QPushButton::sizeHint()) : QPushButton::sizeHint();
}

// The layout's minimum keeps a tight parent from squeezing the card below what its labels need.
QSize DashboardCard::minimumSizeHint() const
{
    return layout() ? layout()->minimumSize() : QPushButton::minimumSizeHint();
}

DashboardPanel::DashboardPanel(QWidget* parent) : DashboardPanel(AppContainer::instance(), parent) {}

// The container is held by reference and must outlive the panel; the shared pointer keeps the
// notifier alive as long as the panel. m_body is still null here, so the first render() has
// nothing to discard.
DashboardPanel::DashboardPanel(AppContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_notifier(container.get(dashboardProvider)), m_layout(new QVBoxLayout(this))
{
    Theme::setLook(this, QStringLiteral("page"));
    setAccessibleName(QStringLiteral("داشبورد"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    watch(m_notifier.get(), this, [this] { render(); });
    // page() reads the brand and category switches while it builds, so a changed switch needs a
    // full rebuild to show.
    watch(&container.read(moduleSettingsProvider), this, [this] { render(); }, false);
    // Fetched again at every opening, after the panel is built.
    QTimer::singleShot(0, this, [notifier = m_notifier] { runDetached(notifier->load(), "dashboard: load"); });
}

// Searches the current body only, at any depth. The list is empty before the first render() and
// while the ring or the error label shows.
QList<DashboardCard*> DashboardPanel::cards() const
{
    return m_body ? m_body->findChildren<DashboardCard*>() : QList<DashboardCard*>{};
}

void DashboardPanel::render()
{
    // Deletion waits for the event loop, so a card whose click handler is still running is not
    // destroyed under it. Hiding at once takes the old body out of the layout's space until then.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    const AsyncValue<DashboardSummary>& state = m_notifier->state();
    // page() dereferences the value without a check, so the loading and error tests must stay
    // ahead of it.
    if (state.isLoading()) {
        m_body = centredProgressRing(nullptr);
    } else if (state.hasError()) {
        auto* label = new QLabel(QStringLiteral("خطا در دریافت داشبورد:\n") + state.errorMessage());
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        Theme::setLook(label, QStringLiteral("failure"));
        m_body = label;
    } else {
        m_body = page();
    }
    m_body->setObjectName(QStringLiteral("dashboardBody"));
    m_layout->addWidget(m_body);
}

// Returns a widget without a parent; render() hands it to the layout, which gives it one. Call it
// only while the state holds data.
QWidget* DashboardPanel::page()
{
    const DashboardSummary& s = *m_notifier->state().value();
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    Theme::setLook(content, QStringLiteral("clear"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(24);
    auto* heading = new QLabel(QStringLiteral("داشبورد"));
    Theme::setLook(heading, QStringLiteral("pageHeading"));
    column->addWidget(heading);
    column->addWidget(new UpdateBanner);

    // The handler captures the container's address and not the panel, and its connection ends with
    // the card. A QLatin1String only points at its characters, so the group's text must live at
    // least as long as the card.
    AppContainer* container = &m_container;
    const auto opens = [container](DashboardCard* card, QLatin1String group) {
        QObject::connect(card, &QPushButton::clicked, card, [container, group] { openGroupTab(*container, group); });
        return card;
    };
    auto* balances = new QHBoxLayout;
    balances->setSpacing(24);
    // value() gives 0 for a missing key, so both balance cards appear even when the totals lack
    // them, unlike the optional summaries below.
    balances->addWidget(opens(new DashboardCard(QStringLiteral("موجودی بانک‌ها"),
                                                {formatToman(s.totals.value(QStringLiteral("bank_total")))}, true),
                              MenuId::Banks));
    balances->addWidget(opens(new DashboardCard(QStringLiteral("موجودی صندوق‌ها"),
                                                {formatToman(s.totals.value(QStringLiteral("cash_total")))}, true),
                              MenuId::CashBoxes));
    column->addLayout(balances);

    auto* summaries = new QHBoxLayout;
    summaries->setSpacing(24);
    if (s.customers) {
        const CustomerBalancesSummary& c = *s.customers;
        // The two-argument arg() fills %1 and %2 in one pass, so text put in for %1 is not
        // searched for further placeholders.
        summaries->addWidget(opens(
            new DashboardCard(QStringLiteral("بدهکاران / طلبکاران"),
                              {QStringLiteral("بدهکاران: %1 نفر — %2").arg(formatFaNumber(c.debtorsCount), formatToman(c.debtorsTotal)),
                               QStringLiteral("طلبکاران: %1 نفر — %2").arg(formatFaNumber(c.creditorsCount), formatToman(c.creditorsTotal))},
                              false),
            MenuId::Customers));
    }
    if (s.invoices) {
        const InvoiceStatesSummary& i = *s.invoices;
        summaries->addWidget(opens(
            new DashboardCard(QStringLiteral("وضعیت فاکتورها"),
                              {QStringLiteral("باز: %1 عدد — %2").arg(formatFaNumber(i.openCount), formatToman(i.openTotal)),
                               QStringLiteral("نیمه‌تسویه: %1 عدد — %2").arg(formatFaNumber(i.partialCount), formatToman(i.partialTotal))},
                              false),
            MenuId::Invoices));
    }
    // The card needs both parts: three lines come from `profit` and the last from the net profit
    // of `monthlyProfit`. With either one missing there is no card.
    if (s.profit && s.monthlyProfit) {
        summaries->addWidget(opens(new DashboardCard(QStringLiteral("سود و زیان"),
                                                     {QStringLiteral("سود کل: ") + formatToman(s.profit->totalProfit),
                                                      QStringLiteral("خرج کل: ") + formatToman(s.profit->totalExpense),
                                                      QStringLiteral("سود خالص: ") + formatToman(s.profit->netProfit),
                                                      QStringLiteral("سود ماه: ") + formatToman(s.monthlyProfit->netProfit)},
                                                     false),
                                   MenuId::Reports));
    }
    column->addLayout(summaries);

    // The lists of the modules switched on.
    auto* modules = new QHBoxLayout;
    modules->setSpacing(24);
    // The Navigator is looked up at the click, and a click without one does nothing.
    const auto routeCard = [this, modules](const QString& title, QLatin1String route) {
        auto* card = new DashboardCard(title, {QStringLiteral("مشاهده فهرست")}, false);
        connect(card, &QPushButton::clicked, this, [this, route] {
            if (Navigator* navigator = Navigator::of(this))
                navigator->pushNamed(route);
        });
        modules->addWidget(card);
    };
    const ModuleSettings& switches = m_container.read(moduleSettingsProvider).state();
    if (switches.showBrands)
        routeCard(QStringLiteral("برندها"), RouteName::Brand);
    if (switches.showCategories)
        routeCard(QStringLiteral("دسته‌بندی‌ها"), RouteName::Category);
    // Counted before the stretch is added, since a stretch is a layout item too. An unused row has
    // no parent yet and would leak if it were not deleted.
    if (modules->count() > 0) {
        modules->addStretch();
        column->addLayout(modules);
    } else {
        delete modules;
    }
    column->addStretch();
    scroll->setWidget(content);
    return scroll;
}
