#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class AppContainer;

// One service as the server stores it (GET "/appointment/services").
struct ServiceRecord {
    QString id;
    QString name;
    std::optional<double> price;
    std::optional<int> durationMinutes;
    QString status = QStringLiteral("active");
    // Each entry as the server sent it, with "staff_id" and "commission_percent".
    QList<QJsonObject> staffCommissions;

    bool isActive() const { return status == QLatin1String("active"); }

    // Throws JsonFormatError without a text "_id" or "name".
    static ServiceRecord fromJson(const QJsonObject& json);
    // The edit form's initial values: "id", "name", "price" (its whole part,
    // or null), "duration_minutes" and "status".
    QJsonObject toJson() const;

    friend bool operator==(const ServiceRecord&, const ServiceRecord&) = default;
};

// One active service as the booking forms offer it.
struct ServiceOption {
    QString id;
    QString name;
    std::optional<int> durationMinutes;
    // The "staff_id" of each share, in the server's order.
    QStringList allowedStaffIds;
    // True when the service names its staff (at least one share).
    bool restrictsStaff = false;

    // Throws JsonFormatError without a text "_id" or "name".
    static ServiceOption fromJson(const QJsonObject& json);
    friend bool operator==(const ServiceOption&, const ServiceOption&) = default;
};

// GET "/appointment/services" with "status" = "active" and "limit" = 100: the
// answer itself when it is a list, else its "data" list. No cache; throws
// what the client or the reader throws (the caller reports it).
QCoro::Task<QList<ServiceOption>> fetchActiveServices(AppContainer& container);

// The items of a list answer: the body itself when it is a list, else its
// "data" list, else none.
QJsonArray listAnswerItems(const QJsonValue& body);
