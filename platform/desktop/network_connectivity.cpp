/*
 * Answers whether and how the computer is connected, from one of two sources picked at compile
 * time: the kernel's routing tables on Linux, QNetworkInformation elsewhere. Both checks and
 * change reports get their answer from current(). On Linux a timer compares successive answers,
 * and it runs only while changed() has listeners; elsewhere the backend's own signals lead to
 * changed(). A hold delays check() and the start of the timer until resume().
 */
#include "platform/desktop/network_connectivity.h"

#include "platform/desktop/default_route.h"

#include <QFile>
#include <QMetaMethod>
#include <QNetworkInformation>

namespace {

#if defined(Q_OS_LINUX)
constexpr bool kRoutesFromProc = true;
#else
constexpr bool kRoutesFromProc = false;
#endif

// This bounds how late a change is noticed; a route that goes and comes back between two reads is
// not reported.
constexpr int kPollMs = 2000;

// {None} without a default route; {Other} with one, or when the tables
// cannot be read.
Connectivity::Kinds fromRoutes()
{
    QFile ipv4(QStringLiteral("/proc/net/route"));
    QFile ipv6(QStringLiteral("/proc/net/ipv6_route"));
    const bool read4 = ipv4.open(QIODevice::ReadOnly);
    const bool read6 = ipv6.open(QIODevice::ReadOnly);
    if (!read4 && !read6)
        return {Connectivity::Kind::Other};
    // A table that did not open counts as empty, so the other one decides alone.
    const bool connected = hasDefaultRoute(read4 ? ipv4.readAll() : QByteArray(),
                                           read6 ? ipv6.readAll() : QByteArray());
    return {connected ? Connectivity::Kind::Other : Connectivity::Kind::None};
}

Connectivity::Kind kindOf(QNetworkInformation::TransportMedium medium)
{
    switch (medium) {
    case QNetworkInformation::TransportMedium::Ethernet:
        return Connectivity::Kind::Ethernet;
    case QNetworkInformation::TransportMedium::WiFi:
        return Connectivity::Kind::Wifi;
    case QNetworkInformation::TransportMedium::Cellular:
        return Connectivity::Kind::Mobile;
    case QNetworkInformation::TransportMedium::Bluetooth:
        return Connectivity::Kind::Bluetooth;
    case QNetworkInformation::TransportMedium::Unknown:
        break;
    }
    return Connectivity::Kind::Other;
}

} // namespace

NetworkConnectivity::NetworkConnectivity(QObject* parent) : Connectivity(parent)
{
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        const Kinds now = current();
        // The new state is stored as it is compared: going from {None} to {Other} emits once, and
        // the next tick finds {Other} twice and stays silent.
        if (now != std::exchange(m_last, now))
            Q_EMIT changed(now);
    });
}

// A listener to changed() came or went: the watch follows once the
// connection is complete (these are called while it is being made).
void NetworkConnectivity::connectNotify(const QMetaMethod& signal)
{
    if (kRoutesFromProc && signal == QMetaMethod::fromSignal(&Connectivity::changed))
        QMetaObject::invokeMethod(this, &NetworkConnectivity::watchChanges, Qt::QueuedConnection);
}

void NetworkConnectivity::disconnectNotify(const QMetaMethod& signal)
{
    // The same handling serves both directions, because watchChanges() itself looks whether any
    // listener is left.
    connectNotify(signal);
}

// Reads the tables again every two seconds while changed() has listeners
// (Linux; the other systems' monitor tells of changes itself).
void NetworkConnectivity::watchChanges()
{
    if (!kRoutesFromProc || m_hold.isHeld())
        return;
    if (!isSignalConnected(QMetaMethod::fromSignal(&Connectivity::changed))) {
        m_poll.stop();
    } else if (!m_poll.isActive()) {
        // The starting point is read before the timer runs, so the first tick reports only what
        // changed since then.
        m_last = current();
        m_poll.start();
    }
}

bool NetworkConnectivity::ensureBackend()
{
    // One attempt is made and its result kept: a failed load is not repeated, and the signals
    // below are connected only once.
    if (m_tried)
        return m_loaded;
    m_tried = true;
    m_loaded = QNetworkInformation::instance()
        || QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (auto* info = QNetworkInformation::instance()) {
        const auto notify = [this] { Q_EMIT changed(current()); };
        connect(info, &QNetworkInformation::reachabilityChanged, this, notify);
        connect(info, &QNetworkInformation::transportMediumChanged, this, notify);
    }
    return m_loaded;
}

Connectivity::Kinds NetworkConnectivity::current()
{
    if (kRoutesFromProc)
        return fromRoutes();
    if (!ensureBackend())
        return {Kind::Other};
    auto* info = QNetworkInformation::instance();
    // Only Disconnected counts as offline; Site over WiFi, for example, still gives {Wifi}.
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
        return {Kind::None};
    case QNetworkInformation::Reachability::Unknown:
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        break;
    }
    return {kindOf(info->transportMedium())};
}

NetworkConnectivity::~NetworkConnectivity()
{
    // Waiting checks are resumed inside this call, while the members still exist.
    m_hold.close();
}

void NetworkConnectivity::hold()
{
    m_hold.hold();
}

void NetworkConnectivity::resume()
{
    m_hold.resume();
    // Must follow the release, since watchChanges() does nothing while held; it picks up listeners
    // that connected meanwhile.
    watchChanges();
}

QCoro::Task<Connectivity::Kinds> NetworkConnectivity::check()
{
    const bool open = co_await m_hold.wait();
    // Closed meanwhile: the backend is not loaded any more.
    if (!open)
        co_return Kinds{Kind::Other};
    co_return current();
}
