/*
 * Decides what an invoice list displays, without any widget: row order, issuer names, filter
 * choices, status looks and the actions on an invoice. toggleSortColumn updates the InvoiceSort
 * that sortedInvoices then applies through compareInvoicesByColumn. The option builders pair a
 * label with a filter value, and shownOption checks a chosen value against such a list. Actions
 * pass two gates: offeredInvoiceActions looks at the user's permissions, invoiceActionShown at the
 * state of one invoice.
 */
#include "invoices/invoice_list_logic.h"

#include "core/session/current_user.h"
#include "core/util/number_format.h"
#include "invoices/invoice_texts.h"
#include "sales/payment_status.h"

#include <algorithm>

namespace T = InvoiceTexts;

// Choosing "total" twice and then "createdAt" gives total ascending, total descending, createdAt
// ascending. There is no step back to unsorted. With no column set yet the comparison is false, so
// the first choice starts ascending.
void InvoiceSort::toggleSortColumn(const QString& key)
{
    if (column == key) {
        ascending = !ascending;
    } else {
        column = key;
        ascending = true;
    }
}

// Tells whether `first` belongs strictly before `second`. Equal values must give false in both
// directions, or the sort's ordering requirement is broken.
bool compareInvoicesByColumn(const SalesInvoice& first, const SalesInvoice& second, const InvoiceSort& sort)
{
    // Descending swaps the operands instead of negating the result, because a negated "less than"
    // would be true for equal values.
    const SalesInvoice& a = sort.ascending ? first : second;
    const SalesInvoice& b = sort.ascending ? second : first;
    const QString key = sort.column.value_or(QString());
    if (key == QLatin1String("invoiceNumber"))
        return a.invoiceNumber < b.invoiceNumber;
    // An invoice without a customer name compares as an empty text, so it comes first when
    // ascending.
    if (key == QLatin1String("customerName"))
        return a.customerName.value_or(QString()) < b.customerName.value_or(QString());
    if (key == QLatin1String("createdAt"))
        return a.createdAt < b.createdAt;
    if (key == QLatin1String("total"))
        return a.total < b.total;
    if (key == QLatin1String("paymentStatus"))
        return a.paymentStatus < b.paymentStatus;
    // No column or an unknown key makes all invoices equal, and the stable sort then leaves their
    // order alone.
    return false;
}

// Works on its own copy of the page, so the caller's list keeps its order. Equal rows stay in
// their incoming order either way: totals A 5, B 3, C 5 become B, A, C ascending and A, C, B
// descending.
QList<SalesInvoice> sortedInvoices(QList<SalesInvoice> page, const InvoiceSort& sort)
{
    if (!sort.column)
        return page;
    std::stable_sort(page.begin(), page.end(),
                     [&sort](const SalesInvoice& a, const SalesInvoice& b) { return compareInvoicesByColumn(a, b, sort); });
    return page;
}

// None means there is no other person to name: the viewer is staff, an id is missing, or the
// viewer issued the invoice. Otherwise the staff list's name wins over the one stored in the
// invoice, and a general word stands in when neither exists.
std::optional<QString> IssuerDisplayName(const SalesInvoice& invoice, const CurrentUser& user,
                                         const QList<IssuerStaff>& staff)
{
    // The presence checks come first because the last comparison dereferences both ids.
    if (user.isStaff || !user.id || !invoice.createdById || invoice.createdById->isEmpty()
        || *invoice.createdById == *user.id)
        return std::nullopt;
    for (const IssuerStaff& member : staff) {
        if (member.id == *invoice.createdById)
            return member.displayName;
    }
    return invoice.createdByName.value_or(T::staffMember);
}

// Every "none" becomes T::myself, so a staff user gets that text for any invoice; showIssuer is
// false for such a user.
QString issuerCellText(const SalesInvoice& invoice, const CurrentUser& user, const QList<IssuerStaff>& staff)
{
    return IssuerDisplayName(invoice, user, staff).value_or(T::myself);
}

bool showIssuer(const CurrentUser& user, const QList<IssuerStaff>& staff)
{
    return !user.isStaff && !staff.isEmpty() && user.id.has_value();
}

// The first option has an empty value, meaning no filter; the other option lists begin the same
// way.
QList<FilterOption> paymentStatusOptions()
{
    return {{T::all, {}},
            {QStringLiteral("تسویه شده"), QStringLiteral("paid")},
            {QStringLiteral("در انتظار"), QStringLiteral("pending")},
            {QStringLiteral("جزئی"), QStringLiteral("partial")},
            {QStringLiteral("لغو شده"), QStringLiteral("canceled")}};
}

QList<FilterOption> monthOptions()
{
    static const char16_t* const names[] = {u"فروردین", u"اردیبهشت", u"خرداد", u"تیر",  u"مرداد", u"شهریور",
                                            u"مهر",     u"آبان",     u"آذر",   u"دی",   u"بهمن",  u"اسفند"};
    QList<FilterOption> options{{T::all, {}}};
    // Months count from 1 while the array counts from 0: "1" goes with فروردین and "12" with
    // اسفند.
    for (int month = 1; month <= 12; ++month)
        options.append({QString::fromUtf16(names[month - 1]), QString::number(month)});
    return options;
}

// Single days run from today back to six days ago; the numbered values start at 2 because
// "yesterday" covers the first day back.
QList<FilterOption> dateRangeOptions()
{
    return {{T::all, {}},
            {QStringLiteral("امروز"), QStringLiteral("today")},
            {QStringLiteral("دیروز"), QStringLiteral("yesterday")},
            {QStringLiteral("۲ روز قبل"), QStringLiteral("days_ago_2")},
            {QStringLiteral("۳ روز قبل"), QStringLiteral("days_ago_3")},
            {QStringLiteral("۴ روز قبل"), QStringLiteral("days_ago_4")},
            {QStringLiteral("۵ روز قبل"), QStringLiteral("days_ago_5")},
            {QStringLiteral("۶ روز قبل"), QStringLiteral("days_ago_6")},
            {QStringLiteral("این هفته"), QStringLiteral("this_week")},
            {QStringLiteral("هفته قبل"), QStringLiteral("last_week")},
            {QStringLiteral("این ماه"), QStringLiteral("this_month")},
            {QStringLiteral("ماه قبل"), QStringLiteral("last_month")}};
}

// The value "none" is a real choice, invoices without shipping, and must stay distinct from the
// empty value of the first option.
QList<FilterOption> shippingStatusOptions()
{
    return {{T::all, {}},
            {QStringLiteral("بدون ارسال"), QStringLiteral("none")},
            {QStringLiteral("ثبت‌شده"), QStringLiteral("registered")},
            {QStringLiteral("تأییدشده"), QStringLiteral("confirmed")},
            {QStringLiteral("در حال آماده‌سازی"), QStringLiteral("preparing")},
            {QStringLiteral("ارسال‌شده"), QStringLiteral("shipped")},
            {QStringLiteral("تحویل‌شده"), QStringLiteral("delivered")},
            {QStringLiteral("لغوشده"), QStringLiteral("canceled")}};
}

// Inactive members stay selectable, marked by a suffix. Without a user id the second option would
// carry the same empty value as the first; showIssuer requires an id.
QList<FilterOption> issuerOptions(const CurrentUser& user, const QList<IssuerStaff>& staff)
{
    QList<FilterOption> options{{T::all, {}}, {T::myself, user.id.value_or(QString())}};
    for (const IssuerStaff& member : staff)
        options.append({member.active ? member.displayName : member.displayName + T::inactiveSuffix, member.id});
    return options;
}

// Gives the value only if the list has it, else an empty text, which matches the "all" option. For
// example, "overpaid" is not among paymentStatusOptions and comes back empty.
QString shownOption(const QList<FilterOption>& options, const std::optional<QString>& value)
{
    if (!value || value->isEmpty())
        return {};
    const bool known = std::any_of(options.cbegin(), options.cend(),
                                   [&value](const FilterOption& option) { return option.second == *value; });
    return known ? *value : QString();
}

// Paid and pending have their look set here, three more statuses take the shared payment label and
// colour, and any other text is shown as unknown in grey.
std::pair<QString, QColor> invoiceStatusLook(const QString& status)
{
    if (status == QLatin1String("paid"))
        return {T::statusPaid, QColor(0x4C, 0xAF, 0x50)};
    if (status == QLatin1String("pending"))
        return {T::statusPending, QColor(0xFF, 0x98, 0x00)};
    if (status == QLatin1String("partial") || status == QLatin1String("canceled") || status == QLatin1String("overpaid"))
        return {PaymentStatusLabel(status), PaymentStatusColor(status)};
    return {T::statusUnknown, QColor(0x9E, 0x9E, 0x9E)};
}

// View and receipt need no permission; the rest follow in the table's order. A user with only
// "invoice.cancel" gets view, receipt and cancel.
QList<InvoiceAction> offeredInvoiceActions(const CurrentUser& user)
{
    QList<InvoiceAction> actions{InvoiceAction::view, InvoiceAction::receipt};
    const std::pair<InvoiceAction, const char*> guarded[] = {{InvoiceAction::edit, "invoice.update"},
                                                             {InvoiceAction::pay, "invoice.payment"},
                                                             {InvoiceAction::cancel, "invoice.cancel"},
                                                             {InvoiceAction::remove, "invoice.delete"}};
    for (const auto& [action, key] : guarded) {
        if (hasPermission(user, QString::fromLatin1(key)))
            actions.append(action);
    }
    return actions;
}

// A closed invoice keeps only view and receipt. Permissions for edit, cancel and remove are not
// checked here, so this applies to actions already offered by offeredInvoiceActions.
bool invoiceActionShown(InvoiceAction action, const SalesInvoice& invoice, bool canPay)
{
    switch (action) {
    case InvoiceAction::view:
    case InvoiceAction::receipt: return true;
    case InvoiceAction::pay: return canPay && !isInvoiceClosed(invoice);
    case InvoiceAction::edit:
    case InvoiceAction::cancel:
    case InvoiceAction::remove: return !isInvoiceClosed(invoice);
    }
    return false;
}

// The permission alone is not enough: at least one bank account or cash box has to exist as well.
bool canPayInvoices(const CurrentUser& user, bool anyBankAccount, bool anyCashBox)
{
    return hasPermission(user, QStringLiteral("invoice.payment")) && (anyBankAccount || anyCashBox);
}

// Starts with its own spaced dash, so it can be appended directly to the pager's text.
QString pagerCountSuffix(int total)
{
    return QStringLiteral(" — ") + formatFaNumber(total) + u' ' + T::invoiceWord;
}
