#pragma once

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <utility>

// Paints the actions cell of a DataGridTable: the actions a row offers as a
// centred row of buttons, each the action's icon in its colour on a box
// lightly tinted with that colour. Every button has the same size whatever
// the number a row offers, and the column is as wide as the most actions a
// row can offer (columnWidth). The view hit-tests clicks with buttonAt.
class DataGridActionsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DataGridActionsDelegate(QObject* parent = nullptr);

    void setHoveredRow(int row) { m_hoveredRow = row; }
    // The button under the mouse: (row, position among the row's buttons), or row -1.
    void setHoveredButton(int row, int button) { m_hoveredButton = {row, button}; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int kButtonSize = 30;
    static constexpr int kButtonGap = 4;
    static constexpr int kSidePadding = 6;
    // The width of an actions column that holds `actions` buttons side by side.
    static int columnWidth(int actions);

    // Where the button at `position` of `count` buttons lies in a cell; the
    // first button is on the start side (the right in a right-to-left layout).
    static QRect buttonRect(const QRect& cell, int position, int count, Qt::LayoutDirection direction);
    // The position of the button at `point`, or -1.
    static int buttonAt(const QRect& cell, int count, const QPoint& point, Qt::LayoutDirection direction);

private:
    QPixmap tintedIcon(const QIcon& icon, const QColor& color, int size, qreal ratio) const;

    int m_hoveredRow = -1;
    std::pair<int, int> m_hoveredButton{-1, -1};
    mutable QHash<QString, QPixmap> m_icons;
};
