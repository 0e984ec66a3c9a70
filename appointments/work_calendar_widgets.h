#pragma once

#include "appointments/work_calendar_model.h"
#include "widgets/common/bottom_sheet.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHash>
#include <QPushButton>
#include <QSet>

class QGridLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

// One event as a row: a bar and a badge in its kind's colour, its title, the
// subtitle and its status; a done event is faded and struck through. Click,
// Enter or Space opens it.
class CalendarEventTile : public QAbstractButton {
    Q_OBJECT
public:
    CalendarEventTile(const CalendarEvent& event, bool withDate, QWidget* parent = nullptr);
    const CalendarEvent& event() const { return m_event; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CalendarEvent m_event;
    QString m_subtitle;
    QString m_status;
};

// One day of the month grid.
class MonthDayCell : public QAbstractButton {
    Q_OBJECT
public:
    explicit MonthDayCell(QWidget* parent = nullptr);
    void setCell(const MonthCell& cell, const QList<CalendarEvent>& events);
    const MonthCell& cell() const { return m_cell; }
    const QStringList& dots() const { return m_dots; }
    int openShown() const { return m_open; }   // the number in the corner (0: none)
    QSize sizeHint() const override { return {44, 49}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MonthCell m_cell;
    QStringList m_dots;
    int m_open = 0;
    bool m_hasEvents = false;
};

// The month: its name with previous, next and "today", the weekday letters
// and 42 day cells.
class MonthGrid : public QWidget {
    Q_OBJECT
public:
    explicit MonthGrid(QWidget* parent = nullptr);
    void show(const JalaliDate& month, const QDate& selectedDay, const QDate& today,
              const QHash<QDate, QList<CalendarEvent>>& byDay);
    MonthDayCell* cellOf(const QDate& day) const;
    const QList<MonthDayCell*>& cells() const { return m_cells; }
    QLabel* title() const { return m_title; }
    QToolButton* todayButton() const { return m_today; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }

Q_SIGNALS:
    void daySelected(const QDate& day);
    void previousMonth();
    void nextMonth();
    void todayPressed();

private:
    QLabel* m_title;
    QToolButton* m_previous;
    QToolButton* m_next;
    QToolButton* m_today;
    QList<MonthDayCell*> m_cells;
};

// The chosen day's title and its events.
class DayEventsPanel : public QWidget {
    Q_OBJECT
public:
    explicit DayEventsPanel(QWidget* parent = nullptr);
    void show(const QDate& day, const QList<CalendarEvent>& events);
    QList<CalendarEventTile*> tiles() const;
    QLabel* title() const { return m_title; }
    QLabel* emptyLabel() const { return m_empty; }

Q_SIGNALS:
    void eventTapped(const CalendarEvent& event);

private:
    QLabel* m_title;
    QLabel* m_empty;
    QVBoxLayout* m_list;
};

// One chip per kind; a chip is on while its kind is shown.
class EventKindFilter : public QWidget {
    Q_OBJECT
public:
    explicit EventKindFilter(QWidget* parent = nullptr);
    void setHidden(const QSet<QString>& hiddenKinds);
    QToolButton* chip(const QString& kind) const { return m_chips.value(kind); }

Q_SIGNALS:
    void kindToggled(const QString& kind);

private:
    QHash<QString, QToolButton*> m_chips;
};

// The details of a calendar event; sales settlements and deliveries lead to
// their invoice (`invoiceRequested` after the sheet closes).
class CalendarEventDetailsSheet : public BottomSheet {
    Q_OBJECT
public:
    CalendarEventDetailsSheet(const CalendarEvent& event, QWidget* parent);
    QPushButton* invoiceButton() const { return m_invoice; }
    bool invoiceRequested() const { return m_invoiceRequested; }

private:
    QPushButton* m_invoice = nullptr;
    bool m_invoiceRequested = false;
};

// A list of events in a sheet (the overdue ones), each with its date.
class EventListSheet : public BottomSheet {
    Q_OBJECT
public:
    EventListSheet(const QString& title, const QList<CalendarEvent>& events, QWidget* parent);
    std::optional<CalendarEvent> chosen() const { return m_chosen; }
    QList<CalendarEventTile*> tiles() const;

private:
    std::optional<CalendarEvent> m_chosen;
};
