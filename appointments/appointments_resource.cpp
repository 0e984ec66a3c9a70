/*
 * Describes appointments to the resource engine: columns, form fields, filters, row actions and
 * the loaders and checks behind them. One shared definition is built on first use and serves both
 * the list screen and the panel. Form values pass the field validators and then the request
 * transform, which shapes them into the request body. Status changes take another path: each
 * action sends a fixed body to the record's status path and appears only for rows in a fitting
 * state. Option loaders answer with an empty list when they fail, so no exception of theirs
 * reaches the form.
 */
#include "appointments/appointments_resource.h"

#include "appointments/appointment_providers.h"
#include "appointments/appointments_texts.h"
#include "appointments/service_record.h"
#include "core/net/api_client.h"
#include "core/session/current_user.h"
#include "core/state/app_container.h"
#include "core/util/date_format.h"
#include "core/util/digits.h"
#include "core/util/json_number.h"
#include "resources/engine_icons.h"
#include "resources/resource_operations.h"
#include "staff/staff_record.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

namespace txt = AppointmentTexts;
using Row = AppointmentRecord;

const auto actionIcon = appointmentIcon;

const QString kUpdate = QStringLiteral("appointment.update");
// Guards both the approve action and the choice of "approved" as the first status of a new
// appointment.
const QString kApprove = QStringLiteral("appointment.approve");

// Open rows are those that can still be edited, cancelled or, once ended, completed. The other
// states get none of the row actions defined below.
bool isOpen(const Row& row)
{
    return row.status == AppointmentStatus::pending || row.status == AppointmentStatus::approved;
}

// A status action: PATCH the status path with {"status": to}.
RowAction<Row> statusAction(QString id, QString label, const char* icon, QColor color, ActionTone tone,
                            std::function<bool(const Row&)> visibleWhen, QString permission, QString to,
                            std::optional<QString> confirm)
{
    // The body is fixed when the definition is built, and only the path depends on the row. The
    // permission and the row's state are separate conditions of the action.
    return RowAction<Row>{.id = std::move(id),
                          .label = std::move(label),
                          .icon = actionIcon(icon, color),
                          .color = color,
                          .tone = tone,
                          .visibleWhen = std::move(visibleWhen),
                          .pathBuilder = [](const Row& row) -> QString { return appointmentStatusPath(row); },
                          .permissionKey = std::move(permission),
                          .method = QStringLiteral("PATCH"),
                          .body = QJsonObject{{QStringLiteral("status"), to}},
                          .confirmText = std::move(confirm)};
}

FilterSpec statusFilter(const QString& label, const QString& status)
{
    return FilterSpec{.label = label, .key = QStringLiteral("status"), .value = status};
}

QVariant priceCell(const std::optional<double>& price)
{
    // A missing price shows the placeholder, while a price of 0 is a real value and shows as a
    // number.
    if (!price)
        return txt::none;
    return JsonNumber::text(*price);
}

} // namespace

QIcon appointmentIcon(const char* name, const QColor& color)
{
    // The name carries no folder or extension: "edit" becomes ":/appointments/icons/edit.svg".
    return tintedSvgIcon(QStringLiteral(":/appointments/icons/") + QLatin1String(name) + QStringLiteral(".svg"), color);
}

QString appointmentStatusPath(const AppointmentRecord& record)
{
    // An id "abc" gives "/appointment/abc/status". The id goes through recordPathSegment because
    // it becomes one segment of the path.
    return QStringLiteral("/appointment/") + recordPathSegment(record.id) + QStringLiteral("/status");
}

QString appointmentStatusLabel(const QString& status)
{
    if (status == AppointmentStatus::pending)
        return txt::pending;
    if (status == AppointmentStatus::approved)
        return txt::approved;
    if (status == AppointmentStatus::rejected)
        return txt::rejected;
    if (status == AppointmentStatus::cancelled)
        return txt::cancelled;
    if (status == AppointmentStatus::completed)
        return txt::completed;
    if (status == AppointmentStatus::noShow)
        return txt::noShow;
    // A state unknown here is shown as the server's own text, so the cell does not turn blank.
    return status;
}

QString appointmentStatusLabel(const AppointmentRecord& record)
{
    return appointmentStatusLabel(record.status);
}

// Shapes the form's values into the request body. A null row means a new appointment, any other
// row an edit. This always returns a body, never the empty optional.
std::optional<QJsonObject> appointmentRequestTransform(const FormValues& values, const AppointmentRecord* row)
{
    FormValues copy = values;
    // An edit must not send a status: AppointmentRecord::toJson puts the current one among the
    // form's initial values, but an existing appointment changes state through the status actions.
    if (row)
        copy.remove(QStringLiteral("status"));
    QJsonObject body = formValuesToJson(copy);
    for (const QString& key : {QStringLiteral("customer_id"), QStringLiteral("assigned_staff_id")}) {
        // A select left or made empty holds an empty text, which is sent as null instead of as an
        // id. A key that is not in the body stays out, because its value is undefined and not a
        // string.
        if (body.value(key).isString() && body.value(key).toString().isEmpty())
            body.insert(key, QJsonValue::Null);
    }
    const QString durationKey = QStringLiteral("duration_minutes_override");
    const QString duration = copy.value(durationKey).value_or(QString()).trimmed();
    bool whole = false;
    // The field holds text but the server gets a number: " 45 " is sent as 45. An empty text or
    // one that is no whole number removes the key, so no override is sent.
    const qint64 minutes = duration.toLongLong(&whole);
    if (!duration.isEmpty() && whole)
        body.insert(durationKey, minutes);
    else
        body.remove(durationKey);
    return body;
}

QCoro::Task<FieldOptions> appointmentStatusOptions(AppContainer& container)
{
    // Pending is offered to everyone and matches the field's default value, so the form has a
    // valid choice even without the approve permission.
    FieldOptions options{{AppointmentStatus::pending, txt::pending}};
    if (hasPermission(container.read(currentPermissionsProvider).state(), kApprove))
        options.append({AppointmentStatus::approved, txt::approved});
    co_return options;
}

QString staffOptionLabel(const QJsonObject& member)
{
    // Trimming after the join removes the space left over when one of the two parts is empty.
    const QString name = QString(staffJsonText(member.value(QLatin1String("name"))) + u' '
                          + staffJsonText(member.value(QLatin1String("lastname"))))
                             .trimmed();
    if (!name.isEmpty())
        return name;
    // The phone stands in for a member without a name, and a fixed text for one without either, so
    // an option is not left blank.
    const QJsonValue phone = member.value(QLatin1String("phone"));
    if (!phone.isNull() && !phone.isUndefined())
        return staffJsonText(phone);
    return txt::staffFallback;
}

QString serviceOptionLabel(const QJsonObject& service)
{
    const QString name = service.value(QLatin1String("name")).toString();
    const QJsonValue minutes = service.value(QLatin1String("duration_minutes"));
    if (minutes.isNull() || minutes.isUndefined())
        return name;
    // A service "Haircut" of 30 minutes becomes "Haircut (30", then the minutes suffix and the
    // closing bracket. Without a duration the plain name is used.
    return name + QStringLiteral(" (") + staffJsonText(minutes) + txt::minutesSuffix + u')';
}

// Loads the options of a select field from a list path, with the extra parameters added to a
// default limit. Without a label function the item's name is shown. An empty result can mean
// either that there are no items or that loading failed.
QCoro::Task<FieldOptions> loadLookupOptions(AppContainer& container, QString path, QueryParameters extra,
                                            LookupLabel label)
{
    FieldOptions options;
    try {
        QueryParameters parameters{{QStringLiteral("limit"), 100}};
        // Applied after the default limit, so a limit given by the caller is the last one set.
        for (const auto& [key, value] : extra)
            parameters.set(key, value);
        QueryParams query;
        for (const auto& [key, value] : parameters)
            query.append({key, QueryParameters::valueText(value)});
        ApiClient& client = container.read(apiClientProvider);
        const ApiResponse response = co_await client.get(path, query);
        for (const QJsonValue& item : listAnswerItems(response.body)) {
            const QJsonObject object = item.toObject();
            const QJsonValue id = object.value(QLatin1String("_id"));
            const QJsonValue name = object.value(QLatin1String("name"));
            // One item that is no object, or lacks a text "_id" or "name", empties the whole list,
            // including options already gathered. Reading the fields before this check does no
            // harm, as toObject() gives an empty object for any other kind.
            if (!item.isObject() || !id.isString() || !name.isString())
                co_return FieldOptions{};
            options.append({id.toString(), label ? label(object) : name.toString()});
        }
    } catch (...) {
        // A failed request leaves the field without options instead of failing the form.
        co_return FieldOptions{};
    }
    co_return options;
}

QCoro::Task<FieldOptions> loadStaffOptions(AppContainer& container)
{
    FieldOptions options;
    try {
        ApiClient& client = container.read(apiClientProvider);
        const ApiResponse response = co_await client.get(QStringLiteral("/staff"));
        // More lenient than loadLookupOptions: an item that is no object is skipped and the rest
        // are kept.
        for (const QJsonValue& item : listAnswerItems(response.body)) {
            if (!item.isObject())
                continue;
            const QJsonObject member = item.toObject();
            // Only an explicit false hides a member. A missing or null "is_active" does not equal
            // false, so such a member stays selectable.
            if (member.value(QLatin1String("is_active")) == QJsonValue(false))
                continue;
            options.append({staffJsonText(member.value(QLatin1String("_id"))), staffOptionLabel(member)});
        }
    } catch (...) {
        co_return FieldOptions{};
    }
    co_return options;
}

// Returns the error text, or none when the input is fine. An empty field passes because the
// duration is optional.
std::optional<QString> durationMinutesValidator(const QString& text)
{
    // Digits are normalized before parsing, because the field also accepts Persian and Arabic
    // ones, which toLongLong does not read.
    const QString trimmed = normalizeDigits(text.trimmed());
    if (trimmed.isEmpty())
        return std::nullopt;
    bool whole = false;
    const qint64 minutes = trimmed.toLongLong(&whole);
    // 1 and 1440 minutes, a full day, are still accepted; 0 and 1441 are refused. A text too large
    // for the integer type fails the parse and gets the same message.
    if (!whole || minutes < 1 || minutes > 1440)
        return txt::durationRange;
    return std::nullopt;
}

QValidator* durationDigitsOnly(QObject* parent)
{
    // Limits typing to Latin, Persian and Arabic digits. The pattern also matches an empty text,
    // so the field can be cleared, and the range is left to durationMinutesValidator. The parent
    // owns the returned object.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9۰-۹٠-٩]*")), parent);
}

const ResourceDefinition<AppointmentRecord>& appointmentsResource()
{
    // A function-local static is built once, on the first call, and lives until the program ends,
    // so callers may keep the reference. Its callbacks must hold nothing that belongs to one
    // screen or container; the loaders get their container as an argument instead.
    static const ResourceDefinition<Row> definition = [] {
        // These checks decide which actions a row offers. A pending row can be approved, rejected,
        // edited or cancelled; an approved one can be marked as a no-show, edited or cancelled.
        // Either can be completed once its end has passed.
        const auto pendingOnly = [](const Row& row) { return row.status == AppointmentStatus::pending; };
        const auto approvedOnly = [](const Row& row) { return row.status == AppointmentStatus::approved; };
        // An end exactly at the present moment counts as passed.
        const auto ended = [](const Row& row) {
            // The clock is read anew at each check. A row ending at 10:30 cannot be completed at
            // 10:29 but can be at 10:30, though the button only follows when the check runs again.
            return isOpen(row) && row.endAt <= QDateTime::currentDateTime();
        };
        // The sort keys are the server's field names, not the shown texts: the staff and customer
        // columns show a name but sort under the key of the reference. The generic create, edit
        // and delete actions are switched off by crudActions, so the edit action is listed by hand
        // with its own state check and permission.
        return ResourceDefinition<Row>{
            .title = txt::title,
            .apiPath = QStringLiteral("/appointment"),
            .columns = {
                {.title = txt::timeColumn,
                 .value = [](const Row& r) {
                     // Shows the date of the start only, followed by both clock times. An
                     // appointment from 23:30 to 00:15 therefore carries the first day's date. The
                     // digits are converted last, over the whole text, so date and times match.
                     return QVariant(persianDigits(jalaliShortDate(r.startAt) + QStringLiteral("  ") + formatClock(r.startAt)
                                                   + txt::until + formatClock(r.endAt)));
                 },
                 .sortKey = QStringLiteral("start_at")},
                {.title = txt::serviceColumn,
                 .value = [](const Row& r) { return QVariant(r.serviceTitle); },
                 .sortKey = QStringLiteral("service_title")},
                {.title = txt::staffColumn,
                 .value = [](const Row& r) { return QVariant(r.assignedStaffName.value_or(txt::none)); },
                 .sortKey = QStringLiteral("assigned_staff_id")},
                {.title = txt::customerColumn,
                 .value = [](const Row& r) { return QVariant(r.customerName.value_or(txt::none)); },
                 .sortKey = QStringLiteral("customer_id")},
                {.title = txt::priceColumn,
                 .type = ColumnType::currency,
                 .value = [](const Row& r) { return priceCell(r.servicePrice); },
                 .sortKey = QStringLiteral("service_price")},
                {.title = txt::statusColumn,
                 .value = [](const Row& r) { return QVariant(appointmentStatusLabel(r)); },
                 .sortKey = QStringLiteral("status")},
            },
            .formFields = {
                {.key = QStringLiteral("service_id"),
                 .label = txt::serviceLabel,
                 .type = FieldType::select,
                 .required = true,
                 .optionsLoader = [](AppContainer& container) {
                     // Asks for active services only, so an inactive one cannot be picked for a
                     // booking. The label adds the duration to the name.
                     return loadLookupOptions(container, QStringLiteral("/appointment/services"),
                                              QueryParameters{{QStringLiteral("status"), QStringLiteral("active")}},
                                              serviceOptionLabel);
                 }},
                {.key = QStringLiteral("assigned_staff_id"),
                 .label = txt::staffLabel,
                 .type = FieldType::select,
                 .hint = txt::staffHint,
                 .optionsLoader = loadStaffOptions},
                {.key = QStringLiteral("customer_id"),
                 .label = txt::customerLabel,
                 .type = FieldType::searchSelect,
                 .hint = txt::optional,
                 .optionsLoader = [](AppContainer& container) {
                     // Without extra parameters the default limit applies, so the field is offered
                     // the customers of a single request for 100. The label is the plain name.
                     return loadLookupOptions(container, QStringLiteral("/customer"));
                 }},
                {.key = QStringLiteral("start_at"),
                 .label = txt::startLabel,
                 .type = FieldType::jalaliDateTime,
                 .required = true},
                {.key = QStringLiteral("duration_minutes_override"),
                 .label = txt::durationLabel,
                 .type = FieldType::number,
                 .hint = txt::optional,
                 .validator = durationMinutesValidator,
                 .inputFormatters = {durationDigitsOnly},
                 .helpText = txt::appointmentDurationHelp},
                {.key = QStringLiteral("status"),
                 .label = txt::initialStatusLabel,
                 .type = FieldType::select,
                 .defaultValue = AppointmentStatus::pending,
                 .optionsLoader = appointmentStatusOptions,
                 .visibleWhen = [](const FormValues&, const FormRow& row) { return isCreateForm(row); }},
                {.key = QStringLiteral("notes"),
                 .label = txt::notesLabel,
                 .type = FieldType::textarea,
                 .hint = txt::optional},
            },
            .filters = {
                statusFilter(txt::pending, AppointmentStatus::pending),
                statusFilter(txt::approved, AppointmentStatus::approved),
                statusFilter(txt::completed, AppointmentStatus::completed),
                statusFilter(txt::noShow, AppointmentStatus::noShow),
                statusFilter(txt::cancelled, AppointmentStatus::cancelled),
                statusFilter(txt::rejected, AppointmentStatus::rejected),
            },
            .rowActions = {
                RowAction<Row>{.id = RowActionId::edit,
                               .label = txt::edit,
                               .icon = actionIcon("edit", QColor(0x1E, 0x88, 0xE5)),
                               .tone = ActionTone::edit,
                               .visibleWhen = isOpen,
                               .permissionKey = kUpdate},
                statusAction(AppointmentActionId::approve, txt::approve, "approve", QColor(0x43, 0xA0, 0x47),
                             ActionTone::pay, pendingOnly, kApprove, AppointmentStatus::approved, std::nullopt),
                statusAction(AppointmentActionId::reject, txt::reject, "reject", QColor(0xFB, 0x8C, 0x00),
                             ActionTone::back, pendingOnly, kUpdate, AppointmentStatus::rejected, txt::rejectConfirm),
                statusAction(AppointmentActionId::complete, txt::complete, "done", QColor(0x1E, 0x88, 0xE5),
                             ActionTone::view, ended, kUpdate, AppointmentStatus::completed, txt::completeConfirm),
                statusAction(AppointmentActionId::noShow, txt::markNoShow, "no_show", QColor(0xF4, 0x51, 0x1E),
                             ActionTone::back, approvedOnly, kUpdate, AppointmentStatus::noShow, txt::noShowConfirm),
                statusAction(AppointmentActionId::cancel, txt::cancel, "cancel", QColor(0xE5, 0x39, 0x35),
                             ActionTone::danger, isOpen, kUpdate, AppointmentStatus::cancelled, txt::cancelConfirm),
            },
            .crudActions = false,
            .exportable = false,
            .requestTransform = appointmentRequestTransform,
        };
    }();
    return definition;
}
