#pragma once

#include "cheques/cheque_record.h"
#include "resources/resource_definition.h"
#include "resources/resource_list_provider.h"

inline const QString kChequesPath = QStringLiteral("/checkbank");
// Changing a cheque's status and cancelling it: the owner holds it, a staff
// member only when granted.
inline const QString kChequeUpdatePermission = QStringLiteral("checkbank.update");

namespace ChequeActionId {
inline const QString changeStatus = QStringLiteral("cheque_status");
inline const QString cancel = QStringLiteral("cheque_cancel");
} // namespace ChequeActionId

// The cheque list pages (GET "/checkbank" with the list query), kept until
// invalidated; a status change or a cancellation drops every entry.
inline const ResourceListProvider<ChequeRecord> chequesProvider =
    makeResourceListProvider<ChequeRecord>(resourcePageLoader<ChequeRecord>(kChequesPath));

// Cheques: title "چک‌ها", path "/checkbank", six columns (number, price,
// type and status badges, received date, due date with its badge), the
// status / type / month filters, the add form with its checks and request
// transform, the actions "تغییر وضعیت" (due today or overdue) and "لغو چک"
// (due later), both pending only and under "checkbank.update"; no edit,
// delete or export. Every refresh after a change rebuilds the reminders.
const ResourceDefinition<ChequeRecord>& chequesResource();

// The checks of the add form.
namespace ChequeValidation {
// Untrimmed: empty after trimming, or fewer than 4 characters as typed.
std::optional<QString> number(const QString& value, const FormValues& values, const FormRow& row);
// With "," removed and trimmed: empty, not a number, zero or less.
std::optional<QString> price(const QString& trimmed);
std::optional<QString> bank(const QString& trimmed);
std::optional<QString> receivedDate(const QString& trimmed);
// Empty, not a date-time text, or (incoming only) before the received date
// (the form's, else the edited cheque's).
std::optional<QString> dueDate(const QString& value, const FormValues& values, const FormRow& row);
} // namespace ChequeValidation

// The create body: the values, without "bank_id" for an incoming cheque and
// without "received_date" for an outgoing one.
QJsonObject chequeRequestBody(const FormValues& values);

// The choices of a loader's answer: the body itself when it is a list, else
// its "data" (none when missing); each entry's "_id" and "name", which must be
// texts (JsonFormatError otherwise).
FieldOptions chequeChoiceOptions(const QJsonValue& body);
QCoro::Task<FieldOptions> loadChequeBankOptions(AppContainer& container);
QCoro::Task<FieldOptions> loadChequeCustomerOptions(AppContainer& container);

// The coloured label: the text in its colour, semi-bold, on the colour at 10 %.
QWidget* chequeBadgeLabel(QWidget* parent, const QString& text, const QColor& color);
// The due date cell: "سررسید" in grey, the due badge when there is one, the date.
QWidget* chequeDueCell(QWidget* parent, const ChequeRecord& cheque);
