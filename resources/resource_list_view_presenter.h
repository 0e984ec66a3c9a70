#pragma once

#include "core/session/current_user.h"
#include "core/state/app_container.h"
#include "widgets/theme/theme.h"
#include "resources/list_filters.h"
#include "resources/resource_list_view.h"
#include "resources/resource_list_view_icons.h"
#include "resources/resource_operations.h"

#include <QList>
#include <QMetaObject>

#include <memory>
#include <optional>

// The part of a resource list that is the same on the page and on the panel:
// it owns the list's operations (and with them its list state), watches the
// list provider's entry for the current query and the user's permissions, and
// re-renders the view from them. `View` is ResourceScreenView or
// ResourcePanelView; the final class draws an answer (showAnswer) and calls
// start() at the end of its constructor.
//
// While the current query is fetched again (after a change through the
// operations), the rows on screen stay until the new answer replaces them; a
// query that has no answer yet shows the progress indicator.
template <ResourceRecord Row, typename View>
class ResourceListPresenter : public View {
public:
    using Operations = ResourceOperations<Row>;
    using Entry = ResourceListEntry<Row>;

    ~ResourceListPresenter() override { QObject::disconnect(m_entryConnection); }

    const std::shared_ptr<Operations>& operations() const { return m_ops; }
    const ResourceDefinition<Row>& definition() const { return m_ops->definition(); }
    ResourceListState& listState() { return m_ops->state(); }
    const ResourceListState& listState() const { return m_ops->state(); }
    ListQuery currentListQuery() const { return m_ops->currentListQuery(); }
    // The provider entry the list shows (the current query's).
    const std::shared_ptr<Entry>& entry() const { return m_entry; }
    // The rows on screen (empty when none are shown) and the actions offered on them.
    QList<Row> shownRows() const { return m_shown ? m_shown->answer.data() : QList<Row>(); }
    const QList<RowAction<Row>>& offeredActions() const { return m_actions; }

    // ---- list state transitions (each fetches the new query when it has no answer)
    void applySearch(const QString& text)
    {
        listState().searchInput = text;
        listState().applySearch();
        requery();
    }
    void clearSearch()
    {
        listState().clearSearch();
        requery();
    }
    void sortBy(const QString& key)
    {
        listState().sortBy(key);
        requery();
    }
    void nextPage()
    {
        listState().nextPage();
        requery();
    }
    void previousPage()
    {
        if (listState().page <= 1)
            return;
        listState().previousPage();
        requery();
    }
    void applyListFilters(const QueryParameters& reported)
    {
        ::applyListFilters(listState(), reported);
        requery();
    }

protected:
    template <typename Config>
    ResourceListPresenter(AppContainer& container, const ResourceDefinition<Row>& definition,
                          const ResourceListProvider<Row>& provider, ListPresentation presentation,
                          ResourceOperationHooks<Row> hooks, bool openAddOnStart, Config viewConfig, QWidget* parent)
        : View(std::move(viewConfig), parent)
        , m_ops(std::make_shared<Operations>(container, definition, provider, presentation, this, std::move(hooks)))
        , m_editIcon(listIcon(ListIcon::edit, Theme::colors().onSurface))
        , m_deleteIcon(listIcon(ListIcon::remove, Theme::colors().onSurface))
        , m_openAddOnStart(openAddOnStart)
    {
    }

    // Draws an answer of the current query with the actions offered on its rows.
    virtual void showAnswer(const PagedResult<Row>& answer, const QList<RowAction<Row>>& actions) = 0;

    // Wires the view and shows the current state; the final class calls it last in its constructor.
    void start()
    {
        ResourceListView* view = this;
        QObject::connect(view, &ResourceListView::searchTextChanged, view,
                         [this](const QString& text) { listState().searchInput = text; });
        QObject::connect(view, &ResourceListView::searchSubmitted, view,
                         [this](const QString& text) { applySearch(text); });
        QObject::connect(view, &ResourceListView::searchCleared, view, [this] { clearSearch(); });
        QObject::connect(view, &ResourceListView::previousPageRequested, view, [this] { previousPage(); });
        QObject::connect(view, &ResourceListView::nextPageRequested, view, [this] { nextPage(); });
        QObject::connect(view, &ResourceListView::sortRequested, view, [this](const QString& key) { sortBy(key); });
        QObject::connect(view, &ResourceListView::filtersReported, view,
                         [this](const QueryParameters& values) { applyListFilters(values); });
        QObject::connect(view, &ResourceListView::addRequested, view, [this] { m_ops->addRecord(); });
        QObject::connect(view, &ResourceListView::exportRequested, view, [this](const QString& format) {
            runDetached(m_ops->exportResourceList(format), "[ResourceList] export");
        });
        QObject::connect(view, &ResourceListView::firstShown, view, [this] {
            // The engine's own create form, also when the feature has an onAdd.
            if (m_openAddOnStart)
                m_ops->openCreateDialog();
        });

        AppContainer& container = m_ops->container();
        view->installShortcuts(container, [this] { return m_ops->canAdd(); }, [this] { m_ops->refreshResourceList(); });
        QObject::connect(&container.read(currentPermissionsProvider), &Notifier::changed, view, [this] { render(); });
        const void* family = &m_ops->provider();
        QObject::connect(&container, &AppContainer::invalidated, view, [this, family](const void* provider) {
            if (provider == family)
                requery();
        });
        subscribe();
        render();
    }

private:
    struct Shown {
        ListQuery query;
        PagedResult<Row> answer;
    };

    void requery()
    {
        subscribe();
        render();
    }

    // Follows the provider entry of the current query.
    void subscribe()
    {
        std::shared_ptr<Entry> next = m_ops->container().get(m_ops->provider(), currentListQuery());
        if (next == m_entry)
            return;
        QObject::disconnect(m_entryConnection);
        m_entry = std::move(next);
        m_entryConnection = QObject::connect(m_entry.get(), &Notifier::changed, this, [this] { render(); });
        // A page whose fetch failed (before this list showed it) is fetched anew.
        m_entry->retryIfFailed();
    }

    void render()
    {
        this->setAddOffered(m_ops->canAdd());
        this->setExportOffered(m_ops->canExport());
        const ListQuery query = currentListQuery();
        const auto& value = m_entry->state();
        if (value.hasData() || (value.isLoading() && value.value())) {
            m_shown = Shown{query, *value.value()};
        } else if (value.isLoading()) {
            if (!m_shown || !(m_shown->query == query)) {
                m_shown.reset();
                m_actions.clear();
                this->showLoading();
                return;
            }
            // The same query is being fetched again: keep the rows on screen.
        } else {
            m_shown.reset();
            m_actions.clear();
            this->showError(value.exception()
                                ? listLoadErrorText(value.exception(), m_ops->presentation())
                                : ResourceListTexts::loadErrorPrefix + value.errorMessage());
            return;
        }
        m_actions = m_ops->offeredRowActions(m_editIcon, m_deleteIcon);
        showAnswer(m_shown->answer, m_actions);
    }

    std::shared_ptr<Operations> m_ops;
    std::shared_ptr<Entry> m_entry;
    QMetaObject::Connection m_entryConnection;
    std::optional<Shown> m_shown;
    QList<RowAction<Row>> m_actions;
    QIcon m_editIcon;
    QIcon m_deleteIcon;
    bool m_openAddOnStart;
};
