#pragma once

#include "money/account_move_form.h"

// A transfer from one bank account to another (POST "/bank/transfer"): the
// destination is one of the other accounts, the first chosen by itself; the
// amount is whole tomans up to the source's current balance.
AccountMoveSetup bankTransferSetup(const BankAccountRecord& source, AccountMoveSetup::Presentation presentation);

// The workspace dialog "انتقال بین بانک‌ها" of the bank panel.
class BankTransferDialog : public AccountMoveDialog {
    Q_OBJECT
public:
    BankTransferDialog(AppContainer& container, const BankAccountRecord& source, QWidget* parent = nullptr);
};

// The page of "/bank/transfer": checks the connection first; after success the
// bank account list takes its place.
class BankTransferScreen : public AccountMoveForm {
    Q_OBJECT
public:
    explicit BankTransferScreen(const BankAccountRecord& source, QWidget* parent = nullptr);
    BankTransferScreen(AppContainer& container, const BankAccountRecord& source, QWidget* parent = nullptr);
};
