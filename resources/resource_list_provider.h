#pragma once

#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "core/state/async_value.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"
#include "core/util/json_format_error.h"
#include "core/util/list_query.h"
#include "core/util/paged_result.h"
#include "resources/resource_definition.h"

#include <QDebug>
#include <QJsonObject>

#include <QCoro/QCoroTask>
#include <QPointer>

#include <exception>
#include <functional>

// One cached page of a resource list: created (and fetched) on first read of
// its query, answered from the cache until the engine invalidates the query.
// Screens watch it through `changed`.
template <typename Row>
class ResourceListEntry : public StateNotifier<AsyncValue<PagedResult<Row>>> {
public:
    using Value = AsyncValue<PagedResult<Row>>;
    // Fetches one page: GET on the resource's path with the query's parameters,
    // the body read with PagedResult<Row>::fromJson.
    using Loader = std::function<QCoro::Task<PagedResult<Row>>(AppContainer& container, ListQuery query)>;

    ResourceListEntry(AppContainer& container, ListQuery query, const Loader& loader)
        : StateNotifier<Value>(Value::loading())
        , m_query(std::move(query))
        , m_loader(loader)
        , m_container(&container)
    {
        fetch();
    }

    const ListQuery& query() const { return m_query; }

    // Fetches the page again when its last fetch failed (a list that shows the
    // entry calls it when it subscribes): a failure is not kept for the run.
    // True when a new fetch started.
    bool retryIfFailed()
    {
        if (!this->state().hasError())
            return false;
        this->setState(Value::loading());
        fetch();
        return true;
    }

private:
    void fetch()
    {
        runDetached(load(QPointer<ResourceListEntry>(this), m_loader, m_container, m_query),
                    "[ResourceListEntry] load");
    }

    // Parameters by value: the frame outlives the caller's arguments.
    static QCoro::Task<void> load(QPointer<ResourceListEntry> self, Loader loader, AppContainer* container,
                                  ListQuery query)
    {
        Value outcome = Value::loading();
        try {
            outcome = Value::data(co_await loader(*container, std::move(query)));
        } catch (const JsonFormatError& bad) {
            qWarning().noquote() << "[ResourceList] an answer could not be read:" << bad.what();
            outcome = Value::error(kUnreadableRecordText, std::current_exception());
        } catch (...) {
            outcome = Value::error(currentExceptionText(), std::current_exception());
        }
        if (self)
            self->setState(std::move(outcome));
    }

    ListQuery m_query;
    Loader m_loader;
    AppContainer* m_container;
};

// The list provider a feature supplies with each definition: a family keyed by
// ListQuery whose members hold one fetched page each. Equal queries (page,
// limit, search, sort, direction and filters) share one member.
template <typename Row>
using ResourceListProvider = ProviderFamily<ResourceListEntry<Row>, ListQuery>;

template <typename Row>
ResourceListProvider<Row> makeResourceListProvider(typename ResourceListEntry<Row>::Loader loader)
{
    return ResourceListProvider<Row>{[loader = std::move(loader)](AppContainer& container, const ListQuery& query) {
        return makeShared<ResourceListEntry<Row>>(container, query, loader);
    }};
}

// ---------------------------------------------------------------- page loader

// GET apiPath with the query's parameters; the body, which must be a map.
QCoro::Task<QJsonObject> fetchResourcePage(AppContainer& container, QString apiPath, ListQuery query);

namespace ResourceDetail {
template <ResourceRecord Row>
QCoro::Task<PagedResult<Row>> readPage(QCoro::Task<QJsonObject> page)
{
    const QJsonObject body = co_await std::move(page);
    co_return PagedResult<Row>::fromJson(body);
}
} // namespace ResourceDetail

// A loader for makeResourceListProvider: GET apiPath with the query's
// parameters, the body read by PagedResult<Row>::fromJson.
template <ResourceRecord Row>
typename ResourceListEntry<Row>::Loader resourcePageLoader(QString apiPath)
{
    return [apiPath = std::move(apiPath)](AppContainer& container, ListQuery query) {
        return ResourceDetail::readPage<Row>(fetchResourcePage(container, apiPath, std::move(query)));
    };
}
