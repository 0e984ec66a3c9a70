/*
 * Describes a transfer between two bank accounts as a setup for the shared dialog and page
 * classes. The source is fixed when the setup is built, while the destination and the amount reach
 * the stored callbacks as arguments once the user has chosen them. Dialog and page differ only in
 * the connectivity check and the list route.
 */
#include "money/bank_transfer.h"

#include "core/state/app_container.h"
#include "core/util/number_format.h"
#include "money/money_form_texts.h"
#include "shell/app/app_slots.h"

AccountMoveSetup bankTransferSetup(const BankAccountRecord& source, AccountMoveSetup::Presentation presentation)
{
    namespace T = MoneyFormTexts;
    const bool page = presentation == AccountMoveSetup::Presentation::page;
    AccountMoveSetup setup;
    setup.presentation = presentation;
    setup.title = T::transferTitle;
    setup.sourceId = source.id;
    setup.sourceName = source.name;
    setup.balance = source.finalBalance;
    setup.destination = AccountMoveSetup::Destination::transfer;
    setup.destinationLabel = T::destinationBank;
    setup.noDestinationText = T::noOtherBank;
    setup.amountKind = MoneyField::Kind::wholeAmount;
    setup.amountLabel = T::transferAmountLabel;
    setup.amountHint = T::transferHint;
    setup.overBalanceText = T::transferOverBalance;
    setup.summaryHeading = T::transferSummary;
    const QString sourceName = source.name;
    // Receives the destination's name for display, whereas the body callback below receives its
    // id. The source name is copied because the record may be gone when this runs.
    setup.summaryLines = [sourceName](const QString& destination, const Decimal& amount) {
        return QStringList{T::fromBank + sourceName, T::toBank + destination, T::amountLine + formatToman(amount)};
    };
    setup.submitText = T::submitTransfer;
    setup.chooseDestinationText = T::chooseDestination;
    setup.amountRefusedText = T::transferAmountRefused;
    setup.checkConnectivity = page;
    setup.path = QStringLiteral("/bank/transfer");
    const QString sourceId = source.id;
    // The amount field is of the whole kind, and wholePart keeps the sent number whole too: 2500.5
    // would go out as 2500. Swapping the two ids would reverse the direction of the transfer.
    setup.body = [sourceId](const QString& destinationId, const Decimal& amount, const QString& description) {
        return JsonFields{{QStringLiteral("from_bank_id"), sourceId},
                          {QStringLiteral("to_bank_id"), destinationId},
                          {QStringLiteral("amount"), qint64(amount.wholePart())},
                          {QStringLiteral("description"), description}};
    };
    setup.failureText = T::transferFailed;
    setup.places = MoneyPlace::banks;
    setup.doneText = T::transferDone;
    // Empty for the dialog; the page names the list that takes its place after success.
    setup.listRoute = page ? QString(RouteName::Banks) : QString();
    return setup;
}

BankTransferDialog::BankTransferDialog(AppContainer& container, const BankAccountRecord& source, QWidget* parent)
    : AccountMoveDialog(container, bankTransferSetup(source, AccountMoveSetup::Presentation::dialog), parent)
{
}

// Delegates with the application-wide container, so a caller holding only the record can open the
// page.
BankTransferScreen::BankTransferScreen(const BankAccountRecord& source, QWidget* parent)
    : BankTransferScreen(AppContainer::instance(), source, parent)
{
}

BankTransferScreen::BankTransferScreen(AppContainer& container, const BankAccountRecord& source, QWidget* parent)
    : AccountMoveForm(container, bankTransferSetup(source, AccountMoveSetup::Presentation::page), parent)
{
}
