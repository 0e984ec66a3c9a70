#pragma once

#include "tools/standin/standin_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

// The calendar of the stand-in: GET /calendar/events and /calendar/overdue,
// made from the stored cheques ("/checkbank", by "due_date"), sales invoices
// with money left to settle ("/invoice", by "due_date"), their shipping
// ("/invoice", by "delivery_date") and appointments ("/appointment", by
// "start_at"). Nothing of its own is stored.
class StandinCalendar : public StandinModule {
public:
    void install(StandinServer& server) override;

    // Every event of the stored records (done ones too), earliest first.
    QJsonArray allEvents() const;
    // At most this many events are answered; the kinds cut off are named in "truncated".
    static constexpr int maxEvents = 500;

private:
    StandinServer* m_server = nullptr;
};
