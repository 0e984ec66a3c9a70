#pragma once

#include "appointments/appointment_providers.h"
#include "appointments/appointment_record.h"
#include "staff/staff_record.h"

#include <QAbstractButton>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AppContainer;
class DayTimeline;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedLayout;
class QToolButton;

// One day of the week strip: the weekday letter, the Jalali day, and a dot
// when the day has appointments. The chosen day is filled, today is ringed.
class WeekDayCell : public QAbstractButton {
    Q_OBJECT
public:
    explicit WeekDayCell(QWidget* parent = nullptr);

    void setDay(QDate date, const QString& letter, const QString& weekdayName, bool selected, bool today,
                bool hasAppointments);
    QDate date() const { return m_date; }
    bool isSelectedDay() const { return m_selected; }
    bool hasAppointments() const { return m_hasAppointments; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // Left or Right: a day on in the reading direction (+1) or back (-1).
    void stepRequested(int days);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QDate m_date;
    QString m_letter;
    bool m_selected = false;
    bool m_today = false;
    bool m_hasAppointments = false;
};

// The chosen day's week, Saturday to Friday, under a header with the Jalali
// month and year of the chosen day, previous and next week, and "امروز"
// while another day is chosen.
class WeekStrip : public QWidget {
    Q_OBJECT
public:
    explicit WeekStrip(QWidget* parent = nullptr);

    void setState(QDate selectedDay, QDate today, const QSet<QDate>& daysWithAppointments);

    QLabel* title() const { return m_title; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    QPushButton* todayButton() const { return m_today; }
    const QList<WeekDayCell*>& cells() const { return m_cells; }

Q_SIGNALS:
    void daySelected(QDate day);
    void previousWeek();
    void nextWeek();
    void todayRequested();

private:
    QLabel* m_title;
    QToolButton* m_previous;
    QToolButton* m_next;
    QPushButton* m_today;
    QList<WeekDayCell*> m_cells;
};

// The month and year of `day` in the Jalali calendar: "دی 1405".
QString jalaliMonthTitle(QDate day);

// The full-screen appointments page ("/appointments"): the week strip, the
// chosen day's timeline, booking in free slots or with the add button, the
// details of a block, the services and the appointments list, and a menu
// that shows or hides cancelled, rejected and no-show appointments and
// narrows the appointments to one creator.
class AppointmentsScreen : public QWidget {
    Q_OBJECT
public:
    // Opens a booking (the start of a slot, or none) and reports a save.
    using BookingOpener =
        std::function<void(QWidget* context, std::optional<QDateTime> start, std::function<void()> onSaved)>;
    // Opens an appointment's details and reports whether it changed.
    using DetailsOpener =
        std::function<void(QWidget* context, const QString& id, std::function<void(bool changed)> onClosed)>;

    explicit AppointmentsScreen(QWidget* parent = nullptr);
    explicit AppointmentsScreen(AppContainer& container, QWidget* parent = nullptr,
                                std::function<QDateTime()> now = {});

    // Replace the booking and details flows (tests watch what they are given).
    void setBookingOpener(BookingOpener opener) { m_booking = std::move(opener); }
    void setDetailsOpener(DetailsOpener opener) { m_details = std::move(opener); }

    QDate selectedDay() const { return m_selectedDay; }
    void selectDay(QDate day);
    bool showsInactive() const { return m_showInactive; }

    WeekStrip* weekStrip() const { return m_strip; }
    DayTimeline* timeline() const { return m_timeline; }
    QProgressBar* progress() const { return m_progress; }
    // The notice that the chosen week could not be fetched while an earlier
    // week is still at hand, with its retry button.
    QWidget* staleNotice() const { return m_staleNotice; }
    QPushButton* staleRetry() const { return m_staleRetry; }
    // The full error view, shown when nothing is at hand.
    QWidget* errorView() const { return m_errorView; }
    QLabel* errorMessage() const { return m_errorMessage; }
    QPushButton* errorRetry() const { return m_errorRetry; }
    QLabel* cutNotice() const { return m_cutNotice; }
    QPushButton* addButton() const { return m_add; }
    QToolButton* servicesButton() const { return m_services; }
    QToolButton* listButton() const { return m_list; }
    QToolButton* optionsButton() const { return m_options; }
    // The options menu as it is built when it opens.
    QMenu* buildOptionsMenu();
    // Chooses the menu entry of `value` ("inactive", "issuer:<id>").
    void chooseOption(const QString& value);
    // The appointments of the chosen day that the timeline shows.
    QList<AppointmentRecord> dayList() const;

private:
    void follow();
    void render();
    void showDay();
    void updateAccess();
    void book(std::optional<QDateTime> start);
    void openDetails(const AppointmentRecord& appointment);
    void retry();
    QList<AppointmentRecord> visible() const;
    QDate today() const;

    AppContainer& m_container;
    std::function<QDateTime()> m_now;
    BookingOpener m_booking;
    DetailsOpener m_details;

    QDate m_selectedDay;
    bool m_showInactive = false;
    QList<AppointmentRecord> m_lastList;
    std::shared_ptr<AppointmentsInRangeEntry> m_entry;
    QMetaObject::Connection m_entryConnection;
    QList<StaffRecord> m_staff;
    bool m_followsStaff = false;

    WeekStrip* m_strip;
    QProgressBar* m_progress;
    QWidget* m_staleNotice;
    QLabel* m_staleMessage;
    QPushButton* m_staleRetry;
    QLabel* m_cutNotice;
    QStackedLayout* m_body;
    QWidget* m_errorView;
    QLabel* m_errorMessage;
    QPushButton* m_errorRetry;
    QWidget* m_timelineHost;
    DayTimeline* m_timeline = nullptr;
    QPushButton* m_add;
    QToolButton* m_services;
    QToolButton* m_list;
    QToolButton* m_options;
};
