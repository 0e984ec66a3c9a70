/*
 * Draws a checkable button as a rounded track with a round thumb. QAbstractButton handles clicks,
 * keys and the checked state; paintEvent reads that state along with enabled, focus and hover, and
 * the enter and leave handlers keep the hover flag and ask for a repaint.
 */
#include "resources/toggle_switch.h"

#include "widgets/theme/theme.h"

#include <QPainter>

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const
{
    return {48, 28};
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    const auto& c = Theme::colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);

    // The 48 by 28 shape is centred in whatever size the widget has. The 1 px inset leaves a 46 by
    // 26 track, with room for the outline.
    const QRectF track = QRectF(0, 0, 48, 28).translated((width() - 48) / 2.0, (height() - 28) / 2.0)
                             .adjusted(1, 1, -1, -1);
    const bool on = isChecked();
    painter.setPen(on ? Qt::NoPen : QPen(c.outline, 1.5));
    painter.setBrush(on ? c.primary : c.surfaceContainer);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);

    // The thumb sits at the start when off and at the end when on.
    const bool atRight = on != (layoutDirection() == Qt::RightToLeft);
    // On a 26 px track the thumb is 18 px with a margin of 4 when on, and 14 px with a margin of 6
    // when off. The off thumb moves 2 px further in.
    const qreal diameter = on ? track.height() - 8 : track.height() - 12;
    const qreal margin = (track.height() - diameter) / 2;
    const qreal x = atRight ? track.right() - margin - diameter - (on ? 0 : 2) : track.left() + margin + (on ? 0 : 2);
    const QRectF thumb(x, track.top() + margin, diameter, diameter);
    // The halo is painted before the thumb so that the thumb stays solid on top of it.
    if (hasFocus() || m_hovered) {
        painter.setPen(Qt::NoPen);
        QColor halo = on ? c.primary : c.outline;
        halo.setAlphaF(0.14f);
        painter.setBrush(halo);
        painter.drawEllipse(thumb.center(), diameter / 2 + 6, diameter / 2 + 6);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(on ? c.onPrimary : c.outline);
    painter.drawEllipse(thumb);
}

void ToggleSwitch::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ToggleSwitch::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
