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
void setRecordRoute(FeatureRegistry& registry, const char* name, std::function<QWidget*(const Record&)> page)
{
    const QString route = QLatin1String(name);
    registry.setRoute(route, recordRoute<Record>(route, std::move(page)));
}

} // namespace

void registerMoneyFeature(FeatureRegistry& registry)
{
    using Arg = const QVariant&;
    registry.setRoute(QStringLiteral("/customers"), [](Arg) { return new CustomersScreen; });
    registry.setRoute(QStringLiteral("/banks"), [](Arg) { return new BanksScreen; });
    registry.setRoute(QStringLiteral("/cash"), [](Arg) { return new CashBoxesScreen; });

    setRecordRoute<BankAccountRecord>(registry, "/bank/transactions",
                                      [](const BankAccountRecord& a) { return new BankHistoryScreen(a); });
    setRecordRoute<CashBoxRecord>(registry, "/cash/transactions",
                                  [](const CashBoxRecord& c) { return new CashHistoryScreen(c); });
    setRecordRoute<BankAccountRecord>(registry, "/bank/withdraw", createBankWithdrawPage);
    setRecordRoute<BankAccountRecord>(registry, "/bank/transfer", createBankTransferPage);
    setRecordRoute<CashBoxRecord>(registry, "/cash/withdraw", createCashWithdrawPage);
    setRecordRoute<CashBoxRecord>(registry, "/cash/deposit-to-bank", createCashToBankPage);
    setRecordRoute<CustomerRecord>(registry, "/customer/receive", createReceiveFromCustomerPage);
    setRecordRoute<CustomerRecord>(registry, "/customer/pay", createPayToCustomerPage);
    setRecordRoute<CustomerRecord>(registry, "/customer/payment",
                                   [](const CustomerRecord& c) { return new CustomerPaymentsScreen(c); });
    setRecordRoute<CustomerRecord>(registry, "/customer/history", [](const CustomerRecord& c) -> QWidget* {
        return new CustomerHistoryScreen(AppContainer::instance(), c);
    });

    registry.setWorkspacePanel(QStringLiteral("customers"), [] { return new CustomersPanel; });
    registry.setWorkspacePanel(QStringLiteral("banks"), [] { return new BanksPanel; });
    registry.setWorkspacePanel(QStringLiteral("cash_boxes"), [] { return new CashBoxesPanel; });
}
