// Signs the stand-in's owner in the way the program does (password login
// through the program's session service, with the desktop's own platform
// services), so that the next start of the program finds a valid session in
// the keyring and opens the workspace. For bench/workspace-memory; needs
// ZORVEL_API_ORIGIN and a keyring (the script runs a private one).
//
// Use: bench_store_session [PHONE] [PASSWORD]

#include "core/net/session_service.h"
#include "core/state/app_container.h"
#include "host/host_version.h"
#include "platform/desktop/desktop_plugins.h"
#include "platform/plugin_registry.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QEventLoop>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const VersionBlock version = hostVersionBlock();
    QCoreApplication::setOrganizationName(version.companyName);
    QCoreApplication::setApplicationName(version.productName);
    const QString phone = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("09120000001");
    const QString password = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("123456");

    PluginRegistry registry;
    registerDesktopPlugins(registry, version);
    AppContainer container(&registry);

    QEventLoop loop;
    int status = 1;
    bool done = false;
    auto signIn = [&]() -> QCoro::Task<void> {
        try {
            if (co_await container.read(sessionServiceProvider).loginWithPassword(phone, password))
                status = 0;
            else
                std::fprintf(stderr, "the server refused the sign-in\n");
        } catch (const std::exception& error) {
            std::fprintf(stderr, "sign-in failed: %s\n", error.what());
        }
        done = true;
        loop.quit();
    };
    auto running = signIn();
    if (!done)
        loop.exec();
    return status;
}
