#pragma once

#include "sales/sales_invoice.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

struct CurrentUser;

// What the sales invoice list decides without a screen: the sort of the
// shown page, the issuer names, the options of the filters, the status cell
// and which row actions a user gets on which invoice.

// ---------------------------------------------------------------- sort

// The panel's sort: the column's sort key ("invoiceNumber", "customerName",
// "createdAt", "total", "paymentStatus") and the direction. Only the shown
// page is sorted; nothing is sent to the server.
struct InvoiceSort {
    std::optional<QString> column;
    bool ascending = true;

    // The same column flips the direction; another one sorts by it, ascending.
    void toggleSortColumn(const QString& key);
    bool operator==(const InvoiceSort&) const = default;
};

// a before b under the sort (an unknown key: equal). Names compare with an
// absent name as "".
bool compareInvoicesByColumn(const SalesInvoice& a, const SalesInvoice& b, const InvoiceSort& sort);
// The page in the sort's order; equal invoices keep the server's order.
QList<SalesInvoice> sortedInvoices(QList<SalesInvoice> page, const InvoiceSort& sort);

// ---------------------------------------------------------------- issuers

// A staff member as the issuer filter and column name it.
struct IssuerStaff {
    QString id;
    QString displayName;
    bool active = true;
    bool operator==(const IssuerStaff&) const = default;
};

// Who issued an invoice, for a viewer who is not staff and has an id, when
// the invoice names another issuer: the staff member's name, else the
// invoice's creator name, else "کارمند". None otherwise (the viewer's own).
std::optional<QString> IssuerDisplayName(const SalesInvoice& invoice, const CurrentUser& user,
                                         const QList<IssuerStaff>& staff);
// The issuer column's text: IssuerDisplayName, "خودم" when that is none.
QString issuerCellText(const SalesInvoice& invoice, const CurrentUser& user, const QList<IssuerStaff>& staff);
// The issuer filter and column are shown: an owner (not staff) with an id
// and a staff list that is not empty.
bool showIssuer(const CurrentUser& user, const QList<IssuerStaff>& staff);

// ---------------------------------------------------------------- filters

// One option of a filter drop-down: its label and value ("" = "همه", no filter).
using FilterOption = std::pair<QString, QString>;

QList<FilterOption> paymentStatusOptions();
QList<FilterOption> monthOptions();       // values "1" to "12"
QList<FilterOption> dateRangeOptions();
QList<FilterOption> shippingStatusOptions();
// "همه", "خودم" (the user's id), then each staff member by name, " (غیرفعال)"
// after an inactive one.
QList<FilterOption> issuerOptions(const CurrentUser& user, const QList<IssuerStaff>& staff);
// The value an option list shows for a filter value: the value when an
// option has it, else "" ("همه"; the filter itself stays as it is).
QString shownOption(const QList<FilterOption>& options, const std::optional<QString>& value);

// ---------------------------------------------------------------- status cell

// The grid's status: "paid" and "pending" in their colours, the other known
// statuses as the invoice records label them, anything else (also "PAID")
// "نامشخص" in grey. Exact texts only.
std::pair<QString, QColor> invoiceStatusLook(const QString& status);

// ---------------------------------------------------------------- row actions

enum class InvoiceAction { view, receipt, edit, pay, cancel, remove };

// The actions a user gets, in the grid's order: view and receipt always;
// edit, pay, cancel and delete by "invoice.update", ".payment", ".cancel"
// and ".delete".
QList<InvoiceAction> offeredInvoiceActions(const CurrentUser& user);
// Shown on a row: view and receipt always; the others only on an invoice
// that is not closed, pay also only when `canPay`.
bool invoiceActionShown(InvoiceAction action, const SalesInvoice& invoice, bool canPay);
// Pay is offered at all: "invoice.payment" and a bank account or a cash box.
bool canPayInvoices(const CurrentUser& user, bool anyBankAccount, bool anyCashBox);

// "از 5 — 200 فاکتور" minus the "از 5": what the pager shows after the count.
QString pagerCountSuffix(int total);
