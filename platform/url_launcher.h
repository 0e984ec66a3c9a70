#pragma once

#include "platform/platform_export.h"

#include <QObject>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <stdexcept>

// Opening a link failed with an error (not merely "nothing can open it");
// what() says why.
class ZORVEL_PLATFORM_EXPORT UrlLaunchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The link opener: hands a link (a web page, a messenger chat, "tel:") to the
// application the system has for it.
class ZORVEL_PLATFORM_EXPORT UrlLauncher : public QObject {
    Q_OBJECT
public:
    enum class Mode {
        PlatformDefault,       // whatever the platform does with such a link
        ExternalApplication,   // in an application of its own, outside this program
    };
    Q_ENUM(Mode)

    using QObject::QObject;

    // True when some application on this computer can open the link.
    virtual QCoro::Task<bool> canLaunch(QUrl url) = 0;
    // Opens the link; false when nothing could open it. Throws UrlLaunchError
    // when the attempt itself failed.
    virtual QCoro::Task<bool> launch(QUrl url, Mode mode) = 0;
};
