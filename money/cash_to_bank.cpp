#include "money/cash_to_bank.h"

#include "core/state/app_container.h"
#include "core/util/number_format.h"
#include "money/money_form_texts.h"

AccountMoveSpec cashToBankSpec(const CashBoxRecord& source, AccountMoveSpec::Presentation presentation)
{
    namespace T = MoneyFormTexts;
    const bool page = presentation == AccountMoveSpec::Presentation::page;
    AccountMoveSpec spec;
    spec.presentation = presentation;
    spec.title = T::depositTitle;
    spec.sourceId = source.id;
    spec.sourceName = source.name;
    spec.sourceNameAsCardTitle = true;
    // The dialog shows and tests the whole part of the balance.
    spec.balance = page ? source.finalBalance : Decimal::fromInteger(source.finalBalance.wholePart());
    spec.destination = AccountMoveSpec::Destination::deposit;
    spec.destinationLabel = T::destinationBank;
    spec.noDestinationText = T::noBankAccount;
    spec.noDestinationIsError = true;
    spec.amountKind = page ? MoneyField::Kind::realAmount : MoneyField::Kind::wholeAmount;
    spec.amountLabel = T::transferAmountLabel;
    spec.amountHint = page ? QString() : T::depositHint;
    spec.amountCardTitle = T::transferAmountCard;
    spec.overBalanceText = T::depositOverBalance;
    spec.summaryHeading = T::transferSummary;
    const QString sourceName = source.name;
    spec.summaryLines = [sourceName](const QString& bank, const Decimal& amount) {
        return QStringList{T::fromCashBox + sourceName, T::toBank + bank, T::amountLine + formatToman(amount)};
    };
    spec.submitText = T::submitTransfer;
    spec.chooseDestinationText = T::chooseBank;
    spec.amountRefusedText = T::transferAmountRefused;
    if (page) {
        spec.confirmTitle = T::confirmDepositTitle;
        spec.confirmYes = T::confirmDepositYes;
        spec.confirmText = [sourceName](const QString& bank, const Decimal& amount) -> QString {
            return T::amountPrefix + groupedNumberFormat().format(amount) + T::tomanSuffix + sourceName + T::intoBank
                + bank + T::depositQuestionEnd;
        };
    }
    spec.checkConnectivity = page;
    spec.path = QStringLiteral("/cashregister/deposit-to-bank");
    const QString sourceId = source.id;
    spec.body = [sourceId, page](const QString& bankId, const Decimal& amount, const QString& description) {
        return JsonFields{{QStringLiteral("cash_register_id"), sourceId},
                          {QStringLiteral("bank_id"), bankId},
                          {QStringLiteral("amount"), page ? amount.toJson() : QJsonValue(qint64(amount.wholePart()))},
                          {QStringLiteral("description"), description}};
    };
    spec.failureText = T::transferFailed;
    spec.failureWithServerMessage = page;
    // The bank account's balance changes as well as the cash box's.
    spec.places = MoneyPlace::cashBoxes | MoneyPlace::banks;
    spec.doneText = T::transferDone;
    spec.greenDone = true;
    spec.listRoute = page ? QStringLiteral("/cash") : QString();
    return spec;
}

CashToBankDialog::CashToBankDialog(AppContainer& container, const CashBoxRecord& source, QWidget* parent)
    : AccountMoveDialog(container, cashToBankSpec(source, AccountMoveSpec::Presentation::dialog), parent)
{
}

CashToBankScreen::CashToBankScreen(const CashBoxRecord& source, QWidget* parent)
    : CashToBankScreen(AppContainer::instance(), source, parent)
{
}

CashToBankScreen::CashToBankScreen(AppContainer& container, const CashBoxRecord& source, QWidget* parent)
    : AccountMoveForm(container, cashToBankSpec(source, AccountMoveSpec::Presentation::page), parent)
{
}
