/*
 * Paints a text cell in layers: the row background and line first, then the text in the largest
 * font that fittingFont finds for the padded width. The hovered row is set from outside and
 * compared by row number. The shared colours and sizes come from DataGridLook, and
 * paintRowBackground is static so that other delegates can draw the same row.
 */
#include "resources/data_grid_delegate.h"

#include "resources/data_grid_model.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
// A long text may shrink to this share of the font before it is elided.
constexpr qreal kSmallestFontScale = 0.82;
constexpr qreal kFontScaleStep = 0.02;

QFont scaledFont(const QFont& base, qreal scale)
{
    // A font sized in pixels reports a point size of -1, so its pixel size is scaled instead and
    // kept at 1 or more, as Qt requires.
    QFont font = base;
    if (base.pointSizeF() > 0)
        font.setPointSizeF(base.pointSizeF() * scale);
    else
        font.setPixelSize(std::max(1, int(base.pixelSize() * scale)));
    return font;
}
} // namespace

DataGridCellDelegate::DataGridCellDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void DataGridCellDelegate::paintRowBackground(QPainter* painter, const QRect& rect, bool hovered)
{
    painter->fillRect(rect, hovered ? DataGridLook::rowHover : DataGridLook::rowBackground);
    // The line covers the last pixel row inside the rectangle, so it must be drawn after the
    // background.
    painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), DataGridLook::rowLine);
}

QFont DataGridCellDelegate::fittingFont(const QFont& base, const QString& text, int width, bool* elided)
{
    *elided = false;
    const int natural = QFontMetrics(base).horizontalAdvance(text);
    if (natural <= width)
        return base;
    // Widths do not follow the size exactly (hinting): start from the ratio
    // and step down until the text fits or the floor is reached.
    qreal scale = std::max(kSmallestFontScale, qreal(width) / qreal(natural));
    // A text 200 wide in a width of 180 starts at 0.9; in a width of 130 the ratio 0.65 is raised
    // to the floor of 0.82.
    QFont font = scaledFont(base, scale);
    // Each pass lowers the scale until it equals the floor, so the loop ends even for a text that
    // never fits.
    while (QFontMetrics(font).horizontalAdvance(text) > width && scale > kSmallestFontScale) {
        scale = std::max(kSmallestFontScale, scale - kFontScaleStep);
        font = scaledFont(base, scale);
    }
    *elided = QFontMetrics(font).horizontalAdvance(text) > width;
    return font;
}

void DataGridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    paintRowBackground(painter, option.rect, index.row() == m_hoveredRow);
    const auto* model = qobject_cast<const DataGridModel*>(index.model());
    // The actions column has the index dataColumnCount(), so it is excluded here along with the
    // columns drawn by widgets.
    if (!model || index.column() >= model->dataColumnCount()
        || model->cellKind(index.column()) != DataGrid::CellKind::text)
        return;

    const QString& text = model->cellText(index.row(), index.column());
    if (text.isEmpty())
        return;
    // Padding leaves 130 of a 150 wide column for text, and the bottom pixel is left out because
    // the row line occupies it.
    const QRect area = option.rect.adjusted(DataGridLook::cellPadding, 0, -DataGridLook::cellPadding, -1);
    bool elided = false;
    const QFont font = fittingFont(option.font, text, area.width(), &elided);
    painter->save();
    painter->setFont(font);
    painter->setPen(DataGridLook::cellText);
    painter->setLayoutDirection(option.direction);
    // Eliding has to measure with the same shrunk font that draws the text, or the cut would fall
    // in the wrong place.
    const QString shown = elided ? QFontMetrics(font).elidedText(text, Qt::ElideRight, area.width()) : text;
    painter->drawText(area, int(Qt::AlignCenter) | Qt::TextSingleLine, shown);
    painter->restore();
}

QSize DataGridCellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {DataGridLook::dataColumnWidth, DataGridLook::rowHeight};
}
