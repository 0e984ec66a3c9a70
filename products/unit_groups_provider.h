#pragma once

#include "core/async/shared_task.h"
#include "core/state/async_value.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"
#include "products/unit_of_measure.h"

#include <QJsonValue>

#include <QCoro/QCoroTask>

class ApiClient;

// The server's unit groups from the body of GET "/product/unit-groups": a JSON
// object's "data" list (absent or null: none), each group read strictly and
// entered under its key (a later group with the same key wins). Any other body
// gives an empty map. Throws JsonFormatError for a malformed group or unit.
UnitGroupMap readUnitGroups(const QJsonValue& body);

// GET "/product/unit-groups" and readUnitGroups.
QCoro::Task<UnitGroupMap> fetchUnitGroups(ApiClient* client);

// The unit groups of this run: fetched once, on the first read, and kept for
// the life of the process (a failed fetch stays failed until the program is
// started again). UnitSelector watches it; the invoice line editors await
// `pending()` when a product is added.
class UnitGroupsNotifier : public StateNotifier<AsyncValue<UnitGroupMap>> {
    Q_OBJECT
public:
    explicit UnitGroupsNotifier(ApiClient* client, QObject* parent = nullptr);

    // The fetch, for callers that wait for the groups (it rethrows a failure).
    SharedTask<UnitGroupMap> pending() const { return m_pending; }

private:
    QCoro::Task<UnitGroupMap> load(ApiClient* client);

    SharedTask<UnitGroupMap> m_pending;
};

extern const Provider<UnitGroupsNotifier> unitGroupsProvider;
