#pragma once

#include "tools/standin/standin_server.h"

// Expenses in the stand-in: the generic collection "/expense" (list, search,
// the month filter over "date", export, edit of title and description only)
// and two routes of their own:
//   POST /expense: checks the form's fields, refuses an amount above the
//     account's current balance, stores the expense ("active", dated now) and
//     takes the amount out of its cash box or bank account (a withdrawal in
//     the account's history);
//   PUT /expense/<id>/cancel: marks an active expense "canceled" and puts the
//     amount back (a deposit).
// A staff account needs "expense.add" / "expense.update".
class StandinExpenses : public StandinModule {
public:
    void install(StandinServer& server) override;

private:
    StandinReply create(const StandinRequest& request);
    StandinReply cancel(const StandinRequest& request);

    StandinServer* m_server = nullptr;
};
