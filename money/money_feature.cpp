#include "money/money_feature.h"

#include "money/account_history.h"
#include "money/account_lists.h"
#include "money/customer_payments.h"
#include "core/state/app_container.h"
#include "money/customer_history_screen.h"
#include "money/customers_lists.h"
#include "money/money_actions.h"
#include "shell/app/feature_registry.h"
#include "widgets/nav/route_not_found_page.h"

namespace {

// A route whose argument is a `Record` (or its JSON object); any other
// argument opens the not-found page.
template <typename Record>
RouteTable::PageFactory recordRoute(const QString& name, std::function<QWidget*(const Record&)> page)
{
    return [name, page = std::move(page)](const QVariant& argument) -> QWidget* {
        if (const std::optional<Record> record = routeRecord<Record>(argument))
            return page(*record);
        return new RouteNotFoundPage(name);
    };
}

template <typename Record>
void setRecordRoute(FeatureRegistry& registry, QLatin1String name, std::function<QWidget*(const Record&)> page)
{
    registry.setRoute(name, recordRoute<Record>(QString(name), std::move(page)));
}

} // namespace

void registerMoneyFeature(FeatureRegistry& registry)
{
    using Arg = const QVariant&;
    registry.setRoute(RouteName::Customers, [](Arg) { return new CustomersScreen; });
    registry.setRoute(RouteName::Banks, [](Arg) { return new BanksScreen; });
    registry.setRoute(RouteName::Cash, [](Arg) { return new CashBoxesScreen; });

    setRecordRoute<BankAccountRecord>(registry, RouteName::BankTransactions,
                                      [](const BankAccountRecord& a) { return new BankHistoryScreen(a); });
    setRecordRoute<CashBoxRecord>(registry, RouteName::CashTransactions,
                                  [](const CashBoxRecord& c) { return new CashHistoryScreen(c); });
    setRecordRoute<BankAccountRecord>(registry, RouteName::BankWithdraw, createBankWithdrawPage);
    setRecordRoute<BankAccountRecord>(registry, RouteName::BankTransfer, createBankTransferPage);
    setRecordRoute<CashBoxRecord>(registry, RouteName::CashWithdraw, createCashWithdrawPage);
    setRecordRoute<CashBoxRecord>(registry, RouteName::CashDepositToBank, createCashToBankPage);
    setRecordRoute<CustomerRecord>(registry, RouteName::CustomerReceive, createReceiveFromCustomerPage);
    setRecordRoute<CustomerRecord>(registry, RouteName::CustomerPay, createPayToCustomerPage);
    setRecordRoute<CustomerRecord>(registry, RouteName::CustomerPayment,
                                   [](const CustomerRecord& c) { return new CustomerPaymentsScreen(c); });
    setRecordRoute<CustomerRecord>(registry, RouteName::CustomerHistory, [](const CustomerRecord& c) -> QWidget* {
        return new CustomerHistoryScreen(AppContainer::instance(), c);
    });

    registry.setWorkspacePanel(MenuId::Customers, [] { return new CustomersPanel; });
    registry.setWorkspacePanel(MenuId::Banks, [] { return new BanksPanel; });
    registry.setWorkspacePanel(MenuId::CashBoxes, [] { return new CashBoxesPanel; });
}
