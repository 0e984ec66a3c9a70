#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

// A notification to show at a later time.
struct ScheduledNotification {
    int id = 0;               // a second one with the same id replaces the first
    QString title;
    QString body;
    QDateTime at;             // the instant it is shown
    QString payload;          // the caller's own tag, given back by pending()
    QVariantMap details;      // channel and desktop details (see NotificationDetailKeys)
};
