#pragma once

#include "resources/data_grid_source.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

// The rows of a DataGridTable: one column per data column, then the actions
// column. Cell texts and the actions offered on a row are worked out the
// first time a row is drawn and kept until the rows change, so a page of
// thousands of records costs only what is on screen.
class DataGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        CellKindRole = Qt::UserRole + 1, // DataGrid::CellKind of a cell
        VisibleActionsRole,              // QList<int>: indexes of the actions a row offers
        SortableRole,                    // header: the column asks the server to sort
        FieldRole,                       // header: the column field
    };

    struct Action {
        QString label;
        QIcon icon;
        QColor color;
    };

    explicit DataGridModel(QObject* parent = nullptr);
    ~DataGridModel() override;

    // The columns come from the first source and stay. With `rowsChanged`
    // every row is removed and the new ones are inserted; otherwise only the
    // actions (and custom cells) are taken over.
    void setSource(std::shared_ptr<const DataGrid::Source> source, bool rowsChanged);
    const DataGrid::Source* source() const { return m_source.get(); }

    bool hasColumns() const { return m_columnsTaken; }
    // The next source's columns are taken as on first content.
    void forgetColumns() { m_columnsTaken = false; }
    int dataColumnCount() const { return int(m_columns.size()); }
    int actionsColumn() const { return int(m_columns.size()); }
    const DataGrid::ColumnInfo& columnInfo(int column) const { return m_columns.at(column); }
    DataGrid::CellKind cellKind(int column) const;

    const QList<Action>& actions() const { return m_actions; }
    const QList<int>& visibleActions(int row) const;
    const QString& cellText(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
    // The actions changed on the same rows (the actions column needs drawing).
    void actionsChanged();

private:
    struct RowCache {
        QStringList texts;
        QList<int> actions;
        bool textsReady = false;
        bool actionsReady = false;
    };
    RowCache& cache(int row) const;
    void takeActions();

    std::shared_ptr<const DataGrid::Source> m_source;
    QList<DataGrid::ColumnInfo> m_columns;
    std::vector<DataGrid::CellKind> m_kinds;
    bool m_columnsTaken = false;
    QList<Action> m_actions;
    int m_rowCount = 0;
    mutable std::vector<RowCache> m_cache;
};
