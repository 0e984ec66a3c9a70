/*
 * Describes cheques to the generic list engine: one shared definition with the columns, form
 * fields, filters and row actions, plus the helpers it points to. Form values pass through the
 * checks in ChequeValidation and are turned into the request by chequeRequestBody. The bank and
 * customer choices come from the server through loadChoices. The "type" value steers much of this:
 * it decides which fields show, which are sent and whether the two dates are compared. The
 * definition's callbacks capture nothing and work only on the row or values they are given.
 */
#include "cheques/cheques_resource.h"

#include "cheques/cheque_actions.h"
#include "cheques/cheque_texts.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/date_format.h"
#include "core/util/decimal.h"
#include "core/util/jalali_calendar.h"
#include "core/util/json_format_error.h"
#include "calendar/reminder_scheduler.h"
#include "resources/engine_icons.h"
#include "resources/list_filters.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QIcon chequeIcon(const char* name, const QColor& color)
{
    return tintedSvgIcon(QStringLiteral(":/cheques/icons/") + QLatin1String(name) + QStringLiteral(".svg"), color);
}

QList<std::pair<QString, QString>> monthChoices()
{
    // The entry for all months comes first, followed by "1" to "12" with their Jalali names, 13
    // choices in all. The value is the month's number as text, not its name.
    QList<std::pair<QString, QString>> choices{{kAllMonthsValue, kAllMonthsLabel}};
    for (int month = 1; month <= 12; ++month)
        choices.append({QString::number(month), jalaliMonthName(month)});
    return choices;
}

// Gives nothing instead of throwing on unreadable text, so that a validator can answer with a
// message.
std::optional<QDateTime> isoDate(const QString& text)
{
    const QDateTime value = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!value.isValid())
        return std::nullopt;
    return value;
}

QString valueText(const FormValues& values, const QString& key)
{
    // A missing key and a key without a value both read as empty text, so callers need only one
    // test.
    return values.value(key).value_or(QString());
}

bool isIncoming(const FormValues& values)
{
    // A form without a type counts as not incoming.
    return valueText(values, QStringLiteral("type")) == ChequeType::incoming;
}

QVariant priceText(double price)
{
    if (const std::optional<Decimal> amount = Decimal::fromDouble(price))
        return amount->toString();
    // The fallback rounds to a whole number and avoids an exponent: 1234567.8 gives "1234568".
    return QString::number(price, 'f', 0);
}

// The path is taken by value on purpose. The two callers return the task without awaiting it, so
// their temporary text is gone while the request may still run; the coroutine keeps its own copy.
// The container is held by reference and must outlive the request.
QCoro::Task<FieldOptions> loadChoices(AppContainer& container, QString path)
{
    ApiClient& client = container.read(apiClientProvider);
    const ApiResponse response = co_await client.get(path);
    co_return chequeChoiceOptions(response.body);
}

} // namespace

namespace ChequeValidation {

// The message depends on the fault: blank text is reported as missing, "123" as invalid, and
// "1234" passes. Nothing requires the characters to be digits.
std::optional<QString> number(const QString& value, const FormValues&, const FormRow&)
{
    if (value.trimmed().isEmpty())
        return ChequeTexts::numberRequired;
    if (value.size() < 4)
        return ChequeTexts::numberInvalid;
    return std::nullopt;
}

std::optional<QString> price(const QString& trimmed)
{
    QString text = trimmed;
    // The price field is grouped, so its text may carry separators: "1,250,000" must become
    // "1250000" before it can be read as a number.
    text.remove(u',');
    text = text.trimmed();
    if (text.isEmpty())
        return ChequeTexts::priceRequired;
    bool ok = false;
    const double amount = text.toDouble(&ok);
    // Written as a negation so that NaN is refused too, since every comparison with NaN is false;
    // "amount <= 0" would let it through.
    if (!ok || !(amount > 0))
        return ChequeTexts::priceInvalid;
    return std::nullopt;
}

// The bank field is not marked as required, because only outgoing cheques need it; this check
// makes the demand instead. It does not look at the type itself, so it must run only for an
// outgoing cheque.
std::optional<QString> bank(const QString& trimmed)
{
    if (trimmed.isEmpty())
        return ChequeTexts::bankRequired;
    return std::nullopt;
}

// The counterpart of the bank check for incoming cheques. It tests only for presence, not whether
// the text can be read as a date.
std::optional<QString> receivedDate(const QString& trimmed)
{
    if (trimmed.isEmpty())
        return ChequeTexts::receivedRequired;
    return std::nullopt;
}

std::optional<QString> dueDate(const QString& value, const FormValues& values, const FormRow& row)
{
    if (value.trimmed().isEmpty())
        return ChequeTexts::dueRequired;
    const std::optional<QDateTime> due = isoDate(value);
    if (!due)
        return ChequeTexts::dueInvalid;
    // Only an incoming cheque has a received date to compare with, so for other types a readable
    // due date is enough.
    if (!isIncoming(values))
        return std::nullopt;
    std::optional<QDateTime> received;
    // The date in the form wins over the stored one. When the form has none, the edited record
    // supplies it, so moving only the due date of an existing cheque is still checked. With no
    // date from either side the comparison is skipped.
    const QString formReceived = valueText(values, QStringLiteral("received_date"));
    if (!formReceived.trimmed().isEmpty())
        received = isoDate(formReceived);
    else if (const ChequeRecord* edited = formRowAs<ChequeRecord>(row))
        received = edited->receivedDate;
    // With a received date of 2 May, a due date of 1 May is refused and one of 2 May at the same
    // time passes.
    if (received && *due < *received)
        return ChequeTexts::dueBeforeReceived;
    return std::nullopt;
}

} // namespace ChequeValidation

QJsonObject chequeRequestBody(const FormValues& values)
{
    FormValues copy = values;
    // The form can still hold a value entered before the type was switched. An incoming cheque
    // with a bank chosen earlier is sent without "bank_id", and any other type without
    // "received_date". The copy leaves the form's own values as they were.
    copy.remove(isIncoming(values) ? QStringLiteral("bank_id") : QStringLiteral("received_date"));
    return formValuesToJson(copy);
}

FieldOptions chequeChoiceOptions(const QJsonValue& body)
{
    // Two shapes are read: a bare array, or an object with the array under "data". Any other body
    // leaves this empty and gives an empty list of choices, not an error.
    QJsonArray entries;
    if (body.isArray())
        entries = body.toArray();
    else if (const QJsonValue data = body.toObject().value(QLatin1String("data")); data.isArray())
        entries = data.toArray();
    FieldOptions options;
    for (const QJsonValue& entry : entries) {
        const QJsonObject object = entry.toObject();
        const QJsonValue id = object.value(QLatin1String("_id"));
        const QJsonValue name = object.value(QLatin1String("name"));
        // One bad entry fails the whole list. An entry that is not an object ends here too,
        // because toObject turns it into an empty object without either key.
        if (!id.isString() || !name.isString())
            throw JsonFormatError("choice: \"_id\" and \"name\" must be texts");
        options.append({id.toString(), name.toString()});
    }
    return options;
}

QCoro::Task<FieldOptions> loadChequeBankOptions(AppContainer& container)
{
    return loadChoices(container, QStringLiteral("/bank"));
}

QCoro::Task<FieldOptions> loadChequeCustomerOptions(AppContainer& container)
{
    return loadChoices(container, QStringLiteral("/customer"));
}

// The text takes the full colour and the background the same colour at alpha 26 of 255, about a
// tenth, so one colour argument sets the whole look. The parent owns the label.
QWidget* chequeBadgeLabel(QWidget* parent, const QString& text, const QColor& color)
{
    auto* badge = new QLabel(text, parent);
    badge->setObjectName(QStringLiteral("chequeBadge"));
    // The text can be an unknown status exactly as the server sent it. Without this, QLabel would
    // guess the format and could render it as markup.
    badge->setTextFormat(Qt::PlainText);
    badge->setAlignment(Qt::AlignCenter);
    // Keeps the badge at the size of its text; a layout may not stretch it to fill the cell.
    badge->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    // The badge takes its status's colour.
    badge->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: 600; background: rgba(%2, %3, %4, 26);"
                                        " border-radius: 8px; padding: 2px 8px; }")
                             .arg(color.name())
                             .arg(color.red())
                             .arg(color.green())
                             .arg(color.blue()));
    return badge;
}

QWidget* chequeDueCell(QWidget* parent, const ChequeRecord& cheque)
{
    // The label and the date on one line and the badge under them, so that
    // the cell fits a grid column as narrow as its title.
    auto* cell = new QWidget(parent);
    cell->setObjectName(QStringLiteral("chequeDueCell"));
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    auto* label = new QLabel(ChequeTexts::dueColumn, cell);
    Theme::setLook(label, QStringLiteral("dim"));
    line->addWidget(label);
    auto* date = new QLabel(jalaliShortDate(cheque.dueDate), cell);
    date->setObjectName(QStringLiteral("chequeDueDate"));
    line->addWidget(date);
    line->addStretch();
    // Together with the stretch at the end, this centres the content vertically, with or without a
    // badge.
    column->addStretch();
    column->addLayout(line);
    // The badge is worked out for the day on which the cell is built, so it stays the same past
    // midnight until the cell is built again.
    if (const std::optional<ChequeBadge> badge = chequeDueBadge(cheque)) {
        // The smaller look is made by replacing the padding text in the style sheet from
        // chequeBadgeLabel. If that text is changed there, the replacement finds nothing and the
        // chip silently keeps its full size.
        auto* chip = chequeBadgeLabel(cell, badge->text, badge->color);
        // The same coloured badge, smaller.
        chip->setStyleSheet(chip->styleSheet().replace(QStringLiteral("padding: 2px 8px"),
                                                       QStringLiteral("padding: 0px 6px; font-size: 8pt")));
        column->addWidget(chip, 0, Qt::AlignLeading);
    }
    column->addStretch();
    return cell;
}

const ResourceDefinition<ChequeRecord>& chequesResource()
{
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const ResourceDefinition<ChequeRecord> definition = [] {
        namespace txt = ChequeTexts;
        namespace check = ChequeValidation;
        using Row = ChequeRecord;
        // Not simply the opposite of incomingOnly: with an empty or unknown type both are false,
        // and neither the bank nor the received date shows. A new form starts as outgoing, so it
        // opens with the bank field.
        const FieldCondition outgoingOnly = [](const FormValues& values, const FormRow&) {
            return valueText(values, QStringLiteral("type")) == ChequeType::outgoing;
        };
        const FieldCondition incomingOnly = [](const FormValues& values, const FormRow&) {
            return isIncoming(values);
        };
        // The two row actions share out the pending cheques by due day, so no row offers both. Due
        // tomorrow counts as 1 and can be cancelled; due today counts as 0 and, like an overdue
        // cheque, can have its status changed. Cheques that are not pending get neither. The keys
        // "type", "received_date" and "bank_id" of the form fields are also read by name in the
        // helpers above, so they must be renamed together.
        return ResourceDefinition<Row>{
            .title = txt::title,
            .apiPath = kChequesPath,
            .columns = {
                {.title = txt::numberColumn,
                 .type = ColumnType::text,
                 .value = [](const Row& c) { return QVariant(c.number); },
                 .sortKey = QStringLiteral("number_check")},
                {.title = txt::priceColumn,
                 .type = ColumnType::currency,
                 .value = [](const Row& c) { return priceText(c.price); },
                 .sortKey = QStringLiteral("price")},
                {.title = txt::typeColumn,
                 .type = ColumnType::text,
                 .value = [](const Row& c) { return QVariant(chequeTypeLabel(c.type)); },
                 .sortKey = QStringLiteral("type"),
                 .badgeBuilder = [](QWidget* context, const Row& c) {
                     return chequeBadgeLabel(context, chequeTypeLabel(c.type), chequeTypeColor(c.type));
                 }},
                {.title = txt::statusColumn,
                 .type = ColumnType::text,
                 .value = [](const Row& c) { return QVariant(chequeStatusLabel(c.status)); },
                 .sortKey = QStringLiteral("status"),
                 .badgeBuilder = [](QWidget* context, const Row& c) {
                     return chequeBadgeLabel(context, chequeStatusLabel(c.status), chequeStatusColor(c.status));
                 }},
                {.title = txt::receivedColumn,
                 .type = ColumnType::text,
                 .value = [](const Row& c) {
                     // An empty text stands for a missing received date, which is normal for
                     // outgoing cheques because their requests leave it out.
                     return QVariant(c.receivedDate ? jalaliShortDate(*c.receivedDate) : QString());
                 },
                 .sortKey = QStringLiteral("received_date")},
                {.title = txt::dueColumn,
                 .type = ColumnType::text,
                 .value = [](const Row& c) { return QVariant(jalaliShortDate(c.dueDate)); },
                 .sortKey = QStringLiteral("due_date"),
                 .cellBuilder = chequeDueCell},
            },
            .formFields = {
                {.key = QStringLiteral("number_check"),
                 .label = txt::numberLabel,
                 .type = FieldType::text,
                 .required = true,
                 .crossValidator = check::number},
                {.key = QStringLiteral("price"),
                 .label = txt::priceLabel,
                 .type = FieldType::number,
                 .required = true,
                 .validator = check::price,
                 .grouped = true},
                {.key = QStringLiteral("type"),
                 .label = txt::typeLabel,
                 .type = FieldType::select,
                 .required = true,
                 .defaultValue = ChequeType::outgoing,
                 .options = FieldOptions{{ChequeType::incoming, txt::incoming}, {ChequeType::outgoing, txt::outgoing}}},
                {.key = QStringLiteral("bank_id"),
                 .label = txt::bankLabel,
                 .type = FieldType::select,
                 .optionsLoader = loadChequeBankOptions,
                 .validator = check::bank,
                 .visibleWhen = outgoingOnly},
                {.key = QStringLiteral("customer_id"),
                 .label = txt::customerLabel,
                 .type = FieldType::searchSelect,
                 .optionsLoader = loadChequeCustomerOptions},
                {.key = QStringLiteral("received_date"),
                 .label = txt::receivedLabel,
                 .type = FieldType::jalaliDate,
                 .validator = check::receivedDate,
                 .visibleWhen = incomingOnly},
                {.key = QStringLiteral("due_date"),
                 .label = txt::dueLabel,
                 .type = FieldType::jalaliDate,
                 .required = true,
                 .crossValidator = check::dueDate},
                {.key = QStringLiteral("description"),
                 .label = txt::descriptionLabel,
                 .type = FieldType::text},
            },
            .filters = {
                {.label = txt::statusFilter,
                 .key = QStringLiteral("status"),
                 .type = FilterType::select,
                 .options = {{ChequeStatus::pending, txt::pending},
                             {ChequeStatus::cleared, txt::cleared},
                             {ChequeStatus::bounced, txt::bounced},
                             {ChequeStatus::canceled, txt::canceled}}},
                {.label = txt::typeFilter,
                 .key = QStringLiteral("type"),
                 .type = FilterType::select,
                 .options = {{ChequeType::incoming, txt::incoming}, {ChequeType::outgoing, txt::outgoing}}},
                {.label = txt::monthFilter,
                 .key = kJalaliMonthFilterKey,
                 .type = FilterType::select,
                 .options = monthChoices()},
            },
            .rowActions = {
                {.id = ChequeActionId::changeStatus,
                 .label = txt::changeStatusAction,
                 .icon = chequeIcon("status", ChequeColors::green),
                 .color = ChequeColors::green,
                 .visibleWhen = [](const Row& c) { return c.isPending() && chequeDaysToDue(c) <= 0; },
                 .run = changeChequeStatus,
                 .permissionKey = kChequeUpdatePermission},
                {.id = ChequeActionId::cancel,
                 .label = txt::cancelAction,
                 .icon = chequeIcon("cancel", ChequeColors::red),
                 .color = ChequeColors::red,
                 .visibleWhen = [](const Row& c) { return c.isPending() && chequeDaysToDue(c) >= 1; },
                 .run = cancelCheque,
                 .permissionKey = kChequeUpdatePermission},
            },
            .crudActions = false,
            .exportable = false,
            .requestTransform = [](const FormValues& values, const Row*) -> std::optional<QJsonObject> {
                // The edited row is not used, so creating and editing send a body built by the
                // same rules.
                return chequeRequestBody(values);
            },
            .afterRefresh = triggerReminderRefresh,
        };
    }();
    return definition;
}
