#pragma once

#include "invoices/invoice_list_logic.h"

#include <QList>

#include <functional>

class AppContainer;
class QObject;
struct StaffRecord;

// Each staff record as the issuer filter and column name it (StaffDisplayName).
QList<IssuerStaff> issuerStaffOf(const QList<StaffRecord>& records);

// The staff members that the issuer filter and column name, from the shared
// staff list: `onChange` now and whenever that list changes, for as long as
// `context` lives; an empty list while it loads or after it failed. Call it
// only for a viewer who is not staff.
void watchIssuerStaff(AppContainer& container, QObject* context, std::function<void(QList<IssuerStaff>)> onChange);
