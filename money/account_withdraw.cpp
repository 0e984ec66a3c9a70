/*
 * Describes a withdrawal as an AccountMoveSetup and hands it to the shared dialog and page
 * classes, which do the rest. The two public setup functions reduce a bank account or a cash box
 * to its id, name and balance, and one common function fills in the setup from the account kind
 * and the presentation. The callbacks stored in the setup run later, so they hold copies of what
 * they need and no reference to the record.
 */
#include "money/account_withdraw.h"

#include "core/state/app_container.h"
#include "core/util/number_format.h"
#include "money/money_form_texts.h"
#include "shell/app/app_slots.h"

namespace {

AccountMoveSetup withdrawSetup(const QString& id, const QString& name, const std::optional<Decimal>& balance, bool bank,
                             AccountMoveSetup::Presentation presentation)
{
    namespace T = MoneyFormTexts;
    const bool page = presentation == AccountMoveSetup::Presentation::page;
    // True for the cash box page alone. It switches several settings together: the real amount
    // field, the card titles, the confirmation, the server's message on failure and the green
    // success notice.
    const bool realPage = page && !bank;
    AccountMoveSetup setup;
    setup.presentation = presentation;
    setup.title = bank ? T::bankWithdrawTitle : T::cashWithdrawTitle;
    setup.dialogWidth = 460;
    setup.sourceId = id;
    setup.sourceName = name;
    setup.sourceNameAsCardTitle = realPage;
    // The cash box dialog shows and tests the whole part of the balance.
    setup.balance = !bank && !page ? wholeBalance(balance) : balance;
    // The field kind and the amount in the body below depend on the same flag and must change
    // together, or a fraction the user typed would be cut when sent.
    setup.amountKind = realPage ? MoneyField::Kind::realAmount : MoneyField::Kind::wholeAmount;
    setup.amountLabel = T::withdrawAmountLabel;
    setup.amountHint = realPage ? QString() : bank ? T::bankWithdrawHint : T::cashWithdrawHint;
    setup.amountCardTitle = realPage ? T::withdrawAmountCard : QString();
    setup.overBalanceText = T::withdrawOverBalance;
    setup.summaryHeading = T::withdrawSummary;
    const QString accountLine = (bank ? T::bankLine : T::cashBoxLine) + name;
    const QString amountLine = page ? T::withdrawAmountLine : T::amountLine;
    // The first argument is the destination, which a withdrawal does not have, so these callbacks
    // leave it unnamed. The lines are captured as finished text, and only the amount is formatted
    // at call time.
    setup.summaryLines = [accountLine, amountLine](const QString&, const Decimal& amount) {
        return QStringList{accountLine, amountLine + formatToman(amount)};
    };
    setup.submitText = T::submitWithdraw;
    setup.amountRefusedText = T::withdrawAmountRefused;
    // The other three cases leave the confirmation fields at their defaults.
    if (realPage) {
        setup.confirmTitle = T::confirmWithdrawTitle;
        setup.confirmYes = T::confirmWithdrawYes;
        setup.confirmText = [name](const QString&, const Decimal& amount) -> QString {
            return T::amountPrefix + groupedNumberFormat().format(amount) + T::tomanSuffix + name + T::withdrawQuestionEnd;
        };
    }
    setup.checkConnectivity = page;
    setup.path = bank ? QStringLiteral("/bank/withdraw") : QStringLiteral("/cashregister/withdraw");
    // The id's key belongs to the path chosen just above: "bank_id" goes with "/bank/withdraw",
    // "cash_register_id" with "/cashregister/withdraw".
    const QString key = bank ? QStringLiteral("bank_id") : QStringLiteral("cash_register_id");
    // An amount of 1500.75 keeps its fraction through toJson on the cash box page; elsewhere
    // wholePart reduces it to 1500. The qint64 cast selects QJsonValue's integer constructor, so
    // the number is not built from a double.
    setup.body = [key, id, realPage](const QString&, const Decimal& amount, const QString& description) {
        return JsonFields{{key, id},
                          {QStringLiteral("amount"), realPage ? amount.toJson() : QJsonValue(qint64(amount.wholePart()))},
                          {QStringLiteral("description"), description}};
    };
    setup.failureText = T::withdrawFailed;
    setup.failureWithServerMessage = realPage;
    setup.places = bank ? MoneyPlaces(MoneyPlace::banks) : MoneyPlaces(MoneyPlace::cashBoxes);
    setup.doneText = T::withdrawDone;
    setup.greenDone = realPage;
    // Set for pages only, to the list that replaces the page after success; a dialog leaves it
    // empty.
    setup.listRoute = !page ? QString() : bank ? QString(RouteName::Banks) : QString(RouteName::Cash);
    return setup;
}

} // namespace

AccountMoveSetup bankWithdrawSetup(const BankAccountRecord& account, AccountMoveSetup::Presentation presentation)
{
    return withdrawSetup(account.id, account.name, account.finalBalance, true, presentation);
}

AccountMoveSetup cashWithdrawSetup(const CashBoxRecord& cashBox, AccountMoveSetup::Presentation presentation)
{
    return withdrawSetup(cashBox.id, cashBox.name, cashBox.finalBalance, false, presentation);
}

BankWithdrawDialog::BankWithdrawDialog(AppContainer& container, const BankAccountRecord& account, QWidget* parent)
    : AccountMoveDialog(container, bankWithdrawSetup(account, AccountMoveSetup::Presentation::dialog), parent)
{
}

CashWithdrawDialog::CashWithdrawDialog(AppContainer& container, const CashBoxRecord& cashBox, QWidget* parent)
    : AccountMoveDialog(container, cashWithdrawSetup(cashBox, AccountMoveSetup::Presentation::dialog), parent)
{
}

// Delegates to the constructor below with the application-wide container. Use the other one to
// supply a different container.
BankWithdrawScreen::BankWithdrawScreen(const BankAccountRecord& account, QWidget* parent)
    : BankWithdrawScreen(AppContainer::instance(), account, parent)
{
}

BankWithdrawScreen::BankWithdrawScreen(AppContainer& container, const BankAccountRecord& account, QWidget* parent)
    : AccountMoveForm(container, bankWithdrawSetup(account, AccountMoveSetup::Presentation::page), parent)
{
}

CashWithdrawScreen::CashWithdrawScreen(const CashBoxRecord& cashBox, QWidget* parent)
    : CashWithdrawScreen(AppContainer::instance(), cashBox, parent)
{
}

CashWithdrawScreen::CashWithdrawScreen(AppContainer& container, const CashBoxRecord& cashBox, QWidget* parent)
    : AccountMoveForm(container, cashWithdrawSetup(cashBox, AccountMoveSetup::Presentation::page), parent)
{
}
