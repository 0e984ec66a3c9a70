/*
 * Tests the application's start-up and the notification setup it runs, using a replaceable setup
 * step that waits 20 ms and may throw. The step and the count of started runs are static state in
 * ReminderSetup, so cleanup() puts both back after each test; otherwise one test's outcome would
 * leak into the next. The start-up tests pass a HostContext, built over a plain QWidget and fake
 * plugins, to the entry functions and observe the result through signal spies and the view's
 * children.
 */
#include "app/app_features.h"
#include "shell/app/app_main.h"
#include "shell/app/feature_registry.h"
#include "shell/app/app_root.h"
#include "platform/host_context.h"
#include "platform/plugin_registry.h"
#include "calendar/reminder_setup.h"
#include "tests/support/test_app.h"
#include "tests/support/test_async.h"
#include "tests/support/test_main.h"

#include <QCoroTimer>
#include <QSignalSpy>

#include <stdexcept>

namespace {
QCoro::Task<void> slowStep(bool fail)
{
    // The wait suspends the step, so a second caller can arrive while it is still running; a step
    // that finished at once would leave nothing to share.
    QTimer timer;
    timer.start(20);
    co_await timer;
    if (fail)
        throw std::runtime_error("no notification service");
}
} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerFeatures(FeatureRegistry::instance()); }

    void cleanup()
    {
        ReminderSetup::setStepForTests({});
        ReminderSetup::resetForTests();
    }

    void setupIsSingleFlightAndKeptOnSuccess()
    {
        ReminderSetup::setStepForTests([] { return slowStep(false); });
        auto a = initNotifications();
        // Joins the run begun by `a`; the third call below comes after success and starts nothing
        // either.
        auto b = initNotifications();
        TestAsync::await(std::move(a));
        TestAsync::await(std::move(b));
        TestAsync::await(initNotifications());
        QCOMPARE(ReminderSetup::startedCount(), 1);
    }

    void failedSetupIsForgottenSoTheNextCallRetries()
    {
        bool fail = true;
        // `fail` is captured by reference and read each time a step starts, so clearing it later
        // affects only the retry. Both earlier callers receive the exception of their one shared
        // run.
        ReminderSetup::setStepForTests([&fail] { return slowStep(fail); });
        auto a = initNotifications();
        auto b = initNotifications();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, TestAsync::await(std::move(a)));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, TestAsync::await(std::move(b)));
        QCOMPARE(ReminderSetup::startedCount(), 1);
        fail = false;
        TestAsync::await(initNotifications());
        QCOMPARE(ReminderSetup::startedCount(), 2);
    }

    void realSetupSucceedsHere()
    {
        TestAsync::await(initNotifications());
    }

    // A start-up that cannot finish says why; it shows nothing and does not hang.
    void failedStartUpIsReportedToTheHost()
    {
        ReminderSetup::setStepForTests([] { return slowStep(true); });
        PluginRegistry registry;
        registerFakePlugins(registry);
        QWidget view;
        HostContext host(&view, &registry, VersionBlock{}, {});
        QSignalSpy failed(&host, &HostContext::startupFailed);
        QSignalSpy frame(&host, &HostContext::firstFrameRendered);
        QCOMPARE(TestAsync::await(runApplication(&host)), nullptr);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().first().toString(), QStringLiteral("no notification service"));
        QCOMPARE(frame.count(), 0);
        QVERIFY(!view.findChild<AppRoot*>());
    }

    void startedApplicationFillsTheViewAndReportsItsFirstFrame()
    {
        PluginRegistry registry;
        registerFakePlugins(registry);
        QWidget view;
        view.resize(1280, 720);
        VersionBlock version;
        version.productVersion = QStringLiteral("2.2.6+1");
        HostContext host(&view, &registry, version, {"ignored"});
        QSignalSpy frame(&host, &HostContext::firstFrameRendered);
        QVERIFY(startApplication(&host));
        // The frame is reported only after startApplication() has returned, so the event loop must
        // run here.
        QVERIFY(frame.wait(5000));
        QVERIFY(view.findChild<AppRoot*>());
        QCOMPARE(&AppContainer::instance().plugins(), &registry);
    }

    void entryRefusesAMissingView()
    {
        QVERIFY(!startApplication(nullptr));
    }
};

ZORVEL_TEST_MAIN(StartupTest)
#include "tst_startup.moc"
