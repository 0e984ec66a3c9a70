/*
 * Assembles the settings that API clients start from: the base URL, taken from the environment or
 * the built-in origin, and the headers describing the app and device. The providers publish both
 * results through the container, and text bound for a header passes through asciiHeaderValue()
 * first.
 */
#include "core/net/api_options.h"

#include "core/state/app_container.h"
#include "platform/device_info.h"
#include "platform/plugin_registry.h"

QString apiOrigin()
{
    // A variable holding only white space counts as unset.
    QString origin = qEnvironmentVariable("ZORVEL_API_ORIGIN").trimmed();
    if (origin.isEmpty())
        origin = QString::fromLatin1(kDefaultApiOrigin);
    while (origin.endsWith(u'/'))
        origin.chop(1);
    return origin;
}

ApiClientOptions buildApiBaseOptions(const HeaderList& headers)
{
    ApiClientOptions options;
    options.baseUrl = apiOrigin() + QLatin1String(kApiBasePath);
    // The list already holds the default Content-Type; setHeader() lets a given one replace it
    // instead of standing beside it.
    for (const auto& [name, value] : headers)
        setHeader(options.headers, name, value);
    return options;
}

const Provider<ApiClientOptions> apiOptionsProvider{
    [](AppContainer&) { return std::make_shared<ApiClientOptions>(buildApiBaseOptions()); }};

QString asciiHeaderValue(const QString& text, qsizetype maxLength)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() <= 0x7E)
            kept += c;
    }
    // Trimming follows the filter because a dropped character can expose a space: "é Pro" becomes
    // " Pro", then "Pro".
    kept = kept.trimmed();
    if (kept.size() > maxLength)
        kept.truncate(maxLength);
    return kept;
}

HeaderList defaultRequestHeaders(const DeviceInfo* device)
{
    HeaderList headers;
    if (!device)
        return headers;
    const QString version = device->appVersion();
    // Version "2.1" with build "7" gives "2.1+7"; without a version the build number is not sent
    // either.
    const QString versionText = version.isEmpty() ? QString() : version + u'+' + device->buildNumber();
    if (!versionText.isEmpty())
        headers.append({"X-App-Version", asciiHeaderValue(versionText, 30).toLatin1()});
    const QString model = device->deviceModel();
    if (!model.isEmpty())
        headers.append({"X-Device-Model", asciiHeaderValue(model, 100).toLatin1()});
    return headers;
}

const Provider<HeaderList> defaultRequestHeadersProvider{[](AppContainer& c) {
    return std::make_shared<HeaderList>(
        defaultRequestHeaders(c.plugins().get<DeviceInfo>(QString::fromLatin1(PluginName::deviceInfo))));
}};
