#pragma once

#include "money/money_records.h"
#include "resources/resource_definition.h"
#include "resources/resource_list_provider.h"
#include "resources/resource_operations.h"

inline const QString kBanksPath = QStringLiteral("/bank");
inline const QString kCashBoxesPath = QStringLiteral("/cashregister");

// Moving money out of an account (withdrawal, transfer, deposit to a bank) is
// the owner's: a staff account holds these keys only when the server grants
// them, which it does not today.
inline const QString kBankWithdrawPermission = QStringLiteral("bank.withdraw");
inline const QString kBankTransferPermission = QStringLiteral("bank.transfer");
inline const QString kCashWithdrawPermission = QStringLiteral("cashregister.withdraw");
inline const QString kCashDepositPermission = QStringLiteral("cashregister.deposit");

// The bank accounts' list pages (GET "/bank"), kept until invalidated: after a
// withdrawal or a transfer every entry, after the engine's own saves its
// current query.
inline const ResourceListProvider<BankAccountRecord> bankAccountsProvider =
    makeResourceListProvider<BankAccountRecord>(resourcePageLoader<BankAccountRecord>(kBanksPath));
// The cash boxes' list pages (GET "/cashregister"): every entry after a
// withdrawal or a deposit to a bank account.
inline const ResourceListProvider<CashBoxRecord> cashBoxesProvider =
    makeResourceListProvider<CashBoxRecord>(resourcePageLoader<CashBoxRecord>(kCashBoxesPath));

// The query of the pages' preload and the money forms' account lists: page 1,
// limit 100, no search, no sort, no filters.
ListQuery accountChoiceQuery();

// Bank accounts: title "بانک‌ها", path "/bank", columns name / card (copy
// cell) / shaba (copy cell) / copy-both / current balance, six form fields,
// the toggle "دارای موجودی", the row actions "برداشت", "انتقال" (both only
// above a zero balance and for who may move money) and "سوابق", edit and
// delete, no export.
const ResourceDefinition<BankAccountRecord>& banksResource();
// Cash boxes: title "صندوق‌ها", path "/cashregister", columns name / opening
// balance / current balance, two form fields, the same toggle and actions.
const ResourceDefinition<CashBoxRecord>& cashBoxesResource();

// Money may leave an account whose current balance is known and above zero.
bool canMoveMoney(const std::optional<Decimal>& currentBalance);

// The checks of the forms, on the trimmed text.
namespace AccountValidation {
std::optional<QString> bankName(const QString& trimmed);      // fewer than 3 characters
std::optional<QString> accountNumber(const QString& trimmed); // 1 to 8 characters
std::optional<QString> cardNumber(const QString& trimmed);    // not empty and not exactly 16
std::optional<QString> shaba(const QString& trimmed);         // not empty and not exactly 24
std::optional<QString> description(const QString& trimmed);   // more than 200 characters
std::optional<QString> cashBoxName(const QString& trimmed);   // fewer than 3 characters
} // namespace AccountValidation
