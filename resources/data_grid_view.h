#pragma once

#include <QPointer>
#include <QTableView>

#include <utility>

class DataGridActionsDelegate;
class DataGridCellDelegate;
class DataGridHeader;
class DataGridModel;
class QMenu;

// The table of a DataGridTable. The data columns scroll; the actions column
// (the model's last) is shown by a second view over the same model that sits
// at the end side of the viewport (the left edge in a right-to-left layout)
// and scrolls vertically in step, so the buttons stay in view when the grid
// scrolls sideways. Data columns can be moved by their titles; the actions
// column always stays last.
//
// Cells drawn by widgets (badges, builders, custom cells) are made for the
// rows that come into view, not for the whole page at once.
//
// From the keyboard: the arrows move the current row (tinted like a hovered
// one), Return or Enter opens it as a double click does, and the Menu key or
// Shift+F10 opens a menu of the row's actions; a right click on a row opens
// the same menu.
class DataGridView : public QTableView {
    Q_OBJECT
public:
    // `context` is handed to the cell builders (the screen the grid is on).
    DataGridView(DataGridModel* model, QWidget* context, QWidget* parent = nullptr);
    ~DataGridView() override;

    QTableView* actionsView() const { return m_actions; }
    DataGridHeader* header() const { return m_header; }
    // The action (index into the model's actions) of the button at `point` of
    // the actions view's viewport: (row, action), or row -1.
    std::pair<int, int> actionAt(const QPoint& point) const;
    // The width of the actions column.
    int actionsWidth() const;
    // A menu of the actions `row` offers, each running its action; null when
    // it offers none. The caller shows (and deletes) it.
    QMenu* makeRowMenu(int row, QWidget* parent);
    // The menu opened last from a row (null once it closed).
    QMenu* rowMenu() const;

Q_SIGNALS:
    void actionClicked(int row, int action);
    void rowDoubleClicked(int row);
    void sortRequested(const QString& field);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void configureColumns();
    void keepActionsLast();
    void placeActionsView();
    void onRowsReplaced();
    void makeCellWidgets();
    void setHoveredRow(int row);
    void setHoveredButton(int row, int button);
    bool handleActionsEvent(QEvent* event);
    void sizeActionsColumn();
    // Sizes the data columns to the viewport: at least the usual minimum when
    // there is room, down to their titles when there is not, none narrower
    // than its title.
    void fitColumns();
    // The width that shows every value of `column` on this page whole (capped).
    int contentWidth(int column) const;
    // Opens the row's action menu at `globalPos`.
    void openRowMenu(int row, const QPoint& globalPos);

    DataGridModel* m_model;
    QPointer<QWidget> m_context;
    DataGridHeader* m_header;
    QTableView* m_actions;
    DataGridCellDelegate* m_cellDelegate;
    DataGridActionsDelegate* m_actionsDelegate;
    int m_hoveredRow = -1;
    std::pair<int, int> m_hoveredButton{-1, -1};
    std::pair<int, int> m_pressed{-1, -1};
    bool m_movingSection = false;
    bool m_makingWidgets = false;
    int m_actionsWidth = 0;
    bool m_fitting = false;
    QPointer<QMenu> m_rowMenu;
};
