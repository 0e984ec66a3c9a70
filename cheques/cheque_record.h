#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// A cheque the business received ("incoming") or issued ("outgoing"), read
// strictly from one element of the server's list: a required key missing or
// of the wrong kind, or a date that is not ISO-8601 text, fails the read of
// the whole answer (JsonFormatError); null counts as absent.
struct ChequeRecord {
    QString id;
    QString number;
    double price = 0; // tomans
    std::optional<QDateTime> receivedDate;
    QDateTime dueDate;
    QString type;
    std::optional<QString> description;
    std::optional<QString> bankId;
    std::optional<QString> customerId;
    QString status;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> clearedAt;
    std::optional<QDateTime> bouncedAt;
    std::optional<QDateTime> canceledAt;

    static ChequeRecord fromJson(const QJsonObject& json);
    // "id", "number_check", "price", "received_date", "due_date", "type",
    // "description", "bank_id", "customer_id", "status", "created_at",
    // "updated_at", "cleared_at", "bounced_at", "canceled_at"; dates as
    // ISO-8601 texts, absent values null.
    QJsonObject toJson() const;

    bool isPending() const;
};

namespace ChequeStatus {
inline const QString pending = QStringLiteral("pending");
inline const QString cleared = QStringLiteral("cleared");
inline const QString bounced = QStringLiteral("bounced");
inline const QString canceled = QStringLiteral("canceled");
} // namespace ChequeStatus

namespace ChequeType {
inline const QString incoming = QStringLiteral("incoming");
inline const QString outgoing = QStringLiteral("outgoing");
} // namespace ChequeType

// Whole calendar days from `today` to the local day of the due date: 0 on the
// due day, positive before it, negative after it. Counted by calendar days, so
// a day that is 23 or 25 hours long (a clock change) still counts as one.
int chequeDaysToDue(const QDateTime& dueDate, const QDate& today = QDate::currentDate());
int chequeDaysToDue(const ChequeRecord& cheque, const QDate& today = QDate::currentDate());

// The coloured label of a pending cheque near or past its due date: overdue,
// due today, due in one to three days; none otherwise (and for every cheque
// that is not pending).
struct ChequeBadge {
    QString text;
    QColor color;
    friend bool operator==(const ChequeBadge&, const ChequeBadge&) = default;
};
std::optional<ChequeBadge> chequeDueBadge(const ChequeRecord& cheque, const QDate& today = QDate::currentDate());

// The labels and colours of the type and status columns.
QString chequeTypeLabel(const QString& type);
QColor chequeTypeColor(const QString& type);
QString chequeStatusLabel(const QString& status); // an unknown status as it came
QColor chequeStatusColor(const QString& status);  // black for an unknown one

// The badge colours.
namespace ChequeColors {
inline const QColor blue{0x21, 0x96, 0xF3};
inline const QColor orange{0xFF, 0x98, 0x00};
inline const QColor grey{0x9E, 0x9E, 0x9E};
inline const QColor green{0x4C, 0xAF, 0x50};
inline const QColor red{0xF4, 0x43, 0x36};
inline const QColor deepOrange{0xFF, 0x57, 0x22};
inline const QColor amber{0xFF, 0xA0, 0x00}; // amber 700
} // namespace ChequeColors
