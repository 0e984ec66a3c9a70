/*
 * Describes customers to the resource engine: how each column reads a record, which form fields
 * exist and how they are checked, and which filters and row actions are offered. The validators
 * expect text that is already trimmed and return a message on failure or nullopt on success. The
 * definition holds them and the row actions as plain functions, so the engine can call back
 * without knowing anything about customers. One shared object is built on first use and handed out
 * by const reference.
 */
#include "money/customers_resource.h"

#include "money/money_icons.h"
#include "money/money_row_actions.h"
#include "money/money_texts.h"

namespace CustomerValidation {

std::optional<QString> name(const QString& trimmed)
{
    // QString::size() counts UTF-16 units, so inner spaces count too: two letters with a space
    // between them pass.
    if (trimmed.size() < 3)
        return MoneyTexts::customerNameTooShort;
    return std::nullopt;
}

// At least the 11 digits of a mobile number; at most the 15 of any phone
// number with its country code.
std::optional<QString> phone(const QString& trimmed)
{
    // Only the length is tested here, not the characters: 10 fails, 11 and 15 pass, 16 fails.
    if (trimmed.size() < 11 || trimmed.size() > 15)
        return MoneyTexts::phoneInvalid;
    return std::nullopt;
}

std::optional<QString> national(const QString& trimmed)
{
    // The field is optional, so an empty text must pass; without the first test a form left blank
    // here could not be saved.
    if (!trimmed.isEmpty() && trimmed.size() != 10)
        return MoneyTexts::nationalInvalid;
    return std::nullopt;
}

std::optional<QString> address(const QString& trimmed)
{
    if (!trimmed.isEmpty() && trimmed.size() < 3)
        return MoneyTexts::addressTooShort;
    return std::nullopt;
}

std::optional<QString> shaba(const QString& trimmed)
{
    if (!trimmed.isEmpty() && trimmed.size() != 24)
        return MoneyTexts::customerShabaInvalid;
    return std::nullopt;
}

std::optional<QString> notes(const QString& trimmed)
{
    if (!trimmed.isEmpty() && trimmed.size() < 3)
        return MoneyTexts::notesTooShort;
    return std::nullopt;
}

} // namespace CustomerValidation

const ResourceDefinition<CustomerRecord>& customersResource()
{
    // The lambda runs once, on the first call. Every later call returns the same object, so a
    // reference to it stays valid while the program runs, and a caller that wants a variation must
    // change its own copy.
    static const ResourceDefinition<CustomerRecord> definition = [] {
        namespace txt = MoneyTexts;
        namespace check = CustomerValidation;
        using Run = QCoro::Task<void> (*)(const RowActionContext&, const CustomerRecord&);
        // Gives the row actions their common shape, including the one permission they share. An
        // action that needs another permission cannot be made through this helper as it stands.
        // The tone is neutral unless given, and only the pay action gives one.
        const auto action = [](const QString& id, const QString& label, MoneyIcon icon, Run run,
                               ActionTone tone = ActionTone::neutral) {
            return RowAction<CustomerRecord>{.id = id,
                                             .label = label,
                                             .icon = moneyIcon(icon),
                                             .tone = tone,
                                             .run = run,
                                             .permissionKey = kCustomerUpdatePermission};
        };
        // Designated initializers must follow the order in which the struct declares its members,
        // so entries cannot be moved around freely.
        return ResourceDefinition<CustomerRecord>{
            .title = txt::customerTitle,
            .apiPath = kCustomersPath,
            .columns = {
                {.title = txt::nameColumn,
                 .type = ColumnType::text,
                 .value = [](const CustomerRecord& c) { return QVariant(c.name); },
                 .sortKey = QStringLiteral("name")},
                {.title = txt::phoneColumn,
                 .type = ColumnType::text,
                 .value = [](const CustomerRecord& c) { return QVariant(c.phone); },
                 .sortKey = QStringLiteral("phone")},
                {.title = txt::customerBalanceColumn,
                 .type = ColumnType::currency,
                 .value = [](const CustomerRecord& c) {
                     // A missing balance becomes an invalid QVariant rather than zero, which keeps
                     // "unknown" apart from a settled account. A present one is passed as text,
                     // not as a floating-point number.
                     return c.balance ? QVariant(c.balance->toString()) : QVariant();
                 },
                 .sortKey = QStringLiteral("balance")},
            },
            .formFields = {
                {.key = QStringLiteral("name"),
                 .label = txt::nameLabel,
                 .type = FieldType::text,
                 .required = true,
                 .hint = txt::customerNameHint,
                 .validator = check::name},
                {.key = QStringLiteral("phone"),
                 .label = txt::phoneLabel,
                 .type = FieldType::number,
                 .required = true,
                 .validator = check::phone},
                {.key = QStringLiteral("national"),
                 .label = txt::nationalLabel,
                 .type = FieldType::number,
                 .validator = check::national},
                {.key = QStringLiteral("address"),
                 .label = txt::addressLabel,
                 .type = FieldType::text,
                 .validator = check::address},
                {.key = QStringLiteral("shaba"),
                 .label = txt::shabaLabel,
                 .type = FieldType::number,
                 .validator = check::shaba},
                {.key = QStringLiteral("notes"),
                 .label = txt::notesLabel,
                 .type = FieldType::text,
                 .validator = check::notes},
            },
            .filters = {
                {.label = txt::debtorFilter, .key = QStringLiteral("balance"), .value = QStringLiteral(">0")},
                {.label = txt::creditorFilter, .key = QStringLiteral("balance"), .value = QStringLiteral("<0")},
            },
            .rowActions = {
                action(MoneyActionId::receive, txt::receiveAction, MoneyIcon::Deposit, CustomerRowActions::receive),
                action(MoneyActionId::pay, txt::payAction, MoneyIcon::Withdraw, CustomerRowActions::pay, ActionTone::pay),
                action(MoneyActionId::history, txt::historyAction, MoneyIcon::History, CustomerRowActions::history),
                action(MoneyActionId::payments, txt::paymentsAction, MoneyIcon::Transfer, CustomerRowActions::payments),
            },
            .crudActions = true,
            .exportable = true,
        };
    }();
    return definition;
}
