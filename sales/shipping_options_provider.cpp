/*
 * Loads the shipping options in the background and publishes them as notifier state. The
 * constructor starts load(), which awaits fetchShippingMeta(), swaps any exception for the
 * built-in set, then stores the result as state and returns the same value to whoever waits on
 * pending(). Until that happens options() answers from the built-in set.
 */
#include "sales/shipping_options_provider.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/json_format_error.h"

#include <QPointer>

QCoro::Task<ShippingOptions> fetchShippingMeta(ApiClient* client)
{
    const ApiResponse response = co_await client->get(QStringLiteral("/invoice/shipping-meta"));
    if (!response.body.isObject())
        throw JsonFormatError("shipping options: the answer is not an object");
    const QJsonValue data = response.body.toObject().value(QLatin1String("data"));
    if (!data.isObject())
        throw JsonFormatError("shipping options: \"data\" is missing or not an object");
    co_return ShippingOptions::fromJson(data.toObject());
}

const Provider<ShippingOptionsNotifier> ShippingOptionsProvider{
    [](AppContainer& c) { return makeShared<ShippingOptionsNotifier>(&c.read(apiClientProvider)); }};

ShippingOptionsNotifier::ShippingOptionsNotifier(ApiClient* client, QObject* parent)
    : StateNotifier(AsyncValue<ShippingOptions>::loading(), parent)
{
    m_pending = SharedTask<ShippingOptions>::start(load(client));
}

const ShippingOptions& ShippingOptionsNotifier::options() const
{
    return state().value() ? *state().value() : builtInShippingOptions();
}

QCoro::Task<ShippingOptions> ShippingOptionsNotifier::load(ApiClient* client)
{
    // The notifier can be destroyed while the request is awaited. The pointer then turns null and
    // the state is left alone, while the options still reach waiting callers because they live in
    // a local.
    const QPointer<ShippingOptionsNotifier> self(this);
    ShippingOptions options;
    try {
        options = co_await fetchShippingMeta(client);
    } catch (...) {
        qInfo().noquote() << "[ShippingOptionsNotifier] using the built-in options:" << currentExceptionText();
        options = builtInShippingOptions();
    }
    if (self)
        self->setState(AsyncValue<ShippingOptions>::data(options));
    co_return options;
}
