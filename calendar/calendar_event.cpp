/*
 * Turns the calendar JSON of the server into value types. A page reads its event list and hands
 * each object to the event reader, which takes dates through readCalendarDate and loosely typed
 * ids through textForm. Fields an event cannot do without, and an amount of the wrong type, throw
 * JsonFormatError; the other optional fields fall back to their defaults. Nothing is caught here,
 * so one bad event ends the read of the whole page and the caller gets the exception.
 */
#include "calendar/calendar_event.h"

#include "core/util/json_format_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>

namespace {

// A JSON value as text: texts as they are, whole numbers without a fraction,
// other numbers and flags in their JSON form; null and absent as "".
QString textForm(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // A whole number within qint64's range (beyond it the cast is undefined).
        if (std::trunc(d) == d && std::abs(d) < 9.2e18)
            return QString::number(static_cast<qint64>(d));
        // 17 significant digits tell any two doubles apart, at the price of longer texts: 0.1
        // gives "0.10000000000000001" and 1e20, too large for the branch above, gives "1e+20".
        return QString::number(d, 'g', 17);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    default:
        return {};
    }
}

QString requiredText(const QJsonObject& object, const char* key)
{
    // An absent key gives an undefined value, which is not a string either, so one check covers
    // both missing and wrongly typed fields. An empty text passes.
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        throw JsonFormatError(std::string("calendar event: \"") + key + "\" must be a text");
    return value.toString();
}

} // namespace

QDateTime readCalendarDate(const QString& text)
{
    QDateTime parsed = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return {};
    // A text without a zone parses as local time and stays as it is; "Z" or an offset is
    // converted. At an offset of +03:30, "2024-03-20T21:00:00Z" becomes 00:30 on 21 March, so the
    // day can change too.
    return parsed.timeSpec() == Qt::LocalTime ? parsed : parsed.toLocalTime();
}

CalendarEvent CalendarEvent::fromJson(const QJsonObject& o)
{
    CalendarEvent e;
    e.id = requiredText(o, "id");
    e.type = requiredText(o, "type");
    e.refId = textForm(o.value(QLatin1String("ref_id")));
    const QJsonValue date = o.value(QLatin1String("date"));
    // A date that is not a text becomes an invalid date-time, so the check below rejects it
    // together with unreadable texts.
    e.date = date.isString() ? readCalendarDate(date.toString()) : QDateTime();
    if (!e.date.isValid())
        throw JsonFormatError("calendar event: \"date\" is missing or does not read as a date");
    if (const QJsonValue end = o.value(QLatin1String("end_date")); end.isString()) {
        // Unlike "date", an end date that does not read is dropped and the event is kept without
        // one.
        if (const QDateTime parsed = readCalendarDate(end.toString()); parsed.isValid())
            e.endDate = parsed;
    }
    e.title = o.value(QLatin1String("title")).toString();
    const QJsonValue amount = o.value(QLatin1String("amount"));
    // An absent or null amount leaves the optional empty, which stays distinct from an amount of
    // 0.
    if (amount.isDouble())
        e.amount = amount.toDouble();
    else if (!amount.isNull() && !amount.isUndefined())
        throw JsonFormatError("calendar event: \"amount\" must be a number");
    if (const QJsonValue status = o.value(QLatin1String("status")); status.isString())
        e.status = status.toString();
    // Just the JSON flag true counts; 1 or "true" leaves the event not done.
    e.done = o.value(QLatin1String("done")).isBool() && o.value(QLatin1String("done")).toBool();
    if (const QJsonValue person = o.value(QLatin1String("person")); person.isObject()) {
        const QJsonObject p = person.toObject();
        const QJsonValue pid = p.value(QLatin1String("_id"));
        // The id is what makes a person: an object with a name but no "_id" leaves e.person empty.
        if (!pid.isUndefined() && !pid.isNull()) {
            CalendarPerson cp;
            cp.id = textForm(pid);
            if (const QJsonValue name = p.value(QLatin1String("name")); name.isString())
                cp.name = name.toString();
            e.person = cp;
        }
    }
    if (const QJsonValue meta = o.value(QLatin1String("meta")); meta.isObject())
        e.meta = meta.toObject();
    return e;
}

CalendarEventsPage CalendarEventsPage::fromJson(const QJsonObject& data)
{
    CalendarEventsPage page;
    const QJsonValue events = data.value(QLatin1String("events"));
    if (events.isArray()) {
        for (const QJsonValue& item : events.toArray()) {
            if (!item.isObject())
                throw JsonFormatError("calendar: every event must be an object");
            page.events.append(CalendarEvent::fromJson(item.toObject()));
        }
    } else if (!events.isNull() && !events.isUndefined()) {
        throw JsonFormatError("calendar: \"events\" must be a list");
    }
    const QJsonValue truncated = data.value(QLatin1String("truncated"));
    if (truncated.isArray()) {
        for (const QJsonValue& item : truncated.toArray()) {
            if (!item.isString())
                throw JsonFormatError("calendar: \"truncated\" must hold texts");
            page.truncated.append(item.toString());
        }
    } else if (!truncated.isNull() && !truncated.isUndefined()) {
        throw JsonFormatError("calendar: \"truncated\" must be a list");
    }
    return page;
}
