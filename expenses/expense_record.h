#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One expense, read strictly from an element of the server's list: every key
// but "description" and "status" is required with its kind, "date" an
// ISO-8601 text (JsonFormatError otherwise); a missing or null "status" reads
// "active".
struct ExpenseRecord {
    QString id;
    QString name;
    double amount = 0; // tomans
    QString costType;     // "fixed" or "variable"
    QString relatedModel; // "cash" or "bank"
    QString relatedId;    // the cash box or bank account paid from
    std::optional<QString> description;
    QDateTime date;
    QString authorId;
    QString userId;
    QString status = QStringLiteral("active");

    static ExpenseRecord fromJson(const QJsonObject& json);
    // The same eleven keys ("date" as ISO-8601 text, a missing description null).
    QJsonObject toJson() const;

    bool isActive() const { return status == QLatin1String("active"); }
};

// "ثابت" for "fixed", "متغیر" for anything else.
QString expenseCostTypeLabel(const QString& costType);
// "فعال" for "active", "لغو شده" for anything else.
QString expenseStatusLabel(const QString& status);
