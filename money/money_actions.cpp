/*
 * Makes the money forms for the lists that open them, so that callers depend on the factory
 * declarations and not on the form classes. Each dialog factory takes the parent first and
 * reorders its arguments for the constructor, while each page factory passes on the record alone.
 * The objects are returned without being shown.
 */
#include "money/money_actions.h"

#include "money/account_withdraw.h"
#include "money/bank_transfer.h"
#include "money/cash_to_bank.h"
#include "money/customer_pay.h"
#include "money/customer_receive.h"

// The parent is handed on so that Qt can delete the dialog with it; the caller still has to open
// the dialog and handle its result.
QDialog* createBankWithdrawDialog(QWidget* parent, AppContainer& container, const BankAccountRecord& account)
{
    return new BankWithdrawDialog(container, account, parent);
}

QDialog* createBankTransferDialog(QWidget* parent, AppContainer& container, const BankAccountRecord& account)
{
    return new BankTransferDialog(container, account, parent);
}

QDialog* createCashWithdrawDialog(QWidget* parent, AppContainer& container, const CashBoxRecord& cashBox)
{
    return new CashWithdrawDialog(container, cashBox, parent);
}

QDialog* createCashToBankDialog(QWidget* parent, AppContainer& container, const CashBoxRecord& cashBox)
{
    return new CashToBankDialog(container, cashBox, parent);
}

QDialog* createReceiveFromCustomerDialog(QWidget* parent, AppContainer& container, const CustomerRecord& customer)
{
    return new ReceiveFromCustomerDialog(container, customer, parent);
}

QDialog* createPayToCustomerDialog(QWidget* parent, AppContainer& container, const CustomerRecord& customer)
{
    return new PayToCustomerDialog(container, customer, parent);
}

// No parent is set here, so whoever receives the page must put it into a widget tree or delete it.
QWidget* createBankWithdrawPage(const BankAccountRecord& account)
{
    return new BankWithdrawScreen(account);
}

QWidget* createBankTransferPage(const BankAccountRecord& account)
{
    return new BankTransferScreen(account);
}

QWidget* createCashWithdrawPage(const CashBoxRecord& cashBox)
{
    return new CashWithdrawScreen(cashBox);
}

QWidget* createCashToBankPage(const CashBoxRecord& cashBox)
{
    return new CashToBankScreen(cashBox);
}

QWidget* createReceiveFromCustomerPage(const CustomerRecord& customer)
{
    return new ReceiveFromCustomerScreen(customer);
}

QWidget* createPayToCustomerPage(const CustomerRecord& customer)
{
    return new PayToCustomerScreen(customer);
}
