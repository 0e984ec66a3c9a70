#pragma once

#include "resources/data_list.h"
#include "resources/resource_list_view_presenter.h"
#include "resources/resource_list_view_screen.h"

#include <functional>

// What a feature may add to a resource's full-screen page.
template <typename Row>
struct ResourceScreenOptions {
    // Called after a definition action's own onTap completed, while the page is shown.
    AfterActionCallback<Row> afterAction{};
    // Replaces the add dialog; it is handed the page's openCreateDialog.
    AddCallback onAdd{};
    // Opens the engine's create form once, after the first frame (onAdd is not consulted).
    bool openAddOnStart = false;
    // Shows the bottom menu with its first item current.
    bool showMainMenu = false;
    // Taps on that menu (by item position); without it a tap opens the
    // item's page (the default navigation of widgets/common/main_menu_bar.h).
    std::function<void(int index)> onMainMenuTap{};
    // Extra controls in the app bar, before the export menu.
    QList<ListControlFactory> appBarActions{};
};

// The full-screen page of a resource: its records as cards, 10 to a page,
// with search, filters, sorting, paging, row actions, an add button and
// export, all drawn from the definition and fetched through its list provider.
//
//   new ResourceListScreen<GadgetRecord>(gadgetsResource(), gadgetsProvider, {.showMainMenu = true}, parent)
template <ResourceRecord Row>
class ResourceListScreen : public ResourceListPresenter<Row, ResourceScreenView> {
public:
    ResourceListScreen(const ResourceDefinition<Row>& definition, const ResourceListProvider<Row>& provider,
                       ResourceScreenOptions<Row> options = {}, QWidget* parent = nullptr)
        : ResourceListScreen(AppContainer::instance(), definition, provider, std::move(options), parent)
    {
    }

    ResourceListScreen(AppContainer& container, const ResourceDefinition<Row>& definition,
                       const ResourceListProvider<Row>& provider, ResourceScreenOptions<Row> options = {},
                       QWidget* parent = nullptr)
        : ResourceListPresenter<Row, ResourceScreenView>(
              container, definition, provider, ListPresentation::page,
              ResourceOperationHooks<Row>{.afterAction = options.afterAction, .onAdd = options.onAdd, .onRowTap = {}},
              options.openAddOnStart,
              ScreenViewConfig{.title = definition.title,
                               .filters = definition.filters,
                               .appBarActions = options.appBarActions,
                               .showMainMenu = options.showMainMenu,
                               .onMainMenuTap = options.onMainMenuTap},
              parent)
    {
        this->start();
    }

protected:
    void showAnswer(const PagedResult<Row>& answer, const QList<RowAction<Row>>& actions) override
    {
        const ResourceListState& state = this->listState();
        this->dataList()->setContent(this->definition().columns, answer.data(), actions, state.sortKey,
                                     state.ascending);
        this->showContent();
        this->pager()->setModel(pagerModel(answer.meta(), state.page));
    }
};
