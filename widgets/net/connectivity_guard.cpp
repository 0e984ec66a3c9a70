/*
 * Asks the monitor once and gives false only when it reports offline and both the screen and the
 * monitor outlived the wait.
 */
#include "widgets/net/connectivity_guard.h"

#include "widgets/net/no_internet_dialog.h"
#include "core/state/app_container.h"
#include "platform/connectivity.h"
#include "platform/plugin_registry.h"

#include <QPointer>
#include <QWidget>

QCoro::Task<bool> ensureConnected(QWidget* context, std::function<void()> onRetry, Connectivity* monitor)
{
    // The screen can be destroyed while the check below is suspended, so it is watched from here
    // and tested again before a dialog is opened over it.
    const QPointer<QWidget> screen(context);
    if (!monitor && AppContainer::hasInstance())
        monitor = AppContainer::instance().plugins().get<Connectivity>(QString::fromLatin1(PluginName::connectivity));
    if (!monitor) // no monitor: nothing says the computer is offline
        co_return true;
    const QPointer<Connectivity> source(monitor);
    const Connectivity::Kinds kinds = co_await monitor->check();
    if (!Connectivity::isOffline(kinds) || !screen || !source)
        co_return true;
    auto* dialog = new NoInternetDialog(source, std::move(onRetry), screen->window());
    dialog->open();
    co_return false;
}
