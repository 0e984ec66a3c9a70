/*
 * Paints report cards and tiles by hand and arranges tiles in a grid. Values become text once, in
 * the constructors, and painting then only cuts or shrinks that text to the current width.
 * ReportTotalTile places its parts as if left to right and mirrors them afterwards, so one set of
 * offsets serves both directions. The grid adopts its tiles and gets both its own height and their
 * places from tileGridRects with the same tile height, so the two agree at a given width.
 */
#include "reports/report_cards.h"

#include "core/util/number_format.h"
#include "reports/chart_layout.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QStyle>
#include <QTextLayout>

namespace {

const QColor kGreyText(0x75, 0x75, 0x75);

// `rect` seen from the widget's start edge (right to left mirrors it).
QRectF visual(const QWidget* widget, const QRectF& rect)
{
    if (widget->layoutDirection() == Qt::LeftToRight)
        return rect;
    // Mirrors about the widget's middle: in a widget 240 wide, a box from 170 to 214 moves to 26
    // to 70.
    return QRectF(widget->width() - rect.right(), rect.top(), rect.width(), rect.height());
}

Qt::Alignment leading(const QWidget* widget)
{
    return widget->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
}

} // namespace

// The painter's state is saved and restored, so the caller's pen, brush and font survive.
void paintReportCard(QPainter& painter, const QRectF& rect, qreal radius, bool border)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A soft shadow: a few faint layers under the card, 4 down.
    painter.setPen(Qt::NoPen);
    // The widest layer comes first and the faint blacks add up towards the card. At i = 3 the
    // layer reaches 2.1 past the sides and 2.7 below `rect`, so a caller has to leave about that
    // much room or the shadow is cut off.
    for (int i = 3; i >= 1; --i) {
        painter.setBrush(QColor(0, 0, 0, 5));
        painter.drawRoundedRect(rect.adjusted(-i * 0.7, 4 - i * 0.4, i * 0.7, i * 0.9), radius + i, radius + i);
    }
    painter.setBrush(Qt::white);
    painter.setPen(border ? QPen(QColor(0xE0, 0xE0, 0xE0), 1) : Qt::NoPen);
    // The half-pixel inset puts the 1 wide border on pixel centres, which keeps it sharp and
    // inside `rect`.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.restore();
}

ReportStatCard::ReportStatCard(const QString& title, qint64 value, const QColor& color, bool money, QWidget* parent)
    : QWidget(parent), m_title(title), m_value(valueText(value, money)), m_color(color)
{
    // Carries the whole value, even where painting has to cut it.
    setAccessibleName(m_title + QStringLiteral(": ") + m_value);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString ReportStatCard::valueText(qint64 value, bool money)
{
    const QString number = formatFaNumber(value);
    return money ? number + QStringLiteral(" تومان") : number;
}

// Three text lines, one for the title and two for the value, plus 40 for the margins, the gap and
// the larger bold font: a line height of 16 gives 88.
QSize ReportStatCard::sizeHint() const
{
    return {200, fontMetrics().height() * 3 + 40};
}

QSize ReportStatCard::minimumSizeHint() const
{
    return {120, sizeHint().height()};
}

void ReportStatCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    const QRectF inner = QRectF(rect()).adjusted(14, 12, -14, -10);
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.92);
    painter.setFont(small);
    painter.setPen(kGreyText);
    const QFontMetricsF smallMetrics(small);
    painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), smallMetrics.height()),
                     leading(this) | Qt::AlignVCenter, smallMetrics.elidedText(m_title, Qt::ElideRight, inner.width()));
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(font().pointSizeF() * 1.1);
    painter.setFont(bold);
    painter.setPen(m_color);
    const QFontMetricsF boldMetrics(bold);
    const QRectF valueBox(inner.left(), inner.top() + smallMetrics.height() + 6, inner.width(),
                          boldMetrics.height() * 2);
    // Up to two lines, the second cut with an ellipsis.
    QString text = m_value;
    // Wrapping at words can waste the end of the first line, so the cut leaves two average
    // characters spare: with a box of 150 and characters of 8, text wider than 300 is cut to 284.
    if (boldMetrics.horizontalAdvance(text) > valueBox.width() * 2)
        text = boldMetrics.elidedText(text, Qt::ElideRight, valueBox.width() * 2 - boldMetrics.averageCharWidth() * 2);
    painter.drawText(valueBox, leading(this) | Qt::AlignTop | Qt::TextWordWrap, text);
}

ReportTotalTile::ReportTotalTile(const QString& title, qint64 value, const QColor& color, std::optional<LineIcon> icon,
                                 bool count, int margin, QWidget* parent)
    : QWidget(parent),
      m_title(title),
      m_value(valueText(value, count)),
      m_color(color),
      m_valueColor(valueColor(value, color)),
      m_icon(icon),
      m_margin(margin)
{
    setAccessibleName(m_title + QStringLiteral(": ") + m_value);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The flag works the other way round from ReportStatCard::valueText: true here gives the bare
// number, true there adds the currency.
QString ReportTotalTile::valueText(qint64 value, bool count)
{
    return count ? formatFaNumber(value) : formatToman(value);
}

// Only the value turns red below zero; the icon and its badge keep the given colour. Zero keeps it
// too.
QColor ReportTotalTile::valueColor(qint64 value, const QColor& color)
{
    return value < 0 ? QColor(0xD32F2F) : color;
}

// With a margin of 4 the tile is 92 high. Painting takes off both margins and 4 more for the
// shadow, which leaves a card of 80 whatever the margin.
QSize ReportTotalTile::sizeHint() const
{
    return {240, 84 + 2 * m_margin};
}

QSize ReportTotalTile::minimumSizeHint() const
{
    return {140, sizeHint().height()};
}

void ReportTotalTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(2, m_margin, -2, -m_margin - 4);
    paintReportCard(painter, card);
    const QRectF inner = card.adjusted(16, 12, -16, -12);
    double textWidth = inner.width();
    if (m_icon) {
        const double badge = 44;
        // The badge sits at the end edge, computed on the right and then mirrored. It takes 44
        // plus a gap of 12 from the text: in a tile 240 wide, `inner` is 204 and the text keeps
        // 148.
        const QRectF badgeRect =
            visual(this, QRectF(inner.right() - badge, inner.center().y() - badge / 2, badge, badge));
        QColor tint = m_color;
        tint.setAlphaF(0.12f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawEllipse(badgeRect);
        paintLineIcon(painter, badgeRect.adjusted(11, 11, -11, -11), *m_icon, LineIconStyle{.color = m_color});
        textWidth -= badge + 12;
    }
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.92);
    const QFontMetricsF smallMetrics(small);
    painter.setFont(small);
    painter.setPen(kGreyText);
    // The text column at the start edge, the icon after it.
    const QRectF titleBox = visual(this, QRectF(inner.left(), inner.top(), textWidth, smallMetrics.height()));
    painter.drawText(titleBox, leading(this) | Qt::AlignVCenter,
                     smallMetrics.elidedText(m_title, Qt::ElideRight, textWidth));
    // The value large and bold, shrunk until it fits one line.
    QFont big = font();
    big.setBold(true);
    big.setPixelSize(22);
    QFontMetricsF bigMetrics(big);
    const double advance = bigMetrics.horizontalAdvance(m_value);
    // Scaled by the ratio of the widths and rounded down: a value 220 wide in 148 gives 14.8, so
    // 14 pixels. Below 9 it shrinks no further. The test for 0 prevents a division by zero when
    // the text is empty and the tile too narrow.
    if (advance > textWidth && advance > 0) {
        big.setPixelSize(std::max(9, int(22 * textWidth / advance)));
        bigMetrics = QFontMetricsF(big);
    }
    painter.setFont(big);
    painter.setPen(m_valueColor);
    const QRectF valueBox = visual(this, QRectF(inner.left(), inner.top() + smallMetrics.height() + 6, textWidth,
                                                inner.height() - smallMetrics.height() - 6));
    painter.drawText(valueBox, leading(this) | Qt::AlignVCenter, m_value);
}

// The grid becomes the parent of the tiles but keeps plain pointers to them, so a tile must be
// neither null nor deleted while the grid is in use.
ReportTileGrid::ReportTileGrid(QList<QWidget*> tiles, QWidget* parent) : QWidget(parent), m_tiles(std::move(tiles))
{
    for (QWidget* tile : m_tiles)
        tile->setParent(this);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A layout asks heightForWidth() only when the policy says so; otherwise the height would not
    // follow the number of rows.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int ReportTileGrid::tileHeight() const
{
    int height = 0;
    for (const QWidget* tile : m_tiles)
        height = std::max(height, tile->sizeHint().height());
    return height;
}

int ReportTileGrid::heightForWidth(int width) const
{
    const QList<QRect> rects = tileGridRects(int(m_tiles.size()), width, tileHeight());
    // QRect::bottom() is the last row of pixels inside, hence the 1: a tile at 100 that is 92 high
    // has bottom 191 and needs 192. Without tiles the height is 0.
    return rects.isEmpty() ? 0 : rects.last().bottom() + 1;
}

QSize ReportTileGrid::sizeHint() const
{
    return {600, heightForWidth(600)};
}

QSize ReportTileGrid::minimumSizeHint() const
{
    // Uses the present width, but at least 200, so the minimum height changes as tiles wrap into
    // more or fewer rows.
    return {200, heightForWidth(std::max(200, width()))};
}

void ReportTileGrid::resizeEvent(QResizeEvent* event)
{
    const int w = event->size().width();
    const QList<QRect> rects = tileGridRects(int(m_tiles.size()), w, tileHeight());
    for (int i = 0; i < m_tiles.size(); ++i) {
        QRect r = rects[i];
        // QRect::right() is also inclusive: in a width of 600, a tile from 0 to 289 moves to 310
        // and ends at 599.
        if (layoutDirection() == Qt::RightToLeft)
            r.moveLeft(w - r.right() - 1);
        m_tiles[i]->setGeometry(r);
    }
    // The minimum height depends on the width just set, so the parent layout has to ask for it
    // again.
    updateGeometry();
}
