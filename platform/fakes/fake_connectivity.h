#pragma once

#include "platform/connectivity.h"

// A connection state that tests set; `setKinds` reports the change.
class FakeConnectivity : public Connectivity {
    Q_OBJECT
public:
    using Connectivity::Connectivity;

    QCoro::Task<Kinds> check() override;

    void setKinds(const Kinds& kinds);
    void setOnline() { setKinds({Kind::Wifi}); }
    void setOffline() { setKinds({Kind::None}); }

    // How many listeners the change signal has (a dialog that subscribed twice shows here).
    int subscriberCount() const { return receivers(SIGNAL(changed(Connectivity::Kinds))); }

    Kinds kinds{Kind::Wifi};
    int checkCount = 0;
};
