#include "platform/desktop/default_route.h"

#include <QList>

namespace {

constexpr unsigned kRouteUp = 0x0001;       // RTF_UP
constexpr unsigned kRouteReject = 0x0200;   // RTF_REJECT

bool allZero(const QByteArray& hex)
{
    return !hex.isEmpty() && hex.count('0') == hex.size();
}

bool usable(const QByteArray& flagsHex, const QByteArray& interface)
{
    bool ok = false;
    const unsigned flags = flagsHex.toUInt(&ok, 16);
    return ok && (flags & kRouteUp) && !(flags & kRouteReject) && interface != "lo";
}

// Fields of each line after the first `skip` lines, split on white space.
QList<QList<QByteArray>> rows(const QByteArray& table, int skip)
{
    QList<QList<QByteArray>> out;
    const QList<QByteArray> lines = table.split('\n');
    for (qsizetype i = skip; i < lines.size(); ++i) {
        const QByteArray line = lines[i].simplified();
        if (!line.isEmpty())
            out.append(line.split(' '));
    }
    return out;
}

} // namespace

bool hasDefaultRoute(const QByteArray& ipv4Routes, const QByteArray& ipv6Routes)
{
    // Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT (a header line first)
    for (const QList<QByteArray>& f : rows(ipv4Routes, 1)) {
        if (f.size() >= 8 && allZero(f[1]) && allZero(f[7]) && usable(f[3], f[0]))
            return true;
    }
    // Destination PrefixLength Source PrefixLength NextHop Metric RefCnt Use Flags Iface (no header)
    for (const QList<QByteArray>& f : rows(ipv6Routes, 0)) {
        if (f.size() >= 10 && allZero(f[0]) && allZero(f[1]) && usable(f[8], f[9]))
            return true;
    }
    return false;
}
