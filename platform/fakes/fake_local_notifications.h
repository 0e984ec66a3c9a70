#pragma once

#include "platform/local_notifications.h"

#include <QMap>

#include <utility>

// A clock that stands still until the test moves it.
class ManualNotificationClock : public NotificationClock {
    Q_OBJECT
public:
    explicit ManualNotificationClock(QDateTime start = QDateTime::currentDateTime(), QObject* parent = nullptr)
        : NotificationClock(parent), m_now(std::move(start)) {}
    QDateTime now() const override { return m_now; }
    void setNow(QDateTime now)
    {
        m_now = std::move(now);
        Q_EMIT jumped();
    }
    void advance(qint64 seconds) { setNow(m_now.addSecs(seconds)); }

private:
    QDateTime m_now;
};

// Local notifications kept in memory: records every call; each kind of call
// can be made to fail. `now` is the clock's time (the present by default).
class FakeLocalNotifications : public LocalNotifications {
    Q_OBJECT
public:
    using LocalNotifications::LocalNotifications;

    QCoro::Task<bool> initialize(LocalNotificationSetup setup) override;
    QCoro::Task<void> schedule(ScheduledNotification notification) override;
    QCoro::Task<void> cancel(int id) override;
    QCoro::Task<QList<ScheduledNotification>> pending() override;
    QDateTime now() const override { return fixedNow.isValid() ? fixedNow : QDateTime::currentDateTime(); }
    QList<ScheduledNotification> takeMissed() override { return std::exchange(missed, {}); }

    QMap<int, ScheduledNotification> scheduled;   // pending, by id
    QList<int> scheduleCalls;                     // ids, in call order
    QList<int> cancelCalls;                       // ids, in call order
    QList<LocalNotificationSetup> setups;         // initialize calls
    QDateTime fixedNow;
    QList<ScheduledNotification> missed;          // handed over once by takeMissed
    bool failSchedule = false;
    bool failCancel = false;
    bool failPending = false;
    bool failInitialize = false;
};
