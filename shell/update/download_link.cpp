/*
 * Checks the address text and, in a coroutine, hands the resulting link to the launcher plugin.
 * Each way of not opening it, an exception included, ends as false.
 */
#include "shell/update/download_link.h"

#include "core/state/app_container.h"
#include "platform/plugin_registry.h"
#include "platform/url_launcher.h"

#include <QPointer>

std::optional<QUrl> downloadLink(const QString& downloadUrl)
{
    const QUrl url(downloadUrl.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // "https:/a" has no host and gives nullopt, as does empty text.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return std::nullopt;
    return url;
}

QCoro::Task<bool> openDownloadLink(QString downloadUrl)
{
    const std::optional<QUrl> link = downloadLink(downloadUrl);
    if (!link || !AppContainer::hasInstance())
        co_return false;
    const QPointer<UrlLauncher> launcher =
        AppContainer::instance().plugins().get<UrlLauncher>(QString::fromLatin1(PluginName::urlLauncher));
    if (!launcher)
        co_return false;
    try {
        // The launcher may be destroyed while canLaunch() is suspended, so the QPointer is tested
        // again before launch().
        if (!co_await launcher->canLaunch(*link) || !launcher)
            co_return false;
        co_return co_await launcher->launch(*link, UrlLauncher::Mode::ExternalApplication);
    } catch (...) {
        co_return false;
    }
}
