#pragma once

#include "appointments/service_record.h"
#include "appointments/staff_commissions.h"
#include "resources/resource_definition.h"
#include "widgets/common/form_dialog_frame.h"

#include <QHash>
#include <QPointer>

class AppContainer;
class QCheckBox;
class QLabel;
class QLineEdit;

// The staff shares of one service: tick who may perform it and type each
// one's percent of the price; "ذخیره" replaces the service's list on the
// server (PUT "/appointment/services/<id>/staff"). Closes itself after a
// save; a failed save keeps every tick and text and says why.
class StaffCommissionDialog : public FormDialogFrame {
    Q_OBJECT
public:
    StaffCommissionDialog(AppContainer& container, const ServiceRecord& service, QList<StaffRecord> staff,
                          QWidget* parent = nullptr);

    QCoro::Task<void> save() override;

    // The row of a staff member (tests).
    QCheckBox* tickOf(const QString& staffId) const;
    QLineEdit* shareFieldOf(const QString& staffId) const;
    QLabel* shareErrorOf(const QString& staffId) const;
    QLabel* emptyNotice() const { return m_empty; }
    const StaffCommissionModel& model() const { return m_model; }

public Q_SLOTS:
    void reject() override;

private:
    struct Row {
        QCheckBox* tick = nullptr;
        QLineEdit* field = nullptr;
        QLabel* error = nullptr;
    };

    QWidget* buildRow(const StaffRecord& member, QWidget* parent);
    void updateRow(const StaffRecord& member);
    // Shows each ticked field's message; true when all are valid.
    bool validate();

    AppContainer* m_container;
    StaffCommissionModel m_model;
    QHash<QString, Row> m_rows;
    QLabel* m_empty = nullptr;
};

// The services lists' afterAction: for "کارمندان و درصد" it fetches the staff
// (GET "/staff"), shows the dialog and, once the dialog has closed in any
// way, fetches the services again. A failed staff fetch opens nothing and
// says so.
void openStaffCommissionEditor(QWidget* context, AppContainer& container, const RowAction<ServiceRecord>& action,
                               const ServiceRecord& row);
