/*
 * Hands one object of each feature module to the server, in a fixed sequence. Ownership passes
 * with each unique_ptr, so nothing here keeps a module or touches it again. A new feature needs
 * its include above and its own addModule call below.
 */
#include "tools/standin/standin_modules.h"

#include "tools/standin/standin_app_version.h"
#include "tools/standin/standin_appointments.h"
#include "tools/standin/standin_calendar.h"
#include "tools/standin/standin_catalog.h"
#include "tools/standin/standin_customer_summary.h"
#include "tools/standin/standin_cheques.h"
#include "tools/standin/standin_expenses.h"
#include "tools/standin/standin_money.h"
#include "tools/standin/standin_invoices.h"
#include "tools/standin/standin_pickers.h"
#include "tools/standin/standin_purchases.h"
#include "tools/standin/standin_reports.h"
#include "tools/standin/standin_server.h"
#include "tools/standin/standin_staff.h"
#include "tools/standin/standin_stock.h"

void installStandinModules(StandinServer& server)
{
    // Sign-in, session and profile are built in (StandinAuth); each feature
    // adds its module here.
    server.addModule(std::make_unique<StandinAppVersion>());
    server.addModule(std::make_unique<StandinCatalog>());
    server.addModule(std::make_unique<StandinStock>());
    server.addModule(std::make_unique<StandinCalendar>());
    server.addModule(std::make_unique<StandinMoney>());
    // Stays after StandinMoney: the invoices module seeds customers, bank accounts and cash boxes
    // only where no other module has, so the records and balances set up by StandinMoney are meant
    // to be there first.
    server.addModule(std::make_unique<StandinInvoices>());
    server.addModule(std::make_unique<StandinPurchases>());
    server.addModule(std::make_unique<StandinCustomerSummary>());
    server.addModule(std::make_unique<StandinCheques>());
    server.addModule(std::make_unique<StandinExpenses>());
    server.addModule(std::make_unique<StandinPickers>());
    server.addModule(std::make_unique<StandinStaff>());
    server.addModule(std::make_unique<StandinAppointments>());
    server.addModule(std::make_unique<StandinReports>());
}
