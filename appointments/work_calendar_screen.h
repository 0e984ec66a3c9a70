#pragma once

#include "appointments/work_calendar_model.h"
#include "calendar/calendar_events_client.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class AppContainer;
class DayEventsPanel;
class EventKindFilter;
class MonthGrid;
class QAction;
class QBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;

// The work calendar: one Jalali month of the server's events as a grid, the
// chosen day's events, a filter by kind, the overdue ones, notices for an
// offline copy, a cut-short month and a month that could not be fetched, and
// the reminder settings. Opening it and each refresh rebuild the reminders.
class WorkCalendarScreen : public QWidget {
    Q_OBJECT
public:
    explicit WorkCalendarScreen(QWidget* parent = nullptr);
    explicit WorkCalendarScreen(AppContainer& container, QWidget* parent = nullptr);

    // Refetches the month and the overdue list, then rebuilds the reminders.
    QCoro::Task<void> refreshWorkCalendar();
    // Moves to the month before or after, or back to today.
    void moveMonth(int step);
    void goToToday();
    // Shows a Jalali month (today selected in the current month, else day 1).
    void showMonth(int jalaliYear, int jalaliMonth);
    void selectDay(const QDate& day);
    void toggleKind(const QString& kind);
    void setShowDone(bool on);
    // Opens an event's details (an appointment's own, else the calendar's);
    // the calendar is refreshed once they close.
    void openCalendarEvent(const CalendarEvent& event);

    JalaliDate shownMonth() const { return m_shownMonth; }
    QDate selectedDay() const { return m_selectedDay; }
    MonthGrid* monthGrid() const { return m_grid; }
    DayEventsPanel* dayPanel() const { return m_day; }
    EventKindFilter* kindFilter() const { return m_filter; }
    QPushButton* overdueBanner() const { return m_overdue; }
    QLabel* offlineNotice() const { return m_offline; }
    QLabel* truncatedNotice() const { return m_truncated; }
    // The failure of a month shown over an earlier month's page.
    QWidget* monthErrorNotice() const { return m_monthError; }
    QLabel* monthErrorText() const { return m_monthErrorText; }
    // The failure shown in place of the calendar when nothing was received.
    QLabel* errorText() const { return m_errorText; }
    QPushButton* retryButton() const { return m_retry; }
    QProgressBar* progress() const { return m_progress; }
    QToolButton* remindersButton() const { return m_remindersButton; }
    QAction* showDoneAction() const { return m_showDoneAction; }
    bool showsError() const;

Q_SIGNALS:
    // An event's details opened (an appointment's or the calendar's own sheet).
    void detailsOpened(const CalendarEvent& event);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CalendarMonthKey monthKey() const;
    void subscribeMonth();
    void subscribeOverdue();
    void render();
    void arrange();
    void showOverdueSheet();
    void openReminderSettings();
    QCoro::Task<void> showEventDetails(CalendarEvent event);
    void runRefresh();

    AppContainer& m_container;
    JalaliDate m_shownMonth;
    QDate m_selectedDay;
    QSet<QString> m_hiddenKinds;
    bool m_showDone = false;
    std::optional<CalendarEventsPage> m_lastPage;
    CalendarMonthKey m_lastPageKey;
    bool m_firstShown = false;

    std::shared_ptr<CalendarMonthEvents> m_month;
    QMetaObject::Connection m_monthConnection;
    std::shared_ptr<OverdueEvents> m_overdueEvents;
    QMetaObject::Connection m_overdueConnection;

    QToolButton* m_remindersButton = nullptr;
    QToolButton* m_refreshButton = nullptr;
    QAction* m_showDoneAction = nullptr;
    QPushButton* m_overdue = nullptr;
    EventKindFilter* m_filter = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_offline = nullptr;
    QLabel* m_truncated = nullptr;
    QWidget* m_monthError = nullptr;
    QLabel* m_monthErrorText = nullptr;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_errorText = nullptr;
    QPushButton* m_retry = nullptr;
    QBoxLayout* m_body = nullptr;
    QWidget* m_gridCard = nullptr;
    MonthGrid* m_grid = nullptr;
    DayEventsPanel* m_day = nullptr;
};

// The text of a month that could not be fetched: the server's message, "no
// connection" when no answer came, else the general failure.
QString calendarFailureText(std::exception_ptr error);
