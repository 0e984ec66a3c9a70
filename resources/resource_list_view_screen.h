#pragma once

#include "resources/resource_definition.h"
#include "resources/resource_list_view.h"

#include <functional>

class DataList;
class FilterBar;
class PageAppBar;
class QMenu;
class QToolButton;

// What the full-screen list page is built with.
struct ScreenViewConfig {
    QString title;
    QList<FilterSpec> filters;
    QList<ListControlFactory> appBarActions;
    bool showMainMenu = false;
    std::function<void(int index)> onMainMenuTap;
};

// The widgets of the full-screen resource list page, from top to bottom: the
// app bar (title, the feature's controls, the export menu), the search field
// across the page, the filter bar, the card list with its pager, the floating
// add button over the list's end corner and, when asked for, the bottom menu.
// ResourceListScreen<Row> fills it.
class ResourceScreenView : public ResourceListView {
    Q_OBJECT
public:
    explicit ResourceScreenView(ScreenViewConfig config, QWidget* parent = nullptr);

    PageAppBar* appBar() const { return m_appBar; }
    QList<QWidget*> appBarActions() const { return m_appBarActions; }
    // The export menu button and its two entries ("خروجی Excel", "خروجی CSV").
    QToolButton* exportButton() const { return m_exportButton; }
    QMenu* exportMenu() const { return m_exportMenu; }
    QToolButton* addButton() const { return m_addButton; }
    // Null when the definition has no filters.
    FilterBar* filterBar() const { return m_filterBar; }
    DataList* dataList() const { return m_dataList; }
    // The main menu at the page's foot (widgets/common/main_menu_bar.h); null
    // unless the page shows it and a maker is installed.
    QWidget* bottomNav() const { return m_bottomNav; }

    void setAddOffered(bool offered);
    void setExportOffered(bool offered);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeAddButton();

    PageAppBar* m_appBar;
    QList<QWidget*> m_appBarActions;
    QToolButton* m_exportButton;
    QMenu* m_exportMenu;
    QToolButton* m_addButton;
    FilterBar* m_filterBar = nullptr;
    DataList* m_dataList;
    QWidget* m_bottomNav = nullptr;
    bool m_addOffered = false;
};
