#pragma once

#include "tools/standin/standin_server.h"

// Cheques in the stand-in: the generic collection "/checkbank" (list, search,
// the month filter over "due_date", create) with the create checked and
// fixed up like the real server does ("price" stored as a number, "status"
// "pending"), and the two status routes:
//   PATCH /checkbank/<id>/status {"status": "cleared"|"bounced"} and
//   PATCH /checkbank/<id>/cancel,
// each for a pending cheque only, stamping "cleared_at", "bounced_at" or
// "canceled_at". A staff account needs "checkbank.update" for both.
class StandinCheques : public StandinModule {
public:
    void install(StandinServer& server) override;

private:
    StandinReply changeStatus(const StandinRequest& request, const QString& status);

    StandinServer* m_server = nullptr;
};
