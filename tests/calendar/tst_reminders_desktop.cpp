// The whole path on the desktop: a cheque due tomorrow on the stand-in gives
// its reminder, kept by the desktop's local notifications on a test clock and
// sent at 09:00 as a Notify call to the notification service of a private
// session bus; clearing the cheque removes it.
#include "core/net/api_client.h"
#include "platform/desktop/desktop_notifications.h"
#include "platform/fakes/fake_local_notifications.h"
#include "calendar/reminder_scheduler.h"
#include "calendar/reminder_setup.h"
#include "calendar/reminder_upkeep.h"
#include "tests/platform/fake_notification_server.h"
#include "tests/support/standin_fixture.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_resources.h"

#include <QTemporaryDir>
#include <QTimeZone>

class RemindersDesktopTest : public QObject {
    Q_OBJECT

private:
    StandinFixture m_standin;
    // Lives as long as the test object, so each init() opens the same reminders.json; the test of
    // missed reminders uses a file name of its own.
    QTemporaryDir m_dir;
    // Set anew by init() before each test; kept here so that a test can move the time of the
    // notifications it has registered.
    ManualNotificationClock* m_clock = nullptr;
    DesktopLocalNotifications* m_notifications = nullptr;

    // Runs one full refresh of the reminders and waits for its end, so the pending list can be
    // read straight afterwards.
    void sync()
    {
        await(m_standin.container().read(reminderSchedulerProvider).refreshReminders(&m_standin.client()).task());
    }

private Q_SLOTS:
    void init()
    {
        // Without a bus the tests are skipped, but where ZORVEL_EXPECT_BUS is set they fail, so a
        // run meant to have a bus can't pass by skipping.
        if (!haveSessionBus()) {
            if (qEnvironmentVariableIsSet("ZORVEL_EXPECT_BUS"))
                QFAIL("no session bus inside dbus-run-session");
            QSKIP("no session bus (run under dbus-run-session)");
        }
        await(initNotifications());
        // The desktop's own notifications in place of the fake, on a test clock.
        const QDateTime today(QDate::currentDate(), QTime(10, 0));
        // Today at 10:00 whatever the real time: a reminder for today at 09:00 is already past,
        // one for tomorrow at 09:00 still ahead.
        m_clock = new ManualNotificationClock(today);
        m_notifications = new DesktopLocalNotifications(m_dir.filePath(QStringLiteral("reminders.json")), m_clock,
                                                        new DBusNotificationPresenter);
        // Must come before the first refresh, which would otherwise schedule on the plugin
        // registered until now.
        m_standin.app().app.registry.registerPlugin(QString::fromLatin1(PluginName::localNotifications), m_notifications);
    }
    void cleanup()
    {
        m_standin.reset();
    }

    void chequeDueTomorrowReachesTheDesktopAndClearingRemovesIt()
    {
        FakeNotificationServer service;
        QVERIFY(service.start());
        const QDate tomorrow = QDate::currentDate().addDays(1);
        StandinCollection& cheques = m_standin.server().resources().collection(QStringLiteral("/checkbank"));
        // Local midnight is written without an offset, so the due day is read back as the same
        // local day.
        cheques.seed({QJsonObject{{QStringLiteral("number_check"), QStringLiteral("4410")},
                                  {QStringLiteral("price"), 2500000},
                                  {QStringLiteral("due_date"), QDateTime(tomorrow, QTime(0, 0)).toString(Qt::ISODateWithMs)},
                                  {QStringLiteral("status"), QStringLiteral("pending")},
                                  {QStringLiteral("type"), QStringLiteral("incoming")}}});
        const QString id = cheques.records().last().value(QLatin1String("_id")).toString();

        sync();
        // One day before the due day is today at 09:00, an hour behind the clock; three days
        // before is the day before yesterday. Only the due day itself is left.
        auto pending = await(m_notifications->pending());
        QCOMPARE(pending.size(), 1);   // 3 days and 1 day before have passed
        QCOMPARE(pending.first().at, QDateTime(tomorrow, QTime(9, 0)));

        // One minute early nothing may be sent. An absence can't be polled for, so the short wait
        // gives a wrong call time to arrive.
        m_clock->setNow(QDateTime(tomorrow, QTime(8, 59)));
        QTest::qWait(50);
        QVERIFY(service.received.isEmpty());
        m_clock->setNow(QDateTime(tomorrow, QTime(9, 0)));
        // The Notify call crosses the bus, so it is waited for and not expected at once.
        QTRY_COMPARE(service.received.size(), 1);
        const auto& got = service.received.first();
        QCOMPARE(got.appName, QStringLiteral("Zorvel"));
        QCOMPARE(got.summary, QStringLiteral("سررسید چک"));
        QCOMPARE(got.body, QStringLiteral("امروز: چک 4410 · 2,500,000 تومان"));

        // Scheduled again, then the cheque is cleared: the reminder goes.
        m_clock->setNow(QDateTime(QDate::currentDate(), QTime(10, 0)));
        // With the clock back at today 10:00 the same reminder lies ahead again, and the refresh
        // schedules it although it was shown once.
        sync();
        QCOMPARE(await(m_notifications->pending()).size(), 1);
        // The status is changed on the server through the API; the next refresh finds the cheque
        // cleared and drops its reminder.
        await(m_standin.client().patch(QStringLiteral("/checkbank/") + id + QStringLiteral("/status"),
                                    QJsonObject{{QStringLiteral("status"), QStringLiteral("cleared")}}));
        sync();
        QVERIFY(await(m_notifications->pending()).isEmpty());
        // Past the reminder's time the count is still 1, the call received in the first half of
        // the test.
        m_clock->setNow(QDateTime(tomorrow, QTime(9, 30)));
        QTest::qWait(50);
        QCOMPARE(service.received.size(), 1);
    }

    // The start-up alone (no cheque edited, no calendar opened) schedules the
    // reminder of a cheque due tomorrow, shown at 09:00.
    void startUpSchedulesTheRemindersOfTheDay()
    {
        FakeNotificationServer service;
        QVERIFY(service.start());
        const QDate tomorrow = QDate::currentDate().addDays(1);
        m_standin.server().resources().collection(QStringLiteral("/checkbank")).seed(
            {QJsonObject{{QStringLiteral("number_check"), QStringLiteral("5120")},
                         {QStringLiteral("price"), 800000},
                         {QStringLiteral("due_date"), QDateTime(tomorrow, QTime(0, 0)).toString(Qt::ISODateWithMs)},
                         {QStringLiteral("status"), QStringLiteral("pending")},
                         {QStringLiteral("type"), QStringLiteral("incoming")}}});
        m_standin.client();   // signed in
        // This test never calls sync(), so the pending reminder can only come from what is
        // installed here.
        installReminders(m_standin.container());
        // The whole expression, await included, runs again at each poll, for up to 30 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(await(m_notifications->pending()).size(), 1, 30000);
        // The clock moves only after the refresh has ended, so the reminders aren't being rebuilt
        // while one falls due.
        QTRY_VERIFY(!m_standin.container().read(reminderSchedulerProvider).isRefreshing());
        m_clock->setNow(QDateTime(tomorrow, QTime(9, 0)));
        QTRY_COMPARE(service.received.size(), 1);
        QCOMPARE(service.received.first().summary, QStringLiteral("سررسید چک"));
        QCOMPARE(service.received.first().body, QStringLiteral("امروز: چک 5120 · 800,000 تومان"));
        // The daily rebuild waits for the next day.
        QVERIFY(m_standin.container().read(reminderUpkeepProvider).dailyTimer().isActive());
    }

    // Reminders whose time passed while the program was closed come as one
    // summary at the next start, once.
    void missedRemindersAreSummedUpOnce()
    {
        FakeNotificationServer service;
        QVERIFY(service.start());
        const QString path = m_dir.filePath(QStringLiteral("missed.json"));
        const QDate today = QDate::currentDate();
        {
            // Plays the earlier run of the program. Its clock stands at 08:00, so the reminders at
            // 9, 10 and 11 are still ahead when scheduled; the block ends it before the next run
            // opens the same file.
            DesktopLocalNotifications before(path, new ManualNotificationClock(QDateTime(today, QTime(8, 0))),
                                             new DBusNotificationPresenter);
            for (const auto& [id, title, hour] : {std::tuple{1, "سررسید چک", 9}, std::tuple{2, "سررسید چک", 10},
                                                  std::tuple{3, "نوبت", 11}, std::tuple{4, "دیگر", 11}}) {
                // Ids 1 to 3 carry a "cal:" payload, id 4 another one, which the summary has to
                // leave out.
                const QString payload = id == 4 ? QStringLiteral("other:1") : QStringLiteral("cal:e%1").arg(id);
                await(before.schedule({id, QString::fromUtf8(title), QStringLiteral("x"), QDateTime(today, QTime(hour, 0)),
                                       payload, {}}));
            }
            // The reminders must be in the file before the second instance reads it.
            QVERIFY(before.flush());
        }
        auto* clock = new ManualNotificationClock(QDateTime(today, QTime(12, 0)));
        auto* after = new DesktopLocalNotifications(path, clock, new DBusNotificationPresenter);
        // At 12:00 the four times have passed. The count takes in the "other:" one as well, unlike
        // the summary below.
        QCOMPARE(after->droppedAtStart(), 4);
        m_standin.app().app.registry.registerPlugin(QString::fromLatin1(PluginName::localNotifications), after);

        ReminderUpkeep& upkeep = m_standin.container().read(reminderUpkeepProvider);
        await(upkeep.announceMissed());
        await(upkeep.announceMissed());   // handed over once
        const auto pending = await(after->pending());
        QCOMPARE(pending.size(), 1);
        QCOMPARE(pending.first().id, kMissedRemindersNotificationId);
        // The summary is itself a scheduled notification, pending until the clock moves on.
        clock->advance(5);
        QTRY_COMPARE(service.received.size(), 1);
        QCOMPARE(service.received.first().summary, kMissedRemindersTitle);
        // Grouped by title: two of the first and one of the second make 3; the fourth, without a
        // "cal:" payload, isn't counted.
        QCOMPARE(service.received.first().body,
                 QStringLiteral("3 یادآوری هنگام بسته بودن برنامه گذشت: سررسید چک (2)، نوبت (1)"));
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included after it for
// Q_OBJECT to link.
ZORVEL_TEST_MAIN(RemindersDesktopTest)
#include "tst_reminders_desktop.moc"
