#include "money/money_actions.h"
#include "widgets/common/page_app_bar.h"

#include "core/util/number_format.h"
#include "money/account_withdraw.h"
#include "money/bank_transfer.h"
#include "money/cash_to_bank.h"
#include "money/customer_pay.h"
#include "money/customer_receive.h"
#include "money/money_pending_view.h"
#include "money/money_texts.h"

namespace {

QString balanceLine(const CustomerRecord& customer)
{
    return MoneyTexts::customerBalancePrefix + formatToman(customer.balance.value_or(Decimal()));
}

template <typename Record>
QDialog* pendingDialog(QWidget* parent, const QString& title, const Record& record)
{
    return new MoneyPendingDialog(title, record.name, balanceLine(record), parent);
}

template <typename Record>
QWidget* pendingPage(const QString& title, const Record& record)
{
    return new PageFrame(title, new MoneyPendingView(title, record.name, balanceLine(record)));
}

} // namespace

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

QDialog* createCustomerHistoryDialog(QWidget* parent, AppContainer&, const CustomerRecord& customer)
{
    return pendingDialog(parent, MoneyTexts::customerHistoryTitle, customer);
}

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

QWidget* createCustomerHistoryPage(const CustomerRecord& customer)
{
    return pendingPage(MoneyTexts::customerHistoryTitle, customer);
}
