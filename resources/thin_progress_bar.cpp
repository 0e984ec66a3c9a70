/*
 * Draws a segment that sweeps over a thin track again and again. A timer advances the phase and
 * asks for a repaint, and paintEvent works out the position from the phase; the timer runs only
 * between show and hide.
 */
#include "resources/thin_progress_bar.h"

#include "widgets/theme/theme.h"

#include <QPainter>

ThinProgressBar::ThinProgressBar(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(3);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // At 16 ms a step, 100 steps make one sweep last about 1.6 seconds.
        m_phase = (m_phase + 1) % 100;
        update();
    });
}

QSize ThinProgressBar::sizeHint() const
{
    return {120, 3};
}

void ThinProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const auto& colors = Theme::colors();
    painter.fillRect(rect(), colors.primaryContainer);
    // A segment a third of the width sweeping across from the leading edge.
    const int w = width();
    const int segment = qMax(24, w / 3);
    // At width 300 the segment is 100 wide and starts at -100 for phase 0, 100 for phase 50 and
    // 296 for phase 99, so it enters and leaves out of sight.
    const int start = -segment + (w + segment) * m_phase / 100;
    QRect moving(start, 0, segment, height());
    if (layoutDirection() == Qt::RightToLeft)
        moving.moveLeft(w - start - segment);
    painter.fillRect(moving.intersected(rect()), colors.primary);
}

void ThinProgressBar::showEvent(QShowEvent* event)
{
    m_timer.start();
    QWidget::showEvent(event);
}

void ThinProgressBar::hideEvent(QHideEvent* event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}
