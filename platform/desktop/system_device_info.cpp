/*
 * Takes the device model from Qt's description of the operating system, and the version and build
 * number from the block given at construction.
 */
#include "platform/desktop/system_device_info.h"

#include <QSysInfo>

#include <utility>

SystemDeviceInfo::SystemDeviceInfo(VersionBlock version, QObject* parent)
    : DeviceInfo(parent), m_version(std::move(version))
{
}

QString SystemDeviceInfo::deviceModel() const { return QSysInfo::prettyProductName(); }
QString SystemDeviceInfo::appVersion() const { return m_version.version(); }
QString SystemDeviceInfo::buildNumber() const { return m_version.buildNumber(); }
