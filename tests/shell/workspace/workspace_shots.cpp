// Renders the workspace and the splash screen to PNG files for a visual check:
//   workspace_shots [OUTPUT_FOLDER]   (default /tmp/shots)
// Not a test: it asserts nothing and is not registered with CTest.
#include "shell/app/app_routes.h"
#include "widgets/nav/navigator.h"
#include "shell/startup/splash_screen.h"
#include "widgets/theme/theme.h"
#include "core/session/current_user.h"
#include "shell/workspace/go_to_page.h"
#include "shell/workspace/menu_group_tile.h"
#include "shell/workspace/workspace_shell.h"
#include "shell/workspace/workspace_side_menu.h"
#include "tests/support/net_harness.h"
#include "tests/shell/workspace/workspace_test_util.h"
#include "tests/support/test_env.h"

#include <QCoroSignal>
#include <QDir>
#include <QLineEdit>

namespace {

// Keeps the event loop running while it waits, so posted layout passes, network answers and timers
// are handled before the next grab.
void settle(int ms)
{
    QTest::qWait(ms);
}

// Renders the widget and its children straight into a pixmap, so windows lying over it don't show.
// A failed write is printed and returned as false, not thrown, so the run goes on.
bool save(QWidget& widget, const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    const bool ok = widget.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// Suspends until keeper is destroyed, so whoever awaits it is held for as long as keeper lives.
QCoro::Task<void> never(QObject* keeper)
{
    co_await qCoro(keeper, &QObject::destroyed);
}

} // namespace

int main(int argc, char** argv)
{
    TestEnv::isolateEnvironment();
    QApplication app(argc, argv);
    Theme::apply(app);
    QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
    // Set on its own, since the default locale governs formatting but does not turn the layout
    // round.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/shots");
    // Creates missing parents too. Saving a pixmap does not create folders, so without this each
    // shot would fail in a new folder.
    QDir().mkpath(folder);

    StandinServer server;
    if (!server.start())
        return 1;
    NetApp netApp(server.origin());
    // Queued before the first shell exists, because the shell asks for the profile by itself.
    WorkspaceTest::scriptProfile(server, WorkspaceTest::ownerUser());
    bool ok = true;

    {
        WorkspaceShell shell;
        shell.resize(1280, 720);
        shell.show();
        (void)QTest::qWaitFor([&] { return shell.count() == 1; }, 5000);
        auto* menu = shell.sideMenu();
        // Without animation the menu is grabbed in its final state, not partway through a step.
        menu->setAnimated(false);
        menu->toggleGroup(1);
        menu->toggleGroup(2);
        menu->openItem(2);
        shell.selectTab(1);
        settle(300);
        // save() stands left of && so that it runs even after an earlier failure; the other way
        // round, one failed shot would skip all later ones.
        ok = save(shell, folder, QStringLiteral("workspace-menu-open.png")) && ok;
        menu->toggleCollapsed();
        settle(300);
        ok = save(shell, folder, QStringLiteral("workspace-menu-collapsed.png")) && ok;
        menu->toggleCollapsed();
        // Opens items 3 to 8, on top of item 2 opened above.
        for (int i = 0; i < 6; ++i)
            menu->openItem(i + 3);
        settle(300);
        ok = save(shell, folder, QStringLiteral("workspace-many-tabs.png")) && ok;
    }

    {
        // The doors: the account area and "رفتن به صفحه", at 1024x700.
        QJsonObject owner = WorkspaceTest::ownerUser();
        owner.insert(QStringLiteral("businessname"), QStringLiteral("گل‌فروشی یاس"));
        // Drops the user held since the first block, so that the new shell asks again and gets the
        // business name. scriptProfile() also clears unused answers carrying the earlier owner.
        netApp.container().invalidate(currentUserProvider);
        WorkspaceTest::scriptProfile(server, owner);
        WorkspaceShell shell;
        shell.resize(1024, 700);
        shell.show();
        (void)QTest::qWaitFor([&] { return shell.count() == 1; }, 5000);
        shell.sideMenu()->setAnimated(false);
        settle(300);
        ok = save(shell, folder, QStringLiteral("workspace-doors.png")) && ok;
        shell.openGoToPage();
        settle(300);
        if (auto* dialog = shell.findChild<GoToPageDialog*>()) {
            ok = save(*dialog, folder, QStringLiteral("go-to-page.png")) && ok;
            dialog->filterField()->setText(QStringLiteral("فاکتور"));
            settle(100);
            ok = save(*dialog, folder, QStringLiteral("go-to-page-filtered.png")) && ok;
            dialog->filterField()->setText(QStringLiteral("zzz"));
            settle(100);
            ok = save(*dialog, folder, QStringLiteral("go-to-page-nothing.png")) && ok;
            dialog->reject();
        }
        shell.sideMenu()->toggleCollapsed();
        settle(300);
        ok = save(shell, folder, QStringLiteral("workspace-doors-narrow.png")) && ok;
    }

    {
        // Declared before the navigator and so destroyed after it: the splash delay cannot end
        // while the screens are being shot.
        QObject keeper;
        netApp.container().overrideProvider(splashDelayProvider, [&keeper](AppContainer&) {
            return std::make_shared<SplashDelay>([&keeper](QObject*) { return never(&keeper); });
        });
        // The navigator is given a pointer to the table, so the table has to outlive it.
        const RouteTable table = buildAppRouteTable();
        Navigator navigator(&table);
        navigator.resize(1280, 720);
        navigator.show();
        navigator.pushNamed(QStringLiteral("/"));
        settle(900);   // after the fade-in
        ok = save(navigator, folder, QStringLiteral("splash.png")) && ok;
        navigator.pushNamed(QStringLiteral("/brand"));
        settle(300);
        ok = save(navigator, folder, QStringLiteral("placeholder-screen.png")) && ok;
    }
    // One failed write is enough for exit code 1, though the remaining shots are still made.
    return ok ? 0 : 1;
}
