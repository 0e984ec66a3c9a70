#pragma once

#include <QPointer>
#include <QTableView>

#include <utility>

class DataGridActionsDelegate;
class DataGridCellDelegate;
class DataGridHeader;
class DataGridModel;

// The table of a DataGridTable. The data columns scroll; the actions column
// (the model's last) is shown by a second view over the same model that sits
// at the end side of the viewport (the left edge in a right-to-left layout)
// and scrolls vertically in step, so the buttons stay in view when the grid
// scrolls sideways. Data columns can be moved by their titles; the actions
// column always stays last.
//
// Cells drawn by widgets (badges, builders, custom cells) are made for the
// rows that come into view, not for the whole page at once.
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

Q_SIGNALS:
    void actionClicked(int row, int action);
    void rowDoubleClicked(int row);
    void sortRequested(const QString& field);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void configureColumns();
    void keepActionsLast();
    void placeActionsView();
    void onRowsReplaced();
    void makeCellWidgets();
    void setHoveredRow(int row);
    void setHoveredButton(int row, int button);
    bool handleActionsEvent(QEvent* event);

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
};
