/*
 * Keeps the reminders current through two paths. start() arms the daily timer, delays a first
 * rebuild and announces the missed reminders at once; the timer's slot starts a rebuild and arms
 * the timer again. The daily run and the summary are both timed by the notification service's
 * clock, not by the computer's own time zone.
 */
#include "calendar/reminder_upkeep.h"

#include "calendar/reminder_scheduler.h"
#include "core/async/detached.h"
#include "core/net/session_service.h"
#include "core/state/app_container.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>

QString missedRemindersBody(const QList<ScheduledNotification>& missed)
{
    if (missed.isEmpty())
        return {};
    QStringList titles;
    QHash<QString, int> counts;
    for (const ScheduledNotification& n : missed) {
        // The hash has no order, so the list keeps the titles as first met: A, B, A gives {A, B}
        // with the counts 2 and 1.
        if (!counts.contains(n.title))
            titles.append(n.title);
        ++counts[n.title];
    }
    QStringList parts;
    for (const QString& title : std::as_const(titles))
        parts.append(title + QStringLiteral(" (") + QString::number(counts.value(title)) + u')');
    return QString::number(missed.size()) + QStringLiteral(" یادآوری هنگام بسته بودن برنامه گذشت: ")
           + parts.join(QStringLiteral("، "));
}

ReminderUpkeep::ReminderUpkeep(AppContainer& container, QObject* parent) : QObject(parent), m_container(container)
{
    m_daily.setSingleShot(true);
    connect(&m_daily, &QTimer::timeout, this, &ReminderUpkeep::runDaily);
}

QCoro::Task<void> ReminderUpkeep::start()
{
    armDaily();
    // The rebuild waits until the first screen is up (the keyring and the
    // server are slow to reach at start).
    QTimer::singleShot(startDelay, this, [this] { runDetached(rebuildIfSignedIn(), "[ReminderUpkeep] start"); });
    // Awaited last, so a failure here finds the daily timer and the first rebuild already armed.
    co_await announceMissed();
}

QCoro::Task<void> ReminderUpkeep::rebuildIfSignedIn()
{
    // This object may be deleted while the token is read, and m_container is reached through it,
    // so it is checked before use.
    QPointer<ReminderUpkeep> self(this);
    // Before anyone signs in there is nothing to ask for; the calendar and
    // the daily rebuild cover the rest.
    std::optional<QString> token;
    try {
        token = co_await m_container.read(sessionServiceProvider).readAccessToken();
    } catch (...) {
        qWarning().noquote() << "[ReminderUpkeep] session unreadable:" << currentExceptionText();
    }
    if (self && token && !token->isEmpty())
        triggerReminderRefresh(m_container);
}

QCoro::Task<void> ReminderUpkeep::announceMissed()
{
    NotificationService& service = m_container.read(notificationServiceProvider);
    co_await service.ready();
    QList<ScheduledNotification> missed;
    // The summary's own payload has neither prefix, so a summary that was itself missed is not
    // counted in the next one.
    for (const ScheduledNotification& n : service.takeMissed()) {
        if (n.payload.startsWith(kReminderPayloadPrefix) || n.payload.startsWith(kOldChequePayloadPrefix))
            missed.append(n);
    }
    if (missed.isEmpty())
        co_return;
    std::stable_sort(missed.begin(), missed.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
    QString title = kMissedRemindersTitle;
    QString body = missedRemindersBody(missed);
    // The service ignores a time that is not after now, hence two seconds ahead.
    QDateTime at = service.now().addSecs(2);
    QString payload = kMissedRemindersPayload;
    co_await service.scheduleReminderNotification(kMissedRemindersNotificationId, std::move(title), std::move(body),
                                                  std::move(at), std::move(payload));
}

void ReminderUpkeep::runDaily()
{
    triggerReminderRefresh(m_container);
    armDaily();
}

qint64 ReminderUpkeep::msUntilNextDailyRun() const
{
    const QDateTime now = m_container.read(notificationServiceProvider).now();
    QDateTime next(now.date(), QTime(0, 5), now.timeZone());
    // At 23:50 the next run is 15 minutes away; at exactly 00:05 it is a full day away, not zero.
    if (next <= now)
        next = QDateTime(now.date().addDays(1), QTime(0, 5), now.timeZone());
    // If the timer fires a little early, say 100 ms before 00:05, the next run is put 60 seconds
    // off instead of 100 ms, which prevents a quick burst of rebuilds.
    return std::max<qint64>(60 * 1000, now.msecsTo(next));
}

void ReminderUpkeep::armDaily()
{
    m_daily.start(std::chrono::milliseconds(msUntilNextDailyRun()));
}

const Provider<ReminderUpkeep> reminderUpkeepProvider{
    [](AppContainer& c) { return makeShared<ReminderUpkeep>(c); }};
