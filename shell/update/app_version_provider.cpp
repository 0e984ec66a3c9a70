/*
 * Runs the update check and holds its outcome as an AsyncValue. The provider builds the notifier
 * with the device plug-in's version and build; the notifier's constructor starts check(), which
 * awaits fetchAppVersion() and then moves the state from loading to data or error. An exception
 * from the fetch, be it a failed request or a wrongly typed answer, becomes the error state.
 */
#include "shell/update/app_version_provider.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "shell/update/update_texts.h"
#include "core/util/json_format_error.h"
#include "platform/device_info.h"
#include "platform/plugin_registry.h"

#include <QPointer>

const Provider<AppVersionNotifier> appVersionProvider{[](AppContainer& c) {
    // Without the plug-in, version and build are empty texts and the check still runs.
    const auto* device = c.plugins().get<DeviceInfo>(QString::fromLatin1(PluginName::deviceInfo));
    return makeShared<AppVersionNotifier>(c.get(apiClientProvider), device ? device->appVersion() : QString(),
                                          device ? device->buildNumber() : QString());
}};

// The parameters are taken by value because the coroutine frame keeps its own copies; references
// could dangle after the first suspension.
QCoro::Task<AppVersionModel> fetchAppVersion(std::shared_ptr<ApiClient> client, QString version, QString build)
{
    QueryParams query;
    query.append({QStringLiteral("platform"), QString::fromLatin1(kUpdateCheckPlatform)});
    query.append({QStringLiteral("current_version"), version});
    query.append({QStringLiteral("current_build"), build});
    const ApiResponse response = co_await client->get(QStringLiteral("/appversion/version"), query);
    // Tested here because toObject() turns any other value into an empty object, which fromJson()
    // would read as an answer without an update.
    if (!response.body.isObject())
        throw JsonFormatError("app version: the answer is not a JSON object");
    co_return AppVersionModel::fromJson(response.body.toObject());
}

AppVersionNotifier::AppVersionNotifier(std::shared_ptr<ApiClient> client, QString version, QString build,
                                       QObject* parent)
    : StateNotifier(AsyncValue<AppVersionModel>::loading(), parent)
{
    // The base class already holds the loading state at this point, so check() may set its outcome
    // even if it ends without suspending.
    runDetached(check(std::move(client), std::move(version), std::move(build)), "[AppVersionNotifier] check");
}

QCoro::Task<void> AppVersionNotifier::check(std::shared_ptr<ApiClient> client, QString version, QString build)
{
    const QPointer<AppVersionNotifier> self(this);
    AsyncValue<AppVersionModel> outcome = AsyncValue<AppVersionModel>::loading();
    try {
        outcome = AsyncValue<AppVersionModel>::data(co_await fetchAppVersion(client, version, build));
    } catch (...) {
        outcome = AsyncValue<AppVersionModel>::error(UpdateTexts::loadFailed, std::current_exception());
    }
    // Both outcomes meet here, so one test covers a notifier destroyed during the await; its
    // result is then dropped.
    if (self)
        self->setState(std::move(outcome));
}
