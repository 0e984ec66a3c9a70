#include "shell/app/app_main.h"

#include "shell/app/app_root.h"
#include "shell/app/feature_registry.h"
#include "shell/workspace/app_bottom_nav.h"
#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "core/util/time_zone.h"
#include "widgets/theme/theme.h"
#include "platform/host_context.h"

#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

namespace {

void prepareProcess(const HostContext& host)
{
    readTimeZoneOnce();
    QCoreApplication::setOrganizationName(host.version().companyName);
    QCoreApplication::setApplicationName(host.version().productName);
    QCoreApplication::setApplicationVersion(host.version().productVersion);
    QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        Theme::apply(*app);
    installAppBottomNav();
    // Qt's raster engine hands large fills to the global thread pool, one
    // thread per core. The program paints in short bursts, so these threads
    // end after two idle seconds instead of thirty: a program at rest keeps
    // none of their stacks.
    QThreadPool::globalInstance()->setExpiryTimeout(2000);
}

} // namespace

QCoro::Task<AppRoot*> runApplication(HostContext* host)
{
    QPointer<HostContext> guard(host);
    try {
        // The features' one-time set-up (the reminder service among them).
        for (const FeatureRegistry::StartupStep& step : FeatureRegistry::instance().startupSteps())
            co_await step();
    } catch (...) {
        const QString reason = currentExceptionText();
        if (guard)
            guard->reportStartupFailure(reason);
        co_return nullptr;
    }
    if (!guard || !guard->view())
        co_return nullptr;

    // The one container of the process; it lives until exit.
    auto* container = new AppContainer(guard->registry(), QCoreApplication::instance());
    // The features' set-up that needs the container (reminders, scanners).
    FeatureRegistry::instance().runContainerHooks(*container);

    QWidget* view = guard->view();
    if (!view->layout()) {
        auto* layout = new QVBoxLayout(view);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    auto* root = new AppRoot(view);
    view->layout()->addWidget(root);

    // The first frame: the root is in place; the host shows the window, which
    // lays it out and paints it once.
    QTimer::singleShot(0, root, [guard] {
        if (guard)
            guard->reportFirstFrame();
    });
    co_return root;
}

bool startApplication(HostContext* host)
{
    if (!host || !host->view())
        return false;
    prepareProcess(*host);
    runApplication(host);
    return true;
}
