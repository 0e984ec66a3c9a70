/*
 * Keeps a handful of values (shown month, selected day, hidden kinds, the done switch) and draws
 * the whole screen from them in render(). Input handlers change a value and end in render():
 * directly when the events in hand suffice, or through subscribeMonth() when the month or the done
 * switch changes what must be fetched. The month and overdue notifiers come from the container,
 * which announces invalidated providers so that the screen takes them again. Refreshing
 * invalidates both, then awaits the reminders. Work that outlives a call holds the screen through
 * a QPointer and checks it before touching members.
 */
#include "appointments/work_calendar_screen.h"

#include "appointments/appointment_entry.h"
#include "appointments/work_calendar_texts.h"
#include "appointments/work_calendar_widgets.h"
#include "calendar/overdue_notice.h"
#include "calendar/reminder_kinds.h"
#include "calendar/reminder_scheduler.h"
#include "calendar/reminder_settings_card.h"
#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/net/api_error.h"
#include "core/state/app_container.h"
#include "core/util/digits.h"
#include "invoices/sales_invoice_detail_screen.h"
#include "widgets/common/bottom_sheet.h"
#include "widgets/common/dialog_await.h"
#include "widgets/common/glyphs.h"
#include "widgets/common/icon_button.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/feedback/feedback.h"
#include "widgets/theme/theme.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace {

// Width in pixels from which grid and day list stand side by side. At exactly 900 the outer
// margins (12 + 12) leave 876, so beside the 460 grid card the day list gets at most 416; at 899
// they are stacked.
constexpr int kWideLayout = 900;

// The layout or scroll area reparents `child` into the card, so the parent it was made with does
// not matter. The style is bound to the object name, which keeps the white background and radius
// off the widgets inside.
QFrame* calendarPanelCard(QWidget* child, bool scroll, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("calendarPanelCard"));
    card->setStyleSheet(QStringLiteral("QFrame#calendarPanelCard { background: white; border-radius: 16px; }"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(4, 4, 4, 4);
    if (scroll) {
        auto* area = new QScrollArea(card);
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidget(child);
        layout->addWidget(area);
    } else {
        layout->addWidget(child);
    }
    return card;
}

QLabel* calendarNotice(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAccessibleName(text);
    Theme::setLook(label, QStringLiteral("muted"));
    return label;
}

} // namespace

// Rethrowing is the only way to look at the type behind an exception_ptr. A null pointer must not
// be rethrown, hence the check; it ends in the general failure, as does any exception other than
// ApiError.
QString calendarFailureText(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ApiError& e) {
        // Both signs must be absent to blame the connection: an error that carries a status goes
        // on to the body, even if no answer is recorded.
        if (!e.serverAnswered() && !e.status.has_value())
            return WorkCalendarTexts::noConnection;
        // A body that is not an object gives an empty one here, so the lookup is harmless. A
        // missing or non-text message leaves the handler and reaches the general text.
        const QJsonValue message = e.responseBody().toObject().value(QLatin1String("message"));
        if (e.responseBody().isObject() && message.isString())
            return message.toString();
    } catch (...) {
    }
    return WorkCalendarTexts::loadFailed;
}

WorkCalendarScreen::WorkCalendarScreen(QWidget* parent) : WorkCalendarScreen(AppContainer::instance(), parent) {}

WorkCalendarScreen::WorkCalendarScreen(AppContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container)
{
    setAccessibleName(WorkCalendarTexts::title);
    const QDate today = QDate::currentDate();
    const JalaliDate now = gregorianToJalali(today);
    // The shown month is kept as its day 1; the selected day lives apart in m_selectedDay. Both
    // must be set before the first render at the end of the constructor.
    m_shownMonth = JalaliDate{now.year, now.month, 1};
    m_selectedDay = today;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(6);

    // The app bar: the title (with the back arrow on a page of its own),
    // refresh, reminders and options.
    auto* bar = new PageAppBar(PageAppBar::TitlePlacement::Start, this);
    bar->setTitle(WorkCalendarTexts::title);
    // The buttons are appended to the bar's own layout, so that layout has to be a QHBoxLayout for
    // the cast to yield it.
    auto* header = qobject_cast<QHBoxLayout*>(bar->layout());
    m_refreshButton = new QToolButton(this);
    m_refreshButton->setIcon(glyphIcon(Glyph::Refresh, 20, Theme::colors().primary));
    labelIconButton(m_refreshButton, WorkCalendarTexts::refresh);
    m_refreshButton->setShortcut(QKeySequence::Refresh);
    connect(m_refreshButton, &QToolButton::clicked, this, &WorkCalendarScreen::runRefresh);
    header->addWidget(m_refreshButton);
    m_remindersButton = new QToolButton(this);
    m_remindersButton->setIcon(glyphIcon(Glyph::Calendar, 20, Theme::colors().primary));
    labelIconButton(m_remindersButton, WorkCalendarTexts::reminders);
    connect(m_remindersButton, &QToolButton::clicked, this, &WorkCalendarScreen::openReminderSettings);
    header->addWidget(m_remindersButton);
    auto* options = new QToolButton(this);
    options->setIcon(style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton));
    labelIconButton(options, WorkCalendarTexts::options);
    options->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(options);
    m_showDoneAction = menu->addAction(WorkCalendarTexts::showDone);
    m_showDoneAction->setCheckable(true);
    connect(m_showDoneAction, &QAction::toggled, this, &WorkCalendarScreen::setShowDone);
    options->setMenu(menu);
    header->addWidget(options);
    layout->addWidget(bar);

    // The head: overdue, filter, progress and notices.
    m_overdue = new QPushButton(this);
    m_overdue->setObjectName(QStringLiteral("overdueBanner"));
    m_overdue->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    // Style sheets know only physical sides, so the side is picked from the layout direction,
    // once, at construction.
    m_overdue->setStyleSheet(QStringLiteral("QPushButton#overdueBanner { background: #FDECEA; color: #B71C1C; "
                                            "font-weight: bold; border: 1px solid #F5C2C0; border-radius: 10px; "
                                            "padding: 8px; text-align: %1; }")
                                .arg(layoutDirection() == Qt::RightToLeft ? QStringLiteral("right")
                                                                          : QStringLiteral("left")));
    connect(m_overdue, &QPushButton::clicked, this, &WorkCalendarScreen::showOverdueSheet);
    layout->addWidget(m_overdue);
    layout->addWidget(new OverdueNotice(m_container, this));
    m_filter = new EventKindFilter(this);
    connect(m_filter, &EventKindFilter::kindToggled, this, &WorkCalendarScreen::toggleKind);
    auto* filterScroll = new QScrollArea(this);
    filterScroll->setWidget(m_filter);
    filterScroll->setWidgetResizable(true);
    filterScroll->setFrameShape(QFrame::NoFrame);
    filterScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip is as high as the filter's hint plus 6 pixels, so it never grows with the window.
    // Kinds that do not fit the width are reached by scrolling sideways.
    filterScroll->setFixedHeight(m_filter->sizeHint().height() + 6);
    layout->addWidget(filterScroll);
    m_progress = new QProgressBar(this);
    // An empty range (0 to 0) makes Qt draw a busy bar without a percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    m_progress->setAccessibleName(WorkCalendarTexts::title);
    // The strip keeps its 3 pixels while the bar inside is hidden; without it everything below
    // would jump at the start and end of each load.
    auto* progressStrip = new QWidget(this);
    progressStrip->setFixedHeight(3);
    auto* stripLayout = new QVBoxLayout(progressStrip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->addWidget(m_progress);
    layout->addWidget(progressStrip);
    m_offline = calendarNotice(WorkCalendarTexts::offline, this);
    layout->addWidget(m_offline);
    m_truncated = calendarNotice(WorkCalendarTexts::truncated, this);
    layout->addWidget(m_truncated);
    m_monthError = new QWidget(this);
    auto* monthErrorLayout = new QHBoxLayout(m_monthError);
    monthErrorLayout->setContentsMargins(0, 0, 0, 0);
    m_monthErrorText = new QLabel(m_monthError);
    m_monthErrorText->setWordWrap(true);
    Theme::setLook(m_monthErrorText, QStringLiteral("errorNote"));
    monthErrorLayout->addWidget(m_monthErrorText, 1);
    auto* monthRetry = new QPushButton(WorkCalendarTexts::retry, m_monthError);
    monthRetry->setAccessibleName(WorkCalendarTexts::retry);
    connect(monthRetry, &QPushButton::clicked, this, &WorkCalendarScreen::runRefresh);
    monthErrorLayout->addWidget(monthRetry);
    layout->addWidget(m_monthError);

    // The body: the failure in place of everything, or the grid and the day.
    m_stack = new QStackedWidget(this);
    auto* errorPage = new QWidget(m_stack);
    auto* errorLayout = new QVBoxLayout(errorPage);
    errorLayout->addStretch(1);
    m_errorText = new QLabel(errorPage);
    m_errorText->setAlignment(Qt::AlignCenter);
    m_errorText->setWordWrap(true);
    errorLayout->addWidget(m_errorText);
    m_retry = new QPushButton(WorkCalendarTexts::retry, errorPage);
    m_retry->setAccessibleName(WorkCalendarTexts::retry);
    connect(m_retry, &QPushButton::clicked, this, &WorkCalendarScreen::runRefresh);
    errorLayout->addWidget(m_retry, 0, Qt::AlignHCenter);
    errorLayout->addStretch(1);
    m_stack->addWidget(errorPage);

    auto* scroll = new QScrollArea(m_stack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    m_body = new QBoxLayout(QBoxLayout::LeftToRight, content);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_grid = new MonthGrid(content);
    connect(m_grid, &MonthGrid::daySelected, this, &WorkCalendarScreen::selectDay);
    connect(m_grid, &MonthGrid::previousMonth, this, [this] { moveMonth(-1); });
    connect(m_grid, &MonthGrid::nextMonth, this, [this] { moveMonth(1); });
    connect(m_grid, &MonthGrid::todayPressed, this, &WorkCalendarScreen::goToToday);
    m_gridCard = calendarPanelCard(m_grid, false, content);
    m_day = new DayEventsPanel(content);
    connect(m_day, &DayEventsPanel::eventTapped, this, &WorkCalendarScreen::openCalendarEvent);
    m_body->addWidget(m_gridCard, 0, Qt::AlignTop);
    // The day list has the stretch, so it takes the space the grid card leaves.
    m_body->addWidget(calendarPanelCard(m_day, true, content), 1);
    scroll->setWidget(content);
    m_stack->addWidget(scroll);
    layout->addWidget(m_stack, 1);

    // Providers are told apart by address. An invalidated month provider leads to a new lookup
    // with the current key, whichever month was meant.
    connect(&m_container, &AppContainer::invalidated, this, [this](const void* provider) {
        if (provider == &calendarMonthEventsProvider)
            subscribeMonth();
        else if (provider == &overdueEventsProvider)
            subscribeOverdue();
    });
    // The render() inside this call returns at once because m_month is still null; the first real
    // drawing comes from subscribeMonth().
    subscribeOverdue();
    subscribeMonth();
    arrange();
}

// The done switch is part of the key, so the same month with and without done events counts as two
// different pages.
CalendarMonthKey WorkCalendarScreen::monthKey() const
{
    return CalendarMonthKey{m_showDone, m_shownMonth.year, m_shownMonth.month};
}

void WorkCalendarScreen::subscribeMonth()
{
    std::shared_ptr<CalendarMonthEvents> next = m_container.get(calendarMonthEventsProvider, monthKey());
    if (next != m_month) {
        // The old notifier may live on with another owner, and its changes would still redraw this
        // screen, so its connection is cut before the pointer is replaced. The shared pointer
        // keeps the new one alive while it is listened to.
        disconnect(m_monthConnection);
        m_month = std::move(next);
        m_monthConnection = connect(m_month.get(), &Notifier::changed, this, [this] { render(); });
    }
    // Needed for an unchanged notifier too: going to today within the shown month alters only the
    // selected day.
    render();
}

void WorkCalendarScreen::subscribeOverdue()
{
    std::shared_ptr<OverdueEvents> next = m_container.get(overdueEventsProvider);
    if (next != m_overdueEvents) {
        disconnect(m_overdueConnection);
        m_overdueEvents = std::move(next);
        m_overdueConnection = connect(m_overdueEvents.get(), &Notifier::changed, this, [this] { render(); });
    }
    render();
}

bool WorkCalendarScreen::showsError() const
{
    return m_stack->currentIndex() == 0;
}

// Rebuilds every visible part from the current values and may be called at any time. Callers that
// change the month or the done switch must go through subscribeMonth(), since the page read here
// is filed under monthKey().
void WorkCalendarScreen::render()
{
    if (!m_month || !m_grid)
        return;
    const AsyncValue<CalendarEventsPage>& state = m_month->state();
    // The last received page outlives its month, so the screen is not emptied while the next month
    // loads. Its key is stored with it to tell later which month it belongs to.
    if (state.hasData() && state.value()) {
        m_lastPage = *state.value();
        m_lastPageKey = monthKey();
    }
    const std::optional<CalendarEventsPage>& page = m_lastPage;
    m_progress->setVisible(state.isLoading());

    // The full error page is only for a failure before any page has arrived; afterwards the
    // calendar stays in view.
    const bool failedWithoutPage = state.hasError() && !page;
    m_stack->setCurrentIndex(failedWithoutPage ? 0 : 1);
    if (failedWithoutPage) {
        m_errorText->setText(calendarFailureText(state.exception()));
        m_errorText->setAccessibleName(m_errorText->text());
    }
    // A month that failed while an earlier month's page is on screen: its
    // failure is told here, so that it does not read as an empty month.
    const bool otherMonthFailed = state.hasError() && page && !(m_lastPageKey == monthKey());
    // With the page of 1405/10 in hand, a failed 1405/11 differs in key and shows the notice above
    // the grid. Switching done events on and failing does the same, as the key differs there too.
    // A failed refetch of 1405/10 itself keeps its page without this notice.
    m_monthError->setVisible(otherMonthFailed);
    if (otherMonthFailed) {
        m_monthErrorText->setText(calendarFailureText(state.exception()));
        m_monthErrorText->setAccessibleName(m_monthErrorText->text());
    }
    // Both notices describe the page in hand, which during a load can still be the previous
    // month's.
    m_offline->setVisible(page && page->fromCache);
    m_truncated->setVisible(page && !page->truncated.isEmpty());

    // While the overdue list has no data it counts as empty, which hides the banner.
    const QList<CalendarEvent> overdue =
        m_overdueEvents && m_overdueEvents->state().hasData() ? m_overdueEvents->state().value().value_or(QList<CalendarEvent>())
                                                              : QList<CalendarEvent>();
    m_overdue->setVisible(!overdue.isEmpty());
    m_overdue->setText(persianDigits(QString::number(overdue.size())) + WorkCalendarTexts::overdueSuffix);
    m_overdue->setAccessibleName(m_overdue->text());

    m_filter->setHidden(m_hiddenKinds);
    // Grid and day list share this one map, so a hidden kind disappears from both together. A day
    // without events is absent from it and gives the day panel an empty list.
    const QHash<QDate, QList<CalendarEvent>> byDay =
        eventsByDay(page ? page->events : QList<CalendarEvent>(), m_hiddenKinds);
    m_grid->show(m_shownMonth, m_selectedDay, QDate::currentDate(), byDay);
    m_day->show(m_selectedDay, byDay.value(m_selectedDay));
}

// Equal minimum and maximum pin the card to 460 pixels in the wide form; stacked, both limits are
// lifted. Top alignment keeps the card at its own height beside a taller day list, and clearing it
// lets the card fill its cell.
void WorkCalendarScreen::arrange()
{
    const bool wide = width() >= kWideLayout;
    m_body->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_gridCard->setMinimumWidth(wide ? 460 : 0);
    m_gridCard->setMaximumWidth(wide ? 460 : QWIDGETSIZE_MAX);
    m_body->setAlignment(m_gridCard, wide ? Qt::AlignTop : Qt::Alignment());
}

void WorkCalendarScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void WorkCalendarScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events come again whenever the screen is hidden and shown, but the reminders are
    // rebuilt only the first time.
    if (m_firstShown)
        return;
    m_firstShown = true;
    // After the first frame: rebuild the reminders from the server's calendar.
    QTimer::singleShot(0, this, [this] { triggerReminderRefresh(m_container); });
}

// The year follows the month: a step of 1 from 1405/12 shows 1406/1.
void WorkCalendarScreen::moveMonth(int step)
{
    const JalaliDate month = shiftJalaliMonth(m_shownMonth, step);
    showMonth(month.year, month.month);
}

void WorkCalendarScreen::showMonth(int jalaliYear, int jalaliMonth)
{
    m_shownMonth = JalaliDate{jalaliYear, jalaliMonth, 1};
    m_selectedDay = dayToSelect(m_shownMonth, QDate::currentDate());
    subscribeMonth();
}

// Unlike showMonth(), this takes the date once, so month and selected day come from the same
// reading of the clock.
void WorkCalendarScreen::goToToday()
{
    const QDate today = QDate::currentDate();
    const JalaliDate now = gregorianToJalali(today);
    m_shownMonth = JalaliDate{now.year, now.month, 1};
    m_selectedDay = today;
    subscribeMonth();
}

void WorkCalendarScreen::selectDay(const QDate& day)
{
    m_selectedDay = day;
    render();
}

void WorkCalendarScreen::toggleKind(const QString& kind)
{
    // remove() tells whether the kind was hidden: the first toggle hides it, the second brings it
    // back. Nothing is fetched, since the page holds the events of hidden kinds as well.
    if (!m_hiddenKinds.remove(kind))
        m_hiddenKinds.insert(kind);
    render();
}

void WorkCalendarScreen::setShowDone(bool on)
{
    // Setting the action below emits toggled, which calls this method again with the same value;
    // this return ends that round.
    if (m_showDone == on)
        return;
    m_showDone = on;
    if (m_showDoneAction->isChecked() != on)
        m_showDoneAction->setChecked(on);
    subscribeMonth();
}

// Invalidation comes first so that the month and overdue list are looked up again without waiting
// for the reminders.
QCoro::Task<void> WorkCalendarScreen::refreshWorkCalendar()
{
    QPointer<WorkCalendarScreen> self(this);
    AppContainer* container = &m_container;
    m_container.invalidate(calendarMonthEventsProvider, monthKey());
    m_container.invalidate(overdueEventsProvider);
    // Also silences the refresh shortcut, which belongs to the button, until the reminders are
    // done.
    m_refreshButton->setEnabled(false);
    SharedTask<void> reminders = container->read(reminderSchedulerProvider).refreshReminders(&container->read(apiClientProvider));
    co_await reminders;
    // The screen may have been destroyed during the wait, so from here members are reached only
    // through `self`.
    if (self)
        self->m_refreshButton->setEnabled(true);
}

void WorkCalendarScreen::runRefresh()
{
    runDetached(refreshWorkCalendar(), "[WorkCalendarScreen] refresh");
}

// The signal goes out before anything is opened. An appointment without a refId cannot be looked
// up and gets the calendar's own sheet instead.
void WorkCalendarScreen::openCalendarEvent(const CalendarEvent& event)
{
    Q_EMIT detailsOpened(event);
    if (isAppointmentEvent(event) && !event.refId.isEmpty()) {
        QPointer<WorkCalendarScreen> self(this);
        // The result is ignored: the calendar is refreshed whatever it was, provided the screen
        // still exists.
        openAppointmentDetails(this, m_container, event.refId, [self](bool) {
            if (self)
                self->runRefresh();
        });
        return;
    }
    runDetached(showEventDetails(event), "[WorkCalendarScreen] event details");
}

// The event is taken by value because the coroutine goes on after the caller's reference may have
// ended.
QCoro::Task<void> WorkCalendarScreen::showEventDetails(CalendarEvent event)
{
    QPointer<WorkCalendarScreen> self(this);
    auto* sheet = new CalendarEventDetailsSheet(event, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    QPointer<CalendarEventDetailsSheet> guard(sheet);
    co_await DialogFinished(sheet);
    if (!self)
        co_return;
    // The sheet deletes itself on closing, so it is watched by `guard`; if it is already gone, no
    // invoice counts as requested.
    const bool toInvoice = guard && guard->invoiceRequested();
    if (!toInvoice) {
        runRefresh();
        co_return;
    }
    // On this path the refresh waits for the invoice's callback instead of running when the sheet
    // closes.
    openSalesInvoiceDetail(this, m_container, event.refId, [self](bool) {
        if (self)
            self->runRefresh();
    });
}

void WorkCalendarScreen::showOverdueSheet()
{
    const QList<CalendarEvent> overdue =
        m_overdueEvents ? m_overdueEvents->state().value().value_or(QList<CalendarEvent>()) : QList<CalendarEvent>();
    // The sheet works on a copy, so a refresh while it is open does not change its list.
    auto* sheet = new EventListSheet(WorkCalendarTexts::overdueTitle, overdue, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<WorkCalendarScreen> self(this);
    // A choice takes the same path as a tap in the day list, with the same refresh afterwards.
    // Dismissing the sheet does nothing.
    connect(sheet, &QDialog::accepted, this, [self, sheet] {
        if (self && sheet->chosen())
            self->openCalendarEvent(*sheet->chosen());
    });
    sheet->open();
}

void WorkCalendarScreen::openReminderSettings()
{
    auto* sheet = new BottomSheet(this, 600, 0.9);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setAccessibleName(WorkCalendarTexts::reminders);
    auto* layout = new QVBoxLayout(sheet);
    layout->addWidget(new ReminderSettingsCard(m_container, sheet));
    auto* close = new QPushButton(WorkCalendarTexts::close, sheet);
    close->setAccessibleName(WorkCalendarTexts::close);
    // Rejecting closes the sheet, and the delete-on-close attribute then frees it with the
    // settings card inside. No calendar refresh follows from here.
    connect(close, &QPushButton::clicked, sheet, &QDialog::reject);
    layout->addWidget(close);
    sheet->open();
}
