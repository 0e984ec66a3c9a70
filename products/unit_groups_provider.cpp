/*
 * Fetches the unit groups and publishes the outcome twice: as state for watchers and as a shared
 * task for callers that await it. The constructor starts load(), which gets the parsed map through
 * fetchUnitGroups() and readUnitGroups(). A failure in the request or in the parsing takes the
 * same path to both audiences.
 */
#include "products/unit_groups_provider.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/json_format_error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

UnitGroupMap readUnitGroups(const QJsonValue& body)
{
    UnitGroupMap groups;
    if (!body.isObject())
        return groups;
    const QJsonValue data = body.toObject().value(QLatin1String("data"));
    if (data.isNull() || data.isUndefined())
        return groups;
    if (!data.isArray())
        throw JsonFormatError("unit groups: \"data\" is not a list");
    for (const QJsonValue& element : data.toArray()) {
        if (!element.isObject())
            throw JsonFormatError("unit groups: an element of \"data\" is not an object");
        UnitGroup group = UnitGroup::fromJson(element.toObject());
        groups.insert(group.key, std::move(group));
    }
    return groups;
}

QCoro::Task<UnitGroupMap> fetchUnitGroups(ApiClient* client)
{
    const ApiResponse response = co_await client->get(QStringLiteral("/product/unit-groups"));
    co_return readUnitGroups(response.body);
}

const Provider<UnitGroupsNotifier> unitGroupsProvider{
    [](AppContainer& c) { return makeShared<UnitGroupsNotifier>(&c.read(apiClientProvider)); }};

UnitGroupsNotifier::UnitGroupsNotifier(ApiClient* client, QObject* parent)
    : StateNotifier(AsyncValue<UnitGroupMap>::loading(), parent)
{
    m_pending = SharedTask<UnitGroupMap>::start(load(client));
}

QCoro::Task<UnitGroupMap> UnitGroupsNotifier::load(ApiClient* client)
{
    // The notifier can be destroyed while the request is under way. The QPointer then turns null,
    // so the state is left alone, but the task still delivers its result.
    const QPointer<UnitGroupsNotifier> self(this);
    try {
        UnitGroupMap groups = co_await fetchUnitGroups(client);
        if (self)
            self->setState(AsyncValue<UnitGroupMap>::data(groups));
        co_return groups;
    } catch (...) {
        const auto error = std::current_exception();
        qWarning().noquote() << "[UnitGroupsNotifier] load failed:" << currentExceptionText();
        if (self)
            self->setState(AsyncValue<UnitGroupMap>::error(currentExceptionText(), error));
        // Setting the error state informs only the watchers. Rethrowing carries the same failure
        // to those who await pending().
        throw;
    }
}
