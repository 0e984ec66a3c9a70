/*
 * Keeps notifications in a map by id, so scheduling an id again replaces its entry. Calls other
 * than pending() are recorded before their failure flag is looked at, so failed ones show too.
 */
#include "platform/fakes/fake_local_notifications.h"

#include <algorithm>
#include <stdexcept>

QCoro::Task<bool> FakeLocalNotifications::initialize(LocalNotificationSetup setup)
{
    setups.append(setup);
    if (failInitialize)
        throw std::runtime_error("notification service refused");
    co_return true;
}

QCoro::Task<void> FakeLocalNotifications::schedule(ScheduledNotification notification)
{
    scheduleCalls.append(notification.id);
    if (failSchedule)
        throw std::runtime_error("cannot schedule");
    scheduled.insert(notification.id, std::move(notification));
    co_return;
}

QCoro::Task<void> FakeLocalNotifications::cancel(int id)
{
    cancelCalls.append(id);
    if (failCancel)
        throw std::runtime_error("cannot cancel");
    scheduled.remove(id);
    co_return;
}

QCoro::Task<QList<ScheduledNotification>> FakeLocalNotifications::pending()
{
    if (failPending)
        throw std::runtime_error("cannot list");
    QList<ScheduledNotification> list = scheduled.values();
    // The map lists ids in ascending order and the sort is stable, so notifications due at the
    // same time stay ordered by id.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
    co_return list;
}
