#pragma once

#include "core/state/provider.h"
#include "platform/scheduled_notification.h"

#include <QObject>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>

class AppContainer;

// The one notification that sums up the reminders whose time passed while
// the program was closed.
inline constexpr int kMissedRemindersNotificationId = 199999999;
inline const QString kMissedRemindersPayload = QStringLiteral("missed-reminders");
inline const QString kMissedRemindersTitle = QStringLiteral("یادآوری‌های جامانده");

// The summary's text: how many passed, then each title with its count, in
// the order they first came: "3 یادآوری هنگام بسته بودن برنامه گذشت: سررسید
// چک (2)، نوبت (1)". Empty for none.
QString missedRemindersBody(const QList<ScheduledNotification>& missed);

// Keeps the reminders current while the program runs: at start it sums up the
// reminders missed while the program was closed in one notification and
// rebuilds the reminders (when someone is signed in); then it rebuilds them
// once a day, a few minutes after midnight on the notification clock.
class ReminderUpkeep : public QObject {
    Q_OBJECT
public:
    explicit ReminderUpkeep(AppContainer& container, QObject* parent = nullptr);

    // The start-up work: the summary at once, the rebuild `startDelay` later;
    // arms the daily rebuild.
    QCoro::Task<void> start();
    static constexpr std::chrono::milliseconds startDelay{3000};
    // Shows the summary of the missed reminders once (nothing when none).
    QCoro::Task<void> announceMissed();
    // The daily rebuild (also run by the timer), then the timer armed again.
    void runDaily();
    // How long until the next daily rebuild, from the notification clock.
    qint64 msUntilNextDailyRun() const;
    const QTimer& dailyTimer() const { return m_daily; }

private:
    void armDaily();
    QCoro::Task<void> rebuildIfSignedIn();

    AppContainer& m_container;
    QTimer m_daily;
};

extern const Provider<ReminderUpkeep> reminderUpkeepProvider;
