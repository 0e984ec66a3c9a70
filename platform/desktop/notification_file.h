#pragma once

#include "platform/platform_export.h"
#include "platform/scheduled_notification.h"

#include <QByteArray>
#include <QList>

// The file that keeps the scheduled notifications across restarts: a JSON
// array of {"id", "title", "body", "at" (UTC, ISO-8601 with milliseconds),
// "payload", "details"}, earliest first.

// The notifications of the file's bytes, in the file's order. An entry
// without a numeric "id" or a readable "at" (in UTC within the years 1 to
// 9999) is left out; anything that is not such an array gives none.
ZORVEL_PLATFORM_EXPORT QList<ScheduledNotification> readNotificationFile(const QByteArray& bytes);
// The file's bytes for `notifications` (in the order given).
ZORVEL_PLATFORM_EXPORT QByteArray notificationFileBytes(const QList<ScheduledNotification>& notifications);
