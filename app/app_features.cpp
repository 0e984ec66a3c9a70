/*
 * Passes the registry it is given to thirteen register functions in a fixed order, so the shell
 * learns of the application's features from this one list.
 */
#include "app/app_features.h"

#include "appointments/appointments_feature.h"
#include "calendar/calendar_feature.h"
#include "cheques/cheques_feature.h"
#include "expenses/expenses_feature.h"
#include "invoices/invoices_feature.h"
#include "money/money_feature.h"
#include "printing/printing_feature.h"
#include "products/products_feature.h"
#include "purchases/purchases_feature.h"
#include "reports/reports_feature.h"
#include "settings/settings_feature.h"
#include "sales/sales_feature.h"
#include "staff/staff_feature.h"

void registerFeatures(FeatureRegistry& registry)
{
    // A new feature needs its header above and its call here. The rule that this runs once is kept
    // by the static initialiser in zorvel_app_start().
    registerProductsFeature(registry);
    registerCalendarFeature(registry);
    registerPrintingFeature(registry);
    registerMoneyFeature(registry);
    registerSalesFeature(registry);
    registerChequesFeature(registry);
    registerExpensesFeature(registry);
    registerStaffFeature(registry);
    registerInvoicesFeature(registry);
    registerPurchasesFeature(registry);
    registerReportsFeature(registry);
    registerAppointmentsFeature(registry);
    registerSettingsFeature(registry);
}
