/*
 * Both accepted shapes go through one text reader, and an unreadable value ends in the current
 * time, so a caller gets no sign of failure.
 */
#include "core/util/server_date.h"

#include <QJsonObject>
#include <QJsonValue>

namespace {

QDateTime readIsoText(const QString& text)
{
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return QDateTime::currentDateTime();
    // "2026-01-01T12:00:00+03:30" comes out as 08:30 UTC.
    return parsed.timeSpec() == Qt::LocalTime ? parsed : parsed.toUTC();
}

} // namespace

QDateTime parseServerDate(const QJsonValue& value)
{
    if (value.isString())
        return readIsoText(value.toString());
    if (value.isObject()) {
        const QJsonValue inner = value.toObject().value(QLatin1String("$date"));
        if (inner.isString())
            return readIsoText(inner.toString());
    }
    return QDateTime::currentDateTime();
}
