#pragma once

#include "tools/standin/standin_server.h"

// The five reports of the stand-in, computed on every request from what it
// stores, so that they agree with its lists:
// - GET "/report/monthly-sales" ("fromDate", "toDate": y-mm-dd, local days,
//   the invoice list's own date filter over "created_at"): the sales
//   invoices that are not cancelled, by Jalali month of their date; an
//   invoice's sales are its "total", its profit the total less the lines'
//   purchase cost (quantity × unit factor × the product's "buy_price"); the
//   expenses are the active ones of the expense list over "date";
// - GET "/report/expense-monthly": the active expenses by Jalali month;
// - GET "/report/payment-status": every invoice by "payment_status";
// - GET "/report/top-products" ("limit", default 5): the lines of the
//   invoices that are not cancelled, by product, best sales first;
// - GET "/report/open-invoices": the invoices that are not cancelled with
//   money left ("remaining_amount" > 0), by status, with that amount.
// - GET "/dashboard/menus": the owner's summary: the bank and cash boxes'
//   current balances, debtor and creditor customers, open ("pending") and
//   part-paid invoices with what is left, the profit overall and of the
//   current Jalali month (as the monthly sales report works it out).
// The stand-in keeps no purchases, so none enter the reports. Staff accounts
// are refused (403), as the reports are the owner's.
class StandinReports : public StandinModule {
public:
    void install(StandinServer& server) override;

private:
    StandinServer* m_server = nullptr;
};
