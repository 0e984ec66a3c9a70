/*
 * Describes a deposit from a cash box into a bank account as one setup object, which the shared
 * account move dialog or page then runs. A single function serves both presentations, so the
 * texts, the path and the JSON keys stay common while one flag picks how the amount is read,
 * compared with the balance and sent. The two widget classes add no behaviour here: each calls the
 * function with its own presentation while its base is being constructed.
 */
#include "money/cash_to_bank.h"

#include "core/state/app_container.h"
#include "core/util/number_format.h"
#include "money/money_form_texts.h"
#include "shell/app/app_slots.h"

AccountMoveSetup cashToBankSetup(const CashBoxRecord& source, AccountMoveSetup::Presentation presentation)
{
    namespace T = MoneyFormTexts;
    // Balance, amount kind and the amount in the request body all follow this flag and must change
    // together. With a balance of 1500.75 the dialog compares whole amounts with 1500, while the
    // page compares decimals with 1500.75.
    const bool page = presentation == AccountMoveSetup::Presentation::page;
    AccountMoveSetup setup;
    setup.presentation = presentation;
    setup.title = T::depositTitle;
    setup.sourceId = source.id;
    setup.sourceName = source.name;
    setup.sourceNameAsCardTitle = true;
    // The dialog shows and tests the whole part of the balance.
    setup.balance = page ? source.finalBalance : wholeBalance(source.finalBalance);
    setup.destination = AccountMoveSetup::Destination::deposit;
    setup.destinationLabel = T::destinationBank;
    setup.noDestinationText = T::noBankAccount;
    setup.noDestinationIsError = true;
    setup.amountKind = page ? MoneyField::Kind::realAmount : MoneyField::Kind::wholeAmount;
    setup.amountLabel = T::transferAmountLabel;
    setup.amountHint = page ? QString() : T::depositHint;
    setup.amountCardTitle = T::transferAmountCard;
    setup.overBalanceText = T::depositOverBalance;
    setup.summaryHeading = T::transferSummary;
    // The lambdas below outlive this call, but `source` is a reference that may not, so they
    // capture copies of its name and id.
    const QString sourceName = source.name;
    setup.summaryLines = [sourceName](const QString& bank, const Decimal& amount) {
        return QStringList{T::fromCashBox + sourceName, T::toBank + bank, T::amountLine + formatToman(amount)};
    };
    setup.submitText = T::submitTransfer;
    setup.chooseDestinationText = T::chooseBank;
    setup.amountRefusedText = T::transferAmountRefused;
    // The dialog leaves the confirm title, button text and question as the setup constructs them;
    // the page fills in all three.
    if (page) {
        setup.confirmTitle = T::confirmDepositTitle;
        setup.confirmYes = T::confirmDepositYes;
        setup.confirmText = [sourceName](const QString& bank, const Decimal& amount) -> QString {
            return T::amountPrefix + groupedNumberFormat().format(amount) + T::tomanSuffix + sourceName + T::intoBank
                + bank + T::depositQuestionEnd;
        };
    }
    setup.checkConnectivity = page;
    setup.path = QStringLiteral("/cashregister/deposit-to-bank");
    const QString sourceId = source.id;
    // For the same amount the page passes the whole decimal to JSON, fraction included, while the
    // dialog sends the whole part as a 64-bit integer.
    setup.body = [sourceId, page](const QString& bankId, const Decimal& amount, const QString& description) {
        return JsonFields{{QStringLiteral("cash_register_id"), sourceId},
                          {QStringLiteral("bank_id"), bankId},
                          {QStringLiteral("amount"), page ? amount.toJson() : QJsonValue(qint64(amount.wholePart()))},
                          {QStringLiteral("description"), description}};
    };
    setup.failureText = T::transferFailed;
    setup.failureWithServerMessage = page;
    // The bank account's balance changes as well as the cash box's.
    setup.places = MoneyPlace::cashBoxes | MoneyPlace::banks;
    setup.doneText = T::transferDone;
    setup.greenDone = true;
    setup.listRoute = page ? QString(RouteName::Cash) : QString();
    return setup;
}

CashToBankDialog::CashToBankDialog(AppContainer& container, const CashBoxRecord& source, QWidget* parent)
    : AccountMoveDialog(container, cashToBankSetup(source, AccountMoveSetup::Presentation::dialog), parent)
{
}

CashToBankScreen::CashToBankScreen(const CashBoxRecord& source, QWidget* parent)
    : CashToBankScreen(AppContainer::instance(), source, parent)
{
}

// `source` is read while the setup is built, before the base constructor runs, and is not kept by
// this class. The constructor above delegates here with the application's container.
CashToBankScreen::CashToBankScreen(AppContainer& container, const CashBoxRecord& source, QWidget* parent)
    : AccountMoveForm(container, cashToBankSetup(source, AccountMoveSetup::Presentation::page), parent)
{
}
