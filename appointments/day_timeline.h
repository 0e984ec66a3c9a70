#pragma once

#include "appointments/appointment_record.h"
#include "appointments/timeline_layout.h"

#include <QDate>
#include <QList>
#include <QScrollArea>
#include <QWidget>

#include <functional>

class QLabel;

// The painted content of a day timeline: hour rows, the blocks (overlapping
// ones side by side), the present-time line on today and a slot cursor.
// A click on a block, or Enter on a slot a block covers, opens the block's
// appointment; a click on free space, or Enter on a free slot, books there.
// Up and Down move the cursor by a slot, Page Up and Page Down by an hour,
// Home and End to the first and last slot.
class TimelineCanvas : public QWidget {
    Q_OBJECT
public:
    TimelineCanvas(QDate day, QWidget* parent = nullptr);

    void setAppointments(const QList<AppointmentRecord>& appointments);
    const QList<AppointmentRecord>& appointments() const { return m_appointments; }
    const QList<TimelineBlock>& blocks() const { return m_blocks; }
    HourRange hourRange() const { return m_range; }
    QDate day() const { return m_day; }

    int cursorSlot() const { return m_cursor; }
    void setCursorSlot(int slot);
    // The appointment whose block covers the cursor's slot (the last drawn), or -1.
    int appointmentAtCursor() const;
    // The block's rectangle in widget coordinates.
    QRectF blockRect(const TimelineBlock& block) const;
    // The content y of the present-time line while it is shown.
    std::optional<double> nowLine() const { return m_nowY; }

    // For the present-time line; the clock of the system by default.
    void setClock(std::function<QDateTime()> now);

    QSize sizeHint() const override;

Q_SIGNALS:
    void createRequested(const QDateTime& start);
    void appointmentActivated(const AppointmentRecord& appointment);
    void cursorMoved(int slot);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int blockAt(QPointF point) const;
    void activateCursor();
    void describeCursor();
    double xFromStart(double offset, double extent) const;

    QDate m_day;
    QList<AppointmentRecord> m_appointments;
    QList<TimelineBlock> m_blocks;
    HourRange m_range;
    std::optional<double> m_nowY;
    std::function<QDateTime()> m_now;
    int m_cursor = 0;
};

// One day's appointments on an hour grid in a vertical scroll area. It opens
// at its initial offset (an hour before now on today, else just before the
// first appointment, else 07:00); later changes of the list redraw the blocks
// but keep the scroll position.
class DayTimeline : public QScrollArea {
    Q_OBJECT
public:
    DayTimeline(QDate day, const QList<AppointmentRecord>& appointments, QWidget* parent = nullptr,
                std::function<QDateTime()> now = {});

    void setAppointments(const QList<AppointmentRecord>& appointments);
    // A grey note centred near the top that lets clicks through; empty hides it.
    void setHint(const QString& text);

    TimelineCanvas* canvas() const { return m_canvas; }
    QLabel* hint() const { return m_hint; }
    QDate day() const { return m_canvas->day(); }

Q_SIGNALS:
    void createRequested(const QDateTime& start);
    void appointmentActivated(const AppointmentRecord& appointment);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeHint();

    TimelineCanvas* m_canvas;
    QLabel* m_hint;
    int m_initialOffset = 0;
    bool m_initialPlaced = false;
};
