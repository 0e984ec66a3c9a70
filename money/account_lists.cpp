/*
 * Provides the bank account and cash box lists, as plain panels and as full screens. The panels
 * pass the shared resource definitions on unchanged. The screens go through a gate first: update()
 * checks the user's access, waits for the preloaded accounts and then shows progress, a message or
 * the list. It runs again when access or a preload changes. The preloaded number of bank accounts
 * is held behind a shared pointer, because the list's transfer test reads it long after update()
 * has returned.
 */
#include "money/account_lists.h"

#include "core/session/current_user.h"
#include "money/money_row_actions.h"
#include "money/money_texts.h"

namespace {

// The page's copy of a definition: no export, and "انتقال" offered by `test`.
template <typename Row>
ResourceDefinition<Row> withTransferTest(const ResourceDefinition<Row>& base, std::function<bool(const Row&)> test)
{
    // Works on a copy, since the panels use the same definition and must keep their export and
    // their own transfer condition.
    ResourceDefinition<Row> copy = base;
    copy.exportable = false;
    for (RowAction<Row>& action : copy.rowActions) {
        // Actions are matched by id and the others keep their conditions; if a definition has no
        // transfer action, the test simply goes unused.
        if (action.id == MoneyActionId::transfer)
            action.visibleWhen = test;
    }
    return copy;
}

enum class Access { loading, owner, denied };

// The signed-in user is the owner; while the profile loads, not yet known.
Access moneyAccess(AppContainer& container)
{
    // Loading counts as unknown only while there is no profile at all. During a refresh the
    // earlier value still answers, so the screen does not fall back to the progress display.
    const auto& profile = container.read(currentUserProvider).state();
    if (profile.isLoading() && !profile.value())
        return Access::loading;
    return container.read(currentPermissionsProvider).state().isStaff ? Access::denied : Access::owner;
}

// Calls `update` whenever the user's access may have changed (also after a
// new sign-in loads another profile).
void followAccess(AppContainer& container, QObject* context, const std::function<void()>& update)
{
    AppContainer* c = &container;
    // `follow` is copied into the handler below, so the connection lives in a shared pointer: both
    // copies then drop and replace the same one, and update() is not called twice for one change.
    auto connection = std::make_shared<QMetaObject::Connection>();
    const auto follow = [c, context, update, connection] {
        QObject::disconnect(*connection);
        *connection = QObject::connect(&c->read(currentUserProvider), &Notifier::changed, context, update);
    };
    follow();
    // After an invalidation the provider may hand out another notifier, so the connection is
    // renewed before update() reads the new state. Providers are told apart by address.
    QObject::connect(c, &AppContainer::invalidated, context, [follow, update](const void* provider) {
        if (provider == &currentUserProvider) {
            follow();
            update();
        }
    });
    watch(&container.read(currentPermissionsProvider), context, update);
}

} // namespace

namespace AccountOffers {

// A transfer needs a second account to receive the money: with 1 account the answer is false
// whatever the balance, with 2 or more the balance decides.
bool bankTransferOnPage(int accountsInPreload, const BankAccountRecord& account)
{
    return accountsInPreload >= 2 && canMoveMoney(account.finalBalance);
}

// The money goes from a cash box to a bank account, so one bank account is enough; with 0 the
// action is hidden for each cash box.
bool cashDepositOnPage(int bankAccountsInPreload, const CashBoxRecord& cashBox)
{
    return bankAccountsInPreload >= 1 && canMoveMoney(cashBox.finalBalance);
}

} // namespace AccountOffers

BanksPanel::BanksPanel(QWidget* parent) : BanksPanel(AppContainer::instance(), parent) {}

BanksPanel::BanksPanel(AppContainer& container, QWidget* parent)
    : ResourcePanel<BankAccountRecord>(container, banksResource(), bankAccountsProvider, {}, parent)
{
}

CashBoxesPanel::CashBoxesPanel(QWidget* parent) : CashBoxesPanel(AppContainer::instance(), parent) {}

CashBoxesPanel::CashBoxesPanel(AppContainer& container, QWidget* parent)
    : ResourcePanel<CashBoxRecord>(container, cashBoxesResource(), cashBoxesProvider, {}, parent)
{
}

// ---------------------------------------------------------------- pages

BanksScreen::BanksScreen(QWidget* parent) : BanksScreen(AppContainer::instance(), parent) {}

// The preload's callback and followAccess() both lead to update(), which works out the whole
// display anew, so the order in which their results arrive does not matter.
BanksScreen::BanksScreen(AppContainer& container, QWidget* parent)
    : ListGate(parent)
    , m_container(container)
    , m_accounts(std::make_shared<int>(0))
    , m_preload(container, bankAccountsProvider, accountChoiceQuery(), this, [this] { update(); })
{
    followAccess(container, this, [this] { update(); });
}

// Null while a progress display or a message takes the list's place, so callers must check.
ResourceListScreen<BankAccountRecord>* BanksScreen::list() const
{
    return dynamic_cast<ResourceListScreen<BankAccountRecord>*>(content());
}

// Each early return leaves a temporary display in place; a later change of access or preload calls
// this again and gets further.
void BanksScreen::update()
{
    switch (moneyAccess(m_container)) {
    case Access::loading: showProgress(); return;
    case Access::denied: showMessage(MoneyTexts::ownerOnly); return;
    case Access::owner: break;
    }
    // Started after the access check, so a user who is denied causes no account request from here.
    m_preload.start();
    const auto& state = m_preload.state();
    if (state.isLoading()) {
        showProgress();
        return;
    }
    if (state.hasError()) {
        // Retrying invalidates the same provider and query that the preload uses, so the failed
        // result is fetched anew.
        showMessage(MoneyTexts::errorPrefix + state.errorMessage(),
                    [this] { m_container.invalidate(bankAccountsProvider, accountChoiceQuery()); });
        return;
    }
    *m_accounts = static_cast<int>(state.value()->data().size());
    // The list's test shares this counter instead of copying the number. When a later update()
    // writes 2 over 1, a list built earlier sees the 2 as well.
    std::shared_ptr<int> accounts = m_accounts;
    AppContainer* c = &m_container;
    showContent([c, accounts, this](QWidget* parent) -> QWidget* {
        const auto definition = withTransferTest<BankAccountRecord>(
            banksResource(), [accounts](const BankAccountRecord& row) {
                return AccountOffers::bankTransferOnPage(*accounts, row);
            });
        ResourceScreenOptions<BankAccountRecord> options{
            .showMainMenu = true,
        };
        return new ResourceListScreen<BankAccountRecord>(*c, definition, bankAccountsProvider, std::move(options),
                                                         parent);
    });
}

CashBoxesScreen::CashBoxesScreen(QWidget* parent) : CashBoxesScreen(AppContainer::instance(), parent) {}

CashBoxesScreen::CashBoxesScreen(AppContainer& container, QWidget* parent)
    : ListGate(parent)
    , m_container(container)
    , m_bankAccounts(std::make_shared<int>(0))
    , m_cashBoxes(container, cashBoxesProvider, accountChoiceQuery(), this, [this] { update(); })
    , m_banks(container, bankAccountsProvider, accountChoiceQuery(), this, [this] { update(); })
{
    followAccess(container, this, [this] { update(); });
}

ResourceListScreen<CashBoxRecord>* CashBoxesScreen::list() const
{
    return dynamic_cast<ResourceListScreen<CashBoxRecord>*>(content());
}

// Passes through access, cash boxes and bank accounts in that order; a failure of the cash boxes
// is therefore reported before the bank accounts are requested here.
void CashBoxesScreen::update()
{
    switch (moneyAccess(m_container)) {
    case Access::loading: showProgress(); return;
    case Access::denied: showMessage(MoneyTexts::ownerOnly); return;
    case Access::owner: break;
    }
    m_cashBoxes.start();
    const auto& boxes = m_cashBoxes.state();
    if (boxes.isLoading()) {
        showProgress();
        return;
    }
    if (boxes.hasError()) {
        showMessage(MoneyTexts::cashBoxesError + boxes.errorMessage(),
                    [this] { m_container.invalidate(cashBoxesProvider, accountChoiceQuery()); });
        return;
    }
    // The bank accounts are needed for their number alone, which decides whether a cash box can
    // offer a transfer.
    m_banks.start();
    const auto& banks = m_banks.state();
    if (banks.isLoading()) {
        showProgress();
        return;
    }
    if (banks.hasError()) {
        showMessage(MoneyTexts::banksError + banks.errorMessage(),
                    [this] { m_container.invalidate(bankAccountsProvider, accountChoiceQuery()); });
        return;
    }
    *m_bankAccounts = static_cast<int>(banks.value()->data().size());
    // Shared with the test below for the same reason as in BanksScreen: the test runs later and
    // must read the latest number.
    std::shared_ptr<int> bankAccounts = m_bankAccounts;
    AppContainer* c = &m_container;
    showContent([c, bankAccounts, this](QWidget* parent) -> QWidget* {
        const auto definition = withTransferTest<CashBoxRecord>(
            cashBoxesResource(),
            [bankAccounts](const CashBoxRecord& row) { return AccountOffers::cashDepositOnPage(*bankAccounts, row); });
        ResourceScreenOptions<CashBoxRecord> options{
            .showMainMenu = true,
        };
        return new ResourceListScreen<CashBoxRecord>(*c, definition, cashBoxesProvider, std::move(options), parent);
    });
}
