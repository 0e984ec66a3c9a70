#include "money/account_withdraw.h"

#include "core/state/app_container.h"
#include "core/util/number_format.h"
#include "money/money_form_texts.h"

namespace {

AccountMoveSpec withdrawSpec(const QString& id, const QString& name, const Decimal& balance, bool bank,
                             AccountMoveSpec::Presentation presentation)
{
    namespace T = MoneyFormTexts;
    const bool page = presentation == AccountMoveSpec::Presentation::page;
    const bool realPage = page && !bank;
    AccountMoveSpec spec;
    spec.presentation = presentation;
    spec.title = bank ? T::bankWithdrawTitle : T::cashWithdrawTitle;
    spec.dialogWidth = 460;
    spec.sourceId = id;
    spec.sourceName = name;
    spec.sourceNameAsCardTitle = realPage;
    // The cash box dialog shows and tests the whole part of the balance.
    spec.balance = !bank && !page ? Decimal::fromInteger(balance.wholePart()) : balance;
    spec.amountKind = realPage ? MoneyField::Kind::realAmount : MoneyField::Kind::wholeAmount;
    spec.amountLabel = T::withdrawAmountLabel;
    spec.amountHint = realPage ? QString() : bank ? T::bankWithdrawHint : T::cashWithdrawHint;
    spec.amountCardTitle = realPage ? T::withdrawAmountCard : QString();
    spec.overBalanceText = T::withdrawOverBalance;
    spec.summaryHeading = T::withdrawSummary;
    const QString accountLine = (bank ? T::bankLine : T::cashBoxLine) + name;
    const QString amountLine = page ? T::withdrawAmountLine : T::amountLine;
    spec.summaryLines = [accountLine, amountLine](const QString&, const Decimal& amount) {
        return QStringList{accountLine, amountLine + formatToman(amount)};
    };
    spec.submitText = T::submitWithdraw;
    spec.amountRefusedText = T::withdrawAmountRefused;
    if (realPage) {
        spec.confirmTitle = T::confirmWithdrawTitle;
        spec.confirmYes = T::confirmWithdrawYes;
        spec.confirmText = [name](const QString&, const Decimal& amount) -> QString {
            return T::amountPrefix + groupedNumberFormat().format(amount) + T::tomanSuffix + name + T::withdrawQuestionEnd;
        };
    }
    spec.checkConnectivity = page;
    spec.path = bank ? QStringLiteral("/bank/withdraw") : QStringLiteral("/cashregister/withdraw");
    const QString key = bank ? QStringLiteral("bank_id") : QStringLiteral("cash_register_id");
    spec.body = [key, id, realPage](const QString&, const Decimal& amount, const QString& description) {
        return JsonFields{{key, id},
                          {QStringLiteral("amount"), realPage ? amount.toJson() : QJsonValue(qint64(amount.wholePart()))},
                          {QStringLiteral("description"), description}};
    };
    spec.failureText = T::withdrawFailed;
    spec.failureWithServerMessage = realPage;
    spec.places = bank ? MoneyPlaces(MoneyPlace::banks) : MoneyPlaces(MoneyPlace::cashBoxes);
    spec.doneText = T::withdrawDone;
    spec.greenDone = realPage;
    spec.listRoute = !page ? QString() : bank ? QStringLiteral("/banks") : QStringLiteral("/cash");
    return spec;
}

} // namespace

AccountMoveSpec bankWithdrawSpec(const BankAccountRecord& account, AccountMoveSpec::Presentation presentation)
{
    return withdrawSpec(account.id, account.name, account.finalBalance, true, presentation);
}

AccountMoveSpec cashWithdrawSpec(const CashBoxRecord& cashBox, AccountMoveSpec::Presentation presentation)
{
    return withdrawSpec(cashBox.id, cashBox.name, cashBox.finalBalance, false, presentation);
}

BankWithdrawDialog::BankWithdrawDialog(AppContainer& container, const BankAccountRecord& account, QWidget* parent)
    : AccountMoveDialog(container, bankWithdrawSpec(account, AccountMoveSpec::Presentation::dialog), parent)
{
}

CashWithdrawDialog::CashWithdrawDialog(AppContainer& container, const CashBoxRecord& cashBox, QWidget* parent)
    : AccountMoveDialog(container, cashWithdrawSpec(cashBox, AccountMoveSpec::Presentation::dialog), parent)
{
}

BankWithdrawScreen::BankWithdrawScreen(const BankAccountRecord& account, QWidget* parent)
    : BankWithdrawScreen(AppContainer::instance(), account, parent)
{
}

BankWithdrawScreen::BankWithdrawScreen(AppContainer& container, const BankAccountRecord& account, QWidget* parent)
    : AccountMoveForm(container, bankWithdrawSpec(account, AccountMoveSpec::Presentation::page), parent)
{
}

CashWithdrawScreen::CashWithdrawScreen(const CashBoxRecord& cashBox, QWidget* parent)
    : CashWithdrawScreen(AppContainer::instance(), cashBox, parent)
{
}

CashWithdrawScreen::CashWithdrawScreen(AppContainer& container, const CashBoxRecord& cashBox, QWidget* parent)
    : AccountMoveForm(container, cashWithdrawSpec(cashBox, AccountMoveSpec::Presentation::page), parent)
{
}
