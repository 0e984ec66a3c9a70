#pragma once

#include "platform/platform_export.h"

#include <QObject>
#include <QString>

// The device and application facts sent to the server.
class ZORVEL_PLATFORM_EXPORT DeviceInfo : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QString deviceModel() const = 0;   // the operating system's product name
    virtual QString appVersion() const = 0;    // "2.2.6"
    virtual QString buildNumber() const = 0;   // "1"
};
