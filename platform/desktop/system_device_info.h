/*
 * Declares the desktop's device facts; the version block is kept by value, so version and build
 * number stay as constructed.
 */
#pragma once

#include "platform/device_info.h"
#include "platform/version_block.h"

class ZORVEL_PLATFORM_EXPORT SystemDeviceInfo : public DeviceInfo {
    Q_OBJECT
public:
    explicit SystemDeviceInfo(VersionBlock version, QObject* parent = nullptr);

    QString deviceModel() const override;
    QString appVersion() const override;
    QString buildNumber() const override;

private:
    VersionBlock m_version;
};
