/*
 * Reads, formats, lists and creates a customer's delivery addresses, and keeps one customer's list
 * as watchable state. The repository turns server answers into CustomerAddress values and throws
 * when their shape is wrong. The notifier calls it once, from its constructor, and moves from
 * loading to either data or an error. Watchers share one notifier per customer id through the
 * provider family and give it up with releaseCustomerAddresses, which drops the entry after the
 * last of them.
 */
#include "money/customer_address.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/json_format_error.h"
#include "core/util/error_text.h"

#include <QJsonArray>
#include <QPointer>
#include <QUrl>

#include <cmath>

namespace {

// Fields such as a plate or a postal code may arrive as a string or a number, so both are turned
// into text. Null, a missing key, an array and an object all give an empty string.
QString textOf(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString().trimmed();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // The bound keeps the cast within the range of qint64 and among the integers a double
        // holds exactly. So 12.0 becomes "12", 12.5 takes the second path and stays "12.5", and
        // 1e15 becomes "1e+15".
        if (std::trunc(number) == number && std::abs(number) < 1e15)
            return QString::number(static_cast<qint64>(number));
        return QString::number(number, 'g', 15);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {};
    }
}

// There is no conversion from other types: the string "true" and the number 1 both read as false.
bool flagOf(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    return value.isBool() && value.toBool();
}

} // namespace

CustomerAddress CustomerAddress::fromJson(const QJsonObject& json)
{
    CustomerAddress a;
    const QJsonValue id = json.value(QLatin1String("_id"));
    // The id stays unset when it is absent or null, which keeps "no id" apart from an id with
    // empty text.
    if (!id.isUndefined() && !id.isNull())
        a.id = textOf(json, "_id");
    a.title = textOf(json, "title");
    a.receiverName = textOf(json, "receiver_name");
    a.receiverPhone = textOf(json, "receiver_phone");
    a.province = textOf(json, "province");
    a.city = textOf(json, "city");
    a.address = textOf(json, "address");
    a.postalCode = textOf(json, "postal_code");
    a.plate = textOf(json, "plate");
    a.unit = textOf(json, "unit");
    a.isDefault = flagOf(json, "is_default");
    a.legacy = flagOf(json, "legacy");
    return a;
}

QJsonObject CustomerAddress::toJson() const
{
    return {{QStringLiteral("title"), title},
            {QStringLiteral("receiver_name"), receiverName},
            {QStringLiteral("receiver_phone"), receiverPhone},
            {QStringLiteral("province"), province},
            {QStringLiteral("city"), city},
            {QStringLiteral("address"), address},
            {QStringLiteral("postal_code"), postalCode},
            {QStringLiteral("plate"), plate},
            {QStringLiteral("unit"), unit},
            {QStringLiteral("is_default"), isDefault}};
}

// The city is compared with the province exactly, so a capital that shares its province's name is
// written once. Province "Tehran", city "Tehran", address "Azadi" and plate "12" give three parts:
// "Tehran", "Azadi" and the prefixed plate. With every field empty the result is an empty string.
QString formatAddressLine(const CustomerAddress& a)
{
    QStringList parts;
    if (!a.province.isEmpty())
        parts.append(a.province);
    if (!a.city.isEmpty() && a.city != a.province)
        parts.append(a.city);
    if (!a.address.isEmpty())
        parts.append(a.address);
    if (!a.plate.isEmpty())
        parts.append(AddressTexts::platePrefix + a.plate);
    if (!a.unit.isEmpty())
        parts.append(AddressTexts::unitPrefix + a.unit);
    return parts.join(AddressTexts::partSeparator);
}

// The order of the tests sets the priority: a legacy address with its own title shows that title,
// and one without shows the legacy text even when its city is known.
QString addressTitle(const CustomerAddress& a)
{
    if (!a.title.isEmpty())
        return a.title;
    if (a.legacy)
        return AddressTexts::legacyTitle;
    return a.city.isEmpty() ? AddressTexts::defaultTitle : a.city;
}

QString addressReceiverLine(const CustomerAddress& a)
{
    QStringList parts;
    if (!a.receiverName.isEmpty())
        parts.append(a.receiverName);
    if (!a.receiverPhone.isEmpty())
        parts.append(a.receiverPhone);
    return parts.join(AddressTexts::receiverSeparator);
}

// Encoding keeps the id within one path segment: "a/b" becomes "a%2Fb" and adds no further
// segment. The encoded bytes are ASCII, so reading them as Latin-1 loses nothing.
QString CustomerAddressRepository::pathFor(const QString& customerId)
{
    return QStringLiteral("/customeraddress/customer/") + QString::fromLatin1(QUrl::toPercentEncoding(customerId));
}

// A missing or null list counts as empty, but a list of another type throws, and one bad entry
// rejects the whole answer instead of shortening the list.
QList<CustomerAddress> CustomerAddressRepository::readList(const QJsonValue& body)
{
    if (!body.isObject())
        throw JsonFormatError("the address answer is not an object");
    const QJsonValue dataValue = body.toObject().value(QLatin1String("data"));
    if (!dataValue.isObject())
        throw JsonFormatError("the address answer's data is not an object");
    const QJsonObject data = dataValue.toObject();
    const QJsonValue listValue = data.value(QLatin1String("addresses"));
    QList<CustomerAddress> addresses;
    if (!listValue.isUndefined() && !listValue.isNull()) {
        if (!listValue.isArray())
            throw JsonFormatError("the addresses are not a list");
        for (const QJsonValue& entry : listValue.toArray()) {
            if (!entry.isObject())
                throw JsonFormatError("an address is not an object");
            addresses.append(CustomerAddress::fromJson(entry.toObject()));
        }
    }
    // The legacy address is a fallback, not an extra entry: it is ignored as soon as the list
    // holds one address. A legacy value that is not an object is passed over without an error.
    if (addresses.isEmpty()) {
        const QJsonValue legacy = data.value(QLatin1String("legacy"));
        if (legacy.isObject())
            addresses.append(CustomerAddress::fromJson(legacy.toObject()));
    }
    return addresses;
}

// The id is taken by value so that the coroutine's frame holds its own copy across the wait.
// Failures of the request or of readList reach whoever awaits the task as exceptions.
QCoro::Task<QList<CustomerAddress>> CustomerAddressRepository::listAddresses(QString customerId)
{
    const ApiResponse response = co_await m_client.get(pathFor(customerId));
    co_return readList(response.body);
}

QCoro::Task<CustomerAddress> CustomerAddressRepository::createAddress(QString customerId, QJsonObject body)
{
    const ApiResponse response = co_await m_client.post(pathFor(customerId), body);
    if (!response.body.isObject())
        throw JsonFormatError("the created address answer is not an object");
    const QJsonValue data = response.body.toObject().value(QLatin1String("data"));
    if (!data.isObject())
        throw JsonFormatError("the created address is not an object");
    co_return CustomerAddress::fromJson(data.toObject());
}

const Provider<CustomerAddressRepository> customerAddressRepositoryProvider{[](AppContainer& container) {
    return std::make_shared<CustomerAddressRepository>(container.read(apiClientProvider));
}};

// Both members are set before the body starts the fetch, which reads them at once. The state is
// already loading then, so a watcher finds a valid state from the start.
CustomerAddressesNotifier::CustomerAddressesNotifier(AppContainer& container, QString customerId)
    : StateNotifier(AsyncValue<QList<CustomerAddress>>::loading()), m_container(container),
      m_customerId(std::move(customerId))
{
    runDetached(fetch(), "[CustomerAddressesNotifier] fetch");
}

QCoro::Task<void> CustomerAddressesNotifier::fetch()
{
    // The notifier can be destroyed while the request is running. After the wait each path tests
    // this pointer before it touches the object, and a late answer for a dropped notifier is
    // discarded.
    QPointer<CustomerAddressesNotifier> self(this);
    try {
        QList<CustomerAddress> addresses =
            co_await m_container.read(customerAddressRepositoryProvider).listAddresses(m_customerId);
        if (self)
            setState(AsyncValue<QList<CustomerAddress>>::data(std::move(addresses)));
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self)
            setState(AsyncValue<QList<CustomerAddress>>::error(currentExceptionText(), error));
    }
}

const ProviderFamily<CustomerAddressesNotifier, QString> customerAddressesProvider{
    [](AppContainer& container, const QString& customerId) {
        return makeShared<CustomerAddressesNotifier>(container, customerId);
    }};

// With two screens watching, the count is 3 at the first release, so the entry stays; at the
// second it is 2 and the entry goes. The count has to be read before the reset, which changes it.
// `held` is null afterwards, so a repeated call returns at once.
void releaseCustomerAddresses(AppContainer& container, const QString& customerId,
                              std::shared_ptr<CustomerAddressesNotifier>& held)
{
    if (!held)
        return;
    // Two references left: the container's entry and this watcher's.
    const bool lastWatcher = held.use_count() == 2;
    // The watcher's reference goes first, so it no longer keeps the notifier alive when the
    // container drops its entry.
    held.reset();
    if (lastWatcher)
        container.invalidate(customerAddressesProvider, customerId);
}
