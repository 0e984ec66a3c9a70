/*
 * Converts customers, bank accounts and cash boxes between JSON objects and typed records. Reading
 * goes through StrictJson for texts and through one shared helper for amounts, which turns numbers
 * into Decimal and rejects those out of range. Writing keeps a missing optional value as an
 * explicit null. The identifier is read from "_id" but written as "id", so the two directions use
 * different shapes.
 */
#include "money/money_records.h"

#include "core/util/json_format_error.h"
#include "core/util/strict_json.h"

#include <QJsonValue>

#include <string>

namespace {

// An amount in tomans, none when absent; a number beyond Decimal fails the read.
std::optional<Decimal> optionalAmount(const QJsonObject& json, const char* key, const char* what)
{
    // The number arrives as a double, so whole amounts are exact only up to 2^53
    // (9,007,199,254,740,992) before Decimal sees them.
    const std::optional<double> number = StrictJson::optionalNumber(json, key, what);
    if (!number)
        return std::nullopt;
    const std::optional<Decimal> amount = Decimal::fromDouble(*number);
    // Throws instead of returning none, since none already means that the amount is absent. For a
    // customer's balance the message reads: customer: "balance" is out of range.
    if (!amount)
        throw JsonFormatError(std::string(what) + ": \"" + key + "\" is out of range");
    return amount;
}

// Keeps the key in the output with a null value when there is no text; a present but empty text
// stays an empty string.
QJsonValue textOrNull(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

} // namespace

CustomerRecord CustomerRecord::fromJson(const QJsonObject& json)
{
    using namespace StrictJson;
    const char* what = "customer";
    CustomerRecord c;
    c.id = requiredText(json, "_id", what);
    c.name = requiredText(json, "name", what);
    c.phone = requiredText(json, "phone", what);
    c.national = optionalText(json, "national", what);
    c.address = optionalText(json, "address", what);
    c.shaba = optionalText(json, "shaba", what);
    c.notes = optionalText(json, "notes", what);
    // Stays none when absent, so an unknown balance is not mistaken for a settled one of 0.
    c.balance = optionalAmount(json, "balance", what);
    return c;
}

QJsonObject CustomerRecord::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("phone"), phone},
            {QStringLiteral("national"), textOrNull(national)},
            {QStringLiteral("address"), textOrNull(address)},
            {QStringLiteral("shaba"), textOrNull(shaba)},
            {QStringLiteral("notes"), textOrNull(notes)},
            {QStringLiteral("balance"), balance ? balance->toJson() : QJsonValue(QJsonValue::Null)}};
}

BankAccountRecord BankAccountRecord::fromJson(const QJsonObject& json)
{
    using namespace StrictJson;
    const char* what = "bank account";
    BankAccountRecord b;
    b.id = requiredText(json, "_id", what);
    b.name = requiredText(json, "name", what);
    b.accountNumber = requiredText(json, "account_number", what);
    b.cardNumber = optionalText(json, "card_number", what);
    b.shaba = optionalText(json, "shaba", what);
    b.description = optionalText(json, "description", what);
    // An absent balance becomes 0 here, while final_balance below stays none. With both keys
    // missing, the record holds 0 and none, so only finalBalance can show that a figure was not
    // supplied.
    b.balance = optionalAmount(json, "balance", what).value_or(Decimal());
    b.finalBalance = optionalAmount(json, "final_balance", what);
    return b;
}

QJsonObject BankAccountRecord::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("account_number"), accountNumber},
            {QStringLiteral("card_number"), textOrNull(cardNumber)},
            {QStringLiteral("shaba"), textOrNull(shaba)},
            {QStringLiteral("description"), textOrNull(description)},
            {QStringLiteral("balance"), balance.toJson()},
            {QStringLiteral("final_balance"), finalBalance ? finalBalance->toJson() : QJsonValue(QJsonValue::Null)}};
}

CashBoxRecord CashBoxRecord::fromJson(const QJsonObject& json)
{
    using namespace StrictJson;
    const char* what = "cash box";
    CashBoxRecord c;
    c.id = requiredText(json, "_id", what);
    c.name = requiredText(json, "name", what);
    // Follows the bank account's rule: a missing balance counts as 0, and a missing final balance
    // remains unknown.
    c.balance = optionalAmount(json, "balance", what).value_or(Decimal());
    c.status = optionalText(json, "status", what);
    c.finalBalance = optionalAmount(json, "final_balance", what);
    return c;
}

QJsonObject CashBoxRecord::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("balance"), balance.toJson()},
            {QStringLiteral("status"), textOrNull(status)}};
}
