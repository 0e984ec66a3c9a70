#include "core/util/time_zone.h"

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

void readTimeZoneOnce()
{
#ifndef Q_OS_WIN
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    // The C library's own spelling of "the system's zone"; Qt reads it as such too.
    qputenv("TZ", ":/etc/localtime");
    tzset();
#endif
}
