#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One appointment as the server sends it (GET "/appointment"): strict where a
// screen relies on the kind (times, texts, numbers), tolerant of how the
// server spells its references (a plain id or a populated object).
struct AppointmentRecord {
    QString id;
    QString serviceId;
    std::optional<QString> customerId;
    std::optional<QString> customerName;
    QString serviceTitle;
    std::optional<double> servicePrice;
    QDateTime startAt; // local time
    QDateTime endAt;   // local time
    QString status = QStringLiteral("pending");
    std::optional<QString> notes;
    std::optional<QString> invoiceId;
    std::optional<QString> invoicePaymentStatus;
    std::optional<QString> createdBy;
    std::optional<QString> createdByName;
    std::optional<QString> assignedStaffId;
    std::optional<QString> assignedStaffName;
    double commissionPercent = 0;
    int customerNoShowCount = 0;

    // Throws JsonFormatError for an item the lists cannot show: no text
    // "_id", a start or end that is missing or no ISO-8601 text, a number
    // field that is no number, a text field that is no text.
    static AppointmentRecord fromJson(const QJsonObject& json);
    // The edit form's initial values: "id", "service_id", "customer_id",
    // "assigned_staff_id", "start_at" (UTC ISO-8601), "notes" and "status";
    // an absent field as null. Never sent as such.
    QJsonObject toJson() const;

    friend bool operator==(const AppointmentRecord&, const AppointmentRecord&) = default;
};

// The appointment states.
namespace AppointmentStatus {
inline const QString pending = QStringLiteral("pending");
inline const QString approved = QStringLiteral("approved");
inline const QString rejected = QStringLiteral("rejected");
inline const QString cancelled = QStringLiteral("cancelled");
inline const QString completed = QStringLiteral("completed");
inline const QString noShow = QStringLiteral("no_show");
} // namespace AppointmentStatus

// The local time of day as "HH:MM".
QString formatClock(const QDateTime& at);
