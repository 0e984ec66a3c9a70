#pragma once

#include "platform/platform_export.h"

#include <QByteArray>

// Whether the kernel's routing tables (the text of /proc/net/route and
// /proc/net/ipv6_route) hold a usable default route: one that is up, not a
// reject route and not on the loopback interface. A computer with one counts
// as connected, as the desktop's own network monitors count it.
ZORVEL_PLATFORM_EXPORT bool hasDefaultRoute(const QByteArray& ipv4Routes, const QByteArray& ipv6Routes);
