#include "money/money_actions.h"
#include "widgets/common/page_app_bar.h"

#include "core/util/number_format.h"
#include "money/money_pending_view.h"
#include "money/money_texts.h"

namespace {

QString balanceLine(const BankAccountRecord& account)
{
    return MoneyTexts::currentBalancePrefix + formatToman(account.finalBalance);
}

QString balanceLine(const CashBoxRecord& cashBox)
{
    return MoneyTexts::currentBalancePrefix + formatToman(cashBox.finalBalance);
}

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

QDialog* createBankWithdrawDialog(QWidget* parent, AppContainer&, const BankAccountRecord& account)
{
    return pendingDialog(parent, MoneyTexts::withdrawAction, account);
}

QDialog* createBankTransferDialog(QWidget* parent, AppContainer&, const BankAccountRecord& account)
{
    return pendingDialog(parent, MoneyTexts::transferAction, account);
}

QDialog* createCashWithdrawDialog(QWidget* parent, AppContainer&, const CashBoxRecord& cashBox)
{
    return pendingDialog(parent, MoneyTexts::withdrawAction, cashBox);
}

QDialog* createCashToBankDialog(QWidget* parent, AppContainer&, const CashBoxRecord& cashBox)
{
    return pendingDialog(parent, MoneyTexts::depositToBankTitle, cashBox);
}

QDialog* createReceiveFromCustomerDialog(QWidget* parent, AppContainer&, const CustomerRecord& customer)
{
    return pendingDialog(parent, MoneyTexts::receiveTitle, customer);
}

QDialog* createPayToCustomerDialog(QWidget* parent, AppContainer&, const CustomerRecord& customer)
{
    return pendingDialog(parent, MoneyTexts::payTitle, customer);
}

QDialog* createCustomerHistoryDialog(QWidget* parent, AppContainer&, const CustomerRecord& customer)
{
    return pendingDialog(parent, MoneyTexts::customerHistoryTitle, customer);
}

QWidget* createBankWithdrawPage(const BankAccountRecord& account)
{
    return pendingPage(MoneyTexts::withdrawAction, account);
}

QWidget* createBankTransferPage(const BankAccountRecord& account)
{
    return pendingPage(MoneyTexts::transferAction, account);
}

QWidget* createCashWithdrawPage(const CashBoxRecord& cashBox)
{
    return pendingPage(MoneyTexts::withdrawAction, cashBox);
}

QWidget* createCashToBankPage(const CashBoxRecord& cashBox)
{
    return pendingPage(MoneyTexts::depositToBankTitle, cashBox);
}

QWidget* createReceiveFromCustomerPage(const CustomerRecord& customer)
{
    return pendingPage(MoneyTexts::receiveTitle, customer);
}

QWidget* createPayToCustomerPage(const CustomerRecord& customer)
{
    return pendingPage(MoneyTexts::payTitle, customer);
}

QWidget* createCustomerHistoryPage(const CustomerRecord& customer)
{
    return pendingPage(MoneyTexts::customerHistoryTitle, customer);
}
