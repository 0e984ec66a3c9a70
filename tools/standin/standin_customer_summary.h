#pragma once

#include "tools/standin/standin_server.h"

// A customer's history as the server summarises it: GET
// "/customer/<id>/summary" gives {"success", "data": {"customer": {"name",
// "phone"}, "totalWithdrawal", "totalDeposit", "balance", "invoices": [...]}},
// worked out from the stored invoices at each request: what the customer was
// sold (invoices not cancelled), what they paid, and the difference (above 0:
// the customer owes). Each invoice gives "invoice_number", "date", "total",
// "payment_status" and its "items" ("product_name", "product_id",
// "quantity", "price", "total").
class StandinCustomerSummary : public StandinModule {
public:
    void install(StandinServer& server) override;
};
