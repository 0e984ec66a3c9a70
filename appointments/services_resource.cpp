/*
 * Defines services as a resource: how they are loaded, which columns, form fields and filters they
 * show, and which row actions they offer. The definition ties the helpers together: its form
 * fields name the validators, its requestTransform turns form texts into the JSON body, and its
 * two status actions send a PUT to the path built by serviceStatusPath(). The staff shares action
 * has no request of its own; the list's afterAction recognises it by its id.
 */
#include "appointments/services_resource.h"

#include "appointments/appointments_resource.h"
#include "appointments/appointments_texts.h"
#include "core/util/json_number.h"
#include "resources/engine_icons.h"
#include "resources/resource_operations.h"

#include <cmath>

namespace {

namespace txt = AppointmentTexts;

const QString kServicesPath = QStringLiteral("/appointment/services");
const QString kServiceUpdate = QStringLiteral("service.update");

// A trimmed text as a JSON number: an integer when it reads as one, else a
// real, else null.
QJsonValue numberOrNull(const FormValue& value)
{
    // An unset value is handled as an empty text, so both end as null.
    const QString text = value.value_or(QString()).trimmed();
    if (text.isEmpty())
        return QJsonValue::Null;
    bool ok = false;
    // Whole numbers are tried first, so "1500" goes out as an integer and a very large one keeps
    // its digits instead of passing through a double; "12.5" fails here and is read as a real
    // below.
    const qint64 whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    const double real = text.toDouble(&ok);
    if (ok && std::isfinite(real))
        return real;
    return QJsonValue::Null;
}

// The target of both status actions; their bodies carry just "status", so no other field of the
// service is sent.
QString serviceStatusPath(const ServiceRecord& row)
{
    return kServicesPath + u'/' + recordPathSegment(row.id);
}

} // namespace

// Objects at namespace scope in one source file are initialised in the order of their definitions,
// so this has to stay below kServicesPath, which it reads at start-up.
const ResourceListProvider<ServiceRecord> servicesListProvider =
    makeResourceListProvider<ServiceRecord>(resourcePageLoader<ServiceRecord>(kServicesPath));

// The row is not looked at, so create and update build their body the same way, and there is a
// body in every case.
std::optional<QJsonObject> servicesRequestTransform(const FormValues& values, const ServiceRecord*)
{
    QJsonObject body = formValuesToJson(values);
    // insert() replaces what formValuesToJson() copied: a price text "1500" becomes the number
    // 1500, and an emptied duration becomes null, which states "no value" instead of leaving the
    // key out.
    for (const QString& key : {QStringLiteral("price"), QStringLiteral("duration_minutes")})
        body.insert(key, numberOrNull(values.value(key)));
    return body;
}

std::optional<QString> serviceNameValidator(const QString& text)
{
    // Spaces at the ends don't count, so " a " has size 1 and gets the message; returning no value
    // means the name is accepted.
    if (text.trimmed().size() < 2)
        return txt::serviceNameShort;
    return std::nullopt;
}

const ResourceDefinition<ServiceRecord>& servicesResource()
{
    // Built by the lambda on the first call and kept from then on, so callers may hold the
    // reference. Activate and deactivate test isActive() with opposite results, so a row meets the
    // condition of just one of them; a status other than "active" counts as inactive here, in the
    // label as well as in the action. Deactivate alone carries a confirm text.
    static const ResourceDefinition<ServiceRecord> definition = [] {
        using Row = ServiceRecord;
        const auto actionIcon = appointmentIcon;
        // Each of these two colours is used for both the icon and the action's color, so a change
        // here keeps the pair alike.
        const QColor orange(0xFB, 0x8C, 0x00);
        const QColor green(0x43, 0xA0, 0x47);
        return ResourceDefinition<Row>{
            .title = txt::serviceTitle,
            .apiPath = kServicesPath,
            .columns = {
                {.title = txt::nameColumn,
                 .value = [](const Row& r) { return QVariant(r.name); },
                 .sortKey = QStringLiteral("name")},
                {.title = txt::priceColumn,
                 .type = ColumnType::currency,
                 .value = [](const Row& r) {
                     // A price of 0 is a stored value and is printed as such; the placeholder is
                     // for a missing price.
                     return r.price ? QVariant(JsonNumber::text(*r.price)) : QVariant(txt::none);
                 },
                 .sortKey = QStringLiteral("price")},
                {.title = txt::durationColumn,
                 .value = [](const Row& r) {
                     // A stored 45 shows as "45" with the suffix; a missing duration shows the
                     // default-duration text instead of the placeholder used for prices.
                     return QVariant(r.durationMinutes ? QString::number(*r.durationMinutes) + txt::minutesSuffix
                                                       : txt::defaultDuration);
                 },
                 .sortKey = QStringLiteral("duration_minutes")},
                {.title = txt::statusColumn,
                 .value = [](const Row& r) { return QVariant(r.isActive() ? txt::active : txt::inactive); },
                 .sortKey = QStringLiteral("status")},
            },
            .formFields = {
                {.key = QStringLiteral("name"),
                 .label = txt::serviceNameLabel,
                 .required = true,
                 .hint = txt::serviceNameHint,
                 .validator = serviceNameValidator},
                {.key = QStringLiteral("price"),
                 .label = txt::priceLabel,
                 .type = FieldType::number,
                 .hint = txt::optional,
                 .helpText = txt::priceHelp,
                 .grouped = true},
                {.key = QStringLiteral("duration_minutes"),
                 .label = txt::durationLabel,
                 .type = FieldType::number,
                 .hint = txt::optional,
                 .validator = durationMinutesValidator,
                 .inputFormatters = {durationDigitsOnly},
                 .helpText = txt::serviceDurationHelp},
                {.key = QStringLiteral("status"),
                 .label = txt::statusColumn,
                 .type = FieldType::select,
                 .defaultValue = QStringLiteral("active"),
                 .options = FieldOptions{{QStringLiteral("active"), txt::active},
                                         {QStringLiteral("inactive"), txt::inactive}}},
            },
            .filters = {
                FilterSpec{.label = txt::active, .key = QStringLiteral("status"), .value = QStringLiteral("active")},
                FilterSpec{.label = txt::inactive, .key = QStringLiteral("status"), .value = QStringLiteral("inactive")},
            },
            .rowActions = {
                // Changing a service, its staff or its state needs the right to
                // update services.
                RowAction<Row>{.id = RowActionId::edit,
                               .label = txt::edit,
                               .icon = actionIcon("edit", QColor(0x1E, 0x88, 0xE5)),
                               .tone = ActionTone::edit,
                               .permissionKey = kServiceUpdate},
                RowAction<Row>{.id = ServiceActionId::staffShares,
                               .label = txt::staffShares,
                               .icon = actionIcon("staff", QColor(0x54, 0x6E, 0x7A)),
                               .tone = ActionTone::view,
                               .onTap = noOpAsyncAction<Row>,
                               .permissionKey = kServiceUpdate},
                RowAction<Row>{.id = ServiceActionId::deactivate,
                               .label = txt::deactivate,
                               .icon = actionIcon("power", orange),
                               .color = orange,
                               .tone = ActionTone::back,
                               .visibleWhen = [](const Row& r) { return r.isActive(); },
                               .pathBuilder = serviceStatusPath,
                               .permissionKey = kServiceUpdate,
                               .method = QStringLiteral("PUT"),
                               .body = QJsonObject{{QStringLiteral("status"), QStringLiteral("inactive")}},
                               .confirmText = txt::deactivateConfirm},
                RowAction<Row>{.id = ServiceActionId::activate,
                               .label = txt::activate,
                               .icon = actionIcon("power", green),
                               .color = green,
                               .tone = ActionTone::pay,
                               .visibleWhen = [](const Row& r) { return !r.isActive(); },
                               .pathBuilder = serviceStatusPath,
                               .permissionKey = kServiceUpdate,
                               .method = QStringLiteral("PUT"),
                               .body = QJsonObject{{QStringLiteral("status"), QStringLiteral("active")}}},
            },
            .crudActions = false,
            .exportable = false,
            .requestTransform = servicesRequestTransform,
            .permissionPrefix = QStringLiteral("service"),
        };
    }();
    return definition;
}
