/*
 * Builds the cheque panel and the page that waits for a first load before showing its list. The
 * page takes a preload entry from the container in subscribe, and update turns the entry's state
 * into an error, a progress indicator or the list. An invalidation leads back to subscribe.
 */
#include "cheques/cheques_lists.h"

#include "cheques/cheque_texts.h"


ChequesPanel::ChequesPanel(QWidget* parent) : ChequesPanel(AppContainer::instance(), parent) {}

ChequesPanel::ChequesPanel(AppContainer& container, QWidget* parent)
    : ResourcePanel<ChequeRecord>(container, chequesResource(), chequesProvider, {}, parent)
{
}

ChequesScreen::ChequesScreen(QWidget* parent) : ChequesScreen(AppContainer::instance(), parent) {}

ChequesScreen::ChequesScreen(AppContainer& container, QWidget* parent) : ListGate(parent), m_container(container)
{
    // A change of a cheque drops every cached page, the preload's too: follow
    // its next entry.
    connect(&m_container, &AppContainer::invalidated, this, [this](const void* provider) {
        // Providers are told apart by address, so changes to other data are ignored.
        if (provider == &chequesProvider)
            subscribe();
    });
    subscribe();
}

ListQuery ChequesScreen::preloadQuery()
{
    return ListQuery(1, 50, QString(), std::nullopt, true, QueryParameters());
}

void ChequesScreen::subscribe()
{
    std::shared_ptr<ResourceListEntry<ChequeRecord>> next = m_container.get(chequesProvider, preloadQuery());
    if (next != m_entry) {
        // Without this the page would go on reacting to the dropped entry.
        disconnect(m_entryConnection);
        m_entry = std::move(next);
        m_entry->retryIfFailed();
        m_entryConnection = connect(m_entry.get(), &Notifier::changed, this, [this] { update(); });
    }
    // Needed even without a signal, because the entry may already be loaded.
    update();
}

void ChequesScreen::update()
{
    const auto& state = m_entry->state();
    if (state.hasError()) {
        showMessage(ChequeTexts::errorPrefix + state.errorMessage());
        return;
    }
    // Once the list exists, a reload leaves it in place instead of covering it with the progress
    // indicator.
    if (state.isLoading() && !m_list) {
        showProgress();
        return;
    }
    showContent([this](QWidget* parent) {
        ResourceScreenOptions<ChequeRecord> options{
            .showMainMenu = true,
        };
        m_list = new ResourceListScreen<ChequeRecord>(m_container, chequesResource(), chequesProvider,
                                                      std::move(options), parent);
        return m_list;
    });
}
