/*
 * Describes a receipt from a customer as a setup for the shared customer money form, which the
 * dialog and the page both build on. The presentation decides how debt is shown, which accounts
 * are offered and a few labels; the path, the body and the result texts are common to both.
 */
#include "money/customer_receive.h"

#include "core/state/app_container.h"
#include "money/money_form_texts.h"
#include "resources/resource_operations.h"

namespace C = CustomerMoneyTexts;

JsonFields receiveFromCustomerBody(const CustomerMoneyRequest& request)
{
    return JsonFields{{QStringLiteral("amount"), request.amount},
                      {QStringLiteral("payment_method"), request.paymentMethod},
                      {QStringLiteral("bank_id"), request.bankId ? QJsonValue(*request.bankId) : QJsonValue(QJsonValue::Null)},
                      {QStringLiteral("cashregister_id"),
                       request.cashBoxId ? QJsonValue(*request.cashBoxId) : QJsonValue(QJsonValue::Null)},
                      {QStringLiteral("description"), request.description}};
}

Decimal customerDebt(const CustomerRecord& customer)
{
    // An unknown balance counts as 0. A balance of 1250.75 gives 1250, while -300, where the
    // customer owes nothing, gives 0, and so does 0.75, whose whole part is 0.
    const Decimal balance = customer.balance.value_or(Decimal());
    return balance > Decimal() ? Decimal::fromInteger(balance.wholePart()) : Decimal();
}

CustomerMoneySetup receiveFromCustomerSetup(const CustomerRecord& customer, CustomerMoneySetup::Presentation presentation)
{
    const bool page = presentation == CustomerMoneySetup::Presentation::page;
    CustomerMoneySetup setup;
    setup.kind = CustomerMoneySetup::Kind::receive;
    setup.presentation = presentation;
    setup.customer = customer;
    setup.title = C::receiveTitle + customer.name;
    setup.showPhone = true;
    if (page) {
        // The debt line is left unset when nothing is owed, but the base for the over-debt warning
        // is set even then: with a debt of 0 it is 0, with 1250 it is 1250.
        const Decimal debt = customerDebt(customer);
        if (debt > Decimal())
            setup.debtShown = debt;
        setup.overDebtBase = debt;
        // The balance is ignored, so accounts below 0 or of unknown balance are offered too.
        setup.offered = [](const std::optional<Decimal>&) { return true; };
    } else {
        // The dialog shows the balance as it stands, with sign and fraction, so -300 stays -300;
        // an unknown one shows as 0. It sets no overDebtBase.
        setup.debtShown = customer.balance.value_or(Decimal());
        // Money comes in: an account of unknown balance is still offered.
        setup.offered = [](const std::optional<Decimal>& balance) { return !balance || *balance >= Decimal(); };
    }
    setup.amountLabel = page ? C::receiveAmountLabel : C::payAmountLabel;
    setup.methodLabel = C::receiveInto;
    setup.summaryHeading = C::receiveSummary;
    setup.summaryAmountLine = page ? C::receiveAmountLine : MoneyFormTexts::amountLine;
    setup.summaryMethodLine = C::receiveIntoLine;
    setup.submitText = C::submitReceive;
    setup.tone = MoneySubmitButton::Tone::green;
    setup.chooseMethodText = C::chooseReceiveMethod;
    setup.path = QStringLiteral("/customer/") + recordPathSegment(customer.id) + QStringLiteral("/receive");
    // The function itself is stored, not a body, because amount and account are not known until
    // the form is filled in.
    setup.body = receiveFromCustomerBody;
    setup.failureText = C::receiveFailed;
    setup.doneText = C::receiveDone;
    return setup;
}

// The class adds no behaviour of its own; the dialog presentation passed here is what sets it
// apart from the page below.
ReceiveFromCustomerDialog::ReceiveFromCustomerDialog(AppContainer& container, const CustomerRecord& customer,
                                                     QWidget* parent)
    : CustomerMoneyDialog(container, receiveFromCustomerSetup(customer, CustomerMoneySetup::Presentation::dialog), parent)
{
}

// Uses the application's shared container; the other constructor accepts a given one.
ReceiveFromCustomerScreen::ReceiveFromCustomerScreen(const CustomerRecord& customer, QWidget* parent)
    : ReceiveFromCustomerScreen(AppContainer::instance(), customer, parent)
{
}

ReceiveFromCustomerScreen::ReceiveFromCustomerScreen(AppContainer& container, const CustomerRecord& customer,
                                                     QWidget* parent)
    : CustomerMoneyForm(container, receiveFromCustomerSetup(customer, CustomerMoneySetup::Presentation::page), parent)
{
}
