/*
 * Keeps scheduled notifications in memory and in a file, and hands each to a presenter when the
 * clock reaches its time. Scheduling, cancelling and showing alter one table of pending entries
 * and then call changed(), which sets the timer again and queues a single write. The timer, a jump
 * of the clock and the end of a hold all lead to showDue(), the one place where entries leave the
 * table to be shown. The D-Bus presenter opens the bus on first use and reports the outcome of
 * each call by signal.
 */
#include "platform/desktop/desktop_notifications.h"

#include "platform/desktop/notification_file.h"
#include "platform/private_files.h"

#include <QCoro/QCoroSignal>
#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// The longest wait of the timer: the clock is looked at again at least this
// often, so a changed system clock or a wake from sleep is noticed.
constexpr qint64 kLongestWaitMs = 60'000;

// The urgency byte of the Notify call: 0 is low, 1 is normal. Details without an importance give
// 1.
uchar urgencyOf(const QVariantMap& details)
{
    // Low importance asks for a quiet notification; everything else is normal
    // (critical ones would stay on screen until dismissed).
    return details.value(QString::fromLatin1(NotificationDetailKeys::importance)).toString() == QLatin1String("low")
        ? 0 : 1;
}

} // namespace

// ---------------------------------------------------------------- D-Bus

DBusNotificationPresenter::DBusNotificationPresenter(QObject* parent)
    : NotificationPresenter(parent), m_service(QStringLiteral("org.freedesktop.Notifications"))
{
}

DBusNotificationPresenter::DBusNotificationPresenter(QDBusConnection connection, QString service, QObject* parent)
    : NotificationPresenter(parent), m_connection(std::move(connection)), m_service(std::move(service))
{
}

// Opens the session bus on the first call and keeps that connection for later ones; a connection
// given to the constructor is used instead.
QDBusConnection& DBusNotificationPresenter::connection()
{
    if (!m_connection)
        m_connection.emplace(QDBusConnection::sessionBus());
    return *m_connection;
}

// A service that is not running still counts when the bus can start it, because the Notify call
// itself would then launch it.
bool DBusNotificationPresenter::serviceAvailable()
{
    QDBusConnection& bus = connection();
    if (!bus.isConnected() || !bus.interface())
        return false;
    auto* interface = bus.interface();
    if (interface->isServiceRegistered(m_service).value())
        return true;
    return interface->activatableServiceNames().value().contains(m_service);
}

void DBusNotificationPresenter::show(const QString& appName, const ScheduledNotification& notification)
{
    // Copied because the reply arrives after this call has returned, when the notification may be
    // gone.
    const int id = notification.id;
    QDBusConnection& bus = connection();
    if (!bus.isConnected()) {
        Q_EMIT failed(id, QStringLiteral("no session bus"));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(m_service, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    // The urgency hint has to travel as a D-Bus byte, which is what a uchar becomes; a plain int
    // would be sent as a 32-bit number.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(urgencyOf(notification.details)));
    const QString desktopEntry = QCoreApplication::applicationName().toLower();
    if (!desktopEntry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), desktopEntry);
    // The order and exact types form the signature of Notify: the 0 replaces no earlier
    // notification, the empty string names no icon, the empty list offers no actions, and -1
    // leaves the display time to the service.
    call << appName << uint(0) << QString() << notification.title << notification.body << QStringList()
         << hints << int(-1);
    // As a child of the presenter the watcher dies with it, so a late reply never reaches a
    // destroyed object.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, id] {
        watcher->deleteLater();
        QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError())
            Q_EMIT failed(id, reply.error().name() + QStringLiteral(": ") + reply.error().message());
        else
            Q_EMIT shown(id, reply.value());
    });
}

// ---------------------------------------------------------------- scheduler

DesktopLocalNotifications::DesktopLocalNotifications(QString storePath, NotificationClock* clock,
                                                     NotificationPresenter* presenter, QObject* parent)
    : LocalNotifications(parent), m_storePath(std::move(storePath)), m_clock(clock), m_presenter(presenter)
{
    m_clock->setParent(this);
    m_presenter->setParent(this);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DesktopLocalNotifications::showDue);
    connect(m_clock, &NotificationClock::jumped, this, &DesktopLocalNotifications::showDue);
    connect(m_presenter, &NotificationPresenter::failed, this, [](int id, const QString& reason) {
        qWarning().noquote() << "[LocalNotifications] notification" << id << "could not be shown:" << reason;
    });
    // The table has to be filled before arm() looks for its earliest entry.
    load();
    arm();
}

DesktopLocalNotifications::~DesktopLocalNotifications()
{
    // Ends a waiting initialize() first. The write queued by changed() cannot run once this object
    // is gone, so it is made up for here.
    m_hold.close();
    if (m_dirty)
        flush();
}

void DesktopLocalNotifications::load()
{
    QFile file(m_storePath);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        // Remembered so that pending() throws instead of passing off an unreadable file as an
        // empty list.
        m_readFailed = true;
        qWarning().noquote() << "[LocalNotifications] cannot read" << m_storePath << file.errorString();
        return;
    }
    const QDateTime now = m_clock->now();
    for (const ScheduledNotification& n : readNotificationFile(file.readAll())) {
        // An entry due exactly now counts as missed too; only later ones are kept.
        if (n.at <= now) {
            ++m_droppedAtStart;
            m_missed.append(n);
            continue;
        }
        m_pending.insert(n.id, n);
    }
    if (m_droppedAtStart > 0) {
        qInfo().noquote() << "[LocalNotifications]" << m_droppedAtStart
                          << "reminder(s) whose time passed while the program was closed were dropped";
        // Writes the file again without the dropped entries, so that the next start does not
        // report them a second time.
        changed();
    }
}

bool DesktopLocalNotifications::flush()
{
    m_dirty = false;
    QList<ScheduledNotification> list = m_pending.values();
    // The hash has no fixed order; sorting puts the entries into the file by time.
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
    // Customers' names, cheque numbers and amounts: the owner's alone.
    makePrivateFolder(QFileInfo(m_storePath).absolutePath());
    QString error;
    if (!writePrivateFile(m_storePath, notificationFileBytes(list), &error)) {
        qWarning().noquote() << "[LocalNotifications] cannot write" << m_storePath << error;
        return false;
    }
    return true;
}

void DesktopLocalNotifications::changed()
{
    // Runs even when a write is already queued, since each change can move the earliest time.
    arm();
    if (m_dirty)
        return;
    m_dirty = true;
    // A rebuild cancels and schedules hundreds one after the other: write once after it.
    QTimer::singleShot(0, this, [this] {
        // A direct flush() in the meantime has already cleared the flag, and the file is then not
        // written twice.
        if (m_dirty)
            flush();
    });
}

// Sets the timer for the earliest entry, within 0 to 60000 ms. One due in ten minutes (600000 ms)
// gives a wait of 60000; showDue() then finds nothing and arms again. One already past gives 0 and
// is shown on the next turn of the event loop.
void DesktopLocalNotifications::arm()
{
    if (m_pending.isEmpty()) {
        m_timer.stop();
        return;
    }
    QDateTime earliest;
    for (const auto& n : std::as_const(m_pending)) {
        if (!earliest.isValid() || n.at < earliest)
            earliest = n.at;
    }
    const qint64 wait = std::clamp<qint64>(m_clock->now().msecsTo(earliest), 0, kLongestWaitMs);
    m_timer.start(std::chrono::milliseconds(wait));
}

void DesktopLocalNotifications::hold()
{
    m_hold.hold();
}

void DesktopLocalNotifications::resume()
{
    if (m_hold.resume())
        showDue();
}

// Returning early while held also leaves the timer unarmed: with an overdue entry arm() would
// choose a wait of 0 and fire without pause. resume() comes back here to catch up.
void DesktopLocalNotifications::showDue()
{
    // What comes due while held stays pending until resume().
    if (m_hold.isHeld())
        return;
    const QDateTime now = m_clock->now();
    QList<ScheduledNotification> due;
    // Due entries are taken out before the first is shown, so a slot of notificationShown may
    // schedule or cancel without disturbing this loop.
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->at <= now) {
            due.append(*it);
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
    const QString appName = m_setup.appName.isEmpty() ? QCoreApplication::applicationName() : m_setup.appName;
    for (const auto& n : due) {
        m_presenter->show(appName, n);
        // Tells that the entry was handed to the presenter; a failure reported later is logged and
        // does not put it back.
        Q_EMIT notificationShown(n.id);
    }
    if (!due.isEmpty())
        changed();
    else
        arm();
}

QCoro::Task<bool> DesktopLocalNotifications::initialize(LocalNotificationSetup setup)
{
    // Stored before the wait, so that the application name is known when resume() shows what came
    // due.
    m_setup = std::move(setup);
    const bool open = co_await m_hold.wait();
    // The wait ends with false when this object is being destroyed, so no member may be touched
    // from here on.
    if (!open)
        co_return false;
    // Only the D-Bus presenter can be asked for its service; another presenter counts as
    // available.
    auto* dbus = qobject_cast<DBusNotificationPresenter*>(m_presenter);
    const bool available = !dbus || dbus->serviceAvailable();
    if (!available)
        qWarning().noquote() << "[LocalNotifications] no desktop notification service on the session bus";
    showDue();
    co_return available;
}

QCoro::Task<void> DesktopLocalNotifications::schedule(ScheduledNotification notification)
{
    if (!notification.at.isValid())
        throw std::runtime_error("a notification needs a valid time");
    // An id already pending is replaced, which moves its time. A time in the past is accepted and
    // shown as soon as the timer fires.
    m_pending.insert(notification.id, std::move(notification));
    changed();
    co_return;
}

QCoro::Task<void> DesktopLocalNotifications::cancel(int id)
{
    // An unknown id changes nothing and so causes no write.
    if (m_pending.remove(id))
        changed();
    co_return;
}

QCoro::Task<QList<ScheduledNotification>> DesktopLocalNotifications::pending()
{
    if (m_readFailed)
        throw std::runtime_error("the kept notifications could not be read");
    QList<ScheduledNotification> list = m_pending.values();
    // Equal times are ordered by id, because the hash could otherwise return them in a different
    // order each time.
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a.at != b.at ? a.at < b.at : a.id < b.id;
    });
    co_return list;
}
