#pragma once

#include "platform/platform_export.h"
#include "platform/scheduled_notification.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <QCoro/QCoroTask>

// How the program names itself to the notification service.
struct LocalNotificationSetup {
    QString appName;          // shown as the sender of every notification
    QString appUserModelId;   // the application's identity on systems that group by it
    QString guid;             // a fixed identifier of the application
};


// Keys of ScheduledNotification::details that the desktop understands.
namespace NotificationDetailKeys {
inline constexpr char channelId[] = "channelId";
inline constexpr char channelName[] = "channelName";
inline constexpr char channelDescription[] = "channelDescription";
inline constexpr char importance[] = "importance";   // "high", "default", "low"
inline constexpr char priority[] = "priority";       // "high", "default", "low"
inline constexpr char smallIcon[] = "smallIcon";
} // namespace NotificationDetailKeys

// The time that the scheduled notifications run on. Tests put in a clock of
// their own and move it; `jumped` tells that the time moved by more than its
// running (a test's step, a changed system clock).
class ZORVEL_PLATFORM_EXPORT NotificationClock : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QDateTime now() const = 0;

Q_SIGNALS:
    void jumped();
};

// The computer's own clock.
class ZORVEL_PLATFORM_EXPORT SystemNotificationClock : public NotificationClock {
    Q_OBJECT
public:
    using NotificationClock::NotificationClock;
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// Local notifications: shown by this computer at a given time, without the
// server. Scheduled notifications are kept until they are shown or cancelled,
// also across restarts of the program.
class ZORVEL_PLATFORM_EXPORT LocalNotifications : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Connects to the system's notification service; false when it is not
    // there (scheduling still works; showing may then fail).
    virtual QCoro::Task<bool> initialize(LocalNotificationSetup setup) = 0;
    // Keeps `notification` to be shown at its time, replacing one with the
    // same id. Throws std::runtime_error when it cannot be kept.
    virtual QCoro::Task<void> schedule(ScheduledNotification notification) = 0;
    // Forgets the notification with this id (nothing when there is none).
    virtual QCoro::Task<void> cancel(int id) = 0;
    // The notifications not shown yet, earliest first. Throws std::runtime_error
    // when they cannot be read.
    virtual QCoro::Task<QList<ScheduledNotification>> pending() = 0;
    // The present moment of the clock the notifications are shown by.
    virtual QDateTime now() const = 0;
    // The kept notifications whose time passed while the program was not
    // running (never shown), handed over once: a second call gives none.
    virtual QList<ScheduledNotification> takeMissed() { return {}; }
};
