#pragma once

#include "platform/connectivity.h"

// The connection state from QNetworkInformation (loaded on first use with the
// reachability feature). On Linux its only working backend reports "online"
// whenever a default route exists. Without any backend the computer counts as
// online, so that a missing monitor never blocks the user.
class ZORVEL_PLATFORM_EXPORT NetworkConnectivity : public Connectivity {
    Q_OBJECT
public:
    using Connectivity::Connectivity;

    QCoro::Task<Kinds> check() override;

    // The state as the backend reports it now.
    Kinds current();

private:
    bool ensureBackend();

    bool m_tried = false;
    bool m_loaded = false;
};
