/*
 * Maps a payment status to a label and a colour through one table and paints both as a rounded
 * chip. Label and colour use the same lookup, so they always describe the same table row. The chip
 * stores just the status text and derives its label, size and painting from it on each call, which
 * is why setStatus() asks for a new layout as well as a repaint.
 */
#include "sales/payment_status.h"

#include <QPainter>
#include <QPainterPath>

namespace {

struct StatusLook {
    const char* key;
    const char16_t* label;
    QRgb color;
};

constexpr StatusLook kLooks[] = {
    {"paid", u"تسویه شده", 0xFF4CAF50},
    {"pending", u"در انتظار پرداخت", 0xFFFF9800},
    {"partial", u"پرداخت جزئی", 0xFF2196F3},
    {"canceled", u"لغو شده", 0xFFF44336},
    {"overpaid", u"بیش‌پرداخت", 0xFF9C27B0},
};
constexpr StatusLook kUnknown{"", u"نامشخص", 0xFF9E9E9E};

const StatusLook& lookOf(const QString& status)
{
    // The incoming text is lowered but the table is not, so keys in kLooks must be written in
    // lower case: "PAID" finds "paid", while "paid " with a trailing space gives kUnknown.
    const QString key = status.toLower();
    for (const StatusLook& look : kLooks) {
        if (key == QLatin1String(look.key))
            return look;
    }
    return kUnknown;
}

constexpr int kPaddingX = 10;
constexpr int kPaddingY = 4;

} // namespace

QString PaymentStatusLabel(const QString& status)
{
    return QString::fromUtf16(lookOf(status).label);
}

QColor PaymentStatusColor(const QString& status)
{
    return QColor::fromRgba(lookOf(status).color);
}

PaymentStatusChip::PaymentStatusChip(const QString& status, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("paymentStatusChip"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setStatus(status);
}

void PaymentStatusChip::setStatus(const QString& status)
{
    m_status = status;
    setAccessibleName(text());
    updateGeometry();
    update();
}

QFont PaymentStatusChip::chipFont() const
{
    QFont f = font();
    f.setWeight(QFont::Bold);
    return f;
}

QSize PaymentStatusChip::sizeHint() const
{
    // Measured with the same bold font paintEvent() draws with; the plain font() could give a
    // width too small for the label.
    const QFontMetrics metrics(chipFont());
    return {metrics.horizontalAdvance(text()) + 2 * kPaddingX, metrics.height() + 2 * kPaddingY};
}

void PaymentStatusChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = PaymentStatusColor(m_status);
    QColor tint = color;
    tint.setAlphaF(0.15f);
    QPainterPath shape;
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    shape.addRoundedRect(box, 8, 8);
    painter.fillPath(shape, tint);
    painter.setPen(color);
    painter.setFont(chipFont());
    painter.drawText(rect(), Qt::AlignCenter, text());
}
