#pragma once

#include "core/async/shared_task.h"
#include "core/state/async_value.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"
#include "sales/shipping_records.h"

#include <QCoro/QCoroTask>

class ApiClient;

// GET "/invoice/shipping-meta": the answer's "data" object as ShippingOptions.
// Throws ApiError or JsonFormatError.
QCoro::Task<ShippingOptions> fetchShippingMeta(ApiClient* client);

// The shipping options of this run, fetched once on the first read. Any
// failure gives the built-in options, so the state ends as data, never as an
// error; `options()` is the built-in set while the fetch runs.
class ShippingOptionsNotifier : public StateNotifier<AsyncValue<ShippingOptions>> {
    Q_OBJECT
public:
    explicit ShippingOptionsNotifier(ApiClient* client, QObject* parent = nullptr);

    const ShippingOptions& options() const;
    // The fetch, for callers that wait for the final options (never throws).
    SharedTask<ShippingOptions> pending() const { return m_pending; }

private:
    QCoro::Task<ShippingOptions> load(ApiClient* client);

    SharedTask<ShippingOptions> m_pending;
};

extern const Provider<ShippingOptionsNotifier> ShippingOptionsProvider;
