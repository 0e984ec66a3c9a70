#include "host/entry_arguments.h"
#include "host/host_window.h"
#include "platform/desktop/desktop_notifications.h"
#include "platform/desktop/keychain_secure_storage.h"
#include "platform/desktop/network_connectivity.h"
#include "platform/fakes/fake_plugins.h"
#include "platform/host_context.h"
#include "platform/plugin_registry.h"
#include "tests/support/test_env.h"

#include <QLibrary>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

std::unique_ptr<HostWindow> makeWindow(const QString& library, QList<QByteArray> arguments)
{
    EngineProject project;
    project.dataFolder = QStringLiteral(FAKE_DATA_DIR);
    project.libraryName = library;
    project.arguments = std::move(arguments);
    auto registry = std::make_unique<PluginRegistry>();
    registerFakePlugins(*registry);
    VersionBlock version;
    version.productVersion = QStringLiteral("2.2.6+1");
    return std::make_unique<HostWindow>(project, version, std::move(registry));
}

QList<QByteArray> receivedByFakeApp()
{
    QLibrary library(QStringLiteral(FAKE_DATA_DIR "/fake_app.so"));
    auto* received = reinterpret_cast<QList<QByteArray>*>(library.resolve("g_fakeAppReceived"));
    return received ? *received : QList<QByteArray>{};
}

} // namespace

class HostWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void argumentsAreUtf8WithoutProgramName_data()
    {
        QTest::addColumn<QList<QByteArray>>("argv");
        QTest::addColumn<QList<QByteArray>>("expected");
        QTest::newRow("program name only") << QList<QByteArray>{"zorvel"} << QList<QByteArray>{};
        QTest::newRow("persian and empty")
            << QList<QByteArray>{"zorvel", "فاکتور ۱۲", "", "--x"}
            << QList<QByteArray>{"فاکتور ۱۲", "", "--x"};
        QTest::newRow("invalid utf-8 keeps its place empty")
            << QList<QByteArray>{"zorvel", "a", "\xff\xfe", "ب"} << QList<QByteArray>{"a", "", "ب"};
    }
    void argumentsAreUtf8WithoutProgramName()
    {
        QFETCH(QList<QByteArray>, argv);
        QFETCH(QList<QByteArray>, expected);
        std::vector<char*> raw;
        for (auto& a : argv)
            raw.push_back(a.data());
        QCOMPARE(collectEntryArguments(static_cast<int>(raw.size()), raw.data()), expected);
    }

    void entryPointReceivesTheArgumentsExactly()
    {
        const QList<QByteArray> args{"manual", "سلام دنیا", ""};
        auto window = makeWindow(QStringLiteral("fake_app.so"), args);
        QVERIFY(window->create(QStringLiteral("zorvel"), QPoint(10, 10), QSize(1280, 720)));
        QCOMPARE(receivedByFakeApp(), args);
        QCOMPARE(window->windowTitle(), QStringLiteral("zorvel"));
        QCOMPARE(window->size(), QSize(1280, 720));
    }

    void windowStaysHiddenUntilTheFirstFrame()
    {
        auto window = makeWindow(QStringLiteral("fake_app.so"), {"manual"});
        QVERIFY(window->create(QStringLiteral("zorvel"), QPoint(10, 10), QSize(1280, 720)));
        QTest::qWait(50);
        QVERIFY(!window->isVisible());
        window->context()->reportFirstFrame();
        QVERIFY(window->isVisible());
    }

    // The keyring, the network state and the notification service are reached
    // only after the first frame.
    void slowServicesWaitForTheFirstFrame()
    {
        EngineProject project;
        project.dataFolder = QStringLiteral(FAKE_DATA_DIR);
        project.libraryName = QStringLiteral("fake_app.so");
        project.arguments = {"manual"};
        auto registry = std::make_unique<PluginRegistry>();
        registerFakePlugins(*registry);
        auto* keyring = new KeychainSecureStorage(QStringLiteral("zorvel-test"));
        registry->registerPlugin(QString::fromLatin1(PluginName::secureStorage), keyring);
        auto* network = new NetworkConnectivity;
        registry->registerPlugin(QString::fromLatin1(PluginName::connectivity), network);
        QTemporaryDir data;
        auto* notifications = new DesktopLocalNotifications(data.filePath(QStringLiteral("reminders.json")),
                                                            new SystemNotificationClock,
                                                            new DBusNotificationPresenter);
        registry->registerPlugin(QString::fromLatin1(PluginName::localNotifications), notifications);
        HostWindow window(project, VersionBlock(), std::move(registry));
        QVERIFY(window.create(QStringLiteral("zorvel"), QPoint(10, 10), QSize(1280, 720)));
        bool checked = false;
        auto checking = [](NetworkConnectivity* n, bool& done) -> QCoro::Task<void> {
            co_await n->check();
            done = true;
        }(network, checked);
        QTest::qWait(50);
        QVERIFY(keyring->isHeld());
        QVERIFY(network->isHeld());
        QVERIFY(notifications->isHeld());
        QVERIFY(!checked);
        window.context()->reportFirstFrame();
        QTRY_VERIFY(!keyring->isHeld());
        QVERIFY(!network->isHeld());
        QVERIFY(!notifications->isHeld());
        QTRY_VERIFY(checked);
    }

    void firstFrameReportedByTheApplicationShowsTheWindow()
    {
        auto window = makeWindow(QStringLiteral("fake_app.so"), {});
        QVERIFY(window->create(QStringLiteral("zorvel"), QPoint(10, 10), QSize(1280, 720)));
        QTRY_VERIFY(window->isVisible());
    }

    void anotherStartBringsTheWindowToTheFront()
    {
        auto window = makeWindow(QStringLiteral("fake_app.so"), {"manual"});
        QVERIFY(window->create(QStringLiteral("zorvel"), QPoint(10, 10), QSize(1280, 720)));
        // Still starting: the window appears with its first frame, not earlier.
        window->bringToFront();
        QVERIFY(!window->isVisible());
        window->context()->reportFirstFrame();
        window->showMinimized();
        QTRY_VERIFY(window->isMinimized());
        window->bringToFront();
        QVERIFY(window->isVisible());
        QVERIFY(!window->isMinimized());
    }

    void windowIsCentredOnTheScreen()
    {
        auto window = makeWindow(QStringLiteral("fake_app.so"), {});
        QVERIFY(window->create(QStringLiteral("zorvel"), QPoint(10, 10), QSize(1280, 720)));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(window->geometry().center(), area.center());
    }

    void refusedOrMissingLibraryFails_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QList<QByteArray>>("arguments");
        QTest::newRow("missing library") << QStringLiteral("nothing-here.so") << QList<QByteArray>{};
        QTest::newRow("refuses the view") << QStringLiteral("fake_app.so") << QList<QByteArray>{"refuse"};
        QTest::newRow("no entry point") << QStringLiteral("../../bin/libzorvel_platform.so") << QList<QByteArray>{};
    }
    void refusedOrMissingLibraryFails()
    {
        QFETCH(QString, library);
        QFETCH(QList<QByteArray>, arguments);
        auto window = makeWindow(library, arguments);
        QVERIFY(!window->create(QStringLiteral("zorvel"), QPoint(10, 10), QSize(1280, 720)));
        QVERIFY(!window->loadError().isEmpty());
        QVERIFY(!window->isVisible());
    }

    void failedStartUpIsReported()
    {
        auto window = makeWindow(QStringLiteral("fake_app.so"), {"fail"});
        QSignalSpy failed(window.get(), &HostWindow::startupFailed);
        QVERIFY(window->create(QStringLiteral("zorvel"), QPoint(10, 10), QSize(1280, 720)));
        QVERIFY(failed.wait(2000));
        QCOMPARE(failed.first().first().toString(), QStringLiteral("no time zone"));
        QVERIFY(!window->isVisible());
    }

    // The real executable, started without its application library.
    void executableWithoutLibraryExitsWithOne()
    {
        QTemporaryDir dir;
        QVERIFY(QFile::copy(QStringLiteral(ZORVEL_BIN_DIR "/zorvel"), dir.filePath(QStringLiteral("zorvel"))));
        QVERIFY(QFile::copy(QStringLiteral(ZORVEL_BIN_DIR "/libzorvel_platform.so"),
                            dir.filePath(QStringLiteral("libzorvel_platform.so"))));
        QFile::setPermissions(dir.filePath(QStringLiteral("zorvel")), QFile::ReadOwner | QFile::ExeOwner);
        QProcess process;
        process.start(dir.filePath(QStringLiteral("zorvel")), {});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QVERIFY2(process.readAllStandardError().contains("Failed to create view controller.\n"), "message");
    }

    // The real executable and application library, started in a home whose
    // time-zone set-up cannot fail: the window appears (it is then closed).
    void executableStartsTheApplication()
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZORVEL_QUIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(ZORVEL_BIN_DIR "/zorvel"), {QStringLiteral("ignored")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        QVERIFY2(process.readAllStandardOutput().contains("first frame"), "first frame reached");
    }
};

ZORVEL_PLAIN_TEST_MAIN(HostWindowTest)
#include "tst_host_window.moc"
