#include "shell/profile/logout_button.h"

#include "shell/profile/profile_texts.h"
#include "widgets/common/glyphs.h"
#include "widgets/theme/theme.h"

#include <QPainter>

namespace {

QPixmap ringPixmap(qreal turn, const QColor& color)
{
    constexpr int size = 20;
    constexpr qreal ratio = 2.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pen = 2.4;
    const QRectF box(pen, pen, size - 2 * pen, size - 2 * pen);
    QColor track = color;
    track.setAlphaF(0.25f);
    painter.setPen(QPen(track, pen));
    painter.drawEllipse(box);
    painter.setPen(QPen(color, pen, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(box, static_cast<int>(-turn * 360.0 * 16.0) + 90 * 16, -110 * 16);
    return pixmap;
}

} // namespace

LogoutButton::LogoutButton(QWidget* parent) : QPushButton(parent)
{
    setObjectName(QStringLiteral("logoutButton"));
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(46);
    setIconSize(QSize(20, 20));
    m_spin.setStartValue(0.0);
    m_spin.setEndValue(1.0);
    m_spin.setDuration(1000);
    m_spin.setLoopCount(-1);
    connect(&m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_turn = value.toReal();
        updateLook();
    });
    updateLook();
}

void LogoutButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        m_spin.start();
    else
        m_spin.stop();
    updateLook();
}

void LogoutButton::updateLook()
{
    const auto& c = Theme::colors();
    if (m_busy) {
        setText(ProfileScreenTexts::loggingOut);
        setIcon(QIcon(ringPixmap(m_turn, c.outline)));
    } else {
        setText(ProfileScreenTexts::logout);
        QIcon icon;
        icon.addPixmap(glyphPixmap(Glyph::Logout, 20, c.error), QIcon::Normal);
        icon.addPixmap(glyphPixmap(Glyph::Logout, 20, c.outline), QIcon::Disabled);
        setIcon(icon);
    }
}
