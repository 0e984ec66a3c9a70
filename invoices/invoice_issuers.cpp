/*
 * Turns staff records into issuer entries, for one given list or again on each change of the
 * watched staff list.
 */
#include "invoices/invoice_issuers.h"

#include "staff/staff_list.h"

// Inactive staff stay in the result, in record order, with their flag.
QList<IssuerStaff> issuerStaffOf(const QList<StaffRecord>& records)
{
    QList<IssuerStaff> staff;
    staff.reserve(records.size());
    for (const StaffRecord& record : records)
        staff.append({record.id, StaffDisplayName(record), record.isActive});
    return staff;
}

void watchIssuerStaff(AppContainer& container, QObject* context, std::function<void(QList<IssuerStaff>)> onChange)
{
    watchStaffList(container, context, [onChange](const StaffListState& state) {
        // Loading or failed: no staff, so no issuer filter or column.
        onChange(state.hasData() && state.value() ? issuerStaffOf(*state.value()) : QList<IssuerStaff>());
    });
}
