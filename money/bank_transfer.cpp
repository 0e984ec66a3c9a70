#include "money/bank_transfer.h"

#include "core/state/app_container.h"
#include "core/util/number_format.h"
#include "money/money_form_texts.h"

AccountMoveSpec bankTransferSpec(const BankAccountRecord& source, AccountMoveSpec::Presentation presentation)
{
    namespace T = MoneyFormTexts;
    const bool page = presentation == AccountMoveSpec::Presentation::page;
    AccountMoveSpec spec;
    spec.presentation = presentation;
    spec.title = T::transferTitle;
    spec.sourceId = source.id;
    spec.sourceName = source.name;
    spec.balance = source.finalBalance;
    spec.destination = AccountMoveSpec::Destination::transfer;
    spec.destinationLabel = T::destinationBank;
    spec.noDestinationText = T::noOtherBank;
    spec.amountKind = MoneyField::Kind::wholeAmount;
    spec.amountLabel = T::transferAmountLabel;
    spec.amountHint = T::transferHint;
    spec.overBalanceText = T::transferOverBalance;
    spec.summaryHeading = T::transferSummary;
    const QString sourceName = source.name;
    spec.summaryLines = [sourceName](const QString& destination, const Decimal& amount) {
        return QStringList{T::fromBank + sourceName, T::toBank + destination, T::amountLine + formatToman(amount)};
    };
    spec.submitText = T::submitTransfer;
    spec.chooseDestinationText = T::chooseDestination;
    spec.amountRefusedText = T::transferAmountRefused;
    spec.checkConnectivity = page;
    spec.path = QStringLiteral("/bank/transfer");
    const QString sourceId = source.id;
    spec.body = [sourceId](const QString& destinationId, const Decimal& amount, const QString& description) {
        return JsonFields{{QStringLiteral("from_bank_id"), sourceId},
                          {QStringLiteral("to_bank_id"), destinationId},
                          {QStringLiteral("amount"), qint64(amount.wholePart())},
                          {QStringLiteral("description"), description}};
    };
    spec.failureText = T::transferFailed;
    spec.places = MoneyPlace::banks;
    spec.doneText = T::transferDone;
    spec.listRoute = page ? QStringLiteral("/banks") : QString();
    return spec;
}

BankTransferDialog::BankTransferDialog(AppContainer& container, const BankAccountRecord& source, QWidget* parent)
    : AccountMoveDialog(container, bankTransferSpec(source, AccountMoveSpec::Presentation::dialog), parent)
{
}

BankTransferScreen::BankTransferScreen(const BankAccountRecord& source, QWidget* parent)
    : BankTransferScreen(AppContainer::instance(), source, parent)
{
}

BankTransferScreen::BankTransferScreen(AppContainer& container, const BankAccountRecord& source, QWidget* parent)
    : AccountMoveForm(container, bankTransferSpec(source, AccountMoveSpec::Presentation::page), parent)
{
}
