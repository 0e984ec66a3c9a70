#pragma once

#include <QWidget>

// The round 24-hour dial of the time picker. In hour mode the outer ring
// holds 00 to 11 and the inner ring 12 to 23 (00 and 12 at the top); in minute
// mode the ring is marked every five minutes and any minute can be picked.
// Tapping or dragging sets the value; releasing after an hour emits hourPicked.
class ClockDial : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Hours, Minutes };

    explicit ClockDial(QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    int hour() const { return m_hour; }
    int minute() const { return m_minute; }
    void setTime(int hour, int minute);

    // The centre of the mark of `value` (an hour in hour mode, a minute in minute mode).
    QPointF positionOf(int value) const;
    QSize sizeHint() const override;

Q_SIGNALS:
    void valueChanged();
    void hourPicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointF center() const;
    qreal outerRadius() const;
    qreal innerRadius() const;
    void pickAt(const QPointF& point);

    Mode m_mode = Mode::Hours;
    int m_hour = 0;
    int m_minute = 0;
    bool m_dragging = false;
};
