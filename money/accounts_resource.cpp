/*
 * Declares the bank account and cash box lists as data: their columns, form fields, filters and
 * row actions, together with the checks and balance rule they rely on. Each definition is built on
 * the first call of its function and then shared by reference for the rest of the program. Small
 * helpers build the balance cells, the toggle and the row actions, so both lists treat these
 * alike. The form checks return an error text to refuse an input and nullopt to accept it.
 */
#include "money/accounts_resource.h"

#include "money/copy_cells.h"
#include "money/money_icons.h"
#include "money/money_row_actions.h"
#include "money/money_texts.h"

namespace {

// The current balance as the grid shows it: the amount, or its unreadable text.
QVariant balanceCell(const std::optional<Decimal>& balance)
{
    // Both branches give text, so an unreadable balance stays distinct from a real zero.
    return balance ? QVariant(balance->toString()) : QVariant(MoneyTexts::unreadableAmount);
}

// A plain function pointer, so a lambda with captures does not fit. The row comes by reference,
// and an action that uses it after a suspension needs the caller to keep it alive.
template <typename Record>
using ActionRun = QCoro::Task<void> (*)(const RowActionContext&, const Record&);

// A row action of an account; one that moves money out is offered only above
// a zero balance and to who may move money.
template <typename Record>
RowAction<Record> moneyAction(const QString& id, const QString& label, MoneyIcon icon, ActionRun<Record> run,
                              std::optional<QString> permission)
{
    RowAction<Record> action{.id = id, .label = label, .icon = moneyIcon(icon), .run = run,
                             .permissionKey = std::move(permission)};
    // The permission also marks the actions that move money. History passes nullopt, so it gets no
    // visibleWhen rule and does not depend on the balance. Giving such an action a permission key
    // would also tie it to a balance above zero.
    if (action.permissionKey)
        action.visibleWhen = [](const Record& row) { return canMoveMoney(row.finalBalance); };
    return action;
}

// Shared by both lists, so their toggles carry the same key and value.
FilterSpec hasBalanceFilter()
{
    return {.label = MoneyTexts::hasBalanceFilter, .key = QStringLiteral("balance"), .value = QStringLiteral(">0")};
}

} // namespace

ListQuery accountChoiceQuery()
{
    return ListQuery(1, 100, QString(), std::nullopt, true, QueryParameters());
}

bool canMoveMoney(const std::optional<Decimal>& currentBalance)
{
    // The presence test must come first, because dereferencing an empty optional is undefined. An
    // unknown, zero or negative balance gives false; 0.5 gives true.
    return currentBalance && *currentBalance > Decimal();
}

namespace AccountValidation {

std::optional<QString> bankName(const QString& trimmed)
{
    // The name is required, and an empty text is refused here as too short. QString counts UTF-16
    // units, which for Persian letters equals one per letter.
    if (trimmed.size() < 3)
        return MoneyTexts::bankNameTooShort;
    return std::nullopt;
}

std::optional<QString> accountNumber(const QString& trimmed)
{
    // The account number is optional, so empty text passes. Eight characters are refused and nine
    // accepted, with no upper bound; only the length is tested.
    if (!trimmed.isEmpty() && trimmed.size() < 9)
        return MoneyTexts::accountNumberInvalid;
    return std::nullopt;
}

std::optional<QString> cardNumber(const QString& trimmed)
{
    // Optional as well, but the length must match exactly. Separators count as characters: sixteen
    // digits in four groups joined by dashes make 19 and are refused.
    if (!trimmed.isEmpty() && trimmed.size() != 16)
        return MoneyTexts::cardInvalid;
    return std::nullopt;
}

std::optional<QString> shaba(const QString& trimmed)
{
    // The length leaves no room for an "IR" prefix: 24 characters with it make 26 and are refused.
    if (!trimmed.isEmpty() && trimmed.size() != 24)
        return MoneyTexts::bankShabaInvalid;
    return std::nullopt;
}

std::optional<QString> description(const QString& trimmed)
{
    // Empty text passes; 200 characters are accepted and 201 refused.
    if (trimmed.size() > 200)
        return MoneyTexts::descriptionTooLong;
    return std::nullopt;
}

std::optional<QString> cashBoxName(const QString& trimmed)
{
    // The same limit as for a bank name, kept as a separate check because the error text differs.
    if (trimmed.size() < 3)
        return MoneyTexts::cashNameTooShort;
    return std::nullopt;
}

} // namespace AccountValidation

// The reference stays valid until the program's static objects are destroyed, so callers may keep
// it without copying the definition.
const ResourceDefinition<BankAccountRecord>& banksResource()
{
    // The lambda runs once, on the first call, and C++ makes that initialisation thread-safe. It
    // copies global strings such as kBanksPath, so the first call belongs after static
    // initialisation, not inside another file's global initialiser.
    static const ResourceDefinition<BankAccountRecord> definition = [] {
        namespace txt = MoneyTexts;
        namespace check = AccountValidation;
        using Row = BankAccountRecord;
        // Designated initialisers must follow the order in which the members are declared, and
        // members left out keep their defaults. A missing card number or shaba becomes empty text
        // in its cell. The copy-both column has no value of its own: it returns empty text, leaves
        // the content to bothCopyCell and is not sortable. The form edits "balance", the opening
        // balance, while the list shows and sorts by "final_balance", the current one. Withdraw
        // and transfer pass a permission key to moneyAction, history passes none.
        return ResourceDefinition<Row>{
            .title = txt::banksTitle,
            .apiPath = kBanksPath,
            .columns = {
                {.title = txt::nameColumn,
                 .type = ColumnType::text,
                 .value = [](const Row& b) { return QVariant(b.name); },
                 .sortKey = QStringLiteral("name")},
                {.title = txt::cardColumn,
                 .type = ColumnType::text,
                 .value = [](const Row& b) { return QVariant(b.cardNumber.value_or(QString())); },
                 .sortKey = QStringLiteral("card_number"),
                 .cellBuilder = cardCopyCell},
                {.title = txt::shabaColumn,
                 .type = ColumnType::text,
                 .value = [](const Row& b) { return QVariant(b.shaba.value_or(QString())); },
                 .sortKey = QStringLiteral("shaba"),
                 .cellBuilder = shabaCopyCell},
                {.title = txt::copyBothColumn,
                 .type = ColumnType::text,
                 .value = [](const Row&) { return QVariant(QString()); },
                 .cellBuilder = bothCopyCell,
                 .sortable = false},
                {.title = txt::balanceColumn,
                 .type = ColumnType::currency,
                 .value = [](const Row& b) { return balanceCell(b.finalBalance); },
                 .sortKey = QStringLiteral("final_balance")},
            },
            .formFields = {
                {.key = QStringLiteral("name"),
                 .label = txt::nameLabel,
                 .type = FieldType::text,
                 .required = true,
                 .hint = txt::bankNameHint,
                 .validator = check::bankName},
                {.key = QStringLiteral("account_number"),
                 .label = txt::accountNumberLabel,
                 .type = FieldType::text,
                 .validator = check::accountNumber},
                {.key = QStringLiteral("card_number"),
                 .label = txt::cardLabel,
                 .type = FieldType::number,
                 .validator = check::cardNumber},
                {.key = QStringLiteral("shaba"),
                 .label = txt::shabaLabel,
                 .type = FieldType::number,
                 .validator = check::shaba},
                {.key = QStringLiteral("balance"),
                 .label = txt::openingBalanceLabel,
                 .type = FieldType::number,
                 .grouped = true},
                {.key = QStringLiteral("description"),
                 .label = txt::descriptionLabel,
                 .type = FieldType::text,
                 .validator = check::description},
            },
            .filters = {hasBalanceFilter()},
            .rowActions = {
                moneyAction<Row>(MoneyActionId::withdraw, txt::withdrawAction, MoneyIcon::Withdraw,
                                 BankRowActions::withdraw, kBankWithdrawPermission),
                moneyAction<Row>(MoneyActionId::transfer, txt::transferAction, MoneyIcon::Transfer,
                                 BankRowActions::transfer, kBankTransferPermission),
                moneyAction<Row>(MoneyActionId::history, txt::historyAction, MoneyIcon::History,
                                 BankRowActions::history, std::nullopt),
            },
            .crudActions = true,
            .exportable = false,
        };
    }();
    return definition;
}

// Follows the same build-once pattern as banksResource, with its own record type and its own
// static object.
const ResourceDefinition<CashBoxRecord>& cashBoxesResource()
{
    static const ResourceDefinition<CashBoxRecord> definition = [] {
        namespace txt = MoneyTexts;
        using Row = CashBoxRecord;
        // The opening balance is a plain Decimal here and is written directly, while the current
        // balance is optional and goes through balanceCell. The opening balance column names a
        // sort key but is marked not sortable. The action with the transfer id and label runs
        // depositToBank and is guarded by the deposit permission, because money leaving a cash box
        // this way goes to a bank account.
        return ResourceDefinition<Row>{
            .title = txt::cashBoxesTitle,
            .apiPath = kCashBoxesPath,
            .columns = {
                {.title = txt::nameColumn,
                 .type = ColumnType::text,
                 .value = [](const Row& c) { return QVariant(c.name); },
                 .sortKey = QStringLiteral("name")},
                {.title = txt::openingBalanceLabel,
                 .type = ColumnType::currency,
                 .value = [](const Row& c) { return QVariant(c.balance.toString()); },
                 .sortKey = QStringLiteral("balance"),
                 .sortable = false},
                {.title = txt::balanceColumn,
                 .type = ColumnType::currency,
                 .value = [](const Row& c) { return balanceCell(c.finalBalance); },
                 .sortKey = QStringLiteral("final_balance")},
            },
            .formFields = {
                {.key = QStringLiteral("name"),
                 .label = txt::nameLabel,
                 .type = FieldType::text,
                 .required = true,
                 .hint = txt::cashNameHint,
                 .validator = AccountValidation::cashBoxName},
                {.key = QStringLiteral("balance"),
                 .label = txt::openingBalanceLabel,
                 .type = FieldType::number,
                 .grouped = true},
            },
            .filters = {hasBalanceFilter()},
            .rowActions = {
                moneyAction<Row>(MoneyActionId::withdraw, txt::withdrawAction, MoneyIcon::Withdraw,
                                 CashRowActions::withdraw, kCashWithdrawPermission),
                moneyAction<Row>(MoneyActionId::transfer, txt::transferAction, MoneyIcon::Transfer,
                                 CashRowActions::depositToBank, kCashDepositPermission),
                moneyAction<Row>(MoneyActionId::history, txt::historyAction, MoneyIcon::History,
                                 CashRowActions::history, std::nullopt),
            },
            .crudActions = true,
            .exportable = false,
        };
    }();
    return definition;
}
