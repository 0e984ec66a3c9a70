/*
 * Looks up the link opener among the plug-ins, awaits its answer and turns a false result or an
 * exception into one failure text, shown at the end if the screen still exists.
 */
#include "shell/support/open_external_link.h"

#include "widgets/feedback/feedback.h"
#include "core/state/app_container.h"
#include "platform/plugin_registry.h"

#include <QPointer>
#include <QWidget>

QCoro::Task<void> openExternalLink(QWidget* screen, QUrl link, UrlLauncher::Mode mode, QString failureText)
{
    const QPointer<QWidget> shown(screen);
    QString failure;
    try {
        const QPointer<UrlLauncher> launcher =
            AppContainer::hasInstance()
                ? AppContainer::instance().plugins().get<UrlLauncher>(QString::fromLatin1(PluginName::urlLauncher))
                : nullptr;
        // Having no container at all ends here too: the throw lands in the catch below, so the
        // user reads the same text as after a failed launch.
        if (!launcher)
            throw UrlLaunchError("no link opener is registered");
        if (!co_await launcher->launch(link, mode))
            failure = LinkTexts::notInstalled;
    } catch (...) {
        failure = LinkTexts::openFailed;
    }
    if (!failure.isEmpty() && shown)
        showSnackMessage(shown, failureText.isEmpty() ? failure : failureText);
}
