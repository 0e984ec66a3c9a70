#pragma once

#include "resources/data_grid_table.h"
#include "resources/resource_list_view_panel.h"
#include "resources/resource_list_view_presenter.h"

// What a feature may add to a resource's workspace panel.
template <typename Row>
struct ResourcePanelOptions {
    // Called after a definition action's own onTap completed, while the panel is shown.
    AfterActionCallback<Row> afterAction{};
    // Replaces the add dialog; it is handed the panel's openCreateDialog.
    AddCallback onAdd{};
    // Opens the engine's create form once, after the first frame (onAdd is not consulted).
    bool openAddOnStart = false;
    // Extra controls in the toolbar, after the export buttons.
    QList<ListControlFactory> toolbarExtras{};
    // A double-clicked grid row; without it the row's "ویرایش" action runs.
    RowTapCallback<Row> onRowTap{};
};

// The workspace-tab twin of ResourceListScreen: the same state, requests and
// permissions in a card with a toolbar, filter chips, the data grid and a
// pager, 20 records to a page. A page without records shows the empty state
// and no pager.
//
//   new ResourcePanel<GadgetRecord>(gadgetsPanelResource(), gadgetsProvider, {.toolbarExtras = ...}, parent)
template <ResourceRecord Row>
class ResourcePanel : public ResourceListPresenter<Row, ResourcePanelView> {
public:
    ResourcePanel(const ResourceDefinition<Row>& definition, const ResourceListProvider<Row>& provider,
                  ResourcePanelOptions<Row> options = {}, QWidget* parent = nullptr)
        : ResourcePanel(AppContainer::instance(), definition, provider, std::move(options), parent)
    {
    }

    ResourcePanel(AppContainer& container, const ResourceDefinition<Row>& definition,
                  const ResourceListProvider<Row>& provider, ResourcePanelOptions<Row> options = {},
                  QWidget* parent = nullptr)
        : ResourceListPresenter<Row, ResourcePanelView>(
              container, definition, provider, ListPresentation::panel,
              ResourceOperationHooks<Row>{
                  .afterAction = options.afterAction, .onAdd = options.onAdd, .onRowTap = options.onRowTap},
              options.openAddOnStart,
              PanelViewConfig{
                  .title = definition.title, .filters = definition.filters, .toolbarExtras = options.toolbarExtras},
              parent)
    {
        QObject::connect(this, &ResourcePanelView::rowDoubleClicked, this, [this](int index) {
            const QList<Row> rows = this->shownRows();
            if (index >= 0 && index < rows.size())
                this->operations()->defaultRowTap(rows.at(index), this->offeredActions());
        });
        this->start();
    }

protected:
    void showAnswer(const PagedResult<Row>& answer, const QList<RowAction<Row>>& actions) override
    {
        if (answer.data().isEmpty()) {
            this->showEmpty();
            return;
        }
        this->grid()->setContent(this->definition().columns, answer.data(), actions);
        this->showContent();
        this->pager()->setModel(pagerModel(answer.meta(), this->listState().page));
    }
};
