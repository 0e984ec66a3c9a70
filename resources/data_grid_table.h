#pragma once

#include "resources/data_grid_source.h"
#include "resources/engine_texts.h"
#include "resources/resource_definition.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class DataGridModel;
class DataGridView;
class QStackedLayout;

namespace DataGridTexts {
inline const QString empty = QStringLiteral("داده‌ای یافت نشد");
inline const QString& actionsTitle = EngineTexts::rowActionsTitle;
} // namespace DataGridTexts

// A page of records as a table: one column per ColumnSpec, the row actions as
// small tinted icon buttons in a column frozen at the end side, sortable
// titles (the server sorts: a click only asks for it) and row double-clicks.
// Plain cells are painted; only badge, builder and custom cells are widgets.
// Without records it shows the empty text instead of the grid.
//
//   grid->setContent(definition.columns, page.data, actions);
//   connect(grid, &DataGridTable::sortRequested, ...);
class DataGridTable : public QWidget {
    Q_OBJECT
public:
    explicit DataGridTable(QWidget* parent = nullptr);
    ~DataGridTable() override;

    // Columns are taken the first time only. Rows replace the shown rows
    // unless they are the same list object (same shared data) as last time.
    // Actions as given; only those with an onTap show. customCells: column
    // field -> builder(cell value, parent); like the actions they apply from
    // this call on, to cells made after it.
    template <typename Row>
    void setContent(const QList<ColumnSpec<Row>>& columns, const QList<Row>& rows,
                    const QList<RowAction<Row>>& actions, const DataGridCustomCells& customCells = {});

    int rowCount() const;
    // The next setContent takes its columns anew (a list whose column set
    // changed, e.g. a column that appears once its data has loaded); the
    // columns as the user arranged them are lost.
    void takeNewColumns();

Q_SIGNALS:
    void sortRequested(const QString& field); // a sortable title clicked
    void rowDoubleClicked(int rowIndex);      // index into the rows of the last setContent

private:
    void applySource(std::shared_ptr<const DataGrid::Source> source, bool rowsChanged);
    void runAction(int row, int action);

    std::shared_ptr<const DataGrid::Source> m_source;
    DataGridModel* m_model = nullptr;
    DataGridView* m_view = nullptr;
    QStackedLayout* m_pages = nullptr;
    bool m_newColumns = false;
};

template <typename Row>
void DataGridTable::setContent(const QList<ColumnSpec<Row>>& columns, const QList<Row>& rows,
                               const QList<RowAction<Row>>& actions, const DataGridCustomCells& customCells)
{
    auto source = std::make_shared<DataGrid::TypedSource<Row>>();
    const auto* previous = dynamic_cast<const DataGrid::TypedSource<Row>*>(m_source.get());
    source->columns = previous && !m_newColumns ? previous->columns : columns;
    source->rows = rows;
    for (const RowAction<Row>& action : actions) {
        if (action.onTap)
            source->actions.append(action);
    }
    source->customCells = customCells;
    const bool rowsChanged = !previous || m_newColumns || !previous->hasRows(rows);
    m_newColumns = false;
    applySource(std::move(source), rowsChanged);
}
