#pragma once

#include "money/accounts_resource.h"
#include "resources/list_gate.h"
#include "resources/resource_list_screen.h"
#include "resources/resource_panel.h"

#include <memory>

class AppContainer;

// Which account actions a list offers: the definition's tests, and on the
// pages "انتقال" only when the preload (page 1, limit 100) allows a transfer.
namespace AccountOffers {
// The bank page: a transfer needs a second account.
bool bankTransferOnPage(int accountsInPreload, const BankAccountRecord& account);
// The cash box page: a deposit needs a bank account.
bool cashDepositOnPage(int bankAccountsInPreload, const CashBoxRecord& cashBox);
// The labels of `actions` that `row` is offered by their visibility tests.
template <typename Row>
QStringList offeredLabels(const QList<RowAction<Row>>& actions, const Row& row)
{
    QStringList labels;
    for (const RowAction<Row>& action : actions)
        if (!action.visibleWhen || action.visibleWhen(row))
            labels << action.label;
    return labels;
}
} // namespace AccountOffers

// The workspace tab "بانک ها": the engine's panel over the bank accounts.
// "برداشت" and "انتقال" open their dialogs; when one closes with success the
// panel fetches every bank list again and says so; "سوابق" opens the history
// dialog.
class BanksPanel : public ResourcePanel<BankAccountRecord> {
    Q_OBJECT
public:
    explicit BanksPanel(QWidget* parent = nullptr);
    explicit BanksPanel(AppContainer& container, QWidget* parent = nullptr);
};

// The workspace tab "صندوق‌ها", likewise; "انتقال" is the deposit into a bank account.
class CashBoxesPanel : public ResourcePanel<CashBoxRecord> {
    Q_OBJECT
public:
    explicit CashBoxesPanel(QWidget* parent = nullptr);
    explicit CashBoxesPanel(AppContainer& container, QWidget* parent = nullptr);
};

// The page "/banks", for the owner only: the first 100 accounts are loaded
// (progress, or "خطا: " + the error), then the engine's list page with the
// main menu, whose actions push "/bank/withdraw", "/bank/transfer" and
// "/bank/transactions" with the account.
class BanksScreen : public ListGate {
    Q_OBJECT
public:
    explicit BanksScreen(QWidget* parent = nullptr);
    explicit BanksScreen(AppContainer& container, QWidget* parent = nullptr);

    // The list page, once shown.
    ResourceListScreen<BankAccountRecord>* list() const;

private:
    void update();

    AppContainer& m_container;
    std::shared_ptr<int> m_accounts;
    PreloadWatch<BankAccountRecord> m_preload;
};

// The page "/cash", for the owner only: the first 100 cash boxes and bank
// accounts are loaded, then the list page, whose actions push "/cash/withdraw",
// "/cash/deposit-to-bank" and "/cash/transactions" with the cash box.
class CashBoxesScreen : public ListGate {
    Q_OBJECT
public:
    explicit CashBoxesScreen(QWidget* parent = nullptr);
    explicit CashBoxesScreen(AppContainer& container, QWidget* parent = nullptr);

    ResourceListScreen<CashBoxRecord>* list() const;

private:
    void update();

    AppContainer& m_container;
    std::shared_ptr<int> m_bankAccounts;
    PreloadWatch<CashBoxRecord> m_cashBoxes;
    PreloadWatch<BankAccountRecord> m_banks;
};
