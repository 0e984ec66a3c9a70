// zorvel: opens the main window and runs the application library in it.
#include "host/entry_arguments.h"
#include "host/host_version.h"
#include "host/host_window.h"
#include "host/single_instance.h"
#include "platform/desktop/desktop_plugins.h"
#include "platform/plugin_registry.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>

#include <cstdio>

#ifdef _WIN32
#include "host/win32/win32_host.h"
#endif

int main(int argc, char** argv)
{
#ifdef _WIN32
    win32host::prepareProcess();
#endif
#ifdef _WIN32
    QList<QByteArray> arguments;
    for (const std::string& argument : win32host::collectEntryArguments())
        arguments << QByteArray::fromStdString(argument);
#else
    const QList<QByteArray> arguments = collectEntryArguments(argc, argv);
#endif
    QApplication app(argc, argv);

    const VersionBlock version = hostVersionBlock();
    QCoreApplication::setOrganizationName(version.companyName);
    QCoreApplication::setApplicationName(version.productName);

    // One copy per user: a later start shows the running copy's window and ends.
    SingleInstance instance(SingleInstance::userRuntimeFolder(), version.productName);
    if (instance.claim() == SingleInstance::Role::Secondary) {
        if (instance.activatePrimary())
            return 0;
        std::fprintf(stderr, "zorvel: another copy is running but does not answer.\n");
        return 1;
    }

    auto plugins = std::make_unique<PluginRegistry>();
    registerDesktopPlugins(*plugins, version);

    EngineProject project;
    project.dataFolder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
    project.arguments = arguments;

    HostWindow window(project, version, std::move(plugins));
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, &HostWindow::bringToFront);
    QObject::connect(&window, &HostWindow::startupFailed, &app, [] { QCoreApplication::exit(1); });
    // A smoke check for scripts and tests: end as soon as the first frame is shown.
    if (qEnvironmentVariableIsSet("ZORVEL_QUIT_AFTER_FIRST_FRAME")) {
        QObject::connect(&window, &HostWindow::shown, &app, [] {
            std::puts("first frame");
            std::fflush(stdout);
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        });
    }
    // The first window is 1280x720, or smaller on a smaller screen, so that
    // the side menu and the window's edges stay in view.
    const QPoint origin(10, 10);
    QSize size(1280, 720);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        size = size.boundedTo(available.size() - QSize(2 * origin.x(), 2 * origin.y()));
    }
    if (!window.create(QStringLiteral("zorvel"), origin, size))
        return 1;
#ifdef _WIN32
    win32host::applyTitleBarTheme(reinterpret_cast<void*>(window.winId()));
#endif
    return app.exec();
}
