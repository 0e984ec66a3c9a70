#pragma once

#include "platform/connectivity.h"
#include "platform/desktop/service_hold.h"

#include <QTimer>

// The connection state. On Linux: connected while the kernel has a usable
// default route (default_route.h), read from /proc; while anything listens
// to changed() the tables are read again every two seconds. (The monitor
// Qt's QNetworkInformation loads here reports the same, but maps GLib's GIO
// into the program for it.) Elsewhere: QNetworkInformation, loaded on first
// use with the reachability feature. When nothing can be known the computer
// counts as connected, so that a missing monitor never blocks the user.
class ZORVEL_PLATFORM_EXPORT NetworkConnectivity : public Connectivity {
    Q_OBJECT
public:
    explicit NetworkConnectivity(QObject* parent = nullptr);
    // Checks still held then end with {Other} (nothing known) instead of waiting for good.
    ~NetworkConnectivity() override;

    QCoro::Task<Kinds> check() override;

    // The state as the backend reports it now.
    Kinds current();

    // Checks asked for while held wait for resume() before the backend is
    // loaded (the host holds it back until its window's first frame is shown:
    // loading the backends takes a while and no first frame needs them).
    void hold();
    void resume();
    bool isHeld() const { return m_hold.isHeld(); }
    // Whether the routing tables are being read again for changed().
    bool isWatching() const { return m_poll.isActive(); }

protected:
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    bool ensureBackend();
    void watchChanges();

    QTimer m_poll;
    Kinds m_last;

    bool m_tried = false;
    bool m_loaded = false;
    ServiceHold m_hold;
};
