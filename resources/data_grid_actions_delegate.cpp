/*
 * Paints a row's action buttons and answers which button lies under a point. Both uses go through
 * buttonRect, so what is drawn and what is hit agree as long as callers pass the same cell, count
 * and direction. The model supplies the actions a row offers; a button's position counts within
 * that list, not within all actions. Hover state is set from outside and only read while painting,
 * and tinted icons are cached between paints.
 */
#include "resources/data_grid_actions_delegate.h"

#include "resources/data_grid_delegate.h"
#include "resources/data_grid_model.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kIconSize = 18;
constexpr int kButtonRadius = 8;
} // namespace

DataGridActionsDelegate::DataGridActionsDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

int DataGridActionsDelegate::columnWidth(int actions)
{
    // At least one button's width is reserved, so 0 actions still give 30 + 12 = 42, while 3 give
    // 90 + 8 + 12 = 110.
    const int count = std::max(actions, 1);
    return count * kButtonSize + (count - 1) * kButtonGap + 2 * kSidePadding;
}

QRect DataGridActionsDelegate::buttonRect(const QRect& cell, int position, int count, Qt::LayoutDirection direction)
{
    // An empty rectangle contains no point, so an invalid position can never be hit.
    if (count <= 0 || position < 0 || position >= count)
        return {};
    const int size = kButtonSize;
    const int total = count * size + (count - 1) * kButtonGap;
    // In a cell 110 wide, two buttons take 64 and start 23 from the left edge.
    const int left = cell.left() + (cell.width() - total) / 2;
    // Only the place on screen is mirrored: position 0 of 3 takes slot 2, the rightmost, and keeps
    // its meaning.
    const int slot = direction == Qt::RightToLeft ? count - 1 - position : position;
    const int top = cell.top() + (cell.height() - size) / 2;
    return {left + slot * (size + kButtonGap), top, size, size};
}

int DataGridActionsDelegate::buttonAt(const QRect& cell, int count, const QPoint& point, Qt::LayoutDirection direction)
{
    // Points in the gaps or the side padding belong to no button and end in -1.
    for (int position = 0; position < count; ++position) {
        if (buttonRect(cell, position, count, direction).contains(point))
            return position;
    }
    return -1;
}

QPixmap DataGridActionsDelegate::tintedIcon(const QIcon& icon, const QColor& color, int size, qreal ratio) const
{
    // Everything that changes the resulting pixels has to be part of the key, including the device
    // pixel ratio, or a screen with another scale would get the wrong pixmap.
    const QString key = QString::number(icon.cacheKey()) + QLatin1Char('/') + QString::number(color.rgba())
                        + QLatin1Char('/') + QString::number(size) + QLatin1Char('/') + QString::number(ratio);
    if (const auto it = m_icons.constFind(key); it != m_icons.cend())
        return *it;
    QPixmap pixmap = icon.pixmap(QSize(size, size), ratio);
    if (!pixmap.isNull()) {
        // The icon's shape in the action's colour.
        QPainter painter(&pixmap);
        // SourceIn keeps the alpha already in the pixmap and replaces its colours, so the fill
        // stays within the icon's shape.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), color);
    }
    // A null pixmap is stored too, so an icon that yields nothing is not asked again on later
    // paints.
    m_icons.insert(key, pixmap);
    return pixmap;
}

void DataGridActionsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    // The background comes before the early returns so that rows without actions still get their
    // hover colour and line.
    DataGridCellDelegate::paintRowBackground(painter, option.rect, index.row() == m_hoveredRow);
    const auto* model = qobject_cast<const DataGridModel*>(index.model());
    if (!model)
        return;
    const QList<int>& shown = model->visibleActions(index.row());
    if (shown.isEmpty())
        return;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    for (int position = 0; position < shown.size(); ++position) {
        // The entries of shown are indexes into actions(), while the hover check below compares
        // the position among the drawn buttons.
        const DataGridModel::Action& action = model->actions().at(shown.at(position));
        const QRect box = buttonRect(option.rect, position, int(shown.size()), option.direction);
        const bool hovered = m_hoveredButton == std::pair(index.row(), position);
        QColor tint = action.color;
        tint.setAlphaF(hovered ? 0.22f : 0.12f);
        QPainterPath path;
        path.addRoundedRect(QRectF(box), kButtonRadius, kButtonRadius);
        painter->fillPath(path, tint);
        const int iconSize = kIconSize;
        const QPixmap icon = tintedIcon(action.icon, action.color, iconSize, ratio);
        if (!icon.isNull()) {
            const QRect iconRect(box.left() + (box.width() - iconSize) / 2, box.top() + (box.height() - iconSize) / 2,
                                 iconSize, iconSize);
            painter->drawPixmap(iconRect, icon);
        }
    }
    painter->restore();
}

QSize DataGridActionsDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const DataGridModel*>(index.model());
    // The width counts every action of the model, not those this row offers, so the hint is the
    // same for all rows.
    return {columnWidth(model ? int(model->actions().size()) : 1), DataGridLook::rowHeight};
}
