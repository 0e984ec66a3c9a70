#pragma once

#include "platform/connectivity.h"
#include "platform/desktop/service_hold.h"

// The connection state from QNetworkInformation (loaded on first use with the
// reachability feature). On Linux its only working backend reports "online"
// whenever a default route exists. Without any backend the computer counts as
// online, so that a missing monitor never blocks the user.
class ZORVEL_PLATFORM_EXPORT NetworkConnectivity : public Connectivity {
    Q_OBJECT
public:
    using Connectivity::Connectivity;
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

private:
    bool ensureBackend();

    bool m_tried = false;
    bool m_loaded = false;
    ServiceHold m_hold;
};
