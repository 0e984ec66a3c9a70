#pragma once

#include "money/account_move_form.h"

// A withdrawal from a bank account (POST "/bank/withdraw") or a cash box
// (POST "/cashregister/withdraw"), with no counter-account. The dialogs and
// the bank page read whole tomans; the cash box page reads the amount with
// the amount formatter, asks "تأیید برداشت" and sends a real amount. The
// cash box dialog tests the balance cut to a whole number.
AccountMoveSetup bankWithdrawSetup(const BankAccountRecord& account, AccountMoveSetup::Presentation presentation);
AccountMoveSetup cashWithdrawSetup(const CashBoxRecord& cashBox, AccountMoveSetup::Presentation presentation);

class BankWithdrawDialog : public AccountMoveDialog {
    Q_OBJECT
public:
    BankWithdrawDialog(AppContainer& container, const BankAccountRecord& account, QWidget* parent = nullptr);
};

class CashWithdrawDialog : public AccountMoveDialog {
    Q_OBJECT
public:
    CashWithdrawDialog(AppContainer& container, const CashBoxRecord& cashBox, QWidget* parent = nullptr);
};

// The page of "/bank/withdraw"; after success the bank account list takes its place.
class BankWithdrawScreen : public AccountMoveForm {
    Q_OBJECT
public:
    explicit BankWithdrawScreen(const BankAccountRecord& account, QWidget* parent = nullptr);
    BankWithdrawScreen(AppContainer& container, const BankAccountRecord& account, QWidget* parent = nullptr);
};

// The page of "/cash/withdraw"; after success the cash box list takes its place.
class CashWithdrawScreen : public AccountMoveForm {
    Q_OBJECT
public:
    explicit CashWithdrawScreen(const CashBoxRecord& cashBox, QWidget* parent = nullptr);
    CashWithdrawScreen(AppContainer& container, const CashBoxRecord& cashBox, QWidget* parent = nullptr);
};
