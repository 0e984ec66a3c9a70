#pragma once

#include "resources/resource_definition.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QWidget;

// The typed records, columns and actions of a DataGridTable behind one
// untyped interface, so that the model, views and delegates are not templates.

// Custom content of a column: column field -> builder(cell value, parent) -> widget.
using DataGridCellBuilder = std::function<QWidget*(const QVariant& value, QWidget* parent)>;
using DataGridCustomCells = QMap<QString, DataGridCellBuilder>;

namespace DataGrid {

// The name of a column in the grid, in custom cells and in sort requests:
// its sort key, or its title when it has none.
template <typename Row>
QString columnField(const ColumnSpec<Row>& column)
{
    return column.sortKey.value_or(column.title);
}

// How a cell is drawn: painted text, or a widget made by one of the builders.
enum class CellKind { text, badge, builder, custom };

struct ColumnInfo {
    QString title;
    QString field;
    ColumnType type = ColumnType::text;
    bool sortable = false; // only columns with a sort key
};

struct ActionInfo {
    QString label;
    QIcon icon;
    std::optional<QColor> color;
    ActionTone tone = ActionTone::neutral;
};

class Source {
public:
    virtual ~Source() = default;

    virtual int columnCount() const = 0;
    virtual QList<ColumnInfo> columnInfos() const = 0;
    virtual CellKind cellKind(int column) const = 0;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, int column) const = 0;
    // The widget of a cell whose kind is not text (parented to `context`).
    virtual QWidget* buildCell(int row, int column, QWidget* context) const = 0;

    virtual QList<ActionInfo> actionInfos() const = 0;
    virtual bool actionVisible(int row, int action) const = 0;
    // Runs the action's handler; the record is copied into the task, which
    // may outlive this source (a new page while a dialog is open).
    virtual QCoro::Task<void> runAction(int row, int action) const = 0;
};

template <typename Row>
class TypedSource final : public Source {
public:
    QList<ColumnSpec<Row>> columns;
    QList<Row> rows;
    QList<RowAction<Row>> actions; // only those with a handler
    DataGridCustomCells customCells;

    // The same list object as `other` (shared data), so nothing to redraw.
    bool hasRows(const QList<Row>& other) const
    {
        return rows.constData() == other.constData() && rows.size() == other.size();
    }

    int columnCount() const override { return int(columns.size()); }

    QList<ColumnInfo> columnInfos() const override
    {
        QList<ColumnInfo> infos;
        infos.reserve(columns.size());
        for (const ColumnSpec<Row>& column : columns)
            infos.append({column.title, columnField(column), column.type, column.sortKey.has_value()});
        return infos;
    }

    CellKind cellKind(int column) const override
    {
        const ColumnSpec<Row>& columnSpec = columns.at(column);
        if (columnSpec.badgeBuilder)
            return CellKind::badge;
        if (columnSpec.cellBuilder)
            return CellKind::builder;
        if (const auto it = customCells.constFind(columnField(columnSpec)); it != customCells.cend() && *it)
            return CellKind::custom;
        return CellKind::text;
    }

    int rowCount() const override { return int(rows.size()); }

    QVariant value(int row, int column) const override
    {
        const ColumnSpec<Row>& columnSpec = columns.at(column);
        return columnSpec.value ? columnSpec.value(rows.at(row)) : QVariant();
    }

    QWidget* buildCell(int row, int column, QWidget* context) const override
    {
        const ColumnSpec<Row>& columnSpec = columns.at(column);
        if (columnSpec.badgeBuilder)
            return columnSpec.badgeBuilder(context, rows.at(row));
        if (columnSpec.cellBuilder)
            return columnSpec.cellBuilder(context, rows.at(row));
        if (const auto it = customCells.constFind(columnField(columnSpec)); it != customCells.cend() && *it)
            return (*it)(value(row, column), context);
        return nullptr;
    }

    QList<ActionInfo> actionInfos() const override
    {
        QList<ActionInfo> infos;
        infos.reserve(actions.size());
        for (const RowAction<Row>& action : actions)
            infos.append({action.label, action.icon, action.color, action.tone});
        return infos;
    }

    bool actionVisible(int row, int action) const override
    {
        const RowAction<Row>& rowAction = actions.at(action);
        return !rowAction.visibleWhen || rowAction.visibleWhen(rows.at(row));
    }

    QCoro::Task<void> runAction(int row, int action) const override
    {
        return tap(actions.at(action).onTap, rows.at(row));
    }

private:
    // Handler and record by value: both live in the task's frame.
    static QCoro::Task<void> tap(std::function<QCoro::Task<void>(const Row&)> onTap, Row row)
    {
        co_await onTap(row);
    }
};

} // namespace DataGrid
