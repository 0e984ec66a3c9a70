#pragma once

#include "platform/desktop/service_hold.h"
#include "platform/local_notifications.h"

#include <QDBusConnection>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include <optional>
#include <utility>

// Shows one notification at once. Failures are reported through `failed`.
class ZORVEL_PLATFORM_EXPORT NotificationPresenter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void show(const QString& appName, const ScheduledNotification& notification) = 0;

Q_SIGNALS:
    // The service took the notification (its own id for it).
    void shown(int id, uint serverId);
    void failed(int id, const QString& reason);
};

// The desktop notification service of the session bus
// (org.freedesktop.Notifications, method Notify), called asynchronously.
class ZORVEL_PLATFORM_EXPORT DBusNotificationPresenter : public NotificationPresenter {
    Q_OBJECT
public:
    // The session bus, connected on the first use (not when made: connecting
    // is slow and the program makes its presenter before its first window).
    explicit DBusNotificationPresenter(QObject* parent = nullptr);
    // `service` is the bus name called (tests name one that is missing).
    DBusNotificationPresenter(QDBusConnection connection, QString service, QObject* parent = nullptr);

    // True when the service is registered on the bus or can be started by it.
    bool serviceAvailable();
    void show(const QString& appName, const ScheduledNotification& notification) override;
    // True once the bus connection has been opened (or was given).
    bool hasConnection() const { return m_connection.has_value(); }

private:
    QDBusConnection& connection();

    std::optional<QDBusConnection> m_connection;
    QString m_service;
};

// Local notifications of the desktop: the program keeps the scheduled ones in
// a file of the user's data folder and shows each through the presenter when
// its time comes on the clock, as long as the program runs. One whose time
// passed while the program was not running is dropped when the file is read:
// a reminder shown late would tell a wrong time ("tomorrow", "in one hour");
// the dropped ones are handed to the program once (takeMissed) to be summed up.
class ZORVEL_PLATFORM_EXPORT DesktopLocalNotifications : public LocalNotifications {
    Q_OBJECT
public:
    // Takes ownership of the clock and the presenter.
    DesktopLocalNotifications(QString storePath, NotificationClock* clock, NotificationPresenter* presenter,
                              QObject* parent = nullptr);
    ~DesktopLocalNotifications() override;

    QCoro::Task<bool> initialize(LocalNotificationSetup setup) override;
    QCoro::Task<void> schedule(ScheduledNotification notification) override;
    QCoro::Task<void> cancel(int id) override;
    QCoro::Task<QList<ScheduledNotification>> pending() override;
    QDateTime now() const override { return m_clock->now(); }

    // How many kept notifications were dropped at start because their time had passed.
    int droppedAtStart() const { return m_droppedAtStart; }
    QList<ScheduledNotification> takeMissed() override { return std::exchange(m_missed, {}); }
    // Writes the kept notifications now (they are otherwise written soon after a change).
    bool flush();
    // Shows every notification whose time has come (also run by the timer and the clock).
    void showDue();

    // While held, the notification service is not reached: initialize() waits
    // for resume(), and notifications that come due are shown on resume()
    // (the host holds it back until its window's first frame is shown:
    // connecting to the session bus is slow and no first frame needs it).
    // Scheduling, cancelling and pending() work as usual meanwhile. Destroyed
    // while held, a waiting initialize() ends with false.
    void hold();
    void resume();
    bool isHeld() const { return m_hold.isHeld(); }

Q_SIGNALS:
    void notificationShown(int id);

private:
    void load();
    void changed();
    void arm();

    QString m_storePath;
    NotificationClock* m_clock;
    NotificationPresenter* m_presenter;
    LocalNotificationSetup m_setup;
    QHash<int, ScheduledNotification> m_pending;
    QTimer m_timer;
    bool m_dirty = false;
    bool m_readFailed = false;
    ServiceHold m_hold;
    int m_droppedAtStart = 0;
    QList<ScheduledNotification> m_missed;   // the dropped ones, until taken
};
