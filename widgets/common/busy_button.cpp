/*
 * Switches a button between its idle look and a turning ring. setBusy() starts or stops a looping
 * animation whose value, m_turn, is the share of a full turn from 0 to 1. Without a busy label
 * paintEvent() draws the ring on the emptied button, so a tick needs just a repaint; with one,
 * updateLook() renders the ring into a new icon at each tick. m_label keeps the idle text, because
 * the button's own text is replaced while busy.
 */
#include "widgets/common/busy_button.h"

#include "widgets/theme/theme.h"

#include <QPainter>

namespace {

constexpr int kRingIconSize = 20;

// The ring: a faint full circle and a turning arc of 110 degrees.
void paintRing(QPainter& painter, const QRectF& box, const QColor& color, qreal pen, qreal turn)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QColor track = color;
    track.setAlphaF(0.3f);
    painter.setPen(QPen(track, pen));
    painter.drawEllipse(box);
    painter.setPen(QPen(color, pen, Qt::SolidLine, Qt::RoundCap));
    // Angles in sixteenths of a degree; the arc turns clockwise from the top.
    painter.drawArc(box, static_cast<int>(-turn * 360.0 * 16.0) + 90 * 16, -110 * 16);
}

} // namespace

BusyButton::BusyButton(QWidget* parent) : BusyButton(QString(), Look::Filled, parent) {}

BusyButton::BusyButton(const QString& label, Look look, QWidget* parent)
    : QPushButton(label, parent), m_label(label), m_look(look)
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(46);
    m_spin.setStartValue(0.0);
    m_spin.setEndValue(1.0);
    m_spin.setDuration(1000);
    m_spin.setLoopCount(-1);
    connect(&m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_turn = value.toReal();
        if (m_busyLabel.isEmpty())
            update();
        else
            updateLook();
    });
}

void BusyButton::setLabel(const QString& label)
{
    m_label = label;
    updateLook();
}

void BusyButton::setBusyLabel(const QString& label)
{
    m_busyLabel = label;
    updateLook();
}

void BusyButton::setIdleIcon(const QIcon& icon)
{
    m_idleIcon = icon;
    updateLook();
}

void BusyButton::setLook(Look look)
{
    m_look = look;
    update();
}

void BusyButton::setBusy(bool busy)
{
    // This return also keeps setBusy(false) on an idle button from enabling one that its caller
    // has disabled.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (m_disableWhileBusy)
        setEnabled(!busy);
    // The visible text can be empty while busy, so the label is kept as the name that screen
    // readers announce.
    setAccessibleName(m_label);
    if (busy)
        m_spin.start();
    else
        m_spin.stop();
    updateLook();
    update();
}

QColor BusyButton::ringColor() const
{
    const auto& c = Theme::colors();
    switch (m_look) {
    case Look::Filled: return isEnabled() ? c.onPrimary : c.outline;
    case Look::Outlined: return c.outline;
    case Look::Tonal: return c.primary;
    }
    return c.primary;
}

void BusyButton::updateLook()
{
    if (!m_busy) {
        setText(m_label);
        setIcon(m_idleIcon);
        return;
    }
    if (m_busyLabel.isEmpty()) {
        // The ring alone, drawn in the middle by paintEvent.
        setText(QString());
        setIcon(QIcon());
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // The pixmap is sized in device pixels and then given the ratio: at 1.5 it holds 30 x 30
    // pixels and is drawn as 20 x 20.
    QPixmap frame(QSize(kRingIconSize, kRingIconSize) * ratio);
    frame.setDevicePixelRatio(ratio);
    frame.fill(Qt::transparent);
    {
        QPainter painter(&frame);
        const qreal pen = 2.4;
        // The stroke is centred on the edge of the box, so an inset of one pen width keeps it from
        // being clipped.
        paintRing(painter, QRectF(pen, pen, kRingIconSize - 2 * pen, kRingIconSize - 2 * pen), ringColor(), pen,
                  m_turn);
    }
    QIcon icon;
    icon.addPixmap(frame, QIcon::Normal);
    // Without a pixmap of its own for the disabled mode, the ring would be greyed by the style
    // when the button is disabled while busy.
    icon.addPixmap(frame, QIcon::Disabled);
    setText(m_busyLabel);
    setIcon(icon);
}

void BusyButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (!m_busy || !m_busyLabel.isEmpty())
        return;
    QPainter painter(this);
    // At least 8 pixels stay free above and below: at the minimum height of 46 the choice is
    // between 22 and 30, so 22.
    const qreal diameter = qMin(22, height() - 16);
    const QRectF box(QPointF((width() - diameter) / 2.0, (height() - diameter) / 2.0), QSizeF(diameter, diameter));
    paintRing(painter, box, ringColor(), 2.6, m_turn);
}
