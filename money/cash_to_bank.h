#pragma once

#include "money/account_move_form.h"

// A deposit of cash from a cash box into a bank account (POST
// "/cashregister/deposit-to-bank"). The dialog reads whole tomans and tests
// the balance cut to a whole number; the page reads the amount with the
// amount formatter (Persian digits too), tests the real balance, asks
// "تأیید انتقال" and checks the connection first.
AccountMoveSetup cashToBankSetup(const CashBoxRecord& source, AccountMoveSetup::Presentation presentation);

// The workspace dialog "انتقال صندوق به بانک" of the cash box panel.
class CashToBankDialog : public AccountMoveDialog {
    Q_OBJECT
public:
    CashToBankDialog(AppContainer& container, const CashBoxRecord& source, QWidget* parent = nullptr);
};

// The page of "/cash/deposit-to-bank"; after success the cash box list takes its place.
class CashToBankScreen : public AccountMoveForm {
    Q_OBJECT
public:
    explicit CashToBankScreen(const CashBoxRecord& source, QWidget* parent = nullptr);
    CashToBankScreen(AppContainer& container, const CashBoxRecord& source, QWidget* parent = nullptr);
};
