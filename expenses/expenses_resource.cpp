/*
 * Builds the one definition behind the expense list, form, filters and row actions, and the code
 * that fills and submits the form's account choices. When creating, the source field offers cash
 * or bank, its value shows one of two account selectors, and that selector lists accounts holding
 * money. On submit, expenseRequestTransform folds both selectors into a single "related_id". The
 * source list and the selectors both go through fundedAccounts, so a source is offered by the same
 * test that fills its selector.
 */
#include "expenses/expenses_resource.h"

#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/date_format.h"
#include "core/util/decimal.h"
#include "core/util/jalali_calendar.h"
#include "core/util/number_format.h"
#include "expenses/expense_texts.h"
#include "money/money_form_kit.h"
#include "resources/list_filters.h"
#include "resources/resource_operations.h"
#include "resources/resource_list_view_icons.h"
#include "widgets/theme/theme.h"

#include <QJsonArray>
#include <QLocale>

#include <cmath>
#include <stdexcept>

namespace {

// Keep both lower case: the transform lower-cases the form's source before comparing it with them,
// and the same values serve as select choices and filter values.
const QString kCash = QStringLiteral("cash");
const QString kBank = QStringLiteral("bank");

QList<std::pair<QString, QString>> monthChoices()
{
    // The all-months entry comes first, then the values "1" to "12" without a leading zero,
    // labelled with the Jalali month names.
    QList<std::pair<QString, QString>> choices{{kAllMonthsValue, kAllMonthsLabel}};
    for (int month = 1; month <= 12; ++month)
        choices.append({QString::number(month), jalaliMonthName(month)});
    return choices;
}

// A JSON number written as a server writes it: whole numbers without a point.
QString plainNumber(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    // A value that is neither text nor a number, such as null, becomes 0 here and prints as "0".
    const double number = value.toDouble();
    // Below 1e15 a double holds whole numbers exactly, so 5000000.0 prints as "5000000" with no
    // exponent. A fraction such as 2.5, or anything from 1e15 up, takes the shortest form that
    // reads back the same.
    if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 1e15)
        return QString::number(number, 'f', 0);
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

// A balance as every amount is written: "۵٬۰۰۰٬۰۰۰ تومان".
QString balanceText(const QJsonValue& value)
{
    // A balance that Decimal cannot read is still shown, as the plain number or text received, so
    // the account keeps a label.
    const std::optional<Decimal> balance = Decimal::fromJson(value);
    return balance ? formatToman(*balance) : plainNumber(value);
}

QJsonArray fundedAccounts(const QJsonValue& body)
{
    QJsonArray funded;
    // Qt's conversions give empty values on a wrong type, so a null body or a missing "data"
    // yields no accounts instead of an error.
    for (const QJsonValue& entry : body.toObject().value(QLatin1String("data")).toArray()) {
        const QJsonObject account = entry.toObject();
        // The test is strictly above 0: an account with a zero, negative or missing balance is
        // left out.
        if (account.value(QLatin1String("final_balance")).toDouble(0) > 0)
            funded.append(account);
    }
    return funded;
}

// The path is taken by value so that the coroutine owns it while the request is pending. The
// container is only referenced and must outlive the task.
QCoro::Task<QJsonValue> fetchAccounts(AppContainer& container, QString path)
{
    ApiClient& client = container.read(apiClientProvider);
    const ApiResponse response = co_await client.get(path);
    co_return response.body;
}

QCoro::Task<FieldOptions> loadFunded(AppContainer& container, QString path, QString noneLabel)
{
    const QJsonValue body = co_await fetchAccounts(container, path);
    co_return fundedAccountOptions(body, noneLabel);
}

// Missing, null and blank values all become nullopt, which lets the transform try one account
// source after another with a plain test.
std::optional<QString> nonEmpty(const FormValue& value)
{
    const QString text = value.value_or(QString()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// Adapts isCreateForm to the signature of visibleWhen; the amount, cost type and source fields
// share it, so an edit form hides them.
bool creating(const FormValues&, const FormRow& row)
{
    return isCreateForm(row);
}

} // namespace

FieldOptions fundedAccountOptions(const QJsonValue& body, const QString& noneLabel)
{
    const QJsonArray funded = fundedAccounts(body);
    // The placeholder tells the user why there is nothing to pick. Its empty value is read by
    // nonEmpty as no account, so choosing it does not count as a choice.
    if (funded.isEmpty())
        return {{QString(), noneLabel}};
    FieldOptions options;
    for (const QJsonValue& entry : funded) {
        const QJsonObject account = entry.toObject();
        options.append({account.value(QLatin1String("_id")).toString(),
                        account.value(QLatin1String("name")).toString() + ExpenseTexts::balanceSeparator
                            + balanceText(account.value(QLatin1String("final_balance")))});
    }
    return options;
}

FieldOptions expenseSourceOptions(const QJsonValue& cashBoxes, const QJsonValue& banks)
{
    // Unlike the account selectors, this list gets no placeholder: with no money in either place
    // it is empty. If only a bank account has a balance, it holds just the bank entry.
    FieldOptions options;
    if (!fundedAccounts(cashBoxes).isEmpty())
        options.append({kCash, ExpenseTexts::cashSource});
    if (!fundedAccounts(banks).isEmpty())
        options.append({kBank, ExpenseTexts::bankSource});
    return options;
}

QCoro::Task<FieldOptions> loadExpenseSourceOptions(AppContainer& container)
{
    // The requests run one after the other: the banks are asked for only once the cash boxes have
    // answered, and an exception from the first leaves the second unsent.
    const QJsonValue cashBoxes = co_await fetchAccounts(container, QStringLiteral("/cashregister"));
    const QJsonValue banks = co_await fetchAccounts(container, QStringLiteral("/bank"));
    co_return expenseSourceOptions(cashBoxes, banks);
}

QCoro::Task<FieldOptions> loadFundedCashBoxOptions(AppContainer& container)
{
    return loadFunded(container, QStringLiteral("/cashregister"), ExpenseTexts::noFundedCashBox);
}

QCoro::Task<FieldOptions> loadFundedBankOptions(AppContainer& container)
{
    return loadFunded(container, QStringLiteral("/bank"), ExpenseTexts::noFundedBank);
}

// Looks for the account in a fixed order: the selector matching the source, then a plain
// "related_id" value, then the edited expense. For example, "related_model" = "cash" with
// "related_id_cash" = "a1" gives a body with "related_id" = "a1" and neither selector key.
// `edited` may be null.
QJsonObject expenseRequestTransform(const FormValues& values, const ExpenseRecord* edited)
{
    FormValues body = values;
    const QString kind = values.value(QStringLiteral("related_model")).value_or(QString()).trimmed().toLower();
    std::optional<QString> accountId;
    if (kind == kCash)
        accountId = nonEmpty(values.value(QStringLiteral("related_id_cash")));
    else if (kind == kBank)
        accountId = nonEmpty(values.value(QStringLiteral("related_id_bank")));
    // Also reached when the source is known but its selector is blank, not just when the source is
    // missing or unknown.
    if (!accountId)
        accountId = nonEmpty(values.value(QStringLiteral("related_id")));
    // The edit form hides the source and both selectors, so the account the expense already has is
    // the last resort here.
    if (!accountId && edited && !edited->relatedId.trimmed().isEmpty())
        accountId = edited->relatedId.trimmed();
    if (!accountId) {
        // A missing or unknown source gets the cash box message; only "bank" gets the other one.
        const QString message = kind == kBank ? ExpenseTexts::chooseBank : ExpenseTexts::chooseCashBox;
        throw std::runtime_error(message.toStdString());
    }
    body.insert(QStringLiteral("related_id"), *accountId);
    // The two selector keys belong to the form alone. "related_model" stays in the body, since the
    // account id does not say which kind of account it names.
    body.remove(QStringLiteral("related_id_cash"));
    body.remove(QStringLiteral("related_id_bank"));
    return formValuesToJson(body);
}

const ResourceDefinition<ExpenseRecord>& expensesResource()
{
    // Built on the first call and kept for the life of the process, so the theme colours read
    // below stay as they were at that moment. Callers get a reference to this one object and must
    // copy it to change anything.
    static const ResourceDefinition<ExpenseRecord> definition = [] {
        namespace txt = ExpenseTexts;
        using Row = ExpenseRecord;
        // Shared by the edit and cancel actions, so both disappear together once an expense is no
        // longer active.
        const auto activeOnly = [](const Row& e) { return e.isActive(); };
        const QColor primary = Theme::colors().primary;
        const QColor error = Theme::colors().error;
        return ResourceDefinition<Row>{
            .title = txt::title,
            .apiPath = kExpensesPath,
            .columns = {
                {.title = txt::nameColumn,
                 .type = ColumnType::text,
                 .value = [](const Row& e) { return QVariant(e.name); },
                 .sortKey = QStringLiteral("name")},
                {.title = txt::amountColumn,
                 .type = ColumnType::currency,
                 .value = [](const Row& e) { return QVariant(plainNumber(QJsonValue(e.amount))); },
                 .sortKey = QStringLiteral("amount")},
                {.title = txt::costTypeColumn,
                 .type = ColumnType::text,
                 .value = [](const Row& e) { return QVariant(expenseCostTypeLabel(e.costType)); },
                 .sortKey = QStringLiteral("cost_type")},
                {.title = txt::statusColumn,
                 .type = ColumnType::text,
                 .value = [](const Row& e) { return QVariant(expenseStatusLabel(e.status)); },
                 .sortKey = QStringLiteral("status")},
                {.title = txt::dateColumn,
                 .type = ColumnType::text,
                 .value = [](const Row& e) { return QVariant(jalaliShortDate(e.date)); },
                 .sortKey = QStringLiteral("date")},
            },
            .formFields = {
                {.key = QStringLiteral("name"), .label = txt::nameLabel, .type = FieldType::text, .required = true},
                {.key = QStringLiteral("amount"),
                 .label = txt::amountLabel,
                 .type = FieldType::number,
                 .required = true,
                 .visibleWhen = creating,
                 .grouped = true},
                {.key = QStringLiteral("cost_type"),
                 .label = txt::costTypeLabel,
                 .type = FieldType::select,
                 .required = true,
                 .defaultValue = QStringLiteral("fixed"),
                 .options = FieldOptions{{QStringLiteral("fixed"), txt::fixedCost},
                                         {QStringLiteral("variable"), txt::variableCost}},
                 .visibleWhen = creating},
                {.key = QStringLiteral("related_model"),
                 .label = txt::sourceLabel,
                 .type = FieldType::select,
                 .required = true,
                 .optionsLoader = loadExpenseSourceOptions,
                 .visibleWhen = creating,
                 .onChanged = [](const QString& value, FormValues& values) {
                     // Clears the selector that is being hidden: changing from cash to bank
                     // empties "related_id_cash", so returning to cash starts with no box chosen.
                     // Any value other than cash, including none, clears the cash box too.
                     values.insert(value == kCash ? QStringLiteral("related_id_bank") : QStringLiteral("related_id_cash"),
                                   std::nullopt);
                 }},
                {.key = QStringLiteral("related_id_cash"),
                 .label = txt::cashBoxLabel,
                 .type = FieldType::select,
                 .optionsLoader = loadFundedCashBoxOptions,
                 .visibleWhen = [](const FormValues& values, const FormRow& row) {
                     // With no source chosen, neither this test nor the bank one holds, so both
                     // selectors stay hidden; they are never shown together.
                     return isCreateForm(row) && values.value(QStringLiteral("related_model")) == kCash;
                 }},
                {.key = QStringLiteral("related_id_bank"),
                 .label = txt::bankLabel,
                 .type = FieldType::select,
                 .optionsLoader = loadFundedBankOptions,
                 .visibleWhen = [](const FormValues& values, const FormRow& row) {
                     return isCreateForm(row) && values.value(QStringLiteral("related_model")) == kBank;
                 }},
                {.key = QStringLiteral("description"), .label = txt::descriptionLabel, .type = FieldType::textarea},
            },
            .filters = {
                {.label = txt::fromCashFilter, .key = QStringLiteral("related_model"), .value = kCash},
                {.label = txt::fromBankFilter, .key = QStringLiteral("related_model"), .value = kBank},
                {.label = txt::monthFilter,
                 .key = kJalaliMonthFilterKey,
                 .type = FilterType::select,
                 .options = monthChoices()},
            },
            .rowActions = {
                {.id = RowActionId::edit,
                 .label = txt::editAction,
                 .icon = listIcon(ListIcon::edit, primary),
                 .tone = ActionTone::edit,
                 .visibleWhen = activeOnly,
                 .permissionKey = kExpenseUpdatePermission},
                {.id = ExpenseActionId::cancel,
                 .label = txt::cancelAction,
                 .icon = listIcon(ListIcon::remove, error),
                 .color = error,
                 .tone = ActionTone::danger,
                 .visibleWhen = activeOnly,
                 .pathBuilder = [](const Row& e) -> QString {
                     // An id whose path segment is "42" gives "/expense/42/cancel", which is
                     // called with the PUT method set below.
                     return kExpensesPath + u'/' + recordPathSegment(e.id) + QStringLiteral("/cancel");
                 },
                 .permissionKey = kExpenseUpdatePermission,
                 .method = QStringLiteral("PUT"),
                 .confirmText = txt::cancelQuestion,
                 .confirmTitle = txt::cancelTitle,
                 .confirmYes = txt::cancelYes,
                 .confirmNo = txt::cancelNo,
                 .destructive = true,
                 .failureText = txt::cancelFailed,
                 .checksConnectivity = false,
                 .keyed = true,
                 .successText = txt::canceledDone},
            },
            .crudActions = false,
            .exportable = true,
            .keyedCreate = true,
            .requestTransform = [](const FormValues& values, const Row* edited) -> std::optional<QJsonObject> {
                // The returned optional always holds a body; a missing account leaves as the
                // exception thrown by the transform.
                return expenseRequestTransform(values, edited);
            },
            // An expense or its cancellation moves a cash box or bank balance:
            // the account lists and the money forms' choices show the new one.
            .afterRefresh = [](AppContainer& container) {
                refreshAfterMoneyMoved(container, MoneyPlace::cashBoxes | MoneyPlace::banks);
            },
        };
    }();
    return definition;
}
