#pragma once

#include "money/money_records.h"
#include "resources/resource_definition.h"

#include <QCoro/QCoroTask>

// The stable ids of the customer and account row actions.
namespace MoneyActionId {
inline const QString withdraw = QStringLiteral("withdraw");
inline const QString transfer = QStringLiteral("transfer"); // for a cash box: the deposit into a bank account
inline const QString history = QStringLiteral("history");
inline const QString receive = QStringLiteral("receive");
inline const QString pay = QStringLiteral("pay");
inline const QString payments = QStringLiteral("payments");
} // namespace MoneyActionId

// The handlers of those actions (the definitions' `run`), each opening its
// screen in the list it was tapped in and not waiting for it. In a workspace
// panel the money actions open their dialogs; one that closes with success
// fetches every entry of the list's provider again (bankAccountsProvider,
// cashBoxesProvider, customersProvider) and, while the panel is shown, says
// so in a snack bar; the histories open as dialogs. On a page each pushes its
// route with the record ("/bank/withdraw", "/cash/deposit-to-bank",
// "/customer/receive", ...); the pushed page refreshes what it changed.
namespace BankRowActions {
QCoro::Task<void> withdraw(const RowActionContext& context, const BankAccountRecord& account);
QCoro::Task<void> transfer(const RowActionContext& context, const BankAccountRecord& account);
QCoro::Task<void> history(const RowActionContext& context, const BankAccountRecord& account);
} // namespace BankRowActions

namespace CashRowActions {
QCoro::Task<void> withdraw(const RowActionContext& context, const CashBoxRecord& cashBox);
QCoro::Task<void> depositToBank(const RowActionContext& context, const CashBoxRecord& cashBox);
QCoro::Task<void> history(const RowActionContext& context, const CashBoxRecord& cashBox);
} // namespace CashRowActions

namespace CustomerRowActions {
QCoro::Task<void> receive(const RowActionContext& context, const CustomerRecord& customer);
QCoro::Task<void> pay(const RowActionContext& context, const CustomerRecord& customer);
QCoro::Task<void> history(const RowActionContext& context, const CustomerRecord& customer);
// The customer's payments list: a dialog in the panel, "/customer/payment" on the page.
QCoro::Task<void> payments(const RowActionContext& context, const CustomerRecord& customer);
} // namespace CustomerRowActions
