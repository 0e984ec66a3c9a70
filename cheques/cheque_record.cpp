/*
 * Converts a cheque between the server's JSON and ChequeRecord, and derives what the lists show
 * about it: days to the due date, badge, labels and colours. Reading is all or nothing: fromJson
 * fills a local record field by field through StrictJson and the helpers here, and the first bad
 * value throws, so no half-read record gets out. The display functions keep no state and take the
 * current day as an argument, so the same cheque and day give the same answer.
 */
#include "cheques/cheque_record.h"

#include "cheques/cheque_texts.h"
#include "core/util/json_format_error.h"
#include "core/util/strict_json.h"

#include <QJsonValue>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <string>

namespace {

// Leads the messages thrown here, as in: cheque: "due_date" is not an ISO-8601 date.
const char* const kWhat = "cheque";

QDateTime readIso(const QString& text, const char* key)
{
    // Qt alone also reads shapes that are not ISO-8601 ("1405/01/01").
    static const QRegularExpression shape(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}(T|$))"));
    // Two checks are needed. The shape lets "2024-13-01" through, and only the parse finds that
    // there is no month 13. A text without a time, such as "2024-05-01", becomes local midnight of
    // that day.
    const QDateTime value =
        shape.match(text).hasMatch() ? QDateTime::fromString(text, Qt::ISODateWithMs) : QDateTime();
    if (!value.isValid())
        throw JsonFormatError(std::string(kWhat) + ": \"" + key + "\" is not an ISO-8601 date");
    return value;
}

QDateTime requiredDate(const QJsonObject& json, const char* key)
{
    return readIso(StrictJson::requiredText(json, key, kWhat), key);
}

std::optional<QDateTime> optionalDate(const QJsonObject& json, const char* key)
{
    // Only an absent or null value gives an empty result. A text that is present but is not a date
    // still throws in readIso, so bad data is not mistaken for a missing date.
    const std::optional<QString> text = StrictJson::optionalText(json, key, kWhat);
    if (!text)
        return std::nullopt;
    return readIso(*text, key);
}

// The text form of an id the server may send as a text, a number or a
// populated record (its "_id").
std::optional<QString> optionalIdText(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    if (value.isString())
        return value.toString();
    // The fewest digits that still read back as the same number, so 17 becomes "17" and not
    // "17.000000".
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isObject()) {
        // A populated record counts only if its "_id" is a text. Otherwise control falls through
        // to the throw below, as it does for an array.
        const QJsonValue id = value.toObject().value(QLatin1String("_id"));
        if (id.isString())
            return id.toString();
    }
    throw JsonFormatError(std::string(kWhat) + ": \"" + key + "\" is not an id");
}

QJsonValue dateOrNull(const std::optional<QDateTime>& value)
{
    return value ? QJsonValue(value->toString(Qt::ISODateWithMs)) : QJsonValue(QJsonValue::Null);
}

QJsonValue textOrNull(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

} // namespace

ChequeRecord ChequeRecord::fromJson(const QJsonObject& json)
{
    using namespace StrictJson;
    ChequeRecord c;
    // The server's key is "_id" while toJson writes "id", so the output of toJson cannot be fed
    // back into this function.
    c.id = requiredText(json, "_id", kWhat);
    c.number = requiredText(json, "number_check", kWhat);
    c.price = requiredNumber(json, "price", kWhat);
    c.receivedDate = optionalDate(json, "received_date");
    c.dueDate = requiredDate(json, "due_date");
    c.type = requiredText(json, "type", kWhat);
    c.description = optionalText(json, "description", kWhat);
    c.bankId = optionalIdText(json, "bank_id");
    c.customerId = optionalIdText(json, "customer_id");
    c.status = requiredText(json, "status", kWhat);
    c.createdAt = requiredDate(json, "created_at");
    c.updatedAt = requiredDate(json, "updated_at");
    c.clearedAt = optionalDate(json, "cleared_at");
    c.bouncedAt = optionalDate(json, "bounced_at");
    c.canceledAt = optionalDate(json, "canceled_at");
    return c;
}

QJsonObject ChequeRecord::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("number_check"), number},
            {QStringLiteral("price"), price},
            {QStringLiteral("received_date"), dateOrNull(receivedDate)},
            {QStringLiteral("due_date"), dueDate.toString(Qt::ISODateWithMs)},
            {QStringLiteral("type"), type},
            {QStringLiteral("description"), textOrNull(description)},
            {QStringLiteral("bank_id"), textOrNull(bankId)},
            {QStringLiteral("customer_id"), textOrNull(customerId)},
            {QStringLiteral("status"), status},
            {QStringLiteral("created_at"), createdAt.toString(Qt::ISODateWithMs)},
            {QStringLiteral("updated_at"), updatedAt.toString(Qt::ISODateWithMs)},
            {QStringLiteral("cleared_at"), dateOrNull(clearedAt)},
            {QStringLiteral("bounced_at"), dateOrNull(bouncedAt)},
            {QStringLiteral("canceled_at"), dateOrNull(canceledAt)}};
}

bool ChequeRecord::isPending() const
{
    return status == ChequeStatus::pending;
}

int chequeDaysToDue(const QDateTime& dueDate, const QDate& today)
{
    // The move to local time must come before the date is taken. A due date of 2024-05-01T21:00Z
    // is 00:30 on 2 May at UTC+03:30, so on 1 May the result is 1; the UTC date would give 0.
    return static_cast<int>(today.daysTo(dueDate.toLocalTime().date()));
}

int chequeDaysToDue(const ChequeRecord& cheque, const QDate& today)
{
    return chequeDaysToDue(cheque.dueDate, today);
}

std::optional<ChequeBadge> chequeDueBadge(const ChequeRecord& cheque, const QDate& today)
{
    // Must come first: a cleared cheque keeps its old due date and would otherwise be shown as
    // overdue.
    if (!cheque.isPending())
        return std::nullopt;
    const int days = chequeDaysToDue(cheque, today);
    // The count is negative after the due day, so the sign is turned for the text: -2 shows 2 days
    // overdue. Further down, 1 to 3 give the amber badge and 4 or more give none.
    if (days < 0)
        return ChequeBadge{QString::number(-days) + ChequeTexts::overdueSuffix, ChequeColors::red};
    if (days == 0)
        return ChequeBadge{ChequeTexts::dueToday, ChequeColors::deepOrange};
    if (days <= 3)
        return ChequeBadge{QString::number(days) + ChequeTexts::daysLeftSuffix, ChequeColors::amber};
    return std::nullopt;
}

QString chequeTypeLabel(const QString& type)
{
    // Every type other than "incoming" is labelled as outgoing, and chequeTypeColor splits the
    // types the same way. Unlike a status, an unknown type is not shown as it came.
    return type == ChequeType::incoming ? ChequeTexts::incoming : ChequeTexts::outgoing;
}

QColor chequeTypeColor(const QString& type)
{
    return type == ChequeType::incoming ? ChequeColors::blue : ChequeColors::orange;
}

QString chequeStatusLabel(const QString& status)
{
    if (status == ChequeStatus::pending)
        return ChequeTexts::pending;
    if (status == ChequeStatus::cleared)
        return ChequeTexts::cleared;
    if (status == ChequeStatus::bounced)
        return ChequeTexts::bounced;
    if (status == ChequeStatus::canceled)
        return ChequeTexts::canceled;
    // A status this program does not know stays readable in the list instead of leaving an empty
    // badge.
    return status;
}

QColor chequeStatusColor(const QString& status)
{
    if (status == ChequeStatus::pending)
        return ChequeColors::grey;
    if (status == ChequeStatus::cleared)
        return ChequeColors::green;
    if (status == ChequeStatus::bounced)
        return ChequeColors::red;
    if (status == ChequeStatus::canceled)
        return ChequeColors::orange;
    return Qt::black;
}
