#pragma once

#include "calendar/calendar_event.h"
#include "core/async/shared_task.h"
#include "core/async/single_flight.h"
#include "core/state/provider.h"
#include "platform/local_notifications.h"

#include <QObject>

#include <QCoro/QCoroTask>

class ApiClient;
class AppContainer;
class SettingsStore;

// The notification id of an event's reminder: 200000000 + (FNV-1a of the
// event id over its UTF-16 units, mod 9999999) × 10 + index.
int reminderNotificationId(const QString& eventId, int index);

// Payload prefixes of the reminders (older ones were made per cheque).
inline const QString kReminderPayloadPrefix = QStringLiteral("cal:");
inline const QString kOldChequePayloadPrefix = QStringLiteral("cheque:");

// How the program names itself to the notification service.
LocalNotificationSetup reminderNotificationSetup();

// The one connection of the program to the local notifications.
class NotificationService : public QObject {
    Q_OBJECT
public:
    // `client` may be null (then nothing is shown and nothing is pending).
    explicit NotificationService(LocalNotifications* client, QObject* parent = nullptr);

    // Awaits initNotifications, then sets up the client once (a failure is
    // forgotten, so the next call tries again).
    QCoro::Task<void> ready();
    // The desktop needs no permission: always yes.
    QCoro::Task<bool> requestNotificationPermission() { co_return true; }
    QCoro::Task<void> cancelNotification(int id);
    // The scheduled notifications not shown yet; any failure gives none.
    QCoro::Task<QList<ScheduledNotification>> pendingNotifications();
    // Schedules a notification at `time` (taken in the reminder time zone),
    // replacing one with the same id; a time not after now does nothing;
    // failures of the cancel and the scheduling are ignored.
    QCoro::Task<void> scheduleReminderNotification(int id, QString title, QString body, QDateTime time,
                                                   QString payload);
    // The present moment of the notification clock, in the reminder time zone.
    QDateTime now() const;
    // The notifications whose time passed while the program was closed, once.
    QList<ScheduledNotification> takeMissed() { return m_client ? m_client->takeMissed() : QList<ScheduledNotification>(); }

private:
    QCoro::Task<void> setUpClient();

    LocalNotifications* m_client;
    SingleFlight<void> m_clientSetup{true};
};

// Turns the server's calendar events into scheduled reminders.
class ReminderScheduler : public QObject {
    Q_OBJECT
public:
    ReminderScheduler(NotificationService* service, SettingsStore* store, QObject* parent = nullptr);

    // The running refresh, or a new syncReminders when none runs.
    SharedTask<void> refreshReminders(ApiClient* client);
    bool isRefreshing() const { return m_refresh.isRunning(); }
    // Settings, then the events of the coming 60 days of the chosen kinds,
    // then the reminders rebuilt. Never fails: a failure leaves the scheduled
    // reminders as they were.
    QCoro::Task<void> syncReminders(ApiClient* client);
    // Cancels every reminder and schedules the 300 earliest of `events`.
    QCoro::Task<void> rescheduleReminders(QList<CalendarEvent> events);

    static constexpr int maxScheduled = 300;
    static constexpr int daysAhead = 60;

private:
    NotificationService* m_service;
    SettingsStore* m_store;
    SingleFlight<void> m_refresh{false};
};

extern const Provider<NotificationService> notificationServiceProvider;
extern const Provider<ReminderScheduler> reminderSchedulerProvider;

// Starts a reminder refresh with the shared API client, not awaited. The
// cheques' list definition gives it as its `afterRefresh`, so that every
// change of a cheque rebuilds the reminders.
void triggerReminderRefresh(AppContainer& container);
// Sets up the notification client at start, so that kept reminders show
// under the program's name, and starts the upkeep of the reminders (the
// summary of missed ones, a rebuild at start and once a day).
void installReminders(AppContainer& container);
