#pragma once

#include "platform/platform_export.h"

#include <QString>

// The host executable's version block, handed to the application at start.
struct ZORVEL_PLATFORM_EXPORT VersionBlock {
    QString productVersion;   // "2.2.6+1"
    QString companyName;
    QString productName;
    QString fileDescription;
    QString internalName;
    QString originalFilename;

    // "2.2.6+1" -> "2.2.6" and "1"; without "+" the build is empty.
    QString version() const;
    QString buildNumber() const;
};
