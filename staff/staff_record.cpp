/*
 * Turns staff JSON into records and failures into text for the user. Reading is lenient: a wrong
 * or absent field becomes a default instead of an error, so one odd entry does not spoil the list.
 * Phone input is treated strictly and is either normalised or refused.
 */
#include "staff/staff_record.h"

#include "core/net/api_error.h"
#include "core/util/digits.h"
#include "staff/staff_texts.h"

#include <QJsonArray>
#include <QRegularExpression>

QString staffJsonText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Whole numbers take the integer path, so 42.0 gives "42"; 2.5 falls through and gives
        // "2.5".
        if (number == static_cast<double>(static_cast<qint64>(number)))
            return QString::number(static_cast<qint64>(number));
        return QString::number(number, 'g', 17);
    }
    default: return QString();
    }
}

StaffRecord StaffRecord::fromJson(const QJsonObject& json)
{
    StaffRecord record;
    record.id = staffJsonText(json.value(QLatin1String("_id")));
    record.phone = staffJsonText(json.value(QLatin1String("phone")));
    record.name = staffJsonText(json.value(QLatin1String("name")));
    record.lastname = staffJsonText(json.value(QLatin1String("lastname")));
    const QJsonValue active = json.value(QLatin1String("is_active"));
    // toBool gives false for a value that is not a flag, so the type is tested first. A missing
    // flag, 0 or the text "false" leaves the member active.
    record.isActive = !(active.isBool() && !active.toBool());
    return record;
}

// Uses the keys that fromJson reads, so a record written here reads back equal.
QJsonObject StaffRecord::toJson() const
{
    return {{QStringLiteral("_id"), id},
            {QStringLiteral("phone"), phone},
            {QStringLiteral("name"), name},
            {QStringLiteral("lastname"), lastname},
            {QStringLiteral("is_active"), isActive}};
}

QString StaffDisplayName(const StaffRecord& record)
{
    // Trimming removes the joining space when one part is empty; with both empty only that space
    // was there, and the phone is used.
    const QString full = QString(record.name + QLatin1Char(' ') + record.lastname).trimmed();
    return full.isEmpty() ? record.phone : full;
}

QList<StaffRecord> readStaffList(const QJsonValue& body)
{
    QList<StaffRecord> records;
    const QJsonValue data = body.toObject().value(QLatin1String("data"));
    for (const QJsonValue& item : data.toArray())
        if (item.isObject())
            records.append(StaffRecord::fromJson(item.toObject()));
    return records;
}

// m_utf8 is built from the stored message, so m_message must stay declared first. Keeping the
// bytes as a member keeps the pointer from what() valid while the error lives.
StaffError::StaffError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

QString staffErrorText(std::exception_ptr error)
{
    // Rethrowing lets the catch clauses sort the error by type. A null pointer throws nothing and
    // ends at the generic text.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const StaffError& staff) {
        return staff.message();
    } catch (const ApiError& api) {
        // Tested before the server's message, so a 429 shows the fixed text even when the answer
        // has its own.
        if (api.status == 429)
            return StaffTexts::tooManyRequests;
        if (api.kind == ClientErrorKind::ConnectionError && !api.status)
            return StaffTexts::offline;
        if (api.status) {
            const QJsonValue message = api.responseBody().toObject().value(QLatin1String("message"));
            if (message.isString() && !message.toString().isEmpty())
                return message.toString();
        }
    } catch (...) {
    }
    return StaffTexts::genericError;
}

std::optional<QString> normalizeStaffPhone(const QString& typed)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{10,15}$"));
    // Digits are converted before the match because the pattern accepts ASCII only. Eleven Persian
    // digits with a space in front pass; a leading plus sign or an inner dash is refused.
    const QString phone = normalizeDigits(typed.trimmed());
    if (!pattern.match(phone).hasMatch())
        return std::nullopt;
    return phone;
}
