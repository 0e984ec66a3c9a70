/*
 * Draws records in a table whose action column stays in place while the data columns scroll
 * sideways. Two table views share one model: the outer one shows the data, and a second one laid
 * over its end side shows only the actions, with scroll position and hovered row kept in step. A
 * model reset sets up the columns and new rows go through onRowsReplaced; resizing refits the
 * widths, and resizing or scrolling makes widget cells for rows near the viewport. Input on a row
 * ends in actionClicked or rowDoubleClicked, which carry model indexes.
 */
#include "resources/data_grid_view.h"

#include "resources/row_action_menu.h"

#include "resources/data_grid_actions_delegate.h"
#include "resources/data_grid_delegate.h"
#include "resources/data_grid_header.h"
#include "resources/data_grid_model.h"
#include "resources/data_grid_table.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QScroller>
#include <QToolTip>

namespace {
// Rows above and below the visible ones whose widget cells are made ahead.
constexpr int kWidgetRowsAhead = 4;

// Applied to both views so that their rows line up: equal fixed heights and scrolling by pixel let
// one scroll bar value mean the same position in each. A setting that changes row geometry in only
// one of them would shift the buttons away from their records.
void setUpRows(QTableView* view)
{
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setMinimumSectionSize(1);
    view->verticalHeader()->setDefaultSectionSize(DataGridLook::rowHeight);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setFrameShape(QFrame::NoFrame);
    view->setCornerButtonEnabled(false);
    view->setMouseTracking(true);
    // Wheel and trackpad scroll the view; a finger on a touch screen drags it.
    QScroller::grabGesture(view->viewport(), QScroller::TouchGesture);
}
} // namespace

DataGridView::DataGridView(DataGridModel* model, QWidget* context, QWidget* parent)
    : QTableView(parent)
    , m_model(model)
    , m_context(context)
    , m_header(new DataGridHeader(this))
    , m_actions(new QTableView(this))
    , m_cellDelegate(new DataGridCellDelegate(this))
    , m_actionsDelegate(new DataGridActionsDelegate(this))
{
    setHorizontalHeader(m_header);
    m_header->setSectionsMovable(true);
    m_header->setDefaultSectionSize(DataGridLook::dataColumnWidth);
    // Narrow viewports shrink the data columns down to their titles (fitColumns).
    m_header->setMinimumSectionSize(1);
    m_header->setSectionResizeMode(QHeaderView::Fixed);
    setUpRows(this);
    // Tab leaves the grid; the arrows move inside it.
    setTabKeyNavigation(false);
    setModel(model);
    setItemDelegate(m_cellDelegate);
    viewport()->installEventFilter(this);

    auto* actionsHeader = new DataGridHeader(m_actions);
    actionsHeader->setSectionsClickable(false);
    actionsHeader->setSectionResizeMode(QHeaderView::Fixed);
    actionsHeader->setMinimumSectionSize(1);
    m_actions->setHorizontalHeader(actionsHeader);
    setUpRows(m_actions);
    m_actions->setObjectName(QStringLiteral("dataGridActions"));
    // Keyboard focus stays with the outer view, which handles the keys for both.
    m_actions->setFocusPolicy(Qt::NoFocus);
    // The hidden scroll bars still hold a value, and the connections below use the vertical one to
    // scroll this view.
    m_actions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_actions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_actions->setModel(model);
    m_actions->setItemDelegate(m_actionsDelegate);
    m_actions->viewport()->installEventFilter(this);
    m_actions->hide();
    // The two are siblings, and the actions have to lie on top to cover the end side of the data.
    viewport()->stackUnder(m_actions);

    // Linked both ways, so a wheel turn over either view moves both. This does not loop, as a
    // scroll bar emits valueChanged only when its value really changes.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_actions->verticalScrollBar(), &QScrollBar::setValue);
    connect(m_actions->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(m_header, &DataGridHeader::sortRequested, this, &DataGridView::sortRequested);
    connect(m_header, &QHeaderView::sectionMoved, this, &DataGridView::keepActionsLast);
    // Connected after setModel on both views: slots run in the order of connection, so the views
    // and headers have already taken in the reset or the new rows when these handlers ask them for
    // sections and positions.
    connect(model, &QAbstractItemModel::modelReset, this, &DataGridView::configureColumns);
    connect(model, &QAbstractItemModel::rowsInserted, this, &DataGridView::onRowsReplaced);
    connect(model, &DataGridModel::actionsChanged, m_actions->viewport(), qOverload<>(&QWidget::update));
    connect(model, &DataGridModel::actionsChanged, this, &DataGridView::sizeActionsColumn);
    const auto emitDoubleClick = [this](const QModelIndex& index) {
        if (index.isValid())
            Q_EMIT rowDoubleClicked(index.row());
    };
    connect(this, &QAbstractItemView::doubleClicked, this, emitDoubleClick);
    connect(m_actions, &QAbstractItemView::doubleClicked, this, emitDoubleClick);
}

DataGridView::~DataGridView() = default;

void DataGridView::configureColumns()
{
    if (!m_model->hasColumns())
        return;
    const int actions = m_model->actionsColumn();
    // The second view has the whole model, so every column but the actions is hidden in it. The
    // outer view keeps its own actions section, which reserves the room under the overlay.
    for (int column = 0; column < m_model->columnCount(); ++column)
        m_actions->setColumnHidden(column, column != actions);
    m_header->setSectionResizeMode(actions, QHeaderView::Fixed);
    // A new column set (DataGridTable::takeNewColumns) moves the actions
    // column: size it anew.
    m_actionsWidth = -1;
    sizeActionsColumn();
    fitColumns();
    m_actions->show();
    m_actions->raise();
    placeActionsView();
    onRowsReplaced();
}

// Counts all actions, not those visible in one row, so the width is the same for each row and a
// record with fewer buttons does not change it.
int DataGridView::actionsWidth() const
{
    return DataGridActionsDelegate::columnWidth(int(m_model->actions().size()));
}

void DataGridView::sizeActionsColumn()
{
    if (!m_model->hasColumns())
        return;
    const int width = actionsWidth();
    // The cached width spares a refit when only the look of the actions changed. configureColumns
    // sets it to -1 to get past this check.
    if (width == m_actionsWidth)
        return;
    m_actionsWidth = width;
    const int actions = m_model->actionsColumn();
    // Both headers get the same width: one holds the place free in the data, the other draws the
    // buttons there.
    m_header->resizeSection(actions, width);
    m_actions->horizontalHeader()->resizeSection(actions, width);
    placeActionsView();
    fitColumns();
}

int DataGridView::contentWidth(int column) const
{
    // The widest value of the page, up to a cap: one long note does not
    // take the room of every other column.
    constexpr int kWidestColumn = 320;
    int widest = 0;
    const QFontMetrics metrics(font());
    // Text is measured from the model for each row, whether visible or not. A widget cell counts
    // only once it exists, since makeCellWidgets builds just those near the viewport.
    const bool text = m_model->cellKind(column) == DataGrid::CellKind::text;
    for (int row = 0; row < m_model->rowCount() && widest < kWidestColumn; ++row) {
        if (text) {
            widest = std::max(widest, metrics.horizontalAdvance(m_model->cellText(row, column)));
        } else if (const QWidget* cell = indexWidget(m_model->index(row, column))) {
            widest = std::max(widest, cell->sizeHint().width());
        }
    }
    // The cap applies after the padding, so the result never exceeds 320. A column with nothing to
    // measure returns 0 without padding, which leaves its title and the usual minimum to decide.
    return widest == 0 ? 0 : std::min(kWidestColumn, widest + 2 * DataGridLook::cellPadding);
}

void DataGridView::fitColumns()
{
    if (!m_model->hasColumns())
        return;
    // A data column wants its whole title, its widest value (so that texts
    // show whole, not cut by columns of equal width) and at least the usual minimum;
    // the room left over is shared in proportion. In a narrow viewport the
    // columns give up the part of the minimum they do not need for their
    // titles, in proportion, so that every column stays in view. Only when
    // the titles alone need more than there is do the columns scroll
    // sideways (no title is ever cut).
    const int actions = m_model->actionsColumn();
    QList<int> wants;
    QList<int> titles;
    int wanted = 0;
    int titled = 0;
    // Data columns take the indexes before the actions column, so its index is also their count.
    // These are model indexes, not the order the user has dragged them into.
    for (int column = 0; column < actions; ++column) {
        const int title = m_header->titleWidth(column);
        const int want = std::max({DataGridLook::dataColumnMinWidth, title, contentWidth(column)});
        titles.append(title);
        wants.append(want);
        titled += title;
        wanted += want;
    }
    if (wanted == 0)
        return;
    // The frozen column covers part of the viewport, and only the rest can be shared out.
    const int room = viewport()->width() - actionsWidth();
    QList<int> widths = wants;
    if (room >= wanted) {
        const int extra = room - wanted;
        int given = 0;
        for (int column = 0; column < actions; ++column) {
            // Integer division rounds down, so the last column takes the remainder and the sum
            // fits exactly. With wants of 100 and 200 and room for 400, extra is 100: the first
            // gets 33 and the last 67, giving 133 and 267. The product is computed in 64 bits so
            // that it cannot overflow an int.
            const int share = column == actions - 1 ? extra - given : int(qint64(extra) * wants.at(column) / wanted);
            widths[column] += share;
            given += share;
        }
    } else if (room > titled) {
        // Each column keeps its title and a share of what is left above the titles.
        const int slack = wanted - titled;
        const int left = room - titled;
        int given = 0;
        for (int column = 0; column < actions; ++column) {
            const int above = wants.at(column) - titles.at(column);
            const int share = column == actions - 1 ? left - given : int(qint64(left) * above / slack);
            widths[column] = titles.at(column) + share;
            given += share;
        }
    } else {
        widths = titles;
    }
    for (int column = 0; column < actions; ++column) {
        // Unchanged sections are skipped, which avoids needless resize signals and layout work.
        if (m_header->sectionSize(column) != widths.at(column))
            m_header->resizeSection(column, widths.at(column));
    }
}

// Runs after each move of a section, whether the user dragged the actions column itself or dropped
// another one behind it. With four sections and the actions now at visual position 1, they go back
// to 3.
void DataGridView::keepActionsLast()
{
    if (m_movingSection || !m_model->hasColumns())
        return;
    const int last = m_header->count() - 1;
    const int visual = m_header->visualIndex(m_model->actionsColumn());
    if (visual == last)
        return;
    // moveSection emits sectionMoved, which calls this method again; the flag ends that nested
    // call at once.
    m_movingSection = true;
    m_header->moveSection(visual, last);
    m_movingSection = false;
}

void DataGridView::placeActionsView()
{
    if (!m_model->hasColumns())
        return;
    const QRect area = viewport()->geometry();
    // In a viewport narrower than the buttons the overlay is cut to the viewport instead of
    // reaching outside it.
    const int width = std::min(actionsWidth(), area.width());
    // The end side is the left one in a right-to-left layout. QRect::right() is the last pixel
    // inside, hence the + 1: an area from 0 with width 800 has right() 799, and a width of 120
    // starts at 680.
    const int x = isRightToLeft() ? area.left() : area.right() + 1 - width;
    const int headerHeight = m_header->isHidden() ? 0 : m_header->height();
    // The overlay starts above the viewport by the height of the header, so that its own header
    // lies over the outer one and the first rows of both meet.
    m_actions->setGeometry(x, area.top() - headerHeight, width, area.height() + headerHeight);
}

void DataGridView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitColumns();
    placeActionsView();
    makeCellWidgets();
}

void DataGridView::updateGeometries()
{
    QTableView::updateGeometries();
    // The viewport narrows when the vertical scroll bar shows.
    if (!m_fitting) {
        m_fitting = true;
        fitColumns();
        m_fitting = false;
    }
    placeActionsView();
}

void DataGridView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dy != 0) {
        // Scrolling brings in rows that may not have their widgets yet.
        makeCellWidgets();
        const QPoint cursor = viewport()->mapFromGlobal(QCursor::pos());
        // The pointer may rest while the rows move under it, and no mouse move event reports that.
        // Without a hovered row there is nothing to correct.
        if (m_hoveredRow >= 0)
            setHoveredRow(rowAt(cursor.y()));
    }
}

void DataGridView::onRowsReplaced()
{
    sizeActionsColumn();
    scrollToTop();
    m_actions->scrollToTop();
    // A button pressed before the change belongs to an old record; forgetting it keeps the release
    // from running the action on whatever record now has that row index.
    m_pressed = {-1, -1};
    makeCellWidgets();
}

// Creates widgets on demand for the rows in view and a few around them, so a long page does not
// build all of them at once. Widgets already made stay when their rows scroll away, and repeated
// calls only fill the gaps.
void DataGridView::makeCellWidgets()
{
    const int rows = m_model->rowCount();
    if (m_makingWidgets || !m_model->hasColumns() || rows == 0 || !m_model->source())
        return;
    QList<int> columns;
    for (int column = 0; column < m_model->dataColumnCount(); ++column) {
        if (m_model->cellKind(column) != DataGrid::CellKind::text)
            columns.append(column);
    }
    if (columns.isEmpty())
        return;

    // rowAt gives -1 where there is no row. At the bottom this means the rows end above the edge
    // of the viewport, so the last row is taken.
    int first = rowAt(0);
    int last = rowAt(viewport()->height() - 1);
    if (first < 0)
        first = 0;
    if (last < 0)
        last = rows - 1;
    // With rows 10 to 19 of 100 in view this covers 6 to 23; the bounds cut it at the first and
    // last record.
    first = std::max(0, first - kWidgetRowsAhead);
    last = std::min(rows - 1, last + kWidgetRowsAhead);

    // Building and placing widgets can trigger layout and scroll handling that calls this method;
    // the flag turns such nested calls away.
    m_makingWidgets = true;
    for (int row = first; row <= last; ++row) {
        for (int column : columns) {
            const QModelIndex index = m_model->index(row, column);
            if (indexWidget(index))
                continue;
            // The content is centred in the cell and clipped to it.
            auto* cell = new QWidget;
            cell->setObjectName(QStringLiteral("dataGridCell"));
            auto* layout = new QHBoxLayout(cell);
            layout->setContentsMargins(4, 2, 4, 3);
            // A builder may return null. The empty wrapper is still set, so the cell counts as
            // made and is not tried again on each scroll.
            if (QWidget* content = m_model->source()->buildCell(row, column, m_context))
                layout->addWidget(content, 0, Qt::AlignCenter);
            // The view takes ownership of the wrapper, and with it of the content in its layout.
            setIndexWidget(index, cell);
        }
    }
    m_makingWidgets = false;
}

void DataGridView::setHoveredRow(int row)
{
    if (row == m_hoveredRow)
        return;
    const int previous = std::exchange(m_hoveredRow, row);
    // The delegates must know the new row before the repaint, as they draw the tint.
    m_cellDelegate->setHoveredRow(row);
    m_actionsDelegate->setHoveredRow(row);
    // Only the row losing the tint and the one gaining it are repainted, in both views. The old
    // index can lie past the end after a shorter page has replaced a longer one, and -1 stands for
    // no row.
    for (int changed : {previous, row}) {
        if (changed < 0 || changed >= m_model->rowCount())
            continue;
        const int top = rowViewportPosition(changed);
        viewport()->update(QRect(0, top, viewport()->width(), rowHeight(changed)));
        m_actions->viewport()->update(QRect(0, top, m_actions->viewport()->width(), rowHeight(changed)));
    }
}

// The button is a position among the buttons shown in that row, not an action index; -1 for both
// means none.
void DataGridView::setHoveredButton(int row, int button)
{
    const std::pair<int, int> hovered{row, button};
    if (hovered == m_hoveredButton)
        return;
    m_hoveredButton = hovered;
    m_actionsDelegate->setHoveredButton(row, button);
    m_actions->viewport()->update();
}

std::pair<int, int> DataGridView::actionAt(const QPoint& point) const
{
    const QModelIndex index = m_actions->indexAt(point);
    if (!index.isValid() || index.column() != m_model->actionsColumn())
        return {-1, -1};
    const QList<int>& shown = m_model->visibleActions(index.row());
    const int position = DataGridActionsDelegate::buttonAt(m_actions->visualRect(index), int(shown.size()), point,
                                                           m_actions->layoutDirection());
    if (position < 0)
        return {-1, -1};
    // Turns the position of a button into an action index. If a row shows actions 0 and 2, its
    // second button has position 1 and yields action 2.
    return {index.row(), shown.at(position)};
}

QMenu* DataGridView::makeRowMenu(int row, QWidget* parent)
{
    if (row < 0 || row >= m_model->rowCount())
        return nullptr;
    QList<RowActionMenu::Item> items;
    for (int action : m_model->visibleActions(row)) {
        const DataGridModel::Action& info = m_model->actions().at(action);
        // Choosing an item emits the same signal as a click on the button, so both ways run alike.
        // The guarded pointer covers a menu that outlives the view.
        items.append({info.label, info.icon, [view = QPointer<DataGridView>(this), row, action] {
                          if (view)
                              Q_EMIT view->actionClicked(row, action);
                      }});
    }
    QMenu* menu = RowActionMenu::make(items, parent);
    if (menu)
        menu->setObjectName(QStringLiteral("dataGridRowMenu"));
    return menu;
}

QMenu* DataGridView::rowMenu() const
{
    return m_rowMenu.data();
}

void DataGridView::openRowMenu(int row, const QPoint& globalPos)
{
    if (m_rowMenu)
        m_rowMenu->close();
    QMenu* menu = makeRowMenu(row, this);
    if (!menu)
        return;
    m_rowMenu = menu;
    RowActionMenu::popup(menu, globalPos);
}

void DataGridView::keyPressEvent(QKeyEvent* event)
{
    int row = currentIndex().isValid() ? currentIndex().row() : -1;
    if (RowActionMenu::isMenuKey(event)) {
        // Without a current cell the menu key starts at the first record. On an empty grid no menu
        // opens, yet the key still counts as handled.
        if (row < 0 && m_model->rowCount() > 0) {
            setCurrentIndex(m_model->index(0, 0));
            row = 0;
        }
        if (row >= 0)
            openRowMenu(row, viewport()->mapToGlobal(visualRect(currentIndex()).center()));
        event->accept();
        return;
    }
    // Enter does the same as a double click, which makes opening a record possible by keyboard.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && row >= 0) {
        Q_EMIT rowDoubleClicked(row);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DataGridView::contextMenuEvent(QContextMenuEvent* event)
{
    int row = -1;
    QPoint at = event->globalPos();
    // A right click takes the row under the pointer. When the menu is asked for by keyboard, the
    // pointer may be anywhere, so the current cell gives both row and position, or the first row
    // if there is none.
    if (event->reason() == QContextMenuEvent::Mouse) {
        row = rowAt(viewport()->mapFromGlobal(event->globalPos()).y());
    } else if (currentIndex().isValid()) {
        row = currentIndex().row();
        at = viewport()->mapToGlobal(visualRect(currentIndex()).center());
    } else if (m_model->rowCount() > 0) {
        row = 0;
        setCurrentIndex(m_model->index(0, 0));
        at = viewport()->mapToGlobal(visualRect(currentIndex()).center());
    }
    // A click below the last row leaves the event to the parent widget.
    if (row < 0) {
        event->ignore();
        return;
    }
    openRowMenu(row, at);
    event->accept();
}

void DataGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // The row the keyboard is on is tinted like a hovered one.
    if (hasFocus() && current.isValid()) {
        setHoveredRow(current.row());
        scrollTo(current);
    }
}

void DataGridView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    if (m_model->rowCount() == 0)
        return;
    // Setting the current cell tints its row through currentChanged. An existing one does not
    // change on focus, so its row is tinted directly.
    if (!currentIndex().isValid())
        setCurrentIndex(m_model->index(0, 0));
    else
        setHoveredRow(currentIndex().row());
}

void DataGridView::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    // The tint stays while the pointer is over the grid, where the mouse decides, and while the
    // row menu is open, to show which record it belongs to.
    if (!underMouse() && (!m_rowMenu || !m_rowMenu->isVisible()))
        setHoveredRow(-1);
}

// Mouse moves over the data are only observed and passed on. Events of the actions viewport go to
// handleActionsEvent, where true stops them before the second view sees them.
bool DataGridView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_actions->viewport())
        return handleActionsEvent(event);
    if (watched == viewport()) {
        if (event->type() == QEvent::MouseMove)
            setHoveredRow(rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y()));
        else if (event->type() == QEvent::Leave)
            setHoveredRow(-1);
    }
    return QTableView::eventFilter(watched, event);
}

bool DataGridView::handleActionsEvent(QEvent* event)
{
    // Gives the button's position for the hover look, where actionAt gives the action index. Over
    // a row but beside its buttons it returns that row with position -1.
    const auto buttonUnder = [this](const QPoint& point) -> std::pair<int, int> {
        const QModelIndex index = m_actions->indexAt(point);
        if (!index.isValid())
            return {-1, -1};
        const int count = int(m_model->visibleActions(index.row()).size());
        return {index.row(), DataGridActionsDelegate::buttonAt(m_actions->visualRect(index), count, point,
                                                               m_actions->layoutDirection())};
    };

    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPoint point = static_cast<QMouseEvent*>(event)->position().toPoint();
        setHoveredRow(m_actions->rowAt(point.y()));
        const auto [row, position] = buttonUnder(point);
        setHoveredButton(position >= 0 ? row : -1, position);
        if (position >= 0)
            m_actions->viewport()->setCursor(Qt::PointingHandCursor);
        else
            m_actions->viewport()->unsetCursor();
        return false;
    }
    case QEvent::Leave:
        setHoveredRow(-1);
        setHoveredButton(-1, -1);
        m_actions->viewport()->unsetCursor();
        return false;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        m_pressed = mouse->button() == Qt::LeftButton ? actionAt(mouse->position().toPoint())
                                                      : std::pair<int, int>{-1, -1};
        // A press beside the buttons is left to the view, so that a double click there still
        // counts as one on the row.
        return m_pressed.first >= 0;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Clearing the press here makes a double click run the action once: its second press
        // arrives as a double-click event that stores nothing, so the second release finds no
        // pressed button.
        const auto pressed = std::exchange(m_pressed, {-1, -1});
        if (pressed.first < 0 || mouse->button() != Qt::LeftButton)
            return false;
        // A tap: released on the button it was pressed on.
        if (actionAt(mouse->position().toPoint()) == pressed)
            Q_EMIT actionClicked(pressed.first, pressed.second);
        return true;
    }
    case QEvent::ContextMenu: {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        const int row = m_actions->rowAt(menu->pos().y());
        // Over the empty space below the rows no menu opens, but the event still ends here.
        if (row >= 0)
            openRowMenu(row, menu->globalPos());
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // A double click on a button is one tap, not a row double-click.
        return actionAt(static_cast<QMouseEvent*>(event)->position().toPoint()).first >= 0;
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto [row, action] = actionAt(help->pos());
        if (row < 0) {
            // Moving off a button hides its label at once, so it does not stay over a neighbour.
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), m_model->actions().at(action).label, m_actions->viewport());
        }
        return true;
    }
    default:
        return false;
    }
}
