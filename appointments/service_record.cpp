/*
 * Reads services from the server's JSON into two shapes, a full record for the list and its edit
 * form and a slimmer option for booking, and fetches the active ones as options. Both readers keep
 * the same rule: a missing or non-text "_id" or "name" throws, while a wrong type in an optional
 * field leaves that field at its default. The fetch passes the answer through listAnswerItems() to
 * ServiceOption::fromJson(), and one bad item fails the whole call.
 */
#include "appointments/service_record.h"

#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/json_format_error.h"
#include "core/util/json_number.h"
#include "core/util/strict_json.h"
#include "staff/staff_record.h"

#include <climits>
#include <cmath>

namespace {

constexpr const char* kServiceWhat = "service";

// Only a JSON number counts: a text such as "30", a null or an absent key gives no value rather
// than 0, so callers can tell an unset duration from a stored one.
std::optional<int> minutesOf(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    return JsonNumber::boundedInt(value.toDouble(), INT_MIN, INT_MAX, 0);
}

// toArray() gives an empty list for a value of another type, and entries that aren't objects are
// dropped, so malformed shares don't throw here.
QList<QJsonObject> shareEntries(const QJsonValue& value)
{
    QList<QJsonObject> entries;
    for (const QJsonValue& entry : value.toArray())
        if (entry.isObject())
            entries.append(entry.toObject());
    return entries;
}

} // namespace

ServiceRecord ServiceRecord::fromJson(const QJsonObject& json)
{
    ServiceRecord record;
    record.id = StrictJson::requiredText(json, "_id", kServiceWhat);
    record.name = StrictJson::requiredText(json, "name", kServiceWhat);
    const QJsonValue price = json.value(QLatin1String("price"));
    if (price.isDouble())
        record.price = price.toDouble();
    record.durationMinutes = minutesOf(json.value(QLatin1String("duration_minutes")));
    const QJsonValue status = json.value(QLatin1String("status"));
    if (status.isString())
        record.status = status.toString();
    record.staffCommissions = shareEntries(json.value(QLatin1String("staff_commissions")));
    return record;
}

QJsonObject ServiceRecord::toJson() const
{
    // Stays null for an unset, infinite or NaN price; otherwise the fraction is cut toward zero,
    // so 1250.75 gives 1250.
    QJsonValue wholePrice(QJsonValue::Null);
    if (price && std::isfinite(*price))
        wholePrice = std::trunc(*price);
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("price"), wholePrice},
            {QStringLiteral("duration_minutes"), durationMinutes ? QJsonValue(*durationMinutes) : QJsonValue()},
            {QStringLiteral("status"), status}};
}

ServiceOption ServiceOption::fromJson(const QJsonObject& json)
{
    ServiceOption option;
    option.id = StrictJson::requiredText(json, "_id", kServiceWhat);
    option.name = StrictJson::requiredText(json, "name", kServiceWhat);
    option.durationMinutes = minutesOf(json.value(QLatin1String("duration_minutes")));
    for (const QJsonObject& share : shareEntries(json.value(QLatin1String("staff_commissions"))))
        option.allowedStaffIds.append(staffJsonText(share.value(QLatin1String("staff_id"))));
    option.restrictsStaff = !option.allowedStaffIds.isEmpty();
    return option;
}

QJsonArray listAnswerItems(const QJsonValue& body)
{
    if (body.isArray())
        return body.toArray();
    // toObject() on another type is empty, so a text or null body ends as an empty list, not as an
    // error.
    const QJsonValue data = body.toObject().value(QLatin1String("data"));
    return data.isArray() ? data.toArray() : QJsonArray();
}

QCoro::Task<QList<ServiceOption>> fetchActiveServices(AppContainer& container)
{
    ApiClient& client = container.read(apiClientProvider);
    QueryParams query;
    query.append({QStringLiteral("status"), QStringLiteral("active")});
    query.append({QStringLiteral("limit"), QStringLiteral("100")});
    const ApiResponse response = co_await client.get(QStringLiteral("/appointment/services"), std::move(query));
    QList<ServiceOption> options;
    for (const QJsonValue& item : listAnswerItems(response.body)) {
        if (!item.isObject())
            throw JsonFormatError("service: an item is not an object");
        options.append(ServiceOption::fromJson(item.toObject()));
    }
    co_return options;
}
