#pragma once

#include "money/money_records.h"
#include "resources/resource_definition.h"
#include "resources/resource_list_provider.h"
#include "resources/resource_operations.h"

inline const QString kCustomersPath = QStringLiteral("/customer");
// Who sees the customer row actions (receive, pay, history, payments).
inline const QString kCustomerUpdatePermission = QStringLiteral("customer.update");

// The customers' list pages (GET "/customer" with the query), one cached entry
// per query until invalidated: after a receipt or payment, and the engine's
// own create, edit and delete (its current query).
inline const ResourceListProvider<CustomerRecord> customersProvider =
    makeResourceListProvider<CustomerRecord>(resourcePageLoader<CustomerRecord>(kCustomersPath));

// Customers as the engine presents them: title "مشتری", path "/customer",
// columns name / phone / balance, the form of six fields, the toggles
// "بدهکار" (balance >0) and "طلبکار" (balance <0), the row actions
// "دریافت", "پرداخت", "سوابق", "پرداخت‌ها" (each needs "customer.update"; dialogs in the
// workspace, pages on the full-screen list: money_row_actions.h), edit,
// delete, export.
const ResourceDefinition<CustomerRecord>& customersResource();

// The form's checks, on the trimmed text (the engine answers an empty
// required field itself).
namespace CustomerValidation {
std::optional<QString> name(const QString& trimmed);     // fewer than 3 characters
std::optional<QString> phone(const QString& trimmed);    // fewer than 11 characters
std::optional<QString> national(const QString& trimmed); // not empty and not exactly 10
std::optional<QString> address(const QString& trimmed);  // not empty and fewer than 3
std::optional<QString> shaba(const QString& trimmed);    // not empty and not exactly 24
std::optional<QString> notes(const QString& trimmed);    // not empty and fewer than 3
} // namespace CustomerValidation
