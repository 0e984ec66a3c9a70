/*
 * Draws the column titles with their sort arrows and turns clicks into sort requests. Whether a
 * section sorts, and by which field, is asked from the model through its header roles, so this
 * class keeps only the last requested section and direction. A click updates that state, repaints
 * and then emits sortRequested; no sorting is done here. titleWidth and paintSection use the same
 * font, padding and arrow room and have to stay in step.
 */
#include "resources/data_grid_header.h"

#include "resources/data_grid_delegate.h"
#include "resources/data_grid_model.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kArrowWidth = 8;
constexpr int kArrowGap = 6;

// A small chevron pointing up or down, centred on `centre`.
void drawArrow(QPainter* painter, QPointF centre, bool up, const QColor& color)
{
    const qreal half = kArrowWidth / 2.0;
    // Since y grows downwards, a negative rise puts the tip 2.5 above the centre and both ends 2.5
    // below it.
    const qreal rise = up ? -2.5 : 2.5;
    QPainterPath path;
    path.moveTo(centre.x() - half, centre.y() - rise);
    path.lineTo(centre.x(), centre.y() + rise);
    path.lineTo(centre.x() + half, centre.y() - rise);
    painter->setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(path);
}
} // namespace

DataGridHeader::DataGridHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    // QHeaderView emits sectionClicked only for clickable sections, and onSectionClicked depends
    // on that signal.
    setSectionsClickable(true);
    setHighlightSections(false);
    // Without tracking, moves arrive only while a button is held, and the hover cursor would not
    // change.
    setMouseTracking(true);
    setFixedHeight(DataGridLook::headerHeight);
    connect(this, &QHeaderView::sectionClicked, this, &DataGridHeader::onSectionClicked);
}

bool DataGridHeader::isSortable(int logicalIndex) const
{
    // A missing model or a section of -1, as for a point beyond the last title, counts as not
    // sortable.
    return model() && model()->headerData(logicalIndex, Qt::Horizontal, DataGridModel::SortableRole).toBool();
}

void DataGridHeader::onSectionClicked(int logicalIndex)
{
    if (!isSortable(logicalIndex))
        return;
    // This compares with the previous section, so it must run before m_sortedSection is
    // overwritten. Clicking column 2 twice gives ascending, then descending; a click on column 4
    // then starts ascending again.
    m_ascending = logicalIndex == m_sortedSection ? !m_ascending : true;
    m_sortedSection = logicalIndex;
    viewport()->update();
    // The signal carries only the field; a receiver that needs the direction can read ascending(),
    // which is already up to date here.
    Q_EMIT sortRequested(model()->headerData(logicalIndex, Qt::Horizontal, DataGridModel::FieldRole).toString());
}

int DataGridHeader::titleWidth(int logicalIndex) const
{
    const QString title = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    QFont font = this->font();
    font.setWeight(QFont::DemiBold);
    const int arrowRoom = isSortable(logicalIndex) ? kArrowWidth + kArrowGap : 0;
    // A sortable title 60 wide needs 60 + 20 + 14 + 2 = 96, where the last 2 are spare pixels.
    return QFontMetrics(font).horizontalAdvance(title) + 2 * DataGridLook::cellPadding + arrowRoom + 2;
}

void DataGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, DataGridLook::headerBackground);
    painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), DataGridLook::rowLine);

    const QString title = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    QFont font = this->font();
    font.setWeight(QFont::DemiBold);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const bool sortable = isSortable(logicalIndex);
    const int arrowRoom = sortable ? kArrowWidth + kArrowGap : 0;
    // A narrow section would give a negative width: 30 - 20 - 14 is -4, which becomes 0.
    const int available = std::max(0, rect.width() - 2 * DataGridLook::cellPadding - arrowRoom);
    const QString shown = metrics.elidedText(title, Qt::ElideRight, available);
    const int textWidth = metrics.horizontalAdvance(shown);
    // Title and arrow together are centred; the arrow follows the title.
    const int blockWidth = textWidth + arrowRoom;
    // In a section 100 wide starting at 0, a text of 46 plus 14 for the arrow makes a block of 60
    // that starts at 20.
    const int blockLeft = rect.left() + (rect.width() - blockWidth) / 2;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRect textRect(rtl ? blockLeft + arrowRoom : blockLeft, rect.top(), textWidth, rect.height() - 1);
    painter->setPen(DataGridLook::headerText);
    painter->drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, shown);

    if (sortable) {
        painter->setRenderHint(QPainter::Antialiasing);
        // With those numbers the text ends at pixel 65 and the arrow is centred on 75. Right to
        // left, the text starts at 34 and the arrow is centred on 24.
        const qreal arrowX = rtl ? blockLeft + kArrowWidth / 2.0 : textRect.right() + kArrowGap + kArrowWidth / 2.0;
        const qreal middle = rect.top() + rect.height() / 2.0;
        if (logicalIndex == m_sortedSection) {
            drawArrow(painter, {arrowX, middle}, m_ascending, DataGridLook::headerText);
        } else {
            QColor faint = DataGridLook::headerText;
            faint.setAlphaF(0.35f);
            // Each chevron reaches 2.5 above and below its own centre, so offsets of 4.5 leave a
            // gap between the pair.
            drawArrow(painter, {arrowX, middle - 4.5}, true, faint);
            drawArrow(painter, {arrowX, middle + 4.5}, false, faint);
        }
    }
    // The pen, font and antialiasing set above must not leak into the sections painted next with
    // the same painter.
    painter->restore();
}

void DataGridHeader::mouseMoveEvent(QMouseEvent* event)
{
    QHeaderView::mouseMoveEvent(event);
    // While a button is held, for example during a column resize, the cursor is left as it is.
    if (event->buttons() == Qt::NoButton) {
        if (isSortable(logicalIndexAt(event->position().toPoint())))
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
    }
}

void DataGridHeader::leaveEvent(QEvent* event)
{
    unsetCursor();
    QHeaderView::leaveEvent(event);
}
