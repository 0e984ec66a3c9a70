#pragma once

#include "appointments/service_record.h"
#include "resources/resource_definition.h"
#include "resources/resource_list_provider.h"

#include <QJsonObject>

#include <optional>

// The services as a resource of the engine: the list, the create and edit
// form, the active and inactive filters, and the row actions (edit, the
// staff shares, deactivate, activate).

const ResourceDefinition<ServiceRecord>& servicesResource();

// The engine's pages of services: GET "/appointment/services" with the list query.
extern const ResourceListProvider<ServiceRecord> servicesListProvider;

// The stable ids of the row actions.
namespace ServiceActionId {
inline const QString staffShares = QStringLiteral("staff_shares");
inline const QString deactivate = QStringLiteral("deactivate");
inline const QString activate = QStringLiteral("activate");
} // namespace ServiceActionId

// The create and update body: the values copied; "price" and then
// "duration_minutes" as an integer, else a real, else null (an empty text
// too), the key always present.
std::optional<QJsonObject> servicesRequestTransform(const FormValues& values, const ServiceRecord* row);
// The name of a service: at least 2 characters once trimmed.
std::optional<QString> serviceNameValidator(const QString& text);

// A row handler that does nothing: the action's work is the list's afterAction.
template <typename Row>
QCoro::Task<void> noOpAsyncAction(const Row&)
{
    co_return;
}
