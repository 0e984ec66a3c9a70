/*
 * Parses the shipping part of an invoice and the server's shipping options, and turns status and
 * carrier keys into labels, colours and step numbers. Parsing is mostly tolerant: absent values
 * become none or a default, and errors come from malformed lists or a wrongly typed "order".
 * Labels are looked up in the options given by the caller, and status labels then fall back to
 * builtInShippingOptions(). The step numbers come from the positions in shippingStepOrder(), so
 * that list also defines progress.
 */
#include "sales/shipping_records.h"

#include "core/util/json_format_error.h"
#include "sales/invoice_json.h"

#include <QJsonArray>

#include <algorithm>

using InvoiceJson::localTimeOrNone;
using InvoiceJson::textForm;
using InvoiceJson::trimmedText;

namespace {

QJsonValue field(const QJsonObject& json, const char* key)
{
    return json.value(QLatin1String(key));
}

// The status text untrimmed; "registered" when absent or null.
QString statusOf(const QJsonObject& json)
{
    // The default replaces just an absent or null value; an empty status text is not turned into
    // "registered".
    const QJsonValue value = field(json, "status");
    return value.isNull() || value.isUndefined() ? ShippingStatus::registered : textForm(value);
}

// A list of objects, or empty when absent or null; throws otherwise.
QJsonArray objectList(const QJsonObject& json, const char* key, const char* what)
{
    const QJsonValue value = field(json, key);
    if (value.isNull() || value.isUndefined())
        return {};
    if (!value.isArray())
        throw JsonFormatError(std::string(what) + ": \"" + key + "\" is not a list");
    // The whole list is checked before it is returned, so callers can use toObject() on the
    // elements directly. Without this check toObject() would quietly turn a wrong element into an
    // empty object.
    const QJsonArray list = value.toArray();
    for (const QJsonValue& element : list) {
        if (!element.isObject())
            throw JsonFormatError(std::string(what) + ": an element of \"" + key + "\" is not an object");
    }
    return list;
}

} // namespace

ShippingAddress ShippingAddress::fromJson(const QJsonObject& json)
{
    ShippingAddress a;
    a.addressId = trimmedText(field(json, "address_id"));
    a.receiverName = trimmedText(field(json, "receiver_name"));
    a.receiverPhone = trimmedText(field(json, "receiver_phone"));
    a.province = trimmedText(field(json, "province"));
    a.city = trimmedText(field(json, "city"));
    a.address = trimmedText(field(json, "address"));
    a.postalCode = trimmedText(field(json, "postal_code"));
    a.plate = trimmedText(field(json, "plate"));
    a.unit = trimmedText(field(json, "unit"));
    return a;
}

ShippingHistoryEntry ShippingHistoryEntry::fromJson(const QJsonObject& json)
{
    return {statusOf(json), localTimeOrNone(field(json, "at"))};
}

InvoiceShipping InvoiceShipping::fromJson(const QJsonObject& json)
{
    InvoiceShipping s;
    s.status = statusOf(json);
    s.carrier = trimmedText(field(json, "carrier"));
    s.trackingCode = trimmedText(field(json, "tracking_code"));
    s.trackingUrl = trimmedText(field(json, "tracking_url"));
    // An address that is not an object is left as none instead of failing the whole shipping.
    if (const QJsonValue address = field(json, "address"); address.isObject())
        s.address = ShippingAddress::fromJson(address.toObject());
    s.note = trimmedText(field(json, "note"));
    s.canceledAt = localTimeOrNone(field(json, "canceled_at"));
    s.lastSharedAt = localTimeOrNone(field(json, "last_shared_at"));
    for (const QJsonValue& entry : objectList(json, "history", "shipping"))
        s.history.append(ShippingHistoryEntry::fromJson(entry.toObject()));
    return s;
}

ShippingShareInfo ShippingShareInfo::fromJson(const QJsonObject& json)
{
    ShippingShareInfo info;
    info.phone = trimmedText(field(json, "phone"));
    info.trackingUrl = textForm(field(json, "tracking_url"));
    info.carrierTrackingUrl = trimmedText(field(json, "carrier_tracking_url"));
    info.text = textForm(field(json, "text"));
    return info;
}

std::optional<QString> ShippingOptions::statusLabel(const QString& key) const
{
    for (const auto& [statusKey, label] : statuses) {
        if (statusKey == key)
            return label;
    }
    return std::nullopt;
}

ShippingOptions ShippingOptions::fromJson(const QJsonObject& data)
{
    struct Entry {
        double order;
        QString key;
        QString label;
    };
    QList<Entry> entries;
    for (const QJsonValue& element : objectList(data, "statuses", "shipping options")) {
        const QJsonObject status = element.toObject();
        const QJsonValue order = status.value(QLatin1String("order"));
        if (!order.isUndefined() && !order.isNull() && !order.isDouble())
            throw JsonFormatError("shipping options: a status \"order\" is not a number");
        entries.append({order.toDouble(0), textForm(status.value(QLatin1String("key"))),
                        textForm(status.value(QLatin1String("label")))});
    }
    // Sorting comes before the merge below because "first place" and "later label" are meant in
    // sorted order, not in the server's order. With A/3/"x", B/2/"y" and A/1/"z" the sorted list
    // is A "z", B "y", A "x"; the merge then gives A "x" followed by B "y".
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });

    ShippingOptions options;
    for (const Entry& entry : entries) {
        auto held = std::find_if(options.statuses.begin(), options.statuses.end(),
                                 [&entry](const auto& status) { return status.first == entry.key; });
        if (held != options.statuses.end())
            held->second = entry.label;
        else
            options.statuses.append({entry.key, entry.label});
    }
    // Carriers keep the server's order and are not merged by key. If a key is repeated, both
    // entries stay in the list and carrierLabel() answers with the first.
    for (const QJsonValue& element : objectList(data, "carriers", "shipping options")) {
        const QJsonObject carrier = element.toObject();
        options.carriers.append(
            {textForm(carrier.value(QLatin1String("key"))), textForm(carrier.value(QLatin1String("label")))});
    }
    return options;
}

const ShippingOptions& builtInShippingOptions()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid between
    // calls and can be handed on by options().
    static const ShippingOptions options{
        {
            {ShippingStatus::registered, QStringLiteral("ثبت‌شده")},
            {ShippingStatus::confirmed, QStringLiteral("تأییدشده")},
            {ShippingStatus::preparing, QStringLiteral("در حال آماده‌سازی")},
            {ShippingStatus::shipped, QStringLiteral("ارسال‌شده")},
            {ShippingStatus::delivered, QStringLiteral("تحویل‌شده")},
            {ShippingStatus::canceled, QStringLiteral("لغوشده")},
        },
        {
            {QStringLiteral("post"), QStringLiteral("پست جمهوری اسلامی")},
            {QStringLiteral("tipax"), QStringLiteral("تیپاکس")},
            {QStringLiteral("chapar"), QStringLiteral("چاپار")},
            {QStringLiteral("courier"), QStringLiteral("پیک")},
            {QStringLiteral("self"), QStringLiteral("تحویل حضوری")},
        },
    };
    return options;
}

const QList<QString>& shippingStepOrder()
{
    // Positions here become the step numbers, so inserting a step shifts the number of those after
    // it. "canceled" is left out because it is not a stage of progress.
    static const QList<QString> steps{ShippingStatus::registered, ShippingStatus::confirmed, ShippingStatus::preparing,
                                      ShippingStatus::shipped, ShippingStatus::delivered};
    return steps;
}

int shippingStepIndex(const QString& status)
{
    // Tested before the lookup, since "canceled" is not in the step list and would come out as 0.
    // Its 99 is above all real steps, so a check such as "index >= 4" is also true for a canceled
    // shipping.
    if (status == ShippingStatus::canceled)
        return 99;
    // indexOf() gives -1 for an unknown status, which the +1 turns into 0; "shipped" is at
    // position 3 and gives 4.
    return int(shippingStepOrder().indexOf(status)) + 1;
}

QString shippingStatusLabel(const ShippingOptions& options, const QString& status)
{
    // This tests whether the key was found, not whether its label has text, so an empty label from
    // the options is returned as it is and hides the built-in one.
    if (auto label = options.statusLabel(status))
        return *label;
    return builtInShippingOptions().statusLabel(status).value_or(status);
}

QColor shippingStatusColor(const QString& status)
{
    if (status == ShippingStatus::registered)
        return QColor(0xFF607D8B);
    if (status == ShippingStatus::confirmed)
        return QColor(0xFF2196F3);
    if (status == ShippingStatus::preparing)
        return QColor(0xFFFF9800);
    if (status == ShippingStatus::shipped)
        return QColor(0xFF3F51B5);
    if (status == ShippingStatus::delivered)
        return QColor(0xFF4CAF50);
    if (status == ShippingStatus::canceled)
        return QColor(0xFFF44336);
    return QColor(0xFF9E9E9E);
}

QString carrierLabel(const ShippingOptions& options, const std::optional<QString>& carrier)
{
    if (!carrier)
        return QString();
    // The stored carrier may already be a label or free text. Such a value normally matches no key
    // and is returned unchanged, while with the built-in options "tipax" becomes "تیپاکس".
    for (const ShippingCarrier& known : options.carriers) {
        if (known.key == *carrier)
            return known.label;
    }
    return *carrier;
}

QString shippingAddressText(const ShippingAddress& address)
{
    QStringList parts;
    if (address.province)
        parts.append(*address.province);
    // Two optionals are compared here, so a city is still added when the province is none.
    // Province and city both "تهران" give the name once.
    if (address.city && address.city != address.province)
        parts.append(*address.city);
    if (address.address)
        parts.append(*address.address);
    if (address.plate)
        parts.append(QStringLiteral("پلاک ") + *address.plate);
    if (address.unit)
        parts.append(QStringLiteral("واحد ") + *address.unit);
    // Receiver, phone and postal code are not part of this text. With no parts at all the result
    // is an empty string.
    return parts.join(QStringLiteral("، "));
}
