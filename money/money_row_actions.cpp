/*
 * Decides, for each row action of the bank, cash box and customer lists, whether it opens as a
 * dialog over the panel or as a pushed page. inPanel makes that choice from the context, and each
 * handler then takes one of two paths. In a panel, money actions go through openMoneyDialog, which
 * waits for the accepted close to refresh and report, while read-only lists go through openDialog,
 * which expects no result. On a page, pushRoute sends the record itself along as the route's
 * argument. No handler keeps state or awaits anything.
 */
#include "money/money_row_actions.h"

#include "money/account_history.h"
#include "money/account_move_form.h"
#include "money/customer_money_form.h"
#include "money/customer_history_screen.h"
#include "money/customer_payments.h"
#include "money/accounts_resource.h"
#include "money/customers_resource.h"
#include "money/money_actions.h"
#include "money/money_texts.h"
#include "widgets/feedback/feedback.h"
#include "widgets/nav/navigator.h"
#include "shell/app/app_slots.h"

#include <QDialog>
#include <QPointer>

namespace {

// Opens `dialog` over the panel; when it closes accepted, while the panel is
// shown, `done` is said. The money forms refresh every list and history whose
// balances changed themselves, as soon as their request succeeded; for any
// other dialog every entry of `provider` is fetched again.
template <typename Row>
void openMoneyDialog(QDialog* dialog, const RowActionContext& context, const ResourceListProvider<Row>& provider,
                     const QString& done)
{
    // The dialog frees itself once closed, so nothing here may keep its pointer after that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    AppContainer* container = context.container;
    // The lambda below outlives this call and holds this address, so the provider must live at
    // least as long as the dialog.
    const ResourceListProvider<Row>* family = &provider;
    // Settled now and captured as a plain bool, so the close handler never has to touch the
    // dialog.
    const bool refreshesItself =
        qobject_cast<AccountMoveDialog*>(dialog) != nullptr || qobject_cast<CustomerMoneyDialog*>(dialog) != nullptr;
    // Turns null when the panel is destroyed while the dialog is still open.
    QPointer<QWidget> panel(context.view);
    // The container, not the panel, is the connection's context: the refresh still happens after
    // the panel has gone, and the handler is dropped if the container goes first. Everything
    // needed is captured by value, because `context` is a reference that may no longer exist by
    // then.
    QObject::connect(dialog, &QDialog::finished, container, [container, family, panel, done, refreshesItself](int result) {
        if (result != QDialog::Accepted)
            return;
        // Skipped for the self-refreshing forms, which would otherwise cause a second fetch of the
        // same lists.
        if (!refreshesItself)
            container->invalidate(*family);
        if (panel)
            showSnackMessage(panel.data(), done);
    });
    // Returns at once instead of running a nested event loop, so the result can arrive only
    // through the connection made above.
    dialog->open();
}

// For dialogs whose closing needs no follow-up: no refresh and no message.
void openDialog(QDialog* dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

// The record travels as its own meta type, which is what routeRecord compares exactly on the
// receiving side, so Record needs a Q_DECLARE_METATYPE.
template <typename Record>
void pushRoute(const RowActionContext& context, const QString& route, const Record& record)
{
    // Without a navigator around the view the tap does nothing.
    if (auto* navigator = Navigator::of(context.view))
        navigator->pushNamed(route, QVariant::fromValue(record));
}

bool inPanel(const RowActionContext& context)
{
    return context.presentation == ListPresentation::panel;
}

} // namespace

namespace BankRowActions {

// Runs to its end within the call, so both references are needed only until it returns; the dialog
// or page gets the account before that.
QCoro::Task<void> withdraw(const RowActionContext& context, const BankAccountRecord& account)
{
    if (inPanel(context))
        openMoneyDialog(createBankWithdrawDialog(context.view, *context.container, account), context,
                        bankAccountsProvider, MoneyTexts::withdrawDone);
    else
        pushRoute(context, QString(RouteName::BankWithdraw), account);
    // Makes this a coroutine, as the Task return type requires; the task is complete while the
    // dialog is still open.
    co_return;
}

QCoro::Task<void> transfer(const RowActionContext& context, const BankAccountRecord& account)
{
    if (inPanel(context))
        openMoneyDialog(createBankTransferDialog(context.view, *context.container, account), context,
                        bankAccountsProvider, MoneyTexts::transferDone);
    else
        pushRoute(context, QString(RouteName::BankTransfer), account);
    co_return;
}

QCoro::Task<void> history(const RowActionContext& context, const BankAccountRecord& account)
{
    if (inPanel(context))
        openDialog(new BankHistoryPanel(*context.container, account, context.view));
    else
        pushRoute(context, QString(RouteName::BankTransactions), account);
    co_return;
}

} // namespace BankRowActions

namespace CashRowActions {

QCoro::Task<void> withdraw(const RowActionContext& context, const CashBoxRecord& cashBox)
{
    if (inPanel(context))
        openMoneyDialog(createCashWithdrawDialog(context.view, *context.container, cashBox), context,
                        cashBoxesProvider, MoneyTexts::withdrawDone);
    else
        pushRoute(context, QString(RouteName::CashWithdraw), cashBox);
    co_return;
}

// Reports with the same text as a bank transfer, and names only the cash box provider for the
// refetch after closing.
QCoro::Task<void> depositToBank(const RowActionContext& context, const CashBoxRecord& cashBox)
{
    if (inPanel(context))
        openMoneyDialog(createCashToBankDialog(context.view, *context.container, cashBox), context,
                        cashBoxesProvider, MoneyTexts::transferDone);
    else
        pushRoute(context, QString(RouteName::CashDepositToBank), cashBox);
    co_return;
}

QCoro::Task<void> history(const RowActionContext& context, const CashBoxRecord& cashBox)
{
    if (inPanel(context))
        openDialog(new CashHistoryPanel(*context.container, cashBox, context.view));
    else
        pushRoute(context, QString(RouteName::CashTransactions), cashBox);
    co_return;
}

} // namespace CashRowActions

namespace CustomerRowActions {

QCoro::Task<void> receive(const RowActionContext& context, const CustomerRecord& customer)
{
    if (inPanel(context))
        openMoneyDialog(createReceiveFromCustomerDialog(context.view, *context.container, customer), context,
                        customersProvider, MoneyTexts::receiveDone);
    else
        pushRoute(context, QString(RouteName::CustomerReceive), customer);
    co_return;
}

QCoro::Task<void> pay(const RowActionContext& context, const CustomerRecord& customer)
{
    if (inPanel(context))
        openMoneyDialog(createPayToCustomerDialog(context.view, *context.container, customer), context,
                        customersProvider, MoneyTexts::payDone);
    else
        pushRoute(context, QString(RouteName::CustomerPay), customer);
    co_return;
}

QCoro::Task<void> history(const RowActionContext& context, const CustomerRecord& customer)
{
    if (inPanel(context))
        openDialog(new CustomerHistoryDialog(*context.container, customer, context.view));
    else
        pushRoute(context, QString(RouteName::CustomerHistory), customer);
    co_return;
}

// Opened without a closing handler, so whatever changes inside the payments dialog is not followed
// by a refresh from here.
QCoro::Task<void> payments(const RowActionContext& context, const CustomerRecord& customer)
{
    if (inPanel(context))
        openDialog(new CustomerPaymentsDialog(*context.container, customer, context.view));
    else
        pushRoute(context, QString(RouteName::CustomerPayment), customer);
    co_return;
}

} // namespace CustomerRowActions
