/*
 * Draws a push button that swaps its caption for a turning ring while busy. An endless animation
 * writes the current turn and requests a repaint, and the paint handler draws the ring from that
 * value over the normal button.
 */
#include "shell/signin/busy_button.h"

#include "widgets/theme/theme.h"

#include <QPainter>

BusyButton::BusyButton(QWidget* parent) : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(46);
    m_spin.setStartValue(0.0);
    m_spin.setEndValue(1.0);
    m_spin.setDuration(1000);
    m_spin.setLoopCount(-1);
    connect(&m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_turn = value.toReal();
        update();
    });
}

void BusyButton::setLabel(const QString& label)
{
    // The caption is kept even while busy, because the visible text is then empty and
    // `setBusy(false)` restores it from here.
    m_label = label;
    setText(m_busy ? QString() : label);
}

void BusyButton::setBusy(bool busy)
{
    // A repeated call must not restart the animation, which would make the ring jump.
    if (busy == m_busy)
        return;
    m_busy = busy;
    setText(busy ? QString() : m_label);
    setAccessibleName(m_label);
    if (busy)
        m_spin.start();
    else
        m_spin.stop();
    update();
}

void BusyButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (!m_busy)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal diameter = qMin(22, height() - 16);
    const qreal pen = 2.6;
    const QRectF box(QPointF((width() - diameter) / 2.0, (height() - diameter) / 2.0), QSizeF(diameter, diameter));
    const QColor color = isEnabled() ? Theme::colors().onPrimary : Theme::colors().outline;
    QColor track = color;
    track.setAlphaF(0.3f);
    painter.setPen(QPen(track, pen));
    painter.drawEllipse(box);
    painter.setPen(QPen(color, pen, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. Turn 0
    // gives 1440, the top; turn 0.25 gives 0, three o'clock, so the ring runs clockwise.
    const int start = static_cast<int>(-m_turn * 360.0 * 16.0) + 90 * 16;
    painter.drawArc(box, start, -110 * 16);
}
