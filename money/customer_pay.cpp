/*
 * Describes paying a customer to the shared money form: the setup carries the texts, the account
 * rule, the path and the function that builds the body. The dialog and the screen differ only in
 * the presentation they ask for. The form calls the body function later, when it sends.
 */
#include "money/customer_pay.h"

#include "core/state/app_container.h"
#include "money/accounts_resource.h"
#include "money/money_form_texts.h"
#include "resources/resource_operations.h"

namespace C = CustomerMoneyTexts;

// An account that is none is left out, not sent as null. The form fills only the one matching the
// method, so a cash payment carries cashregister_id and no bank_id.
JsonFields payToCustomerBody(const CustomerMoneyRequest& request)
{
    JsonFields body{{QStringLiteral("amount"), request.amount},
                    {QStringLiteral("description"), request.description},
                    {QStringLiteral("payment_method"), request.paymentMethod}};
    if (request.bankId)
        body.append({QStringLiteral("bank_id"), *request.bankId});
    if (request.cashBoxId)
        body.append({QStringLiteral("cashregister_id"), *request.cashBoxId});
    return body;
}

// overDebtBase is left at none, so paying neither warns nor asks about the debt.
CustomerMoneySetup payToCustomerSetup(const CustomerRecord& customer, CustomerMoneySetup::Presentation presentation)
{
    const bool page = presentation == CustomerMoneySetup::Presentation::page;
    CustomerMoneySetup setup;
    setup.kind = CustomerMoneySetup::Kind::pay;
    setup.presentation = presentation;
    setup.customer = customer;
    setup.title = C::payTitle + customer.name;
    // An unknown balance shows as zero, so the debt line is always there.
    setup.debtShown = customer.balance.value_or(Decimal());
    setup.amountLabel = C::payAmountLabel;
    setup.methodLabel = C::payFrom;
    // The amount is capped by the account's balance: an unknown one is not offered.
    setup.offered = [](const std::optional<Decimal>& balance) { return canMoveMoney(balance); };
    // Makes the form compare the amount with the chosen account's balance, which relies on the
    // filter above.
    setup.capByAccount = true;
    setup.summaryHeading = C::paySummary;
    setup.summaryAmountLine = page ? C::payAmountLine : MoneyFormTexts::amountLine;
    setup.summaryMethodLine = C::payFromLine;
    setup.submitText = C::submitPay;
    setup.tone = MoneySubmitButton::Tone::blue;
    setup.chooseMethodText = C::choosePayMethod;
    // A segment of 12 gives "/customer/12/pay".
    setup.path = QStringLiteral("/customer/") + recordPathSegment(customer.id) + QStringLiteral("/pay");
    setup.body = payToCustomerBody;
    setup.failureText = C::payFailed;
    setup.doneText = C::payDone;
    return setup;
}

PayToCustomerDialog::PayToCustomerDialog(AppContainer& container, const CustomerRecord& customer, QWidget* parent)
    : CustomerMoneyDialog(container, payToCustomerSetup(customer, CustomerMoneySetup::Presentation::dialog), parent)
{
}

// For callers without a container at hand: uses the application's own.
PayToCustomerScreen::PayToCustomerScreen(const CustomerRecord& customer, QWidget* parent)
    : PayToCustomerScreen(AppContainer::instance(), customer, parent)
{
}

// The screen is itself the form, so after a payment it is this widget that the navigator replaces.
PayToCustomerScreen::PayToCustomerScreen(AppContainer& container, const CustomerRecord& customer, QWidget* parent)
    : CustomerMoneyForm(container, payToCustomerSetup(customer, CustomerMoneySetup::Presentation::page), parent)
{
}
