/*
 * Places items with a single routine, doLayout, which walks them in insertion order and either
 * measures or also moves them. heightForWidth uses it to measure and setGeometry to place, so the
 * height promised for a width matches the rows that appear. The layout owns an item from addItem
 * until takeAt hands it out; the destructor deletes whatever is still held.
 */
#include "resources/flow_layout.h"

#include <QStyle>
#include <QWidget>

FlowLayout::FlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent)
    , m_hSpacing(horizontalSpacing)
    , m_vSpacing(verticalSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int FlowLayout::count() const
{
    return static_cast<int>(m_items.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return doLayout(QRect(0, 0, width, 0), false);
}

// Large enough for the widest and the tallest item, so the layout may shrink to one item per row;
// heightForWidth then gives the height those rows need.
QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // As wide as two items side by side, as high as that needs.
    int widest = 0;
    for (const QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            widest = qMax(widest, item->sizeHint().width());
    }
    const int width = 2 * widest + m_hSpacing;
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), heightForWidth(width + m.left() + m.right())};
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, true);
}

int FlowLayout::doLayout(const QRect& rect, bool apply) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    const Qt::LayoutDirection direction = parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight;
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        const int itemHeight = item->hasHeightForWidth() ? item->heightForWidth(hint.width()) : hint.height();
        // The first test keeps an item wider than the area on its own row instead of wrapping
        // forever downwards. QRect::right() is x + width - 1, hence the + 1. In a 100 wide area
        // with spacing 16, two 40 wide items end at 96 and fit; a third would start at 112 and
        // wraps.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + m_vSpacing;
            rowHeight = 0;
        }
        // x and y are worked out left to right; visualRect mirrors the finished rectangle within
        // the area for right-to-left parents.
        if (apply)
            item->setGeometry(QStyle::visualRect(direction, area, QRect(QPoint(x, y), QSize(hint.width(), itemHeight))));
        x += hint.width() + m_hSpacing;
        rowHeight = qMax(rowHeight, itemHeight);
    }
    return y + rowHeight - rect.y() + m.bottom();
}
