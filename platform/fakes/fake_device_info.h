/*
 * Device facts a test can change at any time: each getter returns its public field's current
 * value, starting from fixed defaults.
 */
#pragma once

#include "platform/device_info.h"

class FakeDeviceInfo : public DeviceInfo {
    Q_OBJECT
public:
    using DeviceInfo::DeviceInfo;

    QString deviceModel() const override { return model; }
    QString appVersion() const override { return version; }
    QString buildNumber() const override { return build; }

    QString model = QStringLiteral("Test Desktop 1");
    QString version = QStringLiteral("2.2.6");
    QString build = QStringLiteral("1");
};
