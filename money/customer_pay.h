#pragma once

#include "money/customer_money_form.h"

// A payment to a customer out of a cash box or a bank account (POST
// "/customer/<id>/pay"), capped by the chosen account's current balance;
// only accounts above 0 are offered.
CustomerMoneySetup payToCustomerSetup(const CustomerRecord& customer, CustomerMoneySetup::Presentation presentation);
// The body: "amount", "description", "payment_method", then "bank_id" or
// "cashregister_id" (only the one that is set).
JsonFields payToCustomerBody(const CustomerMoneyRequest& request);

// The workspace dialog of the customer panel's "پرداخت".
class PayToCustomerDialog : public CustomerMoneyDialog {
    Q_OBJECT
public:
    PayToCustomerDialog(AppContainer& container, const CustomerRecord& customer, QWidget* parent = nullptr);
};

// The page of "/customer/pay"; after success the customer list takes its place.
class PayToCustomerScreen : public CustomerMoneyForm {
    Q_OBJECT
public:
    explicit PayToCustomerScreen(const CustomerRecord& customer, QWidget* parent = nullptr);
    PayToCustomerScreen(AppContainer& container, const CustomerRecord& customer, QWidget* parent = nullptr);
};
