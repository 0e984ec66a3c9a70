#include "money/customer_receive.h"

#include "core/state/app_container.h"
#include "money/money_form_texts.h"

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
    const Decimal balance = customer.balance.value_or(Decimal());
    return balance > Decimal() ? Decimal::fromInteger(balance.wholePart()) : Decimal();
}

CustomerMoneySpec receiveFromCustomerSpec(const CustomerRecord& customer, CustomerMoneySpec::Presentation presentation)
{
    const bool page = presentation == CustomerMoneySpec::Presentation::page;
    CustomerMoneySpec spec;
    spec.kind = CustomerMoneySpec::Kind::receive;
    spec.presentation = presentation;
    spec.customer = customer;
    spec.title = C::receiveTitle + customer.name;
    spec.showPhone = true;
    if (page) {
        const Decimal debt = customerDebt(customer);
        if (debt > Decimal())
            spec.debtShown = debt;
        spec.overDebtBase = debt;
        spec.offered = [](const Decimal&) { return true; };
    } else {
        spec.debtShown = customer.balance.value_or(Decimal());
        spec.offered = [](const Decimal& balance) { return balance >= Decimal(); };
    }
    spec.amountLabel = page ? C::receiveAmountLabel : C::payAmountLabel;
    spec.methodLabel = C::receiveInto;
    spec.summaryHeading = C::receiveSummary;
    spec.summaryAmountLine = page ? C::receiveAmountLine : MoneyFormTexts::amountLine;
    spec.summaryMethodLine = C::receiveIntoLine;
    spec.submitText = C::submitReceive;
    spec.tone = MoneySubmitButton::Tone::green;
    spec.chooseMethodText = C::chooseReceiveMethod;
    spec.path = QStringLiteral("/customer/") + customer.id + QStringLiteral("/receive");
    spec.body = receiveFromCustomerBody;
    spec.failureText = C::receiveFailed;
    spec.doneText = C::receiveDone;
    return spec;
}

ReceiveFromCustomerDialog::ReceiveFromCustomerDialog(AppContainer& container, const CustomerRecord& customer,
                                                     QWidget* parent)
    : CustomerMoneyDialog(container, receiveFromCustomerSpec(customer, CustomerMoneySpec::Presentation::dialog), parent)
{
}

ReceiveFromCustomerScreen::ReceiveFromCustomerScreen(const CustomerRecord& customer, QWidget* parent)
    : ReceiveFromCustomerScreen(AppContainer::instance(), customer, parent)
{
}

ReceiveFromCustomerScreen::ReceiveFromCustomerScreen(AppContainer& container, const CustomerRecord& customer,
                                                     QWidget* parent)
    : CustomerMoneyForm(container, receiveFromCustomerSpec(customer, CustomerMoneySpec::Presentation::page), parent)
{
}
