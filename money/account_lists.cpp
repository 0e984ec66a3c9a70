#include "money/account_lists.h"

#include "core/session/current_user.h"
#include "money/account_history.h"
#include "money/money_actions.h"
#include "money/money_texts.h"
#include "shell/workspace/app_bottom_nav.h"
#include "widgets/feedback/feedback.h"
#include "widgets/nav/navigator.h"

#include <QDialog>
#include <QPointer>

namespace {

// Opens `dialog` over the panel; when it closes accepted, every entry of
// `provider` is fetched again and, while the panel is shown, `done` is said.
template <typename Row>
void openMoneyDialog(QDialog* dialog, QWidget* panel, AppContainer& container,
                     const ResourceListProvider<Row>& provider, const QString& done)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    AppContainer* c = &container;
    const ResourceListProvider<Row>* family = &provider;
    QPointer<QWidget> shown(panel);
    QObject::connect(dialog, &QDialog::finished, c, [c, family, shown, done](int result) {
        if (result != QDialog::Accepted)
            return;
        c->invalidate(*family);
        if (shown)
            showSnackMessage(shown.data(), done);
    });
    dialog->open();
}

void openHistoryDialog(QDialog* dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void pushRoute(QWidget* context, const QString& route, const QVariant& argument)
{
    if (auto* navigator = Navigator::of(context))
        navigator->pushNamed(route, argument);
}

ResourcePanelOptions<BankAccountRecord> bankPanelOptions()
{
    return {.afterAction = [](QWidget* context, AppContainer& container, const RowAction<BankAccountRecord>& action,
                              const BankAccountRecord& row) {
        namespace txt = MoneyTexts;
        if (action.label == txt::withdrawAction)
            openMoneyDialog(createBankWithdrawDialog(context, container, row), context, container,
                            bankAccountsProvider, txt::withdrawDone);
        else if (action.label == txt::transferAction)
            openMoneyDialog(createBankTransferDialog(context, container, row), context, container,
                            bankAccountsProvider, txt::transferDone);
        else if (action.label == txt::historyAction)
            openHistoryDialog(new BankHistoryPanel(container, row, context));
    }};
}

ResourcePanelOptions<CashBoxRecord> cashPanelOptions()
{
    return {.afterAction = [](QWidget* context, AppContainer& container, const RowAction<CashBoxRecord>& action,
                              const CashBoxRecord& row) {
        namespace txt = MoneyTexts;
        if (action.label == txt::withdrawAction)
            openMoneyDialog(createCashWithdrawDialog(context, container, row), context, container,
                            cashBoxesProvider, txt::withdrawDone);
        else if (action.label == txt::transferAction)
            openMoneyDialog(createCashToBankDialog(context, container, row), context, container, cashBoxesProvider,
                            txt::transferDone);
        else if (action.label == txt::historyAction)
            openHistoryDialog(new CashHistoryPanel(container, row, context));
    }};
}

template <typename Row>
ResourceDefinition<Row> withTransferTest(const ResourceDefinition<Row>& base, std::function<bool(const Row&)> test)
{
    ResourceDefinition<Row> copy = base;
    copy.exportable = false;
    for (RowAction<Row>& action : copy.rowActions) {
        if (action.label == MoneyTexts::transferAction)
            action.visibleWhen = test;
    }
    return copy;
}

bool isOwner(AppContainer& container)
{
    return !container.read(currentPermissionsProvider).state().isStaff;
}

} // namespace

namespace AccountOffers {

bool bankTransferOnPage(int accountsInPreload, const BankAccountRecord& account)
{
    return accountsInPreload >= 2 && canMoveMoney(account.finalBalance);
}

bool cashDepositOnPage(int bankAccountsInPreload, const CashBoxRecord& cashBox)
{
    return bankAccountsInPreload >= 1 && canMoveMoney(cashBox.finalBalance);
}

} // namespace AccountOffers

BanksPanel::BanksPanel(QWidget* parent) : BanksPanel(AppContainer::instance(), parent) {}

BanksPanel::BanksPanel(AppContainer& container, QWidget* parent)
    : ResourcePanel<BankAccountRecord>(container, banksResource(), bankAccountsProvider, bankPanelOptions(), parent)
{
}

CashBoxesPanel::CashBoxesPanel(QWidget* parent) : CashBoxesPanel(AppContainer::instance(), parent) {}

CashBoxesPanel::CashBoxesPanel(AppContainer& container, QWidget* parent)
    : ResourcePanel<CashBoxRecord>(container, cashBoxesResource(), cashBoxesProvider, cashPanelOptions(), parent)
{
}

// ---------------------------------------------------------------- pages

BanksScreen::BanksScreen(QWidget* parent) : BanksScreen(AppContainer::instance(), parent) {}

BanksScreen::BanksScreen(AppContainer& container, QWidget* parent)
    : MoneyListGate(parent)
    , m_container(container)
    , m_accounts(std::make_shared<int>(0))
    , m_preload(container, bankAccountsProvider, accountChoiceQuery(), this, [this] { update(); })
{
    watch(&container.read(currentPermissionsProvider), this, [this] { update(); });
}

ResourceListScreen<BankAccountRecord>* BanksScreen::list() const
{
    return dynamic_cast<ResourceListScreen<BankAccountRecord>*>(content());
}

void BanksScreen::update()
{
    if (!isOwner(m_container)) {
        showMessage(MoneyTexts::ownerOnly);
        return;
    }
    m_preload.start();
    const auto& state = m_preload.state();
    if (state.isLoading()) {
        showProgress();
        return;
    }
    if (state.hasError()) {
        showMessage(MoneyTexts::errorPrefix + state.errorMessage());
        return;
    }
    *m_accounts = static_cast<int>(state.value()->data().size());
    std::shared_ptr<int> accounts = m_accounts;
    AppContainer* c = &m_container;
    showContent([c, accounts, this](QWidget* parent) -> QWidget* {
        const auto definition = withTransferTest<BankAccountRecord>(
            banksResource(), [accounts](const BankAccountRecord& row) {
                return AccountOffers::bankTransferOnPage(*accounts, row);
            });
        ResourceScreenOptions<BankAccountRecord> options{
            .afterAction = [](QWidget* context, AppContainer&, const RowAction<BankAccountRecord>& action,
                              const BankAccountRecord& row) {
                const QVariant argument = QVariant::fromValue(row);
                if (action.label == MoneyTexts::withdrawAction)
                    pushRoute(context, QStringLiteral("/bank/withdraw"), argument);
                else if (action.label == MoneyTexts::transferAction)
                    pushRoute(context, QStringLiteral("/bank/transfer"), argument);
                else if (action.label == MoneyTexts::historyAction)
                    pushRoute(context, QStringLiteral("/bank/transactions"), argument);
            },
            .showMainMenu = true,
            .onMainMenuTap = [this](int position) { MainMenuNavigation(this)(position); },
        };
        return new ResourceListScreen<BankAccountRecord>(*c, definition, bankAccountsProvider, std::move(options),
                                                         parent);
    });
}

CashBoxesScreen::CashBoxesScreen(QWidget* parent) : CashBoxesScreen(AppContainer::instance(), parent) {}

CashBoxesScreen::CashBoxesScreen(AppContainer& container, QWidget* parent)
    : MoneyListGate(parent)
    , m_container(container)
    , m_bankAccounts(std::make_shared<int>(0))
    , m_cashBoxes(container, cashBoxesProvider, accountChoiceQuery(), this, [this] { update(); })
    , m_banks(container, bankAccountsProvider, accountChoiceQuery(), this, [this] { update(); })
{
    watch(&container.read(currentPermissionsProvider), this, [this] { update(); });
}

ResourceListScreen<CashBoxRecord>* CashBoxesScreen::list() const
{
    return dynamic_cast<ResourceListScreen<CashBoxRecord>*>(content());
}

void CashBoxesScreen::update()
{
    if (!isOwner(m_container)) {
        showMessage(MoneyTexts::ownerOnly);
        return;
    }
    m_cashBoxes.start();
    const auto& boxes = m_cashBoxes.state();
    if (boxes.isLoading()) {
        showProgress();
        return;
    }
    if (boxes.hasError()) {
        showMessage(MoneyTexts::cashBoxesError + boxes.errorMessage());
        return;
    }
    m_banks.start();
    const auto& banks = m_banks.state();
    if (banks.isLoading()) {
        showProgress();
        return;
    }
    if (banks.hasError()) {
        showMessage(MoneyTexts::banksError + banks.errorMessage());
        return;
    }
    *m_bankAccounts = static_cast<int>(banks.value()->data().size());
    std::shared_ptr<int> bankAccounts = m_bankAccounts;
    AppContainer* c = &m_container;
    showContent([c, bankAccounts, this](QWidget* parent) -> QWidget* {
        const auto definition = withTransferTest<CashBoxRecord>(
            cashBoxesResource(),
            [bankAccounts](const CashBoxRecord& row) { return AccountOffers::cashDepositOnPage(*bankAccounts, row); });
        ResourceScreenOptions<CashBoxRecord> options{
            .afterAction = [](QWidget* context, AppContainer&, const RowAction<CashBoxRecord>& action,
                              const CashBoxRecord& row) {
                const QVariant argument = QVariant::fromValue(row);
                if (action.label == MoneyTexts::withdrawAction)
                    pushRoute(context, QStringLiteral("/cash/withdraw"), argument);
                else if (action.label == MoneyTexts::transferAction)
                    pushRoute(context, QStringLiteral("/cash/deposit-to-bank"), argument);
                else if (action.label == MoneyTexts::historyAction)
                    pushRoute(context, QStringLiteral("/cash/transactions"), argument);
            },
            .showMainMenu = true,
            .onMainMenuTap = [this](int position) { MainMenuNavigation(this)(position); },
        };
        return new ResourceListScreen<CashBoxRecord>(*c, definition, cashBoxesProvider, std::move(options), parent);
    });
}
