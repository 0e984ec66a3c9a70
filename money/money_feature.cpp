/*
 * Connects the money pages and panels to the application's feature registry. List pages ignore the
 * route argument, while record pages go through a wrapper that first turns the argument into a
 * typed record and falls back to the not-found page when that fails. Each route is also given a
 * door: a permission or the owner for the lists, and the originating list for the record pages.
 * Workspace panels are registered separately, by menu entry.
 */
#include "money/money_feature.h"

#include "money/account_history.h"
#include "money/account_lists.h"
#include "money/customer_payments.h"
#include "core/state/app_container.h"
#include "money/customer_history_screen.h"
#include "money/customers_lists.h"
#include "money/money_actions.h"
#include "money/money_texts.h"
#include "shell/app/feature_registry.h"
#include "widgets/nav/route_not_found_page.h"

namespace {

// A route whose argument is a `Record` (or its JSON object); any other
// argument opens the not-found page.
template <typename Record>
RouteTable::PageFactory recordRoute(const QString& name, std::function<QWidget*(const Record&)> page)
{
    // Name and page are captured by value because the returned factory is kept and called long
    // after this function has returned.
    return [name, page = std::move(page)](const QVariant& argument) -> QWidget* {
        // The record lives only inside this if statement, so a page has to copy what it needs
        // while it is being constructed.
        if (const std::optional<Record> record = routeRecord<Record>(argument))
            return page(*record);
        return new RouteNotFoundPage(name);
    };
}

// A page of one record, reached from the rows of the list page `from`.
template <typename Record>
void setRecordRoute(FeatureRegistry& registry, QLatin1String name, QLatin1String from,
                    std::function<QWidget*(const Record&)> page)
{
    // The name is used twice: as the key of the route and as the text given to the not-found page.
    // The door names the list that the record comes from.
    registry.setRoute(name, recordRoute<Record>(QString(name), std::move(page)), RouteDoor::ofRecordFrom(from));
}

} // namespace

void registerMoneyFeature(FeatureRegistry& registry)
{
    using Arg = const QVariant&;
    // Customers open by permission, whereas banks and cash boxes below open for the owner.
    registry.setRoute(RouteName::Customers, [](Arg) { return new CustomersScreen; },
                      RouteDoor::forPermission(MoneyTexts::customersTabTitle, QStringLiteral("customer.browse")));
    registry.setRoute(RouteName::Banks, [](Arg) { return new BanksScreen; }, RouteDoor::forOwner(MoneyTexts::banksTitle));
    registry.setRoute(RouteName::Cash, [](Arg) { return new CashBoxesScreen; },
                      RouteDoor::forOwner(MoneyTexts::cashBoxesTitle));

    setRecordRoute<BankAccountRecord>(registry, RouteName::BankTransactions, RouteName::Banks,
                                      [](const BankAccountRecord& a) { return new BankHistoryScreen(a); });
    setRecordRoute<CashBoxRecord>(registry, RouteName::CashTransactions, RouteName::Cash,
                                  [](const CashBoxRecord& c) { return new CashHistoryScreen(c); });
    setRecordRoute<BankAccountRecord>(registry, RouteName::BankWithdraw, RouteName::Banks, createBankWithdrawPage);
    setRecordRoute<BankAccountRecord>(registry, RouteName::BankTransfer, RouteName::Banks, createBankTransferPage);
    setRecordRoute<CashBoxRecord>(registry, RouteName::CashWithdraw, RouteName::Cash, createCashWithdrawPage);
    setRecordRoute<CashBoxRecord>(registry, RouteName::CashDepositToBank, RouteName::Cash, createCashToBankPage);
    setRecordRoute<CustomerRecord>(registry, RouteName::CustomerReceive, RouteName::Customers, createReceiveFromCustomerPage);
    setRecordRoute<CustomerRecord>(registry, RouteName::CustomerPay, RouteName::Customers, createPayToCustomerPage);
    setRecordRoute<CustomerRecord>(registry, RouteName::CustomerPayment, RouteName::Customers,
                                   [](const CustomerRecord& c) { return new CustomerPaymentsScreen(c); });
    // The history page is given the container explicitly; the other record pages here receive only
    // the record.
    setRecordRoute<CustomerRecord>(registry, RouteName::CustomerHistory, RouteName::Customers, [](const CustomerRecord& c) -> QWidget* {
        return new CustomerHistoryScreen(AppContainer::instance(), c);
    });

    // Factories are registered instead of widgets, so nothing is built until a panel is asked for,
    // and each call makes a new one.
    registry.setWorkspacePanel(MenuId::Customers, [] { return new CustomersPanel; });
    registry.setWorkspacePanel(MenuId::Banks, [] { return new BanksPanel; });
    registry.setWorkspacePanel(MenuId::CashBoxes, [] { return new CashBoxesPanel; });
}
