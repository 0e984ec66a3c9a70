// Local notifications of the desktop: shown at their time on the clock and
// not before, kept across restarts (those that passed meanwhile are dropped),
// replaced and cancelled by id; and the Notify call as a notification service
// on the session bus receives it.
#include "platform/desktop/desktop_notifications.h"
#include "platform/fakes/fake_local_notifications.h"
#include "tests/platform/fake_notification_server.h"
#include "tests/support/test_async.h"
#include "tests/support/test_env.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

// A macro and not a function, because QFAIL and QSKIP return from the function they are written in
// and so must expand inside the test itself. With ZORVEL_EXPECT_BUS set a missing bus is a
// failure, so a run that should have a bus cannot pass by skipping these tests.
#define REQUIRE_SESSION_BUS()                                                                                \
    do {                                                                                                     \
        if (!haveSessionBus()) {                                                                             \
            if (qEnvironmentVariableIsSet("ZORVEL_EXPECT_BUS"))                                              \
                QFAIL("no session bus inside dbus-run-session");                                             \
            QSKIP("no session bus (run under dbus-run-session)");                                            \
        }                                                                                                    \
    } while (false)

namespace {

// Records what it is asked to show.
class RecordingPresenter : public NotificationPresenter {
    Q_OBJECT
public:
    // Both lists grow together, so the same index in apps and shown belongs to one call. No signal
    // is emitted.
    void show(const QString& appName, const ScheduledNotification& notification) override
    {
        apps.append(appName);
        shown.append(notification);
    }
    QStringList apps;
    // Hides the base class's signal of the same name, so a spy on that signal has to name it
    // through NotificationPresenter.
    QList<ScheduledNotification> shown;
};

// Lets a plain test function wait for a coroutine and take its result. The task is moved because
// QCoro tasks cannot be copied.
template <typename T>
T run(QCoro::Task<T> task)
{
    return TestAsync::await(std::move(task));
}

// The payload is built from the id, so id 1 gives "cal:e1", which the restart test reads back.
ScheduledNotification note(int id, const QDateTime& at, const QString& title = QStringLiteral("سررسید چک"))
{
    return {id, title, QStringLiteral("فردا: چک ۱۲"), at, QStringLiteral("cal:e") + QString::number(id), {}};
}

// A fixed moment, so that the outcome does not depend on the day the tests run.
const QDateTime kStart(QDate(2026, 12, 17), QTime(8, 0));

} // namespace

// Most tests turn a manual clock and look at what the recording presenter was given. They share
// one store file, which init() removes before each test.
class DesktopNotificationsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // The data folder is not made by QTemporaryDir, so saving has to create it.
    QString storePath() const { return m_dir.filePath(QStringLiteral("data/reminders.json")); }

    // The clock and presenter are the same objects that notifications works with, kept here so a
    // test can turn the one and read the other.
    struct Rig {
        ManualNotificationClock* clock;
        RecordingPresenter* presenter;
        std::unique_ptr<DesktopLocalNotifications> notifications;
    };
    // Each call opens the same store file, so a second call in one test stands for a restart of
    // the program at the given time.
    Rig make(const QDateTime& now)
    {
        Rig rig{new ManualNotificationClock(now), new RecordingPresenter, nullptr};
        rig.notifications = std::make_unique<DesktopLocalNotifications>(storePath(), rig.clock, rig.presenter);
        return rig;
    }

private Q_SLOTS:
    void init() { QFile::remove(storePath()); }

    void showsAtItsTimeAndNotBefore()
    {
        auto rig = make(kStart);
        run(rig.notifications->initialize({QStringLiteral("Zorvel"), {}, {}}));
        run(rig.notifications->schedule(note(1, kStart.addSecs(3600))));
        run(rig.notifications->schedule(note(2, kStart.addSecs(7200))));
        // One second before the first note is due, which pins down the lower edge.
        rig.clock->setNow(kStart.addSecs(3599));
        QVERIFY(rig.presenter->shown.isEmpty());
        // No showDue() call follows: turning the clock must by itself deliver what is due, at the
        // exact second.
        rig.clock->setNow(kStart.addSecs(3600));
        QCOMPARE(rig.presenter->shown.size(), 1);
        QCOMPARE(rig.presenter->shown.first().id, 1);
        QCOMPARE(rig.presenter->apps.first(), QStringLiteral("Zorvel"));
        // The shown note has left the list; the one due at 7200 seconds is still waiting.
        QCOMPARE(run(rig.notifications->pending()).size(), 1);
        // Each is shown once, however often the clock is looked at.
        rig.clock->setNow(kStart.addSecs(3601));
        rig.notifications->showDue();
        QCOMPARE(rig.presenter->shown.size(), 1);
    }

    void sameIdReplacesAndCancelForgets()
    {
        auto rig = make(kStart);
        run(rig.notifications->schedule(note(7, kStart.addSecs(60), QStringLiteral("old"))));
        // Same id but a later time, so both the title and the time must be replaced.
        run(rig.notifications->schedule(note(7, kStart.addSecs(120), QStringLiteral("new"))));
        run(rig.notifications->schedule(note(8, kStart.addSecs(60))));
        run(rig.notifications->cancel(8));
        run(rig.notifications->cancel(12345));   // none: nothing happens
        const auto pending = run(rig.notifications->pending());
        QCOMPARE(pending.size(), 1);
        QCOMPARE(pending.first().title, QStringLiteral("new"));
        // 600 seconds is past every time scheduled above, so the old note 7 or the cancelled 8
        // would show up here if either had survived.
        rig.clock->setNow(kStart.addSecs(600));
        QCOMPARE(rig.presenter->shown.size(), 1);
        QCOMPARE(rig.presenter->shown.first().title, QStringLiteral("new"));
    }

    // Kept in the user's data folder: a restart finds the future ones and
    // drops those whose time passed while the program was closed.
    void keptAcrossRestartsAndMissedOnesDropped()
    {
        {
            // The block's end destroys this instance, as closing the program would, before the
            // next one reads the file.
            auto rig = make(kStart);
            auto n = note(1, kStart.addSecs(3600));
            // Details are free key and value pairs, and they must come back from the file as well.
            n.details.insert(QStringLiteral("channelId"), QStringLiteral("zorvel_general"));
            run(rig.notifications->schedule(n));
            run(rig.notifications->schedule(note(2, kStart.addDays(2))));
        }
        QVERIFY(QFile::exists(storePath()));
        {
            // Half an hour in, both notes still lie ahead (one hour and two days after the start),
            // so none may be dropped.
            auto rig = make(kStart.addSecs(1800));
            const auto pending = run(rig.notifications->pending());
            QCOMPARE(pending.size(), 2);
            QCOMPARE(pending.first().payload, QStringLiteral("cal:e1"));
            QCOMPARE(pending.first().at, kStart.addSecs(3600));
            QCOMPARE(pending.first().details.value(QStringLiteral("channelId")).toString(),
                     QStringLiteral("zorvel_general"));
            QCOMPARE(rig.notifications->droppedAtStart(), 0);
        }
        // One day is 86400 seconds: past the first note at 3600, but short of the second at
        // 172800.
        auto rig = make(kStart.addDays(1));   // the first one's time passed while closed
        QCOMPARE(rig.notifications->droppedAtStart(), 1);
        // A dropped note must not be shown late either, even when asked for directly.
        rig.notifications->showDue();
        QVERIFY(rig.presenter->shown.isEmpty());
        const auto pending = run(rig.notifications->pending());
        QCOMPARE(pending.size(), 1);
        QCOMPARE(pending.first().id, 2);
    }

    void unreadableFileMakesPendingFail()
    {
        QDir().mkpath(QFileInfo(storePath()).absolutePath());
        // A path that exists but cannot be read as a file. The failure must reach the caller as an
        // exception, since an empty list would look as if nothing had been scheduled.
        QDir().mkpath(storePath());   // a folder where the file should be
        auto rig = make(kStart);
        bool threw = false;
        try {
            run(rig.notifications->pending());
        } catch (const std::runtime_error&) {
            threw = true;
        }
        QVERIFY(threw);
        // init() cannot clear this away, because QFile::remove() does not delete folders, and the
        // tests that follow need the path for their file.
        QDir(storePath()).removeRecursively();
    }

    // Held until the program's first frame: the service is not reached and
    // nothing is shown; scheduling still works; resume() delivers what came due.
    void heldNotificationsWaitForResume()
    {
        auto rig = make(kStart);
        rig.notifications->hold();
        bool initialized = false;
        // initialize() does not finish while held, so waiting for it with run() would block the
        // test. A QCoro task starts at once and returns here at its first suspension. The pointer
        // and the flag are passed as parameters because the lambda object is gone after this
        // statement, and captures would then dangle.
        auto initializing = [](DesktopLocalNotifications* n, bool& done) -> QCoro::Task<void> {
            co_await n->initialize({QStringLiteral("Zorvel"), {}, {}});
            done = true;
        }(rig.notifications.get(), initialized);
        run(rig.notifications->schedule(note(1, kStart.addSecs(60))));
        run(rig.notifications->schedule(note(2, kStart.addSecs(7200))));
        rig.clock->setNow(kStart.addSecs(60));
        rig.notifications->showDue();
        // Gives the event loop a chance to run, so that a start or a delivery that did not wait
        // would be noticed.
        QTest::qWait(20);
        QVERIFY(!initialized);
        QVERIFY(rig.presenter->shown.isEmpty());
        // The note that came due is held back, not lost: it still counts as pending.
        QCOMPARE(run(rig.notifications->pending()).size(), 2);

        rig.notifications->resume();
        QTRY_VERIFY(initialized);
        // Only the note due at 60 seconds is delivered; the other waits for its own time.
        QCOMPARE(rig.presenter->shown.size(), 1);
        QCOMPARE(rig.presenter->shown.first().id, 1);
        QCOMPARE(rig.presenter->apps.first(), QStringLiteral("Zorvel"));
        // After resume() the clock drives delivery again without further calls.
        rig.clock->setNow(kStart.addSecs(7200));
        QCOMPARE(rig.presenter->shown.size(), 2);
    }

    // Making the presenter does not connect to the bus; its first use does.
    void presenterConnectsOnFirstUse()
    {
        DBusNotificationPresenter presenter;
        QVERIFY(!presenter.hasConnection());
        const bool available = presenter.serviceAvailable();
        QVERIFY(presenter.hasConnection());
        // Only the case without a bus has a known answer; with one, it depends on whether the
        // desktop runs a notification service.
        if (!haveSessionBus())
            QVERIFY(!available);
    }

    void notifyReachesTheSessionBusService()
    {
        REQUIRE_SESSION_BUS();
        FakeNotificationServer server;
        // Must be up before initialize(), which is expected to return true below.
        QVERIFY(server.start());
        auto* clock = new ManualNotificationClock(kStart);
        auto* presenter = new DBusNotificationPresenter;
        DesktopLocalNotifications notifications(storePath(), clock, presenter);
        QVERIFY(run(notifications.initialize({QStringLiteral("Zorvel"), {}, {}})));
        run(notifications.schedule(note(209203750, kStart.addSecs(60))));
        // Set up before the clock turns, so that the signal cannot be missed.
        QSignalSpy shown(presenter, &NotificationPresenter::shown);
        clock->setNow(kStart.addSecs(60));
        // The call travels over the bus and is answered in this same process, so the event loop
        // has to run while the test waits.
        QTRY_COMPARE(server.received.size(), 1);
        const auto& got = server.received.first();
        QCOMPARE(got.appName, QStringLiteral("Zorvel"));
        QCOMPARE(got.summary, QStringLiteral("سررسید چک"));
        QCOMPARE(got.body, QStringLiteral("فردا: چک ۱۲"));
        // 1 is normal urgency in the desktop notification specification.
        QCOMPARE(got.hints.value(QStringLiteral("urgency")).toInt(), 1);
        // Waited for separately, since the presenter may report success only after the server has
        // recorded the call.
        QTRY_COMPARE(shown.size(), 1);
    }

    void missingServiceIsReportedNotHidden()
    {
        REQUIRE_SESSION_BUS();
        // A name that nothing answers for on the bus.
        DBusNotificationPresenter presenter(QDBusConnection::sessionBus(), QStringLiteral("org.zorvel.tests.Missing"));
        // Having a bus is not enough: the service name itself must be owned by someone.
        QVERIFY(!presenter.serviceAvailable());
        QSignalSpy failed(&presenter, &NotificationPresenter::failed);
        presenter.show(QStringLiteral("Zorvel"), note(3, kStart));
        QTRY_COMPARE(failed.size(), 1);
        // The signal's first argument is the id of the note that could not be shown, so the
        // failure can be traced to it.
        QCOMPARE(failed.first().first().toInt(), 3);
    }
};

ZORVEL_PLAIN_TEST_MAIN(DesktopNotificationsTest)
#include "tst_desktop_notifications.moc"
