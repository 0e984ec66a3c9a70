#pragma once

#include "expenses/expense_record.h"
#include "resources/resource_definition.h"
#include "resources/resource_list_provider.h"

#include <QJsonValue>

inline const QString kExpensesPath = QStringLiteral("/expense");
// Editing and cancelling an expense: the owner holds it, a staff member only
// when granted.
inline const QString kExpenseUpdatePermission = QStringLiteral("expense.update");

namespace ExpenseActionId {
inline const QString cancel = QStringLiteral("expense_cancel");
} // namespace ExpenseActionId

// The expense list pages (GET "/expense" with the list query), kept until the
// engine invalidates them after a create, an edit or a cancellation.
inline const ResourceListProvider<ExpenseRecord> expensesProvider =
    makeResourceListProvider<ExpenseRecord>(resourcePageLoader<ExpenseRecord>(kExpensesPath));

// Expenses: title "هزینه‌ها", path "/expense", five sortable columns, the form
// (amount, cost type and source only when creating), the toggles "پرداخت از
// صندوق" / "پرداخت از بانک" and the month filter, the actions "ویرایش" and
// "لغو" (active expenses only, under "expense.update"), export.
const ResourceDefinition<ExpenseRecord>& expensesResource();

// The accounts of a list answer ("data", none counting as empty) whose
// "final_balance" (none counting as 0) is above 0, as choices: "_id" and
// name + " — موجودی: " + the balance as the server wrote it; with none, the
// single choice "" labelled `noneLabel`.
FieldOptions fundedAccountOptions(const QJsonValue& body, const QString& noneLabel);
// "cash" "صندوق" when a cash box has money, then "bank" "بانک" when a bank
// account has.
FieldOptions expenseSourceOptions(const QJsonValue& cashBoxes, const QJsonValue& banks);

QCoro::Task<FieldOptions> loadExpenseSourceOptions(AppContainer& container);
QCoro::Task<FieldOptions> loadFundedCashBoxOptions(AppContainer& container);
QCoro::Task<FieldOptions> loadFundedBankOptions(AppContainer& container);

// The request body: the values with "related_id" set from the chosen cash box
// or bank account (else the values' or the edited expense's "related_id") and
// without "related_id_cash" / "related_id_bank". Throws std::runtime_error
// with "لطفاً بانک را انتخاب کنید" / "لطفاً صندوق را انتخاب کنید" when no
// account can be found.
QJsonObject expenseRequestTransform(const FormValues& values, const ExpenseRecord* edited);
