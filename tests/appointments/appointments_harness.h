#pragma once

#include "tests/support/screen_harness.h"
#include "tools/standin/standin_resources.h"

#include <QList>

// A window over a stand-in of its own (1024x700), with the owner or `phone`
// signed in, and the stand-in's collections and received requests at hand.
class AppointmentsStandinHarness : public StandinScreenHarness {
public:
    explicit AppointmentsStandinHarness(const QString& phone = StandinAuth::ownerPhone)
        : StandinScreenHarness(QSize(1024, 700), phone)
    {
    }

    StandinCollection& collection(const QString& path) { return server->resources().collection(path); }

    // The requests of `method` received for `path`, in order.
    QList<StandinRecord> requestsOf(const QByteArray& method, const QString& path)
    {
        QList<StandinRecord> found;
        for (const StandinRecord& r : standin().requests(path))
            if (r.method == method)
                found << r;
        return found;
    }
};
