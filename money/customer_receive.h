#pragma once

#include "money/customer_money_form.h"

// A receipt from a customer into a cash box or a bank account (POST
// "/customer/<id>/receive"), with no upper limit. The dialog offers accounts
// at 0 or above, the page every account; the page warns when the amount is
// more than the customer owes and asks before sending it.
CustomerMoneySetup receiveFromCustomerSetup(const CustomerRecord& customer,
                                          CustomerMoneySetup::Presentation presentation);
// The body: "amount", "payment_method", "bank_id", "cashregister_id" (the
// one not chosen null) and "description".
JsonFields receiveFromCustomerBody(const CustomerMoneyRequest& request);
// What the customer owes as the page shows it: the whole part of a positive
// balance, else 0.
Decimal customerDebt(const CustomerRecord& customer);

class ReceiveFromCustomerDialog : public CustomerMoneyDialog {
    Q_OBJECT
public:
    ReceiveFromCustomerDialog(AppContainer& container, const CustomerRecord& customer, QWidget* parent = nullptr);
};

// The page of "/customer/receive"; after success the customer list takes its place.
class ReceiveFromCustomerScreen : public CustomerMoneyForm {
    Q_OBJECT
public:
    explicit ReceiveFromCustomerScreen(const CustomerRecord& customer, QWidget* parent = nullptr);
    ReceiveFromCustomerScreen(AppContainer& container, const CustomerRecord& customer, QWidget* parent = nullptr);
};
