#include "platform/desktop/network_connectivity.h"

#include <QNetworkInformation>

namespace {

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

bool NetworkConnectivity::ensureBackend()
{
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
    if (!ensureBackend())
        return {Kind::Other};
    auto* info = QNetworkInformation::instance();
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
    m_hold.close();
}

void NetworkConnectivity::hold()
{
    m_hold.hold();
}

void NetworkConnectivity::resume()
{
    m_hold.resume();
}

QCoro::Task<Connectivity::Kinds> NetworkConnectivity::check()
{
    const bool open = co_await m_hold.wait();
    // Closed meanwhile: the backend is not loaded any more.
    if (!open)
        co_return Kinds{Kind::Other};
    co_return current();
}
