/*
 * Presents a shared, read-only source as a table with one extra column at the end for actions.
 * setSource is the way in for content: it takes everything on first use, only the actions when the
 * rows are the same, or swaps the rows while keeping the columns. Texts and visible actions are
 * read from the source on demand and kept in one cache entry per row. m_rowCount, m_cache and
 * m_source therefore have to change together, inside the matching begin and end calls.
 */
#include "resources/data_grid_model.h"

#include "resources/cell_format.h"
#include "resources/data_grid_table.h"

DataGridModel::DataGridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

DataGridModel::~DataGridModel() = default;

void DataGridModel::setSource(std::shared_ptr<const DataGrid::Source> source, bool rowsChanged)
{
    // A null source is ignored and the current one stays, so m_source is set whenever there are
    // rows to read.
    if (!source)
        return;
    // This path also runs after forgetColumns, and the reset then makes views drop all they knew
    // about the old columns.
    if (!m_columnsTaken) {
        // First content: the columns appear with the rows.
        beginResetModel();
        m_source = std::move(source);
        m_columns = m_source->columnInfos();
        m_columnsTaken = true;
        m_kinds.clear();
        for (int column = 0; column < m_columns.size(); ++column)
            m_kinds.push_back(m_source->cellKind(column));
        m_rowCount = m_source->rowCount();
        m_cache.assign(std::size_t(m_rowCount), {});
        // takeActions reads m_source, so it has to follow the assignment above.
        takeActions();
        endResetModel();
        return;
    }

    // The row count and the cached texts are kept here, so the new source must describe the same
    // rows in the same order. Only the cached action lists are made stale.
    if (!rowsChanged) {
        m_source = std::move(source);
        takeActions();
        for (RowCache& row : m_cache)
            row.actionsReady = false;
        Q_EMIT actionsChanged();
        // With no rows there is no valid index to report, though actionsChanged is still emitted.
        if (m_rowCount > 0)
            Q_EMIT dataChanged(index(0, actionsColumn()), index(m_rowCount - 1, actionsColumn()));
        return;
    }

    // New rows: remove the shown ones and append the new ones. The columns
    // (and how the user arranged them) stay as they are.
    if (m_rowCount > 0) {
        // The old rows go while the old source is still in place, so a view that reads during the
        // removal finds matching data.
        beginRemoveRows({}, 0, m_rowCount - 1);
        m_rowCount = 0;
        m_cache.clear();
        endRemoveRows();
    }
    m_source = std::move(source);
    takeActions();
    for (int column = 0; column < int(m_kinds.size()); ++column) {
        // The kept columns can outnumber those of the new source: with 5 kept and 4 supplied, the
        // fifth is treated as text and its cells stay empty.
        m_kinds[std::size_t(column)] =
            column < m_source->columnCount() ? m_source->cellKind(column) : DataGrid::CellKind::text;
    }
    const int count = m_source->rowCount();
    // An empty source skips the insertion, because a range from 0 to -1 is not valid for
    // beginInsertRows.
    if (count > 0) {
        beginInsertRows({}, 0, count - 1);
        m_rowCount = count;
        m_cache.assign(std::size_t(count), {});
        endInsertRows();
    }
}

void DataGridModel::takeActions()
{
    // Cached rows hold indexes into this list, so each path that rebuilds it also discards the
    // cached action lists.
    m_actions.clear();
    for (const DataGrid::ActionInfo& info : m_source->actionInfos())
        m_actions.append({info.label, info.icon, gridActionColor(info.tone, info.color)});
}

DataGrid::CellKind DataGridModel::cellKind(int column) const
{
    // Columns outside the range, the actions column among them, report text, so a caller has to
    // check for the actions column separately.
    return column >= 0 && column < int(m_kinds.size()) ? m_kinds[std::size_t(column)] : DataGrid::CellKind::text;
}

DataGridModel::RowCache& DataGridModel::cache(int row) const
{
    // The row must lie in [0, m_rowCount), since the cache has one entry for each row.
    return m_cache[std::size_t(row)];
}

const QString& DataGridModel::cellText(int row, int column) const
{
    RowCache& entry = cache(row);
    // The first request formats the whole row, and later columns are plain lookups. The returned
    // reference lasts only until the cache is replaced.
    if (!entry.textsReady) {
        entry.texts.clear();
        entry.texts.reserve(m_columns.size());
        for (int c = 0; c < m_columns.size(); ++c) {
            // Columns drawn by a widget or absent from the source still add an empty string, so
            // that positions in texts match column numbers.
            const bool painted = cellKind(c) == DataGrid::CellKind::text && c < m_source->columnCount();
            entry.texts.append(painted ? formatCellValue(m_source->value(row, c), m_columns.at(c).type) : QString());
        }
        entry.textsReady = true;
    }
    return entry.texts.at(column);
}

const QList<int>& DataGridModel::visibleActions(int row) const
{
    RowCache& entry = cache(row);
    if (!entry.actionsReady) {
        entry.actions.clear();
        for (int action = 0; action < m_actions.size(); ++action) {
            // Indexes are kept in ascending order: if actions 0 and 2 are visible, the list is [0,
            // 2] and the second button stands for action 2.
            if (m_source->actionVisible(row, action))
                entry.actions.append(action);
        }
        entry.actionsReady = true;
    }
    return entry.actions;
}

int DataGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int DataGridModel::columnCount(const QModelIndex& parent) const
{
    // Three data columns give 4 here. After forgetColumns the count is 0 until the next source
    // arrives.
    return parent.isValid() || !m_columnsTaken ? 0 : int(m_columns.size()) + 1;
}

QVariant DataGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rowCount)
        return {};
    const int column = index.column();
    // This column has to be handled first, because its index lies one past the end of m_columns
    // and the row's texts.
    if (column == actionsColumn()) {
        if (role == VisibleActionsRole)
            return QVariant::fromValue(visibleActions(index.row()));
        if (role == Qt::AccessibleTextRole || role == Qt::ToolTipRole) {
            // What the painted buttons say, for screen readers and tooltips.
            QStringList labels;
            for (int action : visibleActions(index.row()))
                labels.append(m_actions.at(action).label);
            return labels.join(QStringLiteral("، "));
        }
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), column);
    case Qt::AccessibleTextRole:
        // A cell drawn by a widget (a badge, a copy cell) paints no text: a
        // screen reader hears what it shows, the column's value as text.
        if (cellKind(column) != DataGrid::CellKind::text && column < m_source->columnCount()) {
            const QVariant value = m_source->value(index.row(), column);
            // A blank value is not formatted, and the cell then reports no accessible text.
            if (!value.toString().trimmed().isEmpty())
                return formatCellValue(value, m_columns.at(column).type);
        }
        return {};
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case CellKindRole:
        return int(cellKind(column));
    default:
        return {};
    }
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A section equal to the column count is let through because it is the actions column;
    // anything beyond goes to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section > int(m_columns.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    const bool actions = section == actionsColumn();
    switch (role) {
    case Qt::DisplayRole:
        return actions ? DataGridTexts::actionsTitle : m_columns.at(section).title;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case SortableRole:
        // The actions test must come first: it keeps at() from being called with an index past the
        // end.
        return !actions && m_columns.at(section).sortable;
    case FieldRole:
        return actions ? QStringLiteral("_actions") : m_columns.at(section).field;
    default:
        return {};
    }
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex& index) const
{
    // Cells are enabled but neither selectable nor editable.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}
