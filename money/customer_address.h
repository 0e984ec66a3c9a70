#pragma once

#include "core/state/async_value.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class AppContainer;
class ApiClient;

// A delivery address of a customer, kept on the server apart from the
// customer. Texts are "" when absent or null, else the value's text (a number
// as its decimal text) without surrounding blanks; a flag is true only for
// the JSON value true.
struct CustomerAddress {
    std::optional<QString> id;
    QString title;
    QString receiverName;
    QString receiverPhone;
    QString province;
    QString city;
    QString address;
    QString postalCode;
    QString plate;
    QString unit;
    bool isDefault = false;
    bool legacy = false;   // derived by the server from the customer's profile

    static CustomerAddress fromJson(const QJsonObject& json);
    // The body of a create request: every text (empty ones too) and
    // "is_default"; no id, no legacy flag.
    QJsonObject toJson() const;

    bool operator==(const CustomerAddress&) const = default;
};

namespace AddressTexts {
inline const QString defaultTitle = QStringLiteral("آدرس");
inline const QString legacyTitle = QStringLiteral("آدرس ثبت‌شده در پروفایل مشتری");
inline const QString platePrefix = QStringLiteral("پلاک ");
inline const QString unitPrefix = QStringLiteral("واحد ");
inline const QString partSeparator = QStringLiteral("، ");
inline const QString receiverSeparator = QStringLiteral(" · ");
} // namespace AddressTexts

// The address in one line: province; city when it differs from the province;
// address; "پلاک " and the plate; "واحد " and the unit; the non-empty ones
// joined with "، ".
QString formatAddressLine(const CustomerAddress& address);
// The title; else "آدرس ثبت‌شده در پروفایل مشتری" for the legacy address, the
// city, or "آدرس".
QString addressTitle(const CustomerAddress& address);
// Receiver name and phone, the non-empty ones joined with " · ".
QString addressReceiverLine(const CustomerAddress& address);

// A customer's addresses on the server: listed and created, never edited.
class CustomerAddressRepository {
public:
    explicit CustomerAddressRepository(ApiClient& client) : m_client(client) {}

    // GET "/customeraddress/customer/<id>": data's "addresses" in order; when
    // that is empty and data's "legacy" is an object, that one address. A body
    // or "data" that is not an object, or an entry that is not, fails.
    QCoro::Task<QList<CustomerAddress>> listAddresses(QString customerId);
    // POST the body to the same path; the answer's "data" object is the new address.
    QCoro::Task<CustomerAddress> createAddress(QString customerId, QJsonObject body);

    static QString pathFor(const QString& customerId);
    // What listAddresses makes of an answer's body (throws JsonFormatError).
    static QList<CustomerAddress> readList(const QJsonValue& body);

private:
    ApiClient& m_client;
};

extern const Provider<CustomerAddressRepository> customerAddressRepositoryProvider;

// One customer's addresses, fetched when first watched. The screens that
// watch it hold it; the last one to go drops it (releaseCustomerAddresses),
// and an invalidated entry is fetched anew by the next read.
class CustomerAddressesNotifier : public StateNotifier<AsyncValue<QList<CustomerAddress>>> {
    Q_OBJECT
public:
    CustomerAddressesNotifier(AppContainer& container, QString customerId);

private:
    QCoro::Task<void> fetch();

    AppContainer& m_container;
    QString m_customerId;
};

extern const ProviderFamily<CustomerAddressesNotifier, QString> customerAddressesProvider;

// Drops the entry of `customerId` when `held` (a watcher's reference, which
// it gives up) was the last one besides the container's.
void releaseCustomerAddresses(AppContainer& container, const QString& customerId,
                              std::shared_ptr<CustomerAddressesNotifier>& held);
