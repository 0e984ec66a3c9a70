/*
 * Turns the server's appointment objects into records and records into the initial values of the
 * edit form. Reading goes field by field and throws at the first one that breaks the expected
 * kind, so a caller gets a complete record or none. References may come as a plain id or as a
 * populated object, and only the object form yields names and the payment status. Times are kept
 * local in the record and written back as UTC.
 */
#include "appointments/appointment_record.h"

#include "core/util/date_format.h"
#include "core/util/json_format_error.h"
#include "core/util/json_number.h"
#include "core/util/strict_json.h"
#include "sales/sales_invoice.h"
#include "staff/staff_record.h"

#include <QJsonValue>

#include <climits>

namespace {

constexpr const char* kAppointmentWhat = "appointment";

bool isAbsent(const QJsonValue& value)
{
    return value.isNull() || value.isUndefined();
}

// A reference read as its id: an object's "_id" (none without one), any
// other value as text; none when absent or null.
std::optional<QString> referenceId(const QJsonValue& value)
{
    if (isAbsent(value))
        return std::nullopt;
    // The text "abc" and the object {"_id": "abc", "name": "x"} both give "abc", while an object
    // without an "_id" gives none.
    if (value.isObject()) {
        const QJsonValue id = value.toObject().value(QLatin1String("_id"));
        if (isAbsent(id))
            return std::nullopt;
        return staffJsonText(id);
    }
    return staffJsonText(value);
}

// A person sent as an object: "name lastname", else the phone, else none.
std::optional<QString> personName(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    return PersonDisplayName(value.toObject());
}

QDateTime requiredInstant(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isString())
        throw JsonFormatError(std::string(kAppointmentWhat) + ": \"" + key + "\" is missing or not a text");
    QDateTime at = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    // The second try takes the ISO form without milliseconds.
    if (!at.isValid())
        at = QDateTime::fromString(value.toString(), Qt::ISODate);
    if (!at.isValid())
        throw JsonFormatError(std::string(kAppointmentWhat) + ": \"" + key + "\" is not an ISO-8601 time");
    // With a local zone of UTC+03:30, "2024-05-01T08:30:00Z" becomes 12:00. Qt reads a text
    // without an offset as local time already, so that one keeps its clock time.
    return at.toLocalTime();
}

} // namespace

AppointmentRecord AppointmentRecord::fromJson(const QJsonObject& json)
{
    using namespace StrictJson;
    AppointmentRecord record;
    const QJsonValue id = json.value(QLatin1String("_id"));
    if (!id.isString())
        throw JsonFormatError(std::string(kAppointmentWhat) + ": \"_id\" is missing or not a text");
    record.id = id.toString();
    record.serviceId = staffJsonText(json.value(QLatin1String("service_id")));

    const QJsonValue customer = json.value(QLatin1String("customer_id"));
    record.customerId = referenceId(customer);
    // A customer sent as a plain id leaves the name empty, and the list then shows its
    // placeholder.
    if (customer.isObject()) {
        const QJsonValue name = customer.toObject().value(QLatin1String("name"));
        if (!isAbsent(name))
            record.customerName = staffJsonText(name);
    }

    record.serviceTitle = optionalText(json, "service_title", kAppointmentWhat).value_or(QString());
    record.servicePrice = optionalNumber(json, "service_price", kAppointmentWhat);
    // The value is not kept. The call is there for its check: a duration that is not a number
    // rejects the whole record like the other number fields.
    optionalNumber(json, "service_duration_minutes", kAppointmentWhat);
    record.startAt = requiredInstant(json, "start_at");
    record.endAt = requiredInstant(json, "end_at");
    // A missing status counts as pending, which makes the row open for editing and the status
    // actions. An unknown text is kept as it came.
    record.status = optionalText(json, "status", kAppointmentWhat).value_or(AppointmentStatus::pending);
    record.notes = optionalText(json, "notes", kAppointmentWhat);

    const QJsonValue invoice = json.value(QLatin1String("invoice_id"));
    record.invoiceId = referenceId(invoice);
    if (invoice.isObject()) {
        const QJsonValue payment = invoice.toObject().value(QLatin1String("payment_status"));
        if (!isAbsent(payment))
            record.invoicePaymentStatus = staffJsonText(payment);
    }

    const QJsonValue creator = json.value(QLatin1String("created_by"));
    record.createdBy = referenceId(creator);
    record.createdByName = personName(creator);
    const QJsonValue staff = json.value(QLatin1String("assigned_staff_id"));
    record.assignedStaffId = referenceId(staff);
    record.assignedStaffName = personName(staff);

    record.commissionPercent = optionalNumber(json, "commission_percent", kAppointmentWhat).value_or(0);
    // A missing count leaves the record's default of 0.
    if (const std::optional<double> count = optionalNumber(json, "customer_no_show_count", kAppointmentWhat))
        record.customerNoShowCount = JsonNumber::boundedInt(*count, 0, INT_MAX, 0);
    return record;
}

QJsonObject AppointmentRecord::toJson() const
{
    // Writes an absent field as an explicit null, so its key is still present among the form's
    // values.
    const auto optional = [](const std::optional<QString>& text) {
        return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
    };
    // Apart from "id", the keys are those of the form fields in appointmentsResource(), so
    // renaming one means renaming both. The form's "duration_minutes_override" has no counterpart
    // here, as the record holds no such value. An invalid start becomes null.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("service_id"), serviceId},
            {QStringLiteral("customer_id"), optional(customerId)},
            {QStringLiteral("assigned_staff_id"), optional(assignedStaffId)},
            {QStringLiteral("start_at"),
             startAt.isValid() ? QJsonValue(startAt.toUTC().toString(Qt::ISODateWithMs)) : QJsonValue()},
            {QStringLiteral("notes"), optional(notes)},
            {QStringLiteral("status"), status}};
}

QString formatClock(const QDateTime& at)
{
    const QTime time = at.toLocalTime().time();
    // Both parts are padded, so five past nine gives "09:05".
    return twoDigits(time.hour()) + u':' + twoDigits(time.minute());
}
