#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// The answer of the update check (GET /appversion/version), read strictly: a
// present value of another type than the one expected makes the whole answer
// invalid. Missing or null values take their defaults.
struct AppVersionModel {
    bool hasUpdate = false;          // "has_update"
    QString latestVersion;           // "latest_version"
    qint64 latestBuild = 0;          // "latest_build"
    bool forceUpdate = false;        // "force_update"
    QString title;                   // "title" (carried, not shown)
    QString description;             // "description": the change notes
    QString downloadUrl;             // "download_url"
    QDateTime releasedAt;            // "released_at"; `now` when missing or unreadable

    // Throws JsonFormatError. "is_critical", "changes", "file_type" and
    // "file_size_mb" are checked but not kept.
    static AppVersionModel fromJson(const QJsonObject& json, const QDateTime& now = QDateTime::currentDateTime());

    // "AppVersionModel(hasUpdate: true, latestVersion: 2.3.0, latestBuild: 12)", for diagnostics.
    QString toString() const;

    bool operator==(const AppVersionModel&) const = default;
};
