// The reminder scheduler against the stand-in's calendar, on the fake local
// notifications with a fixed clock: the 60-day query, the reminders of a
// cheque, a rebuild after a change (old ones cancelled, no duplicates),
// settings that switch reminders off, failures that keep what was scheduled,
// the limit of 300, and one refresh at a time.
#include "core/net/api_client.h"
#include "platform/fakes/fake_local_notifications.h"
#include "platform/fakes/fake_settings_store.h"
#include "calendar/reminder_kinds.h"
#include "calendar/reminder_scheduler.h"
#include "calendar/reminder_settings.h"
#include "calendar/reminder_settings_card.h"
#include "calendar/reminder_setup.h"
#include "calendar/reminder_upkeep.h"
#include "tests/support/standin_fixture.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_resources.h"

#include <QCheckBox>
#include <QTimeZone>

namespace {

// The fixed clock and the due dates are given in this zone. Its offset of +03:30 explains the UTC
// bounds expected in the query test.
const QTimeZone kTehran(QByteArrayLiteral("Asia/Tehran"));

QDateTime at(int y, int m, int d, int h, int min = 0, int sec = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, sec), kTehran);
}

// Builds an event directly, for the tests that hand a list to rescheduleReminders() and so bypass
// the server and its query.
CalendarEvent chequeEvent(const QString& id, const QDateTime& due)
{
    CalendarEvent e;
    e.id = id;
    e.type = QStringLiteral("cheque");
    e.date = due;
    e.title = QStringLiteral("چک ") + id;
    return e;
}

// Makes a notification that the scheduler did not create. Its payload decides how the scheduler
// treats it: "cal:" and "cheque:" prefixes count as reminders, others do not.
ScheduledNotification foreign(int id, const QString& payload)
{
    return {id, QStringLiteral("x"), QStringLiteral("y"), at(2027, 1, 1, 9), payload, {}};
}

} // namespace

class ReminderSchedulerTest : public QObject {
    Q_OBJECT

private:
    // The timeout limits how long a request may take. It has to stay above the 200 ms delay used
    // in oneRefreshAtATime(), or that refresh would fail instead of merely being slow.
    StandinFixture m_standin{{.timeout = std::chrono::milliseconds(1500)}};

    // The fakes are looked up on each call instead of being held in members, because cleanup()
    // resets the fixture that gives access to them.
    FakeLocalNotifications& notifications() { return *m_standin.app().app.fakes.notifications; }
    FakeSettingsStore& settings() { return *m_standin.app().app.fakes.settings; }
    ReminderScheduler& scheduler() { return m_standin.container().read(reminderSchedulerProvider); }
    StandinCollection& cheques() { return m_standin.server().resources().collection(QStringLiteral("/checkbank")); }
    // Waits until the refresh has finished. If one is already running, this joins it instead of
    // starting another, so a change made in the meantime may need a further sync().
    void sync() { await(scheduler().refreshReminders(&m_standin.client()).task()); }

    // Seeds a pending incoming cheque and returns its record id. The calendar event id is
    // "cheque-" followed by this id, which the tests use to work out notification ids.
    QString addCheque(const QString& number, const QDateTime& due, double price = 1500000)
    {
        cheques().seed({QJsonObject{{QStringLiteral("number_check"), number},
                                    {QStringLiteral("price"), price},
                                    {QStringLiteral("due_date"), due.toLocalTime().toString(Qt::ISODateWithMs)},
                                    {QStringLiteral("status"), QStringLiteral("pending")},
                                    {QStringLiteral("type"), QStringLiteral("incoming")}}});
        // Relies on the record just seeded being the last in the collection, so nothing may be
        // added between the two lines.
        return cheques().records().last().value(QLatin1String("_id")).toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        await(initNotifications());
        // Without zone data the setup falls back to a fixed zone. A failure here makes QtTest skip
        // the other tests instead of running them against that fallback.
        QVERIFY(!ReminderSetup::usingFixedZone());
    }
    void init()
    {
        // Eight o'clock is an hour before the cheque reminders go out, so a reminder for the same
        // day at 09:00 still lies ahead and is scheduled.
        notifications().fixedNow = at(2026, 12, 17, 8);
        // The seeded invoices' deliveries and dues would add reminders of their own.
        m_standin.server().resources().collection(QStringLiteral("/invoice")).clear();
    }
    void cleanup()
    {
        // Drops what a test has left behind, such as seeded cheques, stored settings and scheduled
        // notifications, and also a server that a test has stopped.
        m_standin.reset();
    }

    // The rows are three times on the same Tehran day. The expected query is the same for all of
    // them, since the window starts at the beginning of the day and not at the current time.
    void asksForTheNextSixtyDaysOfTheChosenKinds_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::newRow("morning") << at(2026, 12, 17, 8);
        QTest::newRow("just before midnight") << at(2026, 12, 17, 23, 59);
        QTest::newRow("midnight") << at(2026, 12, 17, 0);
    }
    void asksForTheNextSixtyDaysOfTheChosenKinds()
    {
        QFETCH(QDateTime, now);
        notifications().fixedNow = now;
        // The kinds are stored in another order than in the table of kinds, and the query below
        // must keep the stored order.
        settings().values.insert(ReminderSettingsKeys::kinds,
                                 QStringList{QStringLiteral("delivery"), QStringLiteral("cheque")});
        sync();
        const auto query = lastGetQuery(m_standin.server(), QStringLiteral("/calendar/events"));
        QCOMPARE(query.size(), 3);
        // The start of 17 December in Tehran is 00:00 at +03:30, which is 20:30 UTC on the 16th.
        QCOMPARE(query.at(0), (std::pair{QStringLiteral("from"), QStringLiteral("2026-12-16T20:30:00.000Z")}));
        // Sixty days after 17 December is 15 February: 14 days to the end of December, 31 for
        // January and 15 more. Midnight in Tehran is again 20:30 UTC of the day before.
        QCOMPARE(query.at(1), (std::pair{QStringLiteral("to"), QStringLiteral("2027-02-14T20:30:00.000Z")}));
        QCOMPARE(query.at(2), (std::pair{QStringLiteral("types"), QStringLiteral("delivery,cheque")}));
        QVERIFY(settings().values.value(QStringLiteral("calendar.cache.index")).isNull());   // no offline copy
    }

    void chequeDueTomorrowGetsItsReminders()
    {
        const QString id = addCheque(QStringLiteral("12"), at(2026, 12, 18, 0));
        sync();
        const QString eventId = QStringLiteral("cheque-") + id;
        // Three days before is 15 December and past, so index 0 is missing. The keys come out in
        // ascending order, which matches the order of the indexes because the index is added to
        // the id.
        QCOMPARE(notifications().scheduled.keys(),
                 (QList<int>{reminderNotificationId(eventId, 1), reminderNotificationId(eventId, 2)}));
        // Index 1 goes out today, an hour after the fixed clock, and its text says "tomorrow"
        // because the wording counts from the day it is shown.
        const ScheduledNotification today = notifications().scheduled.value(reminderNotificationId(eventId, 1));
        QCOMPARE(today.at, at(2026, 12, 17, 9));
        QCOMPARE(today.title, QStringLiteral("سررسید چک"));
        QCOMPARE(today.body, QStringLiteral("فردا: چک 12 · 1,500,000 تومان"));
        QCOMPARE(today.payload, QStringLiteral("cal:") + eventId);
        QCOMPARE(today.details.value(QStringLiteral("channelId")).toString(), QStringLiteral("zorvel_general"));
        QCOMPARE(notifications().scheduled.value(reminderNotificationId(eventId, 2)).at, at(2026, 12, 18, 9));
    }

    void windowEdges()
    {
        // The window includes its start and excludes its end: it runs from 17 December 00:00 up
        // to, but not including, 15 February 00:00.
        addCheque(QStringLiteral("last"), at(2027, 2, 14, 23, 59));   // the last day inside
        addCheque(QStringLiteral("out"), at(2027, 2, 15, 0));         // the first instant outside
        addCheque(QStringLiteral("today"), at(2026, 12, 17, 0));      // from is included
        sync();
        QStringList bodies;
        for (const auto& n : std::as_const(notifications().scheduled))
            bodies.append(n.body.section(QStringLiteral(" · "), 0, 0));
        QVERIFY(bodies.contains(QStringLiteral("امروز: چک today")));
        QVERIFY(bodies.contains(QStringLiteral("امروز: چک last")));
        // Checks the end of the text, so a reminder of the outside cheque is found whichever day
        // prefix it carries.
        for (const QString& body : std::as_const(bodies))
            QVERIFY2(!body.endsWith(QStringLiteral("چک out")), qPrintable(body));
    }

    // A change rebuilds: the reminders of a cleared cheque go, others are
    // renewed once each, notifications of others are left alone.
    void rebuildAfterAChange()
    {
        // Due on the 20th, so its first reminder is today at 09:00 and all three are still ahead.
        // The same holds for B, due on the 22nd.
        const QString a = addCheque(QStringLiteral("A"), at(2026, 12, 20, 0));
        addCheque(QStringLiteral("B"), at(2026, 12, 22, 0));
        await(notifications().schedule(foreign(5, QStringLiteral("other:1"))));
        // The "cheque:" prefix counts as the scheduler's own as well as "cal:", so this one must
        // be cancelled although no event belongs to it.
        await(notifications().schedule(foreign(6, QStringLiteral("cheque:old"))));
        sync();
        // One notification of others plus three reminders for each of the two cheques. Number 6 is
        // gone.
        QCOMPARE(notifications().scheduled.size(), 1 + 3 + 3);
        QVERIFY(notifications().cancelCalls.contains(6));
        QVERIFY(!notifications().cancelCalls.contains(5));
        const auto before = notifications().scheduled;
        sync();   // nothing changed: the same set, no duplicates
        QCOMPARE(notifications().scheduled.keys(), before.keys());

        await(m_standin.client().patch(QStringLiteral("/checkbank/") + a + QStringLiteral("/status"),
                                    QJsonObject{{QStringLiteral("status"), QStringLiteral("cleared")}}));
        // Cleared so that the checks below see the cancels of the next sync() and not those of the
        // earlier ones.
        notifications().cancelCalls.clear();
        sync();
        QCOMPARE(notifications().scheduled.size(), 1 + 3);
        for (int index = 0; index < 3; ++index) {
            const int id = reminderNotificationId(QStringLiteral("cheque-") + a, index);
            QVERIFY(notifications().cancelCalls.contains(id));
            QVERIFY(!notifications().scheduled.contains(id));
        }
        QVERIFY(notifications().scheduled.contains(5));
    }

    void switchedOffOrNoKindOnlyCancels_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("kinds");
        QTest::newRow("off") << false << QStringList{QStringLiteral("cheque")};
        QTest::newRow("no kind") << true << QStringList{};
    }
    // The first sync() schedules something, so that the second has reminders to remove. Both rows
    // must end with an empty schedule.
    void switchedOffOrNoKindOnlyCancels()
    {
        QFETCH(bool, enabled);
        QFETCH(QStringList, kinds);
        addCheque(QStringLiteral("A"), at(2026, 12, 20, 0));
        sync();
        QVERIFY(!notifications().scheduled.isEmpty());
        saveReminderSettings(settings(), ReminderSettings{enabled, kinds});
        // The first sync() has already queried the events. Without clearing the log the count
        // below would include that request.
        m_standin.server().clearRequests();
        sync();
        // With nothing to show the scheduler does not ask the server at all, yet it still cancels
        // what is pending.
        QCOMPARE(m_standin.server().requestCount(QStringLiteral("/calendar/events")), 0);
        QVERIFY(notifications().scheduled.isEmpty());
    }

    void failuresKeepWhatWasScheduled_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("server error") << 500;
        // Status 0 is no HTTP status here: it selects the branch that stops the server.
        QTest::newRow("no connection") << 0;
    }
    void failuresKeepWhatWasScheduled()
    {
        QFETCH(int, status);
        addCheque(QStringLiteral("A"), at(2026, 12, 20, 0));
        sync();
        const auto before = notifications().scheduled;
        notifications().cancelCalls.clear();
        if (status)
            m_standin.server().failNext(QStringLiteral("/calendar/events"), 1, status);
        else
            m_standin.server().stop();
        sync();   // never fails
        // Old reminders may be cancelled only once the new events have arrived. Cancelling first
        // would leave the user without reminders whenever the fetch fails.
        QVERIFY(notifications().cancelCalls.isEmpty());
        QCOMPARE(notifications().scheduled.keys(), before.keys());
    }

    void unreadablePendingCancelsNothing()
    {
        // With a readable pending list this one would be cancelled, since its payload is the
        // scheduler's own and the new event list is empty.
        await(notifications().schedule(foreign(6, QStringLiteral("cal:gone"))));
        notifications().failPending = true;
        await(scheduler().rescheduleReminders({}));
        QVERIFY(notifications().cancelCalls.isEmpty());
    }

    void schedulesTheEarliestThreeHundred()
    {
        QList<CalendarEvent> events;
        for (int i = 0; i < 100; ++i)   // 300 entries, days 4 .. 40 ahead
            events.append(chequeEvent(QStringLiteral("c%1").arg(i), at(2026, 12, 21, 0).addDays(i % 37)));
        // Its two reminders, on 9 and 10 February, come after all those of the cheques, so they
        // are the ones beyond the limit.
        CalendarEvent late = chequeEvent(QStringLiteral("late"), at(2027, 2, 10, 0));
        late.type = QStringLiteral("service_due");   // unknown kind: day before and the day
        events.append(late);
        CalendarEvent done = chequeEvent(QStringLiteral("done"), at(2026, 12, 19, 0));
        // Due on the 19th, it would be among the earliest and take places within the 300 if
        // finished events were not skipped.
        done.done = true;
        events.append(done);
        await(scheduler().rescheduleReminders(events));
        QCOMPARE(notifications().scheduled.size(), 300);
        QVERIFY(!notifications().scheduled.contains(reminderNotificationId(QStringLiteral("late"), 0)));
        QVERIFY(!notifications().scheduled.contains(reminderNotificationId(QStringLiteral("late"), 1)));
        for (int index = 0; index < 3; ++index)
            QVERIFY(!notifications().scheduled.contains(reminderNotificationId(QStringLiteral("done"), index)));
        // An unknown kind is titled with its key.
        await(scheduler().rescheduleReminders({late}));
        // The new list replaces the 300 earlier reminders, so the first one left belongs to this
        // event.
        QCOMPARE(notifications().scheduled.first().title, QStringLiteral("service_due"));
    }

    void schedulingFailuresDoNotStopTheRest()
    {
        notifications().failCancel = true;
        await(scheduler().rescheduleReminders({chequeEvent(QStringLiteral("a"), at(2026, 12, 25, 0))}));
        QCOMPARE(notifications().scheduled.size(), 3);
        notifications().failSchedule = true;
        notifications().failCancel = false;
        await(scheduler().rescheduleReminders({chequeEvent(QStringLiteral("b"), at(2026, 12, 25, 0))}));
        // The fake records failing calls too: three from the first list and three from the second.
        // A loop that stopped at the first failure would give four.
        QCOMPARE(notifications().scheduleCalls.size(), 6);
    }

    void oneRefreshAtATime()
    {
        // The delay keeps the first refresh waiting for its answer while the second is asked for.
        // Without it the first might be over too soon.
        m_standin.server().delayNext(QStringLiteral("/calendar/events"), 1, std::chrono::milliseconds(200));
        auto first = scheduler().refreshReminders(&m_standin.client());
        auto second = scheduler().refreshReminders(&m_standin.client());
        // Both callers get the same shared state, so waiting for either one waits for the single
        // request.
        QCOMPARE(first.state(), second.state());
        QVERIFY(scheduler().isRefreshing());
        await(second.task());
        QVERIFY(!scheduler().isRefreshing());
        QCOMPARE(m_standin.server().requestCount(QStringLiteral("/calendar/events")), 1);
        // Joining applies only while a refresh runs. Once it has ended, the next call sends a new
        // request.
        sync();
        QCOMPARE(m_standin.server().requestCount(QStringLiteral("/calendar/events")), 2);
    }

    // A list definition's refresh (the cheques') starts a reminder refresh.
    void engineRefreshStartsARefresh()
    {
        installReminders(m_standin.container());
        // Storing the function in this type checks at compile time that it has the signature of a
        // callback taking the container.
        const std::function<void(AppContainer&)> afterRefresh = triggerReminderRefresh;
        addCheque(QStringLiteral("A"), at(2026, 12, 20, 0));
        afterRefresh(m_standin.container());
        // The trigger returns before the refresh is done and hands back nothing to wait for, so
        // the result is polled.
        QTRY_COMPARE(notifications().scheduled.size(), 3);
        QCOMPARE(notifications().setups.size(), 1);
        QCOMPARE(notifications().setups.first().appName, QStringLiteral("Zorvel"));
    }

    // The upkeep: a rebuild a few minutes after the next midnight of the
    // notification clock, armed again after each; the missed reminders summed
    // up once, leaving other notifications' out.
    void upkeepRebuildsDailyAndSumsUpMissedOnes()
    {
        ReminderUpkeep upkeep(m_standin.container());
        // The daily run is due at 00:05. From 08:00 that is 16 hours to midnight and five minutes
        // more.
        QCOMPARE(upkeep.msUntilNextDailyRun(), qint64(16 * 3600 + 5 * 60) * 1000);
        notifications().fixedNow = at(2026, 12, 17, 23, 59, 30);
        // From 23:59:30 it is 30 seconds to midnight plus five minutes, 330 seconds in all.
        QCOMPARE(upkeep.msUntilNextDailyRun(), qint64(6 * 60 - 30) * 1000);
        notifications().fixedNow = at(2026, 12, 18, 0, 4, 50);
        // Only ten seconds remain until 00:05, but the wait is raised to a full minute.
        QCOMPARE(upkeep.msUntilNextDailyRun(), qint64(60) * 1000);   // never sooner than a minute

        notifications().fixedNow = at(2026, 12, 17, 8);
        addCheque(QStringLiteral("A"), at(2026, 12, 20, 0));
        upkeep.runDaily();
        // runDaily() arms the timer for the next day at once and does not wait for the refresh it
        // has started, which is still running here.
        QVERIFY(upkeep.dailyTimer().isActive());
        QVERIFY(scheduler().isRefreshing());
        sync();   // joins the running one
        QCOMPARE(notifications().scheduled.size(), 3);

        // Two of the three payloads have a reminder prefix, so the summary counts two. Both carry
        // the title "x" from foreign(), hence "x (2)" in its text.
        notifications().missed = {foreign(7, QStringLiteral("cal:x")), foreign(8, QStringLiteral("cheque:y")),
                                  foreign(9, QStringLiteral("other"))};
        await(upkeep.announceMissed());
        QVERIFY(notifications().scheduled.contains(kMissedRemindersNotificationId));
        const ScheduledNotification summary = notifications().scheduled.value(kMissedRemindersNotificationId);
        QCOMPARE(summary.title, kMissedRemindersTitle);
        QCOMPARE(summary.body, QStringLiteral("2 یادآوری هنگام بسته بودن برنامه گذشت: x (2)"));
        // The summary goes through the normal scheduling, two seconds after the clock's time, so
        // that it lies in the future.
        QCOMPARE(summary.at, at(2026, 12, 17, 8).addSecs(2));
        notifications().scheduled.clear();
        // The schedule was emptied first, so anything found after this second call could only be a
        // repeated summary.
        await(upkeep.announceMissed());
        QVERIFY(notifications().scheduled.isEmpty());
    }

    // The settings card: defaults shown, each change stored at once and the
    // reminders rebuilt; off greys the kinds and keeps them.
    void settingsCard()
    {
        ReminderSettingsCard card(m_standin.container());
        QVERIFY(card.enabledSwitch()->isChecked());
        // With nothing stored, the cheque kind is the only one ticked.
        for (const ReminderKind& kind : reminderKinds())
            QCOMPARE(card.kindBox(kind.key)->isChecked(), kind.key == QLatin1String("cheque"));
        addCheque(QStringLiteral("A"), at(2026, 12, 20, 0));
        card.kindBox(QStringLiteral("delivery"))->click();
        QCOMPARE(settings().values.value(ReminderSettingsKeys::kinds).toStringList(),
                 (QStringList{QStringLiteral("cheque"), QStringLiteral("delivery")}));
        QTRY_COMPARE(notifications().scheduled.size(), 3);
        // The schedule can be complete before the refresh counts as finished. Waiting here keeps
        // the next click from joining the old refresh, which was started with the old settings.
        QTRY_VERIFY(!scheduler().isRefreshing());
        QCOMPARE(lastGetQuery(m_standin.server(), QStringLiteral("/calendar/events")).last().second,
                 QStringLiteral("cheque,delivery"));

        card.enabledSwitch()->click();
        QVERIFY(!card.kindBox(QStringLiteral("cheque"))->isEnabled());
        // Switching off disables the boxes but leaves their ticks, and both kinds stay stored, so
        // switching on again restores the same choice.
        QVERIFY(card.kindBox(QStringLiteral("cheque"))->isChecked());
        QTRY_VERIFY(notifications().scheduled.isEmpty());
        QCOMPARE(settings().values.value(ReminderSettingsKeys::enabled).toBool(), false);
        QCOMPARE(settings().values.value(ReminderSettingsKeys::kinds).toStringList().size(), 2);
        QTRY_VERIFY(!scheduler().isRefreshing());
        card.enabledSwitch()->click();
        QVERIFY(card.kindBox(QStringLiteral("cheque"))->isEnabled());
        QTRY_COMPARE(notifications().scheduled.size(), 3);

        // The text is built from the kind's days and hour: 3, 1 and 0 days before, where 0 reads
        // as "the same day", at nine.
        QCOMPARE(reminderScheduleText(reminderKindOf(QStringLiteral("cheque"))),
                 QStringLiteral("3 روز قبل، 1 روز قبل، همان روز · ساعت 9"));
        QCOMPARE(reminderScheduleText(reminderKindOf(QStringLiteral("delivery"))),
                 QStringLiteral("1 روز قبل، همان روز · ساعت 8"));
        // An appointment has no fixed list of days and one hour, so its schedule is described in a
        // phrase of its own.
        QCOMPARE(reminderScheduleText(reminderKindOf(QStringLiteral("appointment"))),
                 QStringLiteral("صبح همان روز و یک ساعت قبل"));
    }
};

ZORVEL_TEST_MAIN(ReminderSchedulerTest)
#include "tst_reminder_scheduler.moc"
