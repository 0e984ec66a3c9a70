/*
 * Tests the host window in-process against a small fake library, and the real executable as a
 * child process. Each in-process test builds a window through one of two helpers and calls
 * create(), which loads the library and runs its entry point. The test then either reports the
 * first frame itself through context() or lets the fake report a result from a zero timer once the
 * event loop runs. The first argument passed to the window picks the fake's behaviour, and the
 * fake keeps its arguments in a global that the tests read back. The child-process tests judge
 * only exit code and output.
 */
#include "host/entry_arguments.h"
#include "host/host_window.h"
#include "platform/desktop/desktop_notifications.h"
#include "platform/desktop/keychain_secure_storage.h"
#include "platform/desktop/network_connectivity.h"
#include "platform/fakes/fake_plugins.h"
#include "platform/host_context.h"
#include "platform/plugin_registry.h"
#include "tests/support/paint_counter.h"
#include "tests/support/test_env.h"

#include <QLabel>
#include <QLibrary>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// The plugin registry is filled before it is moved into the window, so a test cannot reach it
// afterwards. The first entry of the arguments selects the fake's mode; an empty list makes it
// report the first frame from a zero timer.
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

// A window on the fake application ("manual": no first frame until the test
// reports it) with the real keyring, network state and notification services.
struct SlowServices {
    // Borrowed pointers for querying the services from a test. The objects are handed to the
    // registry, which goes into the window, so these must not be used once the window is gone.
    KeychainSecureStorage* keyring = nullptr;
    NetworkConnectivity* network = nullptr;
    DesktopLocalNotifications* notifications = nullptr;
};
// Fills the services struct with the three real services it creates. They are registered after the
// fakes, under their own plugin names, and the tests depend on the window using these objects,
// since it must release them at the first frame.
std::unique_ptr<HostWindow> makeWindowWithSlowServices(SlowServices& services, const QString& reminderFile)
{
    EngineProject project;
    project.dataFolder = QStringLiteral(FAKE_DATA_DIR);
    project.libraryName = QStringLiteral("fake_app.so");
    project.arguments = {"manual"};
    auto registry = std::make_unique<PluginRegistry>();
    registerFakePlugins(*registry);
    services.keyring = new KeychainSecureStorage(QStringLiteral("zorvel-test"));
    registry->registerPlugin(QString::fromLatin1(PluginName::secureStorage), services.keyring);
    services.network = new NetworkConnectivity;
    registry->registerPlugin(QString::fromLatin1(PluginName::connectivity), services.network);
    services.notifications =
        new DesktopLocalNotifications(reminderFile, new SystemNotificationClock, new DBusNotificationPresenter);
    registry->registerPlugin(QString::fromLatin1(PluginName::localNotifications), services.notifications);
    return std::make_unique<HostWindow>(project, VersionBlock(), std::move(registry));
}

// Resolves the global by its unmangled name in the library the window has already loaded, so it
// sees the same variable the entry point wrote. Each start overwrites that variable, so the result
// belongs to the latest one. An unresolved symbol gives an empty list.
QList<QByteArray> receivedByFakeApp()
{
    QLibrary library(QStringLiteral(FAKE_DATA_DIR "/fake_app.so"));
    auto* received = reinterpret_cast<QList<QByteArray>*>(library.resolve("g_fakeAppReceived"));
    return received ? *received : QList<QByteArray>{};
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. A failed QVERIFY or QCOMPARE returns from the slot at once, so later
// checks can build on earlier ones.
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
        // The bytes ff fe are not valid UTF-8. Their entry becomes empty instead of being dropped,
        // so the last argument stays at index 2 of the result.
        QTest::newRow("invalid utf-8 keeps its place empty")
            << QList<QByteArray>{"zorvel", "a", "\xff\xfe", "ب"} << QList<QByteArray>{"a", "", "ب"};
    }
    void argumentsAreUtf8WithoutProgramName()
    {
        QFETCH(QList<QByteArray>, argv);
        QFETCH(QList<QByteArray>, expected);
        // Imitates argv with pointers into the byte arrays of the local list, which must stay
        // unchanged during the call. No null pointer ends the array, so the count is the only
        // bound: 4 for the second row.
        std::vector<char*> raw;
        for (auto& a : argv)
            raw.push_back(a.data());
        QCOMPARE(collectEntryArguments(static_cast<int>(raw.size()), raw.data()), expected);
    }

    void entryPointReceivesTheArgumentsExactly()
    {
        // The non-ASCII text and the trailing empty entry would expose re-encoding or trimming on
        // the way to the entry point. The list can be read straight after create() because the
        // entry point runs inside that call.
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
        // Runs the event loop for a while, so that a window shown by a queued event would be
        // caught here.
        QTest::qWait(50);
        QVERIFY(!window->isVisible());
        window->context()->reportFirstFrame();
        // Checked without waiting: reporting the first frame must make the window visible before
        // the call returns.
        QVERIFY(window->isVisible());
    }

    // The keyring, the network state and the notification service are reached
    // only after the first frame.
    void slowServicesWaitForTheFirstFrame()
    {
        QTemporaryDir data;
        SlowServices services;
        auto window = makeWindowWithSlowServices(services, data.filePath(QStringLiteral("reminders.json")));
        QVERIFY(window->create(QStringLiteral("zorvel"), QPoint(10, 10), QSize(1280, 720)));
        bool checked = false;
        // The pointer and the flag are parameters, not captures: the lambda object dies at the end
        // of this statement, while parameters live on in the suspended coroutine. The coroutine
        // starts at once and stops at the co_await, so the check is already pending when the
        // window is still waiting.
        auto checking = [](NetworkConnectivity* n, bool& done) -> QCoro::Task<void> {
            co_await n->check();
            done = true;
        }(services.network, checked);
        QTest::qWait(50);
        QVERIFY(services.keyring->isHeld());
        QVERIFY(services.network->isHeld());
        QVERIFY(services.notifications->isHeld());
        QVERIFY(!checked);
        window->context()->reportFirstFrame();
        // Only the keyring is waited for. The other two are then checked at once, so they must be
        // released no later than it is.
        QTRY_VERIFY(!services.keyring->isHeld());
        QVERIFY(!services.network->isHeld());
        QVERIFY(!services.notifications->isHeld());
        QTRY_VERIFY(checked);
    }

    // The program ended before its first frame: what waits for the held
    // services ends as they go (a read fails, a check knows nothing, the
    // notification service counts as missing) instead of staying suspended.
    void heldServicesReleaseTheirWaitersWhenClosed()
    {
        QTemporaryDir data;
        SlowServices services;
        auto window = makeWindowWithSlowServices(services, data.filePath(QStringLiteral("reminders.json")));
        QVERIFY(window->create(QStringLiteral("zorvel"), QPoint(10, 10), QSize(1280, 720)));
        QString readFailure;
        auto reading = [](KeychainSecureStorage* storage, QString& failure) -> QCoro::Task<void> {
            try {
                co_await storage->read(QStringLiteral("access_token"));
                // A successful read leaves its own text, so the final comparison tells it apart
                // from a read that never resumed, which leaves the string empty.
                failure = QStringLiteral("read succeeded");
            } catch (const SecureStorageError& e) {
                failure = QString::fromUtf8(e.what());
            }
        }(services.keyring, readFailure);
        // An empty optional means the coroutine has not resumed, which a plain value could not
        // distinguish from an answer.
        std::optional<Connectivity::Kinds> kinds;
        auto checking = [](NetworkConnectivity* n, std::optional<Connectivity::Kinds>& out) -> QCoro::Task<void> {
            out = co_await n->check();
        }(services.network, kinds);
        std::optional<bool> available;
        auto initializing = [](DesktopLocalNotifications* n, std::optional<bool>& out) -> QCoro::Task<void> {
            out = co_await n->initialize({QStringLiteral("Zorvel"), {}, {}});
        }(services.notifications, available);
        QTest::qWait(50);
        QVERIFY(readFailure.isEmpty());
        QVERIFY(!kinds);
        QVERIFY(!available);

        // No event loop runs between this and the checks below, so destroying the window must
        // itself resume all three coroutines. The pointers in services are dangling from here on.
        window.reset();
        QCOMPARE(readFailure, QStringLiteral("the keyring store was closed"));
        QVERIFY(kinds.has_value());
        QCOMPARE(*kinds, Connectivity::Kinds{Connectivity::Kind::Other});
        QVERIFY(available.has_value());
        QVERIFY(!*available);
    }

    // The host says "shown" once, after the window and the application's
    // widgets have painted, and paints the first frame once.
    void shownFollowsTheOnePaintOfTheFirstFrame()
    {
        auto window = makeWindow(QStringLiteral("fake_app.so"), {"manual"});
        QVERIFY(window->create(QStringLiteral("zorvel"), QPoint(10, 10), QSize(1280, 720)));
        auto* label = window->view()->findChild<QLabel*>();
        QVERIFY(label);
        // Attached before the first frame, so the label's very first paint is counted. The label
        // exists already because the fake creates it in its entry point.
        TestEnv::PaintCounter labelPaints(label);
        int paintsWhenShown = -1;
        QSignalSpy shown(window.get(), &HostWindow::shown);
        // Records the paint count at the moment of the signal, since a later reading could not
        // prove the order. The start value of -1 would show that the signal never came.
        connect(window.get(), &HostWindow::shown, this, [&] { paintsWhenShown = labelPaints.count; });
        window->context()->reportFirstFrame();
        // Visibility is immediate but the signal is not: it must wait for painting, which needs
        // the event loop.
        QCOMPARE(shown.count(), 0);
        QTRY_COMPARE(shown.count(), 1);
        QCOMPARE(paintsWhenShown, 1);
        // Forces a second paint, bringing the label's count to 2, then leaves 20 ms for a wrongly
        // repeated signal to arrive.
        window->update();
        QTRY_COMPARE(labelPaints.count, 2);
        QTest::qWait(20);
        QCOMPARE(shown.count(), 1);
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
        // Polled because the window system may apply the minimized state later than the call.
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
        // The requested origin of (10, 10) must not decide the final place. With an available area
        // of 1920x1080 at the origin, a 1280x720 window belongs at (320, 180), and both centres
        // come out as (959, 539).
        QCOMPARE(window->geometry().center(), area.center());
    }

    // Three ways for create() to fail: no file to load, an entry point that returns false, and a
    // real library without the entry point, reached by a path leading out of the data folder.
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
        // The entry point still returns true in this mode, so create() succeeds and the failure
        // arrives later from a zero timer. The spy therefore has to exist before the event loop
        // runs.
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
        // Comes before the exit code, which means something only when the process ended normally
        // and did not crash.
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
        // Makes the program end by itself after its first frame; otherwise it would keep running
        // until the wait below times out.
        env.insert(QStringLiteral("ZORVEL_QUIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(ZORVEL_BIN_DIR "/zorvel"), {QStringLiteral("ignored")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        QVERIFY2(process.readAllStandardOutput().contains("first frame"), "first frame reached");
    }

    // The entry library paints the first frame on its own, then loads the
    // application body: without the body the window still appears, and the
    // program then ends with exit code 1 and says why, rather than staying
    // on an empty page.
    void missingBodyIsAStartupFailure()
    {
        QTemporaryDir dir;
        // QFile::copy does not create directories, so the folder must exist before data/app.so is
        // copied into it. The body library is deliberately left out of the list.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("data")));
        for (const char* file : {"zorvel", "libzorvel_platform.so", "data/app.so"})
            QVERIFY2(QFile::copy(QStringLiteral(ZORVEL_BIN_DIR "/") + QLatin1String(file),
                                 dir.filePath(QLatin1String(file))),
                     file);
        QFile::setPermissions(dir.filePath(QStringLiteral("zorvel")), QFile::ReadOwner | QFile::ExeOwner);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZORVEL_QUIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
        process.setProcessEnvironment(env);
        process.start(dir.filePath(QStringLiteral("zorvel")), {});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        // The quit-after-first-frame setting is on here too, so a code of 1 also shows that the
        // start-up failure is not masked by that ordinary exit.
        QCOMPARE(process.exitCode(), 1);
        QVERIFY2(process.readAllStandardOutput().contains("first frame"), "first frame reached");
        // Reading empties the process buffer, so the text is kept once for both searches and for
        // the failure message.
        const QByteArray errors = process.readAllStandardError();
        QVERIFY2(errors.contains("start-up failed") && errors.contains("app_body"), errors.constData());
    }
};

ZORVEL_PLAIN_TEST_MAIN(HostWindowTest)
#include "tst_host_window.moc"
