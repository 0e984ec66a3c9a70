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
        reminder_setup::setStepForTests({});
        reminder_setup::resetForTests();
    }

    void setupIsSingleFlightAndKeptOnSuccess()
    {
        reminder_setup::setStepForTests([] { return slowStep(false); });
        auto a = initNotifications();
        auto b = initNotifications();
        testasync::await(std::move(a));
        testasync::await(std::move(b));
        testasync::await(initNotifications());
        QCOMPARE(reminder_setup::startedCount(), 1);
    }

    void failedSetupIsForgottenSoTheNextCallRetries()
    {
        bool fail = true;
        reminder_setup::setStepForTests([&fail] { return slowStep(fail); });
        auto a = initNotifications();
        auto b = initNotifications();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, testasync::await(std::move(a)));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, testasync::await(std::move(b)));
        QCOMPARE(reminder_setup::startedCount(), 1);
        fail = false;
        testasync::await(initNotifications());
        QCOMPARE(reminder_setup::startedCount(), 2);
    }

    void realSetupSucceedsHere()
    {
        testasync::await(initNotifications());
    }

    // A start-up that cannot finish says why; it shows nothing and does not hang.
    void failedStartUpIsReportedToTheHost()
    {
        reminder_setup::setStepForTests([] { return slowStep(true); });
        PluginRegistry registry;
        registerFakePlugins(registry);
        QWidget view;
        HostContext host(&view, &registry, VersionBlock{}, {});
        QSignalSpy failed(&host, &HostContext::startupFailed);
        QSignalSpy frame(&host, &HostContext::firstFrameRendered);
        QCOMPARE(testasync::await(runApplication(&host)), nullptr);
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
