#include "money/customer_pay.h"

#include "core/state/app_container.h"
#include "money/money_form_texts.h"

namespace C = CustomerMoneyTexts;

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

CustomerMoneySpec payToCustomerSpec(const CustomerRecord& customer, CustomerMoneySpec::Presentation presentation)
{
    const bool page = presentation == CustomerMoneySpec::Presentation::page;
    CustomerMoneySpec spec;
    spec.kind = CustomerMoneySpec::Kind::pay;
    spec.presentation = presentation;
    spec.customer = customer;
    spec.title = C::payTitle + customer.name;
    spec.debtShown = customer.balance.value_or(Decimal());
    spec.amountLabel = C::payAmountLabel;
    spec.methodLabel = C::payFrom;
    spec.offered = [](const Decimal& balance) { return balance > Decimal(); };
    spec.capByAccount = true;
    spec.summaryHeading = C::paySummary;
    spec.summaryAmountLine = page ? C::payAmountLine : MoneyFormTexts::amountLine;
    spec.summaryMethodLine = C::payFromLine;
    spec.submitText = C::submitPay;
    spec.tone = MoneySubmitButton::Tone::blue;
    spec.chooseMethodText = C::choosePayMethod;
    spec.path = QStringLiteral("/customer/") + customer.id + QStringLiteral("/pay");
    spec.body = payToCustomerBody;
    spec.failureText = C::payFailed;
    spec.doneText = C::payDone;
    return spec;
}

PayToCustomerDialog::PayToCustomerDialog(AppContainer& container, const CustomerRecord& customer, QWidget* parent)
    : CustomerMoneyDialog(container, payToCustomerSpec(customer, CustomerMoneySpec::Presentation::dialog), parent)
{
}

PayToCustomerScreen::PayToCustomerScreen(const CustomerRecord& customer, QWidget* parent)
    : PayToCustomerScreen(AppContainer::instance(), customer, parent)
{
}

PayToCustomerScreen::PayToCustomerScreen(AppContainer& container, const CustomerRecord& customer, QWidget* parent)
    : CustomerMoneyForm(container, payToCustomerSpec(customer, CustomerMoneySpec::Presentation::page), parent)
{
}
