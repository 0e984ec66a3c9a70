/*
 * Paints a pale circle with a 100-degree arc whose start follows an endless animation. A step of
 * the animation stores the turn, from 0 to 1, and asks for a repaint. Showing the ring starts the
 * animation and hiding it stops it, so a hidden ring causes no repaints.
 */
#include "widgets/common/progress_ring.h"

#include "widgets/theme/theme.h"

#include <QPainter>
#include <QVBoxLayout>

ProgressRing::ProgressRing(int diameter, QWidget* parent) : QWidget(parent), m_diameter(diameter)
{
    setObjectName(QStringLiteral("progressRing"));
    setFixedSize(diameter, diameter);
    m_spin.setStartValue(0.0);
    m_spin.setEndValue(1.0);
    m_spin.setDuration(1100);
    // A count of -1 repeats without end, one turn every 1100 milliseconds.
    m_spin.setLoopCount(-1);
    connect(&m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_turn = value.toReal();
        update();
    });
}

void ProgressRing::paintEvent(QPaintEvent*)
{
    const auto& c = Theme::colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A ring of 36 gets a pen of 4; below a diameter of 22.5 the minimum of 2.5 applies.
    const qreal pen = qMax(2.5, m_diameter / 9.0);
    // A stroke lies half on each side of its line, so without this inset the widget's edge would
    // cut it.
    const QRectF box = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    QColor track = c.primaryContainer;
    track.setAlpha(120);
    painter.setPen(QPen(track, pen));
    painter.drawEllipse(box);
    painter.setPen(QPen(c.primary, pen, Qt::SolidLine, Qt::RoundCap));
    // Angles in sixteenths of a degree; the arc turns clockwise.
    const int start = static_cast<int>(-m_turn * 360.0 * 16.0) + 90 * 16;
    painter.drawArc(box, start, -100 * 16);
}

void ProgressRing::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_spin.start();
}

void ProgressRing::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_spin.stop();
}

QWidget* centredProgressRing(QWidget* parent, int diameter)
{
    auto* area = new QWidget(parent);
    auto* layout = new QVBoxLayout(area);
    layout->addStretch(1);
    layout->addWidget(new ProgressRing(diameter, area), 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return area;
}
