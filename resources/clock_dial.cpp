/*
 * Draws a fixed-size round dial and turns mouse or key input into an hour or a minute, depending
 * on m_mode. One geometry works in both directions: positionOf maps a value to a point for
 * painting, and pickAt maps a point back to a value, so the two have to change together. Input
 * stores the value, schedules a repaint and emits valueChanged, while setMode and setTime only
 * repaint.
 */
#include "resources/clock_dial.h"

#include "widgets/theme/theme.h"
#include "core/util/date_format.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace {
constexpr int kSize = 256;
constexpr qreal kMarkRadius = 18;

// Angle of a point from the top, clockwise, in degrees [0, 360).
qreal angleFromTop(const QPointF& vector)
{
    // Widget y grows downwards, so passing x first and negated y puts zero at the top and turns
    // clockwise. The vector (1, 0) gives 90 degrees; (-1, 0) gives -90, which becomes 270 below.
    qreal degrees = std::atan2(vector.x(), -vector.y()) * 180.0 / std::numbers::pi;
    if (degrees < 0)
        degrees += 360.0;
    return degrees;
}
} // namespace

ClockDial::ClockDial(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kSize, kSize);
    // Without a focus policy the dial would get no key presses; this one accepts focus by Tab and
    // by click.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Clocks read the same way in every language.
    setLayoutDirection(Qt::LeftToRight);
}

QSize ClockDial::sizeHint() const
{
    return {kSize, kSize};
}

void ClockDial::setMode(Mode mode)
{
    m_mode = mode;
    update();
}

void ClockDial::setTime(int hour, int minute)
{
    // Out-of-range values are clamped, not rejected: an hour of 24 becomes 23 and -1 becomes 0.
    m_hour = qBound(0, hour, 23);
    m_minute = qBound(0, minute, 59);
    update();
}

QPointF ClockDial::center() const
{
    return QPointF(width() / 2.0, height() / 2.0);
}

qreal ClockDial::outerRadius() const
{
    // This gives 102, so a mark of radius 18 ends at 120, inside the face of radius 126.
    return kSize / 2.0 - 26;
}

qreal ClockDial::innerRadius() const
{
    // This gives 66, which is 36 less than the outer ring: two mark radii, so marks of the two
    // rings touch without overlapping.
    return kSize / 2.0 - 62;
}

QPointF ClockDial::positionOf(int value) const
{
    qreal radius = outerRadius();
    qreal degrees = 0;
    if (m_mode == Mode::Hours) {
        // Hour 15 goes on the inner ring at 3 * 30 = 90 degrees, straight to the right of the
        // centre.
        if (value >= 12)
            radius = innerRadius();
        degrees = (value % 12) * 30.0;
    } else {
        degrees = value * 6.0;
    }
    const qreal radians = degrees * std::numbers::pi / 180.0;
    return center() + QPointF(radius * std::sin(radians), -radius * std::cos(radians));
}

void ClockDial::pickAt(const QPointF& point)
{
    const QPointF vector = point - center();
    const qreal degrees = angleFromTop(vector);
    if (m_mode == Mode::Hours) {
        const qreal distance = std::hypot(vector.x(), vector.y());
        // The rings are split halfway, at (102 + 66) / 2 = 84. There is no outer limit, so a drag
        // that leaves the face still picks from the outer ring.
        const bool inner = distance < (outerRadius() + innerRadius()) / 2.0;
        // Rounding picks the nearest mark, and the modulo closes the circle: 350 degrees gives
        // 11.67, rounds to 12 and wraps to 0.
        const int position = static_cast<int>(std::lround(degrees / 30.0)) % 12;
        m_hour = inner ? position + 12 : position;
    } else {
        m_minute = static_cast<int>(std::lround(degrees / 6.0)) % 60;
    }
    update();
    // Emitted on every pick, even when a small drag leaves the value as it was.
    Q_EMIT valueChanged();
}

void ClockDial::paintEvent(QPaintEvent*)
{
    const auto& c = Theme::colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(c.surfaceContainer);
    painter.drawEllipse(center(), kSize / 2.0 - 2, kSize / 2.0 - 2);

    const int selectedValue = m_mode == Mode::Hours ? m_hour : m_minute;
    const QPointF selectedPoint = positionOf(selectedValue);
    painter.setPen(QPen(c.primary, 2));
    painter.drawLine(center(), selectedPoint);
    painter.setPen(Qt::NoPen);
    painter.setBrush(c.primary);
    painter.drawEllipse(center(), 4, 4);
    // The disc is drawn before the marks so that the selected label lands on top of it, in
    // onPrimary.
    painter.drawEllipse(selectedPoint, kMarkRadius, kMarkRadius);

    QFont font = this->font();
    QFont small = font;
    small.setPointSizeF(font.pointSizeF() * 0.9);
    const auto drawMark = [&](int value, const QString& text, bool inner) {
        const QPointF point = positionOf(value);
        const QRectF box(point - QPointF(kMarkRadius, kMarkRadius), QSizeF(2 * kMarkRadius, 2 * kMarkRadius));
        painter.setFont(inner ? small : font);
        painter.setPen(value == selectedValue ? c.onPrimary : (inner ? c.onSurfaceVariant : c.onSurface));
        painter.drawText(box, Qt::AlignCenter, text);
    };
    if (m_mode == Mode::Hours) {
        for (int hour = 0; hour < 24; ++hour)
            drawMark(hour, twoDigits(hour), hour >= 12);
    } else {
        for (int minute = 0; minute < 60; minute += 5)
            drawMark(minute, twoDigits(minute), false);
        // A minute between the labelled marks has no text on its disc, so a small dot marks it: 37
        // gets the dot, 35 shows its label.
        if (m_minute % 5 != 0) {
            painter.setBrush(c.onPrimary);
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(selectedPoint, 2.5, 2.5);
        }
    }
}

void ClockDial::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    pickAt(event->position());
}

void ClockDial::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        pickAt(event->position());
}

void ClockDial::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    // The release point counts as a last pick, so valueChanged is emitted and m_hour is final
    // before hourPicked goes out.
    pickAt(event->position());
    if (m_mode == Mode::Hours)
        Q_EMIT hourPicked();
}

void ClockDial::keyPressEvent(QKeyEvent* event)
{
    const int step = event->key() == Qt::Key_Up || event->key() == Qt::Key_Right ? 1
        : event->key() == Qt::Key_Down || event->key() == Qt::Key_Left           ? -1
                                                                                 : 0;
    if (step == 0) {
        // The base class ignores keys it does not handle, which lets them travel on to the parent
        // widget.
        QWidget::keyPressEvent(event);
        return;
    }
    // Adding the full range keeps the left side of the modulo from going negative: hour 0 stepped
    // down gives (0 - 1 + 24) % 24 = 23.
    if (m_mode == Mode::Hours)
        m_hour = (m_hour + step + 24) % 24;
    else
        m_minute = (m_minute + step + 60) % 60;
    update();
    Q_EMIT valueChanged();
}
