#pragma once

#include <QColor>
#include <QStyledItemDelegate>

// Paints the data cells of a DataGridTable: the row's background (tinted
// under the mouse), the line under the row and the cell's text, centred and
// shrunk to fit (a slightly smaller font first, then elided). Cells drawn by a
// widget get only the background.
class DataGridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DataGridCellDelegate(QObject* parent = nullptr);

    void setHoveredRow(int row) { m_hoveredRow = row; }
    int hoveredRow() const { return m_hoveredRow; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The row background and the line under it, shared with the actions column.
    static void paintRowBackground(QPainter* painter, const QRect& rect, bool hovered);
    // The font that fits `text` into `width`: the base font, or a smaller one
    // down to a floor; `elided` says the text must still be cut.
    static QFont fittingFont(const QFont& base, const QString& text, int width, bool* elided);

private:
    int m_hoveredRow = -1;
};

namespace DataGridLook {
inline const QColor rowBackground{0xFF, 0xFF, 0xFF};
inline const QColor rowHover{0xEE, 0xF7, 0xF3};
inline const QColor rowLine{0xE7, 0xED, 0xEA};
inline const QColor headerBackground{0xF2, 0xF6, 0xF4};
inline const QColor headerText{0x3F, 0x49, 0x45};
inline const QColor cellText{0x17, 0x1D, 0x1B};
inline const QColor cardBorder{0xE0, 0xE7, 0xE3};
inline constexpr int rowHeight = 46;
inline constexpr int headerHeight = 44;
inline constexpr int cellPadding = 10;
inline constexpr int dataColumnWidth = 150;
inline constexpr int dataColumnMinWidth = 120;
} // namespace DataGridLook
