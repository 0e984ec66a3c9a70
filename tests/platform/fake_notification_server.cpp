/*
 * Plays the desktop's notification service for tests: start() exports the object and claims the
 * service name, then each Notify call that arrives is stored in received and announced with
 * notified(). The constructor opens a named bus connection, which start() needs and the destructor
 * gives up together with the name and the object.
 */
#include "tests/platform/fake_notification_server.h"

namespace {
const QString kName = QStringLiteral("fake-notification-server");
}

FakeNotificationServer::FakeNotificationServer()
    : m_connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kName))
{
}

FakeNotificationServer::~FakeNotificationServer()
{
    if (m_connection.isConnected()) {
        m_connection.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        m_connection.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    }
    // m_connection still refers to the connection here, so it closes only when that member is
    // destroyed just after this body.
    QDBusConnection::disconnectFromBus(kName);
}

bool FakeNotificationServer::start()
{
    if (!m_connection.isConnected())
        return false;
    // The object is registered before the name, so a caller that sees the name also finds the
    // object.
    return m_connection.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                       QDBusConnection::ExportAllSlots)
        && m_connection.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

uint FakeNotificationServer::Notify(const QString& appName, uint replacesId, const QString& icon,
                                    const QString& summary, const QString& body, const QStringList& actions,
                                    const QVariantMap& hints, int timeout)
{
    received.append(Received{appName, replacesId, icon, summary, body, actions, hints, timeout});
    Q_EMIT notified();
    // Gives a fresh id, counting from 1, even when replacesId names an earlier notification.
    return m_nextId++;
}

QStringList FakeNotificationServer::GetCapabilities()
{
    return {QStringLiteral("body")};
}

QString FakeNotificationServer::GetServerInformation(QString& vendor, QString& version, QString& specVersion)
{
    vendor = QStringLiteral("zorvel-tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("fake-notification-server");
}

void FakeNotificationServer::CloseNotification(uint id)
{
    Q_UNUSED(id);
}

bool haveSessionBus()
{
    // The address is tested first, so without one no connection is attempted.
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && QDBusConnection::sessionBus().isConnected();
}
