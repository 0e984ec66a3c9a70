#pragma once

#include "appointments/service_record.h"
#include "staff/staff_record.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The staff shares of one service as the shares dialog edits them, without
// widgets: who may perform the service (the selection, in order) and each
// one's percent of the price.
//
// A stored share is shown as the server holds it (12.5 stays 12.5) and sent
// back exactly as stored unless its text was edited; a share of a member the
// staff list no longer holds keeps its stored percent.
class StaffCommissionModel {
public:
    StaffCommissionModel(const ServiceRecord& service, QList<StaffRecord> staff);

    const QString& serviceId() const { return m_serviceId; }
    const QList<StaffRecord>& staff() const { return m_staff; }
    const QStringList& selection() const { return m_selection; }
    bool isSelected(const QString& id) const { return m_selection.contains(id); }
    // An active member can be ticked; a ticked one can always be unticked.
    bool canToggle(const StaffRecord& member) const;
    // Appends the id when ticked, removes it when unticked.
    void setSelected(const QString& id, bool selected);

    // The text a member's field starts with: the stored share written exactly,
    // "0" when the member has none.
    QString initialText(const QString& id) const;

    // The body of the save: {"staff_commissions": [{"staff_id", "commission_percent"}]}
    // in selection order. `texts` are the fields' current texts by id; a
    // text equal to its initial one, and an id without a field, send the
    // stored share as it was (0 when none).
    QJsonObject requestBody(const QHash<QString, QString>& texts) const;

private:
    QString m_serviceId;
    QList<StaffRecord> m_staff;
    QStringList m_selection;
    QHash<QString, QJsonValue> m_stored; // "commission_percent" as the server sent it
};

// The name of a member in the dialog: "name lastname", else the phone, else
// the id; " (غیرفعال)" after an inactive one.
QString staffShareName(const StaffRecord& member);
// A share as typed: trimmed, Persian and Arabic-Indic digits read as ASCII;
// it must be a number ("عدد معتبر وارد کنید") from 0 to 100 ("۰ تا ۱۰۰").
std::optional<QString> validateShareText(const QString& text);
// The percent of a valid share text.
double shareValue(const QString& text);
