/*
 * Turns scheduled notifications into compact JSON and back. Times are written in UTC and handed
 * out in local time, so the file keeps its meaning when the computer's time zone changes. Each
 * entry is judged by itself on reading, so a bad one does not cost the others.
 */
#include "platform/desktop/notification_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace {

QJsonObject toJson(const ScheduledNotification& n)
{
    return {{QStringLiteral("id"), n.id},
            {QStringLiteral("title"), n.title},
            {QStringLiteral("body"), n.body},
            {QStringLiteral("at"), n.at.toUTC().toString(Qt::ISODateWithMs)},
            {QStringLiteral("payload"), n.payload},
            {QStringLiteral("details"), QJsonObject::fromVariantMap(n.details)}};
}

std::optional<ScheduledNotification> fromJson(const QJsonObject& o)
{
    ScheduledNotification n;
    const QJsonValue id = o.value(QLatin1String("id"));
    // Without this test a missing id would become 0, since toInt() falls back to that.
    if (!id.isDouble())
        return std::nullopt;
    n.id = id.toInt();
    n.title = o.value(QLatin1String("title")).toString();
    n.body = o.value(QLatin1String("body")).toString();
    n.at = QDateTime::fromString(o.value(QLatin1String("at")).toString(), Qt::ISODateWithMs);
    // The file holds UTC times of the years 1 to 9999 (a local time of year
    // 1 may fall in year 0 in UTC, which could not be written back).
    if (!n.at.isValid() || n.at.toUTC().date().year() < 1 || n.at.toUTC().date().year() > 9999)
        return std::nullopt;
    // The instant stays the same: 12:00 UTC becomes 14:00 where local time is two hours ahead.
    n.at = n.at.toLocalTime();
    n.payload = o.value(QLatin1String("payload")).toString();
    n.details = o.value(QLatin1String("details")).toObject().toVariantMap();
    return n;
}

} // namespace

QList<ScheduledNotification> readNotificationFile(const QByteArray& bytes)
{
    QList<ScheduledNotification> notifications;
    // Bytes that do not parse give an empty array, and an element that is not an object becomes an
    // empty one, which fails the id test.
    for (const QJsonValue& value : QJsonDocument::fromJson(bytes).array())
        if (const auto n = fromJson(value.toObject()))
            notifications.append(*n);
    return notifications;
}

QByteArray notificationFileBytes(const QList<ScheduledNotification>& notifications)
{
    QJsonArray array;
    for (const ScheduledNotification& n : notifications)
        array.append(toJson(n));
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}
