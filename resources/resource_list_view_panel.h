#pragma once

#include "resources/resource_definition.h"
#include "resources/resource_list_view.h"

class DataGridTable;
class FilterChipRow;
class QFrame;
class QPushButton;

// What the workspace panel is built with.
struct PanelViewConfig {
    QString title;
    QList<FilterSpec> filters;
    QList<ListControlFactory> toolbarExtras;
};

// The widgets of a resource's workspace panel: a card holding the toolbar
// (the search field 280 wide, the two export buttons, the feature's controls,
// a flexible gap and the add button "افزودن " + title), the filter chips, the
// data grid and the framed pager. ResourcePanel<Row> fills it.
class ResourcePanelView : public ResourceListView {
    Q_OBJECT
public:
    static constexpr int kSearchWidth = 280;

    explicit ResourcePanelView(PanelViewConfig config, QWidget* parent = nullptr);

    QFrame* card() const { return m_card; }
    QPushButton* exportExcelButton() const { return m_exportExcel; }
    QPushButton* exportCsvButton() const { return m_exportCsv; }
    QList<QWidget*> toolbarExtras() const { return m_extras; }
    QPushButton* addButton() const { return m_addButton; }
    // Null when the definition has no filters.
    FilterChipRow* chipRow() const { return m_chipRow; }
    DataGridTable* grid() const { return m_grid; }

    void setAddOffered(bool offered);
    void setExportOffered(bool offered);

Q_SIGNALS:
    // A grid row was double-clicked: its index in the rows last shown.
    void rowDoubleClicked(int rowIndex);

private:
    QFrame* m_card;
    QPushButton* m_exportExcel;
    QPushButton* m_exportCsv;
    QList<QWidget*> m_extras;
    QPushButton* m_addButton;
    FilterChipRow* m_chipRow = nullptr;
    DataGridTable* m_grid;
};
