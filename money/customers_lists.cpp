/*
 * Presents customers in two ways: a workspace panel over the shared resource definition, and a
 * page that waits for a preload before it builds its list. The page has one update function,
 * handed to the preload as its callback and also run from the constructor. It chooses between
 * progress, an error with a retry, and the list.
 */
#include "money/customers_lists.h"

#include "money/money_texts.h"

namespace {

// The panel offers no export.
ResourceDefinition<CustomerRecord> panelDefinition()
{
    // A copy, because customersResource() returns one shared object that the page still uses with
    // export on.
    ResourceDefinition<CustomerRecord> copy = customersResource();
    copy.exportable = false;
    return copy;
}

ListQuery customerPreloadQuery()
{
    return ListQuery(1, 100, QString(), std::nullopt, true, QueryParameters());
}

} // namespace

CustomersPanel::CustomersPanel(QWidget* parent) : CustomersPanel(AppContainer::instance(), parent) {}

CustomersPanel::CustomersPanel(AppContainer& container, QWidget* parent)
    : ResourcePanel<CustomerRecord>(container, panelDefinition(), customersProvider, {}, parent)
{
}

CustomersScreen::CustomersScreen(QWidget* parent) : CustomersScreen(AppContainer::instance(), parent) {}

CustomersScreen::CustomersScreen(AppContainer& container, QWidget* parent)
    : ListGate(parent)
    , m_container(container)
    , m_preload(container, customersProvider, customerPreloadQuery(), this, [this] { update(); })
{
    m_preload.start();
    update();
}

ResourceListScreen<CustomerRecord>* CustomersScreen::list() const
{
    // Null while the gate's content is not the list page, so callers must check it.
    return dynamic_cast<ResourceListScreen<CustomerRecord>*>(content());
}

void CustomersScreen::update()
{
    const auto& state = m_preload.state();
    if (state.isLoading()) {
        showProgress();
        return;
    }
    if (state.hasError()) {
        // The retry rebuilds the query, which must equal the preload's for the invalidation to
        // reach the same entry.
        showMessage(MoneyTexts::errorPrefix + state.errorMessage(),
                    [this] { m_container.invalidate(customersProvider, customerPreloadQuery()); });
        return;
    }
    AppContainer* c = &m_container;
    showContent([c, this](QWidget* parent) -> QWidget* {
        ResourceScreenOptions<CustomerRecord> options{
            .showMainMenu = true,
        };
        return new ResourceListScreen<CustomerRecord>(*c, customersResource(), customersProvider, std::move(options),
                                                      parent);
    });
}
