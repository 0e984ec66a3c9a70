#pragma once

#include <QColor>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The shipping of a sales invoice as the server sends it. Optional texts are
// trimmed and an empty one counts as none; optional times are local.

// The delivery address copied onto the shipping.
struct ShippingAddress {
    std::optional<QString> addressId;
    std::optional<QString> receiverName;
    std::optional<QString> receiverPhone;
    std::optional<QString> province;
    std::optional<QString> city;
    std::optional<QString> address;
    std::optional<QString> postalCode;
    std::optional<QString> plate;
    std::optional<QString> unit;

    static ShippingAddress fromJson(const QJsonObject& json);
    friend bool operator==(const ShippingAddress&, const ShippingAddress&) = default;
};

// One status change of a shipping.
struct ShippingHistoryEntry {
    QString status;
    std::optional<QDateTime> at;

    static ShippingHistoryEntry fromJson(const QJsonObject& json);
    friend bool operator==(const ShippingHistoryEntry&, const ShippingHistoryEntry&) = default;
};

struct InvoiceShipping {
    QString status;                       // "registered" when the server sends none
    std::optional<QString> carrier;       // a carrier label, free text or a carrier key
    std::optional<QString> trackingCode;
    std::optional<QString> trackingUrl;
    std::optional<ShippingAddress> address;
    std::optional<QString> note;
    std::optional<QDateTime> canceledAt;
    std::optional<QDateTime> lastSharedAt;
    QList<ShippingHistoryEntry> history;

    // Fails (JsonFormatError) only when "history" is present and not a list of objects.
    static InvoiceShipping fromJson(const QJsonObject& json);
    friend bool operator==(const InvoiceShipping&, const InvoiceShipping&) = default;
};

// The data of GET "/invoice/{id}/shipping/share": what to message the customer.
struct ShippingShareInfo {
    std::optional<QString> phone;
    QString trackingUrl;                  // untrimmed, "" when absent
    std::optional<QString> carrierTrackingUrl;
    QString text;                         // the ready message, "" when absent

    static ShippingShareInfo fromJson(const QJsonObject& json);
    friend bool operator==(const ShippingShareInfo&, const ShippingShareInfo&) = default;
};

struct ShippingCarrier {
    QString key;
    QString label;
    friend bool operator==(const ShippingCarrier&, const ShippingCarrier&) = default;
};

// The statuses and carriers the server offers.
struct ShippingOptions {
    QList<std::pair<QString, QString>> statuses; // key → label, in order
    QList<ShippingCarrier> carriers;

    // The label of `key` in `statuses`, or none.
    std::optional<QString> statusLabel(const QString& key) const;

    // The "data" object of GET "/invoice/shipping-meta": statuses sorted by
    // "order" (stable; absent = 0), a repeated key keeps its first place and
    // takes the later label. Throws JsonFormatError for a list that is not a
    // list of objects or an "order" that is not a number.
    static ShippingOptions fromJson(const QJsonObject& data);
    friend bool operator==(const ShippingOptions&, const ShippingOptions&) = default;
};

// What the program offers when the server's options are not available.
const ShippingOptions& builtInShippingOptions();

namespace ShippingStatus {
inline const QString registered = QStringLiteral("registered");
inline const QString confirmed = QStringLiteral("confirmed");
inline const QString preparing = QStringLiteral("preparing");
inline const QString shipped = QStringLiteral("shipped");
inline const QString delivered = QStringLiteral("delivered");
inline const QString canceled = QStringLiteral("canceled");
} // namespace ShippingStatus

// The five steps in order, "registered" to "delivered".
const QList<QString>& shippingStepOrder();
// 1 to 5 for the steps, 99 for "canceled", 0 for anything else.
int shippingStepIndex(const QString& status);
// The options' label, else the built-in label, else the status itself.
QString shippingStatusLabel(const ShippingOptions& options, const QString& status);
QColor shippingStatusColor(const QString& status);
// The label of the options' carrier whose key is `carrier`; else `carrier`; "" for none.
QString carrierLabel(const ShippingOptions& options, const std::optional<QString>& carrier);
// Province; city when it differs; address; "پلاک " plate; "واحد " unit; joined with "، ".
QString shippingAddressText(const ShippingAddress& address);
