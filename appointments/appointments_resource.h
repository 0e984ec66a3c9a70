#pragma once

#include "appointments/appointment_record.h"
#include "core/util/query_parameters.h"
#include "resources/resource_definition.h"

#include <QJsonObject>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class AppContainer;

// The appointments as a resource of the engine: the list's columns, the full
// create and edit form, the status filters and the six row actions that move
// an appointment through its states (the server makes every change).

const ResourceDefinition<AppointmentRecord>& appointmentsResource();

// The stable ids of the row actions.
namespace AppointmentActionId {
inline const QString approve = QStringLiteral("approve");
inline const QString reject = QStringLiteral("reject");
inline const QString complete = QStringLiteral("complete");
inline const QString noShow = QStringLiteral("no_show");
inline const QString cancel = QStringLiteral("cancel");
} // namespace AppointmentActionId

// The body of a create or update: the values copied; on edit without
// "status"; an empty customer or staff as null; the duration as an integer,
// or no key when it is empty.
std::optional<QJsonObject> appointmentRequestTransform(const FormValues& values, const AppointmentRecord* row);
// "/appointment/" + id + "/status".
QString appointmentStatusPath(const AppointmentRecord& record);
// The Persian label of the record's state; an unknown state as it is.
QString appointmentStatusLabel(const AppointmentRecord& record);
QString appointmentStatusLabel(const QString& status);
// "در انتظار", and "تأیید شده" only for a user who may approve.
QCoro::Task<FieldOptions> appointmentStatusOptions(AppContainer& container);

// The label of a lookup item; none: its "name".
using LookupLabel = std::function<QString(const QJsonObject& item)>;
// GET `path` with "limit" = 100 and `extra`: one option an item ("_id" and
// the label). Any failure gives no options.
QCoro::Task<FieldOptions> loadLookupOptions(AppContainer& container, QString path, QueryParameters extra = {},
                                            LookupLabel label = {});
// The active staff members as options (GET "/staff"); any failure gives none.
QCoro::Task<FieldOptions> loadStaffOptions(AppContainer& container);
// "name lastname" trimmed, else the phone, else "کارمند".
QString staffOptionLabel(const QJsonObject& member);
// A service as the form offers it: its name, and " (N دقیقه)" with a duration.
QString serviceOptionLabel(const QJsonObject& service);

// A line icon of this folder (icons/<name>.svg) drawn in `color`.
QIcon appointmentIcon(const char* name, const QColor& color);

// Empty is valid; else a whole number of minutes from 1 to 1440 (Persian
// and Arabic-Indic digits read as ASCII ones).
std::optional<QString> durationMinutesValidator(const QString& text);
// The input filter of a duration: digits only (ASCII, Persian or
// Arabic-Indic, as a desktop keyboard types them; the form sends ASCII).
QValidator* durationDigitsOnly(QObject* parent);
