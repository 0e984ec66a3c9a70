#pragma once

#include "money/money_records.h"

class AppContainer;
class QDialog;
class QWidget;

// Where the customer and account lists hand over to the money forms: one
// function per form. The dialogs are made, not opened; the workspace panel
// opens them and counts an accepted dialog as a request that succeeded.

// Workspace dialogs.
QDialog* createBankWithdrawDialog(QWidget* parent, AppContainer& container, const BankAccountRecord& account);
QDialog* createBankTransferDialog(QWidget* parent, AppContainer& container, const BankAccountRecord& account);
QDialog* createCashWithdrawDialog(QWidget* parent, AppContainer& container, const CashBoxRecord& cashBox);
QDialog* createCashToBankDialog(QWidget* parent, AppContainer& container, const CashBoxRecord& cashBox);
QDialog* createReceiveFromCustomerDialog(QWidget* parent, AppContainer& container, const CustomerRecord& customer);
QDialog* createPayToCustomerDialog(QWidget* parent, AppContainer& container, const CustomerRecord& customer);

// Full-screen pages of the routes "/bank/withdraw", "/bank/transfer",
// "/cash/withdraw", "/cash/deposit-to-bank", "/customer/receive"
// and "/customer/pay".
QWidget* createBankWithdrawPage(const BankAccountRecord& account);
QWidget* createBankTransferPage(const BankAccountRecord& account);
QWidget* createCashWithdrawPage(const CashBoxRecord& cashBox);
QWidget* createCashToBankPage(const CashBoxRecord& cashBox);
QWidget* createReceiveFromCustomerPage(const CustomerRecord& customer);
QWidget* createPayToCustomerPage(const CustomerRecord& customer);
