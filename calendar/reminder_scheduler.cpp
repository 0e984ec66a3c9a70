/*
 * Keeps the system's scheduled notifications in step with the server's calendar. A refresh loads
 * the settings, fetches the coming events of the chosen kinds, cancels the reminders scheduled
 * earlier and schedules the soonest new ones. NotificationService wraps the platform client: its
 * calls that cancel, list or schedule first await ready(), so no caller has to set the client up.
 * ReminderScheduler decides what is scheduled and recognises its own notifications by their
 * payload prefix. Notification ids come from the event id and the reminder's index, so they are
 * the same in every run.
 */
#include "calendar/reminder_scheduler.h"

#include "calendar/calendar_events_client.h"
#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "platform/plugin_registry.h"
#include "platform/settings_store.h"
#include "calendar/reminder_kinds.h"
#include "calendar/reminder_settings.h"
#include "calendar/reminder_setup.h"
#include "calendar/reminder_upkeep.h"

#include <QDebug>

#include <algorithm>

int reminderNotificationId(const QString& eventId, int index)
{
    // 32-bit FNV-1a over the UTF-16 units of the id. The unsigned type matters, as the product is
    // meant to wrap around. qHash would not do here: its seed can differ between runs.
    quint32 h = 2166136261u;
    for (const QChar unit : eventId) {
        h ^= unit.unicode();
        h *= 16777619u;
    }
    // The remainder is at most 9999998, so ids start at 200000000 and stay below 300000000, well
    // within int. Each remainder owns a block of ten, so index must stay within 0 to 9: remainder
    // 5 with index 2 gives 200000052.
    return 200000000 + static_cast<int>(h % 9999999u) * 10 + index;
}

LocalNotificationSetup reminderNotificationSetup()
{
    return {QStringLiteral("Zorvel"), QStringLiteral("ZorvelSoftware.Zorvel"),
            QStringLiteral("6f1c2a7e-4b8d-4e39-9a55-2d0c7be31f64")};
}

// ---------------------------------------------------------------- service

NotificationService::NotificationService(LocalNotifications* client, QObject* parent)
    : QObject(parent), m_client(client)
{
}

QCoro::Task<void> NotificationService::setUpClient()
{
    // Arguments of calls awaited here are named locals: g++ 12 may destroy a
    // temporary of an awaited call twice.
    LocalNotificationSetup setup = reminderNotificationSetup();
    if (m_client)
        co_await m_client->initialize(std::move(setup));   // its answer is not examined
}

QCoro::Task<void> NotificationService::ready()
{
    // The general set-up is awaited before the client's own; an exception from either reaches the
    // caller of ready().
    co_await initNotifications();
    SharedTask<void> setup = m_clientSetup.run([this] { return setUpClient(); });
    co_await setup;
}

QDateTime NotificationService::now() const
{
    // The client's clock goes first, so that "now" is measured by the same clock as the client
    // that fires the reminders; without a client the system clock serves.
    const QDateTime now = m_client ? m_client->now() : QDateTime::currentDateTime();
    return now.toTimeZone(localTimeZone());
}

QCoro::Task<void> NotificationService::cancelNotification(int id)
{
    co_await ready();
    if (m_client)
        co_await m_client->cancel(id);
}

QCoro::Task<QList<ScheduledNotification>> NotificationService::pendingNotifications()
{
    // A failure gives an empty list. rescheduleReminders then cancels nothing but still goes on to
    // schedule.
    try {
        co_await ready();
        if (m_client)
            co_return co_await m_client->pending();
    } catch (...) {
        qWarning().noquote() << "[NotificationService] pending notifications unreadable:" << currentExceptionText();
    }
    co_return QList<ScheduledNotification>{};
}

QCoro::Task<void> NotificationService::scheduleReminderNotification(int id, QString title, QString body,
                                                                    QDateTime time, QString payload)
{
    co_await ready();
    const QDateTime at = time.toTimeZone(localTimeZone());
    // Checked again although buildReminders already dropped past times: the awaits in between take
    // time, and a reminder may have come due meanwhile.
    if (!(at > now()) || !m_client)
        co_return;
    // A failed cancel is no reason to lose the reminder, so scheduling is tried regardless.
    try {
        co_await m_client->cancel(id);
    } catch (...) {
    }
    // Caught for each reminder, so that one the platform refuses does not stop the loop in
    // rescheduleReminders from reaching the next.
    try {
        ScheduledNotification notification{id, title, body, at, payload, notificationChannel()};
        co_await m_client->schedule(std::move(notification));
    } catch (...) {
        qWarning().noquote() << "[NotificationService] reminder" << id << "not scheduled:" << currentExceptionText();
    }
}

// ---------------------------------------------------------------- scheduler

ReminderScheduler::ReminderScheduler(NotificationService* service, SettingsStore* store, QObject* parent)
    : QObject(parent), m_service(service), m_store(store)
{
}

SharedTask<void> ReminderScheduler::refreshReminders(ApiClient* client)
{
    return m_refresh.run([this, client] { return syncReminders(client); });
}

QCoro::Task<void> ReminderScheduler::syncReminders(ApiClient* client)
{
    try {
        // Ends in the catch below: the sync is logged as ended, and reminders already scheduled
        // stay as they are.
        if (!m_store)
            throw std::runtime_error("no settings store");
        const ReminderSettings settings = loadReminderSettings(*m_store);
        // Switched-off reminders are treated as no kinds: nothing is fetched, but the empty list
        // still goes to rescheduleReminders, which cancels what was scheduled before.
        const QStringList kinds = settings.enabled ? settings.kinds : QStringList();
        QList<CalendarEvent> events;
        if (!kinds.isEmpty()) {
            // Starts at local midnight and not at the present moment, so events dated earlier
            // today are still in the range; buildReminders drops the times that have passed.
            const QDateTime from(m_service->now().toLocalTime().date(), QTime(0, 0));
            const QDateTime to = from.addSecs(qint64(daysAhead) * 24 * 3600);
            // Built without a store and called with useCache off, so reminders never rest on an
            // offline copy. When the fetch fails, the exception skips the rescheduling and the
            // existing reminders survive.
            CalendarEventsClient calendar(client, nullptr);
            std::optional<QStringList> types = kinds;
            const CalendarEventsPage page = co_await calendar.fetchEvents(from, to, std::move(types), false, false);
            for (const CalendarEvent& event : page.events) {
                // Filters the answer by kind once more, so an event of a kind the user did not
                // choose gets no reminder even if the server sends it.
                if (kinds.contains(event.type))
                    events.append(event);
            }
        }
        co_await rescheduleReminders(std::move(events));
    } catch (...) {
        qWarning().noquote() << "[ReminderScheduler] sync ended:" << currentExceptionText();
    }
}

QCoro::Task<void> ReminderScheduler::rescheduleReminders(QList<CalendarEvent> events)
{
    co_await m_service->ready();
    const QList<ScheduledNotification> pending = co_await m_service->pendingNotifications();
    for (const ScheduledNotification& n : pending) {
        // Notifications with any other payload are left alone. The second prefix lets reminders
        // stored under the older cheque form be cleared as well.
        if (n.payload.startsWith(kReminderPayloadPrefix) || n.payload.startsWith(kOldChequePayloadPrefix))
            co_await m_service->cancelNotification(n.id);
    }
    // Read once, after the cancelling, so that all events are measured against the same moment.
    const QDateTime now = m_service->now();
    QList<ReminderEntry> entries;
    for (const CalendarEvent& event : std::as_const(events)) {
        if (!event.done)
            entries.append(buildReminders(event, now, localTimeZone()));
    }
    // Sorting has to come before the cut below, so that the latest reminders are the ones dropped.
    // The stable sort keeps reminders of the same time in the order of the events.
    std::stable_sort(entries.begin(), entries.end(), compareReminderTimes);
    if (entries.size() > maxScheduled)
        entries.resize(maxScheduled);
    for (const ReminderEntry& entry : std::as_const(entries)) {
        const int id = reminderNotificationId(entry.event.id, entry.index);
        QString title = reminderKindOf(entry.event.type).label;
        QString body = entry.text;
        QDateTime time = entry.time;
        // The prefix is what the cancel loop above looks for in the next run; a payload without it
        // would never be cleared there.
        QString payload = kReminderPayloadPrefix + entry.event.id;
        co_await m_service->scheduleReminderNotification(id, std::move(title), std::move(body), std::move(time),
                                                         std::move(payload));
    }
}

const Provider<NotificationService> notificationServiceProvider{[](AppContainer& c) {
    return makeShared<NotificationService>(
        c.plugins().get<LocalNotifications>(QString::fromLatin1(PluginName::localNotifications)));
}};

const Provider<ReminderScheduler> reminderSchedulerProvider{[](AppContainer& c) {
    return makeShared<ReminderScheduler>(&c.read(notificationServiceProvider),
                                         c.plugins().get<SettingsStore>(QString::fromLatin1(PluginName::settingsStore)));
}};

void triggerReminderRefresh(AppContainer& container)
{
    ApiClient* client = &container.read(apiClientProvider);
    SharedTask<void> refresh = container.read(reminderSchedulerProvider).refreshReminders(client);
    // The caller does not wait for the refresh. syncReminders catches its own exceptions, so a
    // failed one ends as a log line.
    runDetached(refresh.task(), "[ReminderRefresher] triggerReminderRefresh");
}

void installReminders(AppContainer& container)
{
    // Neither call is awaited, so the upkeep may start before the set-up is complete; service
    // calls that need the client await ready() themselves.
    runDetached(container.read(notificationServiceProvider).ready(), "[NotificationService] ready");
    runDetached(container.read(reminderUpkeepProvider).start(), "[ReminderUpkeep] start");
}
