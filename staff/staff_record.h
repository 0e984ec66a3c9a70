#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <exception>
#include <optional>

// The text form of a JSON value: a text as it is, a whole number without a
// fraction, a flag as "true"/"false", anything else "".
QString staffJsonText(const QJsonValue& value);

// A staff member as the server lists it (GET "/staff").
struct StaffRecord {
    QString id;
    QString phone;
    QString name;
    QString lastname;
    bool isActive = true;

    // Tolerant: every field is read as text ("" when absent); only the JSON
    // value false in "is_active" makes the member inactive.
    static StaffRecord fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    bool operator==(const StaffRecord&) const = default;
};

// "name lastname" trimmed; the phone when that is empty.
QString StaffDisplayName(const StaffRecord& record);

// The "data" list of a staff answer, each object read as a StaffRecord
// (anything that is not an object is skipped; no list gives none).
QList<StaffRecord> readStaffList(const QJsonValue& body);

// The error of the staff list's operations: a Persian message that the
// screen shows as it is.
class StaffError : public std::exception {
public:
    explicit StaffError(QString message);
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// What the user reads of a failure of the staff list: a StaffError's own
// message; too many requests (429); no connection; the server's non-empty
// "message"; else the generic text.
QString staffErrorText(std::exception_ptr error);

// The phone as sent: trimmed, Persian and Arabic-Indic digits made ASCII,
// and 10 to 15 ASCII digits; none when it is not such a number.
std::optional<QString> normalizeStaffPhone(const QString& typed);
