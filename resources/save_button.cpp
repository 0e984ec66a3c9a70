#include "resources/save_button.h"

#include "widgets/theme/theme.h"
#include "resources/engine_icons.h"
#include "resources/engine_texts.h"

#include <QPainter>

namespace {
constexpr int kSpinnerSize = 20;
}

SaveButton::SaveButton(Style style, QWidget* parent) : QPushButton(parent), m_style(style)
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(42);
    setIconSize(QSize(kSpinnerSize, kSpinnerSize));
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 10) % 360;
        drawFrame();
    });
    setSaving(false);
}

void SaveButton::setSaving(bool saving)
{
    m_saving = saving;
    setEnabled(!saving);
    if (saving) {
        setText(m_style == Style::Full ? QString() : EngineTexts::save);
        drawFrame();
        m_timer.start();
        return;
    }
    m_timer.stop();
    setText(EngineTexts::save);
    setIcon(m_style == Style::Compact ? engineIcon(QStringLiteral("save"), Theme::colors().onPrimary) : QIcon());
}

void SaveButton::drawFrame()
{
    const qreal ratio = devicePixelRatioF();
    QPixmap frame(QSize(kSpinnerSize, kSpinnerSize) * ratio);
    frame.setDevicePixelRatio(ratio);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Theme::colors().primary, 2.4);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawArc(QRectF(3, 3, kSpinnerSize - 6, kSpinnerSize - 6), -m_angle * 16, 270 * 16);
    painter.end();
    QIcon icon;
    icon.addPixmap(frame, QIcon::Normal);
    icon.addPixmap(frame, QIcon::Disabled);
    setIcon(icon);
}
