#pragma once

#include "core/util/decimal.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

// The records of the customers and the money places, read strictly from the
// server's JSON: a required key missing or of the wrong kind, or an optional
// key of the wrong kind, fails the read (JsonFormatError) and with it the
// whole list answer; null counts as absent. Amounts are tomans as Decimal
// (an amount beyond Decimal's range fails the read too).

// A customer with the running balance: above 0 the customer owes the
// business, below 0 the business owes the customer.
struct CustomerRecord {
    QString id;
    QString name;
    QString phone;
    std::optional<QString> national;
    std::optional<QString> address;
    std::optional<QString> shaba;
    std::optional<QString> notes;
    std::optional<Decimal> balance;

    // "_id", "name", "phone" texts required; "national", "address", "shaba",
    // "notes" texts and "balance" a number, each optional.
    static CustomerRecord fromJson(const QJsonObject& json);
    // The edit form's values: "id", "name", "phone", "national", "address",
    // "shaba", "notes", "balance" (absent ones null).
    QJsonObject toJson() const;
    friend bool operator==(const CustomerRecord&, const CustomerRecord&) = default;
};

// A bank account: the opening balance ("balance", 0 when absent) and the
// current one that the server keeps ("final_balance"). An absent or null
// current balance is unknown (none), never 0: it is shown as unreadable and
// caps nothing (no money leaves an account of unknown balance).
struct BankAccountRecord {
    QString id;
    QString name;
    QString accountNumber;
    std::optional<QString> cardNumber;
    std::optional<QString> shaba;
    std::optional<QString> description;
    Decimal balance;
    std::optional<Decimal> finalBalance;

    // "_id", "name", "account_number" texts required.
    static BankAccountRecord fromJson(const QJsonObject& json);
    // "id", "name", "account_number", "card_number", "shaba", "description",
    // "balance", "final_balance".
    QJsonObject toJson() const;
    friend bool operator==(const BankAccountRecord&, const BankAccountRecord&) = default;
};

// A cash box (cash register); the balances as a bank account's.
struct CashBoxRecord {
    QString id;
    QString name;
    Decimal balance;
    std::optional<QString> status;
    std::optional<Decimal> finalBalance;

    // "_id", "name" texts required.
    static CashBoxRecord fromJson(const QJsonObject& json);
    // "id", "name", "balance", "status".
    QJsonObject toJson() const;
    friend bool operator==(const CashBoxRecord&, const CashBoxRecord&) = default;
};

Q_DECLARE_METATYPE(CustomerRecord)
Q_DECLARE_METATYPE(BankAccountRecord)
Q_DECLARE_METATYPE(CashBoxRecord)

// The record a route was opened with: the record itself, or its JSON object
// (as other screens pass it); none for any other argument or a JSON object
// that does not read as the record.
template <typename Record>
std::optional<Record> routeRecord(const QVariant& argument)
{
    if (argument.canConvert<Record>() && argument.metaType() == QMetaType::fromType<Record>())
        return argument.value<Record>();
    if (argument.metaType() == QMetaType::fromType<QJsonObject>()) {
        try {
            return Record::fromJson(argument.toJsonObject());
        } catch (...) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}
