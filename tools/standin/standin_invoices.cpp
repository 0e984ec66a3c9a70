#include "tools/standin/standin_invoices.h"

#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_catalog.h"
#include "tools/standin/standin_money.h"
#include "tools/standin/standin_resources.h"
#include "tools/standin/standin_stock.h"

#include <QCalendar>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QRandomGenerator>
#include <variant>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// These names address the collections in StandinResources, leading slash included. kProducts is
// also the start of the path of a product's variants.
const QString kInvoices = QStringLiteral("/invoice");
const QString kCustomers = QStringLiteral("/customer");
const QString kBanks = QStringLiteral("/bank");
const QString kCashBoxes = QStringLiteral("/cashregister");
const QString kAddresses = QStringLiteral("/customeraddress");
const QString kProducts = QStringLiteral("/product");

// Meant for the ASCII names of JSON fields and states. Persian text must not pass through here,
// since the Latin-1 conversion would garble its UTF-8 bytes; it is written as QStringLiteral
// instead.
QString key(const char* text)
{
    return QString::fromLatin1(text);
}

// Times are turned to UTC first, so stamps made from local times and from UTC share one form and
// sort as text in the order of time.
QString iso(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QString nowIso()
{
    return iso(QDateTime::currentDateTimeUtc());
}

// Amounts are kept in whole units, with halves rounded away from zero: 1250.5 becomes 1251.
double money(double value)
{
    return std::round(value);
}

// A missing field, a null or a text reads as 0, so callers that must refuse such input check
// isDouble themselves.
double number(const QJsonObject& object, const char* name)
{
    return object.value(key(name)).toDouble();
}

// Takes a reference in either shape: an embedded object with "_id", or the bare id. A null, as on
// an invoice without a customer, gives "".
QString idOf(const QJsonValue& value)
{
    return value.isObject() ? value.toObject().value(key("_id")).toString() : value.toString();
}

StandinReply badRequest(const QString& message)
{
    return StandinReply::failure(400, message);
}

StandinReply dataReply(const QJsonValue& data)
{
    return StandinReply::json(QJsonObject{{key("success"), true}, {key("data"), data}});
}

// A body that is not a JSON object counts as none.
std::optional<QJsonObject> bodyOf(const StandinRequest& request)
{
    // A blank body is an empty object, while broken JSON or a top-level array is nullopt. Callers
    // can thus refuse malformed input without refusing a request that sent nothing.
    if (request.body.trimmed().isEmpty())
        return QJsonObject();
    const QJsonDocument doc = QJsonDocument::fromJson(request.body);
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

// --- units of the catalogue's groups

struct UnitInfo {
    // Inside this struct the name hides the function key(), so the struct's own members could not
    // call that function unqualified.
    QString key;
    QString label;
    // How many of the group's smallest units one of this unit holds. With a factor of 1000, a
    // quantity of 2 stands for 2000 smallest units.
    double factor = 1;
};

// Looks the group up in the same answer the catalogue gives its clients, so prices here follow the
// units shown there. An empty or unknown group gives an empty list, and a unit without a factor
// counts as 1.
QList<UnitInfo> unitsOf(const QString& group)
{
    QList<UnitInfo> units;
    for (const QJsonValue& g : StandinCatalog::unitGroupsAnswer().value(key("data")).toArray()) {
        if (g.toObject().value(key("key")).toString() != group)
            continue;
        for (const QJsonValue& u : g.toObject().value(key("units")).toArray()) {
            const QJsonObject unit = u.toObject();
            units.append({unit.value(key("key")).toString(), unit.value(key("label")).toString(),
                          unit.value(key("factor")).toDouble(1)});
        }
    }
    return units;
}

// --- the shape of an invoice

QJsonObject productRef(const QJsonObject& product)
{
    // The fields are copied into the invoice line, so a later change of the product's name or
    // price leaves the line as it was sold.
    QJsonObject ref{{key("_id"), product.value(key("_id"))},
                    {key("name"), product.value(key("name"))},
                    {key("sell_price"), product.value(key("sell_price"))}};
    if (product.contains(key("unit_group")))
        ref.insert(key("unit_group"), product.value(key("unit_group")));
    return ref;
}

// A line priced from the catalogue: the price of one chosen unit is the
// product's price per smallest unit times the unit's factor.
QJsonObject pricedLine(const QJsonObject& product, double quantity, const QString& unitKey, const QString& variantId,
                       const QString& variantTitle, std::optional<double> variantPrice = std::nullopt)
{
    QJsonObject line{{key("product_id"), productRef(product)},
                     {key("name"), product.value(key("name"))},
                     {key("quantity"), quantity}};
    // Stays 1 for a product without a unit group, and also when the wanted key is not in the
    // group; in that case the line gets no "unit_key" or "unit_label".
    double factor = 1;
    const QString group = product.value(key("unit_group")).toString();
    if (!group.isEmpty()) {
        const QList<UnitInfo> units = unitsOf(group);
        // A line that names no unit is priced in the product's base unit.
        const QString wanted = unitKey.isEmpty() ? product.value(key("base_unit_key")).toString() : unitKey;
        for (const UnitInfo& unit : units) {
            if (unit.key == wanted) {
                factor = unit.factor;
                line.insert(key("unit_key"), unit.key);
                line.insert(key("unit_label"), unit.label);
            }
        }
    }
    // Stored with the line because smallestQuantities needs it later to turn the quantity back
    // into smallest units, even if the catalogue has changed by then.
    line.insert(key("unit_factor"), factor);
    // The variant's price takes the place of the product's before the factor is applied, so it too
    // is a price per smallest unit. At 250 per smallest unit and a factor of 1000, the price is
    // 250000. Rounding comes after the multiplication, or fractions of a small unit's price would
    // be lost a thousandfold.
    line.insert(key("price"), money(variantPrice.value_or(number(product, "sell_price")) * factor));
    if (!variantId.isEmpty()) {
        line.insert(key("variant_id"), variantId);
        line.insert(key("variant_title"), variantTitle);
    }
    return line;
}

// Subtotal, total, remaining amount and payment status from the lines, the
// discount, the tax and what has been paid (a cancelled invoice stays so).
void settle(QJsonObject& invoice)
{
    // Worked through: 2 at 150000 and 0.5 at 80000 give a subtotal of 340000. A discount of 10000
    // and no tax make the total 330000, and with 100000 paid, 230000 remains and the status is
    // "partial". The paid amount is read, not computed, so callers must set it first.
    double subtotal = 0;
    for (const QJsonValue& line : invoice.value(key("items")).toArray())
        subtotal += number(line.toObject(), "quantity") * number(line.toObject(), "price");
    subtotal = money(subtotal);
    // A discount larger than subtotal and tax together brings the total to 0, not below it.
    const double total = std::max(0.0, subtotal - number(invoice, "discount") + number(invoice, "tax"));
    const double paid = number(invoice, "paid_amount");
    invoice.insert(key("subtotal"), subtotal);
    invoice.insert(key("total"), total);
    // An overpaid invoice has nothing remaining instead of a negative amount, so the surplus shows
    // only in "paid_amount" and in the status.
    invoice.insert(key("remaining_amount"), std::max(0.0, total - paid));
    // Placed after the amounts have been written, so they are refreshed on a cancelled invoice too
    // and only its status is kept.
    if (invoice.value(key("payment_status")).toString() == QLatin1String("canceled"))
        return;
    QString status;
    // Tested before the comparison with the total, so an invoice with a total of 0 and nothing
    // paid is "pending" and not "paid".
    if (paid <= 0)
        status = key("pending");
    else if (paid < total)
        status = key("partial");
    else if (paid == total)
        status = key("paid");
    else
        status = key("overpaid");
    invoice.insert(key("payment_status"), status);
}

// The id and phone come from the account, while the name is one of two fixed ones, picked by
// whether the account is staff.
QJsonObject issuerOf(const StandinAccount& account)
{
    QJsonObject issuer{{key("_id"), account.id}, {key("phone"), account.phone}};
    if (account.isStaff) {
        issuer.insert(key("name"), QStringLiteral("سارا"));
        issuer.insert(key("lastname"), QStringLiteral("احمدی"));
    } else {
        issuer.insert(key("name"), QStringLiteral("مدیر"));
        issuer.insert(key("lastname"), QStringLiteral("فروشگاه"));
    }
    return issuer;
}

// A copy taken at the time of sale. The search fields and export columns of the invoice list read
// the name and phone from it through dotted paths such as "customer_id.name".
QJsonObject customerRef(const QJsonObject& customer)
{
    return {{key("_id"), customer.value(key("_id"))},
            {key("name"), customer.value(key("name"))},
            {key("phone"), customer.value(key("phone"))}};
}

// Sample address for seeded shipments. The receiver, the phone and, where the customer has one,
// the street line come from the customer; the rest is fixed.
QJsonObject addressOf(const QJsonObject& customer, const QString& addressId)
{
    return {{key("address_id"), addressId},
            {key("receiver_name"), customer.value(key("name"))},
            {key("receiver_phone"), customer.value(key("phone"))},
            {key("province"), QStringLiteral("تهران")},
            {key("city"), QStringLiteral("تهران")},
            {key("address"), customer.value(key("address")).toString(QStringLiteral("خیابان آزادی، کوچه بهار"))},
            {key("postal_code"), QStringLiteral("1458765432")},
            {key("plate"), QStringLiteral("12")},
            {key("unit"), QStringLiteral("3")}};
}

// The position in this list is the rank that canMove compares, so a new step must be inserted at
// its place in the sequence. "canceled" is left out because it has no rank.
const QStringList& stepOrder()
{
    static const QStringList steps{key("registered"), key("confirmed"), key("preparing"), key("shipped"),
                                   key("delivered")};
    return steps;
}

// The client's rule: start with anything but "canceled"; nothing after
// "delivered" or "canceled"; "canceled" from any other; else forward only.
bool canMove(const std::optional<QString>& from, const QString& to)
{
    // Unknown states are turned away first; otherwise indexOf below would give -1 for them.
    if (!stepOrder().contains(to) && to != QLatin1String("canceled"))
        return false;
    if (!from)
        return to != QLatin1String("canceled");
    if (*from == QLatin1String("delivered") || *from == QLatin1String("canceled"))
        return false;
    if (to == QLatin1String("canceled"))
        return true;
    // Steps may be skipped: "registered" (0) to "shipped" (3) is allowed. The same step again or
    // an earlier one is not.
    return stepOrder().indexOf(to) > stepOrder().indexOf(*from);
}

// Reads the labels from shippingMeta, so the shared text and the answer of the metadata route
// agree. A status without an entry is shown by its key.
QString statusLabel(const QString& status)
{
    for (const QJsonValue& entry : StandinInvoices::shippingMeta().value(key("statuses")).toArray()) {
        if (entry.toObject().value(key("key")).toString() == status)
            return entry.toObject().value(key("label")).toString();
    }
    return status;
}

// --- Jalali days for the date presets (the stand-in may use Qt's calendar,
// which agrees with the official one for many decades yet).

QDate jalaliMonthStart(QDate day, int monthsBack = 0)
{
    // The Gregorian day is split into Jalali parts, moved back by whole months and rebuilt as day
    // 1. From month 2, five months back is -3, which the loop turns into month 9 of the year
    // before.
    const QCalendar jalali(QCalendar::System::Jalali);
    const QCalendar::YearMonthDay parts = jalali.partsFromDate(day);
    int year = parts.year;
    int month = parts.month - monthsBack;
    while (month < 1) {
        month += 12;
        --year;
    }
    return QDate(year, month, 1, jalali);
}

// The days of a "date_range" preset, or none for an unknown one.
std::optional<std::pair<QDate, QDate>> presetRange(const QString& preset, QDate today)
{
    // The pair is the first and the last day of the range, so a single day stands in both places.
    if (preset == QLatin1String("today"))
        return std::pair{today, today};
    if (preset == QLatin1String("yesterday"))
        return std::pair{today.addDays(-1), today.addDays(-1)};
    // Only 2 to 6 are accepted, because 0 and 1 have names of their own. "days_ago_3" on the 20th
    // gives the 17th twice; "days_ago_9" or a text that is not a number gives none.
    if (preset.startsWith(QLatin1String("days_ago_"))) {
        bool ok = false;
        const int days = preset.mid(9).toInt(&ok);
        if (ok && days >= 2 && days <= 6)
            return std::pair{today.addDays(-days), today.addDays(-days)};
        return std::nullopt;
    }
    // The week starts on Saturday.
    const QDate weekStart = today.addDays(-((today.dayOfWeek() + 1) % 7));
    // Qt counts Monday as 1, so on a Saturday (6) the offset is (6 + 1) % 7 = 0 and the week
    // starts today. On a Friday (5) it is 6 days back. The running week ends today, not on its
    // last day.
    if (preset == QLatin1String("this_week"))
        return std::pair{weekStart, today};
    if (preset == QLatin1String("last_week"))
        return std::pair{weekStart.addDays(-7), weekStart.addDays(-1)};
    if (preset == QLatin1String("this_month"))
        return std::pair{jalaliMonthStart(today), today};
    // The end is the day before this month begins, so the changing length of Jalali months needs
    // no handling.
    if (preset == QLatin1String("last_month"))
        return std::pair{jalaliMonthStart(today, 1), jalaliMonthStart(today).addDays(-1)};
    return std::nullopt;
}

} // namespace

// Gives code outside the file the same rule the invoice list uses. The day is passed in, so a
// result can be checked for a fixed date.
std::optional<std::pair<QDate, QDate>> StandinInvoices::datePreset(const QString& preset, QDate today)
{
    return presetRange(preset, today);
}

// ---------------------------------------------------------------- seed

QList<QJsonObject> StandinInvoices::seedCustomers()
{
    // The ids and phones follow from the position in this list. Reordering it gives existing ids
    // other names, while appending leaves the present ones alone.
    const char16_t* names[] = {u"علی رضایی",   u"مریم حسینی", u"رضا محمدی",  u"زهرا کریمی",
                               u"حسین موسوی", u"فاطمه جعفری", u"محمد صادقی", u"نرگس نوری"};
    QList<QJsonObject> customers;
    int n = 0;
    for (const char16_t* name : names) {
        ++n;
        customers.append({{key("_id"), QStringLiteral("66a0c0ffee00000000000%1").arg(n, 3, 10, QLatin1Char('0'))},
                          {key("name"), QString::fromUtf16(name)},
                          {key("phone"), QStringLiteral("0912%1").arg(3000000 + n * 111, 7, 10, QLatin1Char('0'))},
                          {key("balance"), 0}});
    }
    return customers;
}

// Both balance fields start equal. Of the two, payInvoice's own fallback raises "final_balance"
// and leaves "balance" as it was.
QList<QJsonObject> StandinInvoices::seedBankAccounts()
{
    return {{{key("_id"), QStringLiteral("66a0ba4c0000000000000001")}, {key("name"), QStringLiteral("بانک ملت")},
             {key("balance"), 5000000}, {key("final_balance"), 5000000}},
            {{key("_id"), QStringLiteral("66a0ba4c0000000000000002")}, {key("name"), QStringLiteral("بانک صادرات")},
             {key("balance"), 2000000}, {key("final_balance"), 2000000}}};
}

// The second box starts empty, so there is one account that holds no money at the outset.
QList<QJsonObject> StandinInvoices::seedCashBoxes()
{
    return {{{key("_id"), QStringLiteral("66a0ca5b0000000000000001")}, {key("name"), QStringLiteral("صندوق اصلی")},
             {key("balance"), 1000000}, {key("final_balance"), 1000000}},
            {{key("_id"), QStringLiteral("66a0ca5b0000000000000002")}, {key("name"), QStringLiteral("صندوق فروشگاه")},
             {key("balance"), 0}, {key("final_balance"), 0}}};
}

// The status keys have to match stepOrder plus "canceled", since statusLabel looks them up here
// and canMove accepts no others.
QJsonObject StandinInvoices::shippingMeta()
{
    const std::pair<const char*, const char16_t*> statuses[] = {
        {"registered", u"ثبت‌شده"}, {"confirmed", u"تأییدشده"},  {"preparing", u"در حال آماده‌سازی"},
        {"shipped", u"ارسال‌شده"},   {"delivered", u"تحویل‌شده"}, {"canceled", u"لغوشده"}};
    const std::pair<const char*, const char16_t*> carriers[] = {{"post", u"پست جمهوری اسلامی"},
                                                                {"tipax", u"تیپاکس"},
                                                                {"chapar", u"چاپار"},
                                                                {"courier", u"پیک"},
                                                                {"self", u"تحویل حضوری"}};
    QJsonArray statusList;
    int order = 0;
    // The binding is called k because key is the function used in the same expression. The counter
    // is raised before use, so "order" runs from 1.
    for (const auto& [k, label] : statuses)
        statusList.append(QJsonObject{{key("key"), key(k)}, {key("label"), QString::fromUtf16(label)}, {key("order"), ++order}});
    QJsonArray carrierList;
    for (const auto& [k, label] : carriers)
        carrierList.append(QJsonObject{{key("key"), key(k)}, {key("label"), QString::fromUtf16(label)}});
    return {{key("statuses"), statusList}, {key("carriers"), carrierList}};
}

QList<QJsonObject> StandinInvoices::seedInvoices(QDate today, const QList<QJsonObject>& customers,
                                                 const QList<QJsonObject>& products,
                                                 const QList<QJsonObject>& accounts,
                                                 const QList<QJsonObject>& cashBoxes)
{
    // The fixed seed makes the sequence repeat: the same day, customers, products and accounts
    // give the same invoices. Each draw uses up a part of the sequence, so adding, dropping or
    // moving one changes what comes after it.
    QRandomGenerator rng(1403);
    // The range runs from the first day of the Jalali month five months back up to today. The + 1
    // counts today in, since bounded leaves out its upper end.
    const QDate first = jalaliMonthStart(today, 5);
    const qint64 span = first.daysTo(today) + 1;
    const QCalendar jalali(QCalendar::System::Jalali);
    // Only the id, the phone and the staff flag matter here, because issuerOf reads nothing else.
    const StandinAccount owner{key("665f1c2a9b1e4a0012ab0001"), StandinAuth::ownerPhone, {}, false, {}, {}, {}, {}};
    const StandinAccount staff{key("665f1c2a9b1e4a0012ab0002"), StandinAuth::staffPhone, {}, true, {}, {}, {}, {}};
    QList<QJsonObject> activeProducts;
    for (const QJsonObject& product : products) {
        // A product without a status counts as active.
        if (product.value(key("status")).toString() != QLatin1String("inactive"))
            activeProducts.append(product);
    }
    // Without this the draw of a product below would pick from an empty list.
    if (activeProducts.isEmpty())
        return {};

    constexpr int count = 200;
    // The times are drawn and sorted before an invoice is made, so invoice numbers and ids rise
    // with the date of sale.
    QList<QDateTime> times;
    for (int i = 0; i < count; ++i) {
        const QDate day = first.addDays(rng.bounded(span));
        times.append(QDateTime(day, QTime(9 + rng.bounded(12), rng.bounded(60), rng.bounded(60))));
    }
    std::sort(times.begin(), times.end());

    QList<QJsonObject> invoices;
    for (int i = 0; i < count; ++i) {
        const QDateTime created = times[i];
        // Both the id and the number come from the position: i = 6 on a sale in the Jalali year
        // 1403 gives INV-1403-0007. The year is that of the sale, while the counter runs on across
        // a new year.
        QJsonObject invoice{{key("_id"), QStringLiteral("66b1a1ce%1").arg(i + 1, 16, 10, QLatin1Char('0'))},
                            {key("invoice_number"), QStringLiteral("INV-%1-%2")
                                                        .arg(jalali.partsFromDate(created.date()).year)
                                                        .arg(i + 1, 4, 10, QLatin1Char('0'))},
                            {key("created_at"), iso(created)},
                            {key("updated_at"), iso(created)},
                            {key("created_by"), issuerOf(rng.bounded(4) == 0 ? staff : owner)}};
        // About one sale in four has no customer; with no customers at hand, all of them are such
        // sales and the draw is skipped.
        const bool walkIn = customers.isEmpty() || rng.bounded(4) == 0;
        QJsonObject customer;
        if (walkIn) {
            invoice.insert(key("customer_id"), QJsonValue::Null);
        } else {
            customer = customers[rng.bounded(int(customers.size()))];
            invoice.insert(key("customer_id"), customerRef(customer));
        }

        // One to four lines are drawn independently, so a product can appear twice on an invoice.
        QJsonArray lines;
        const int lineCount = 1 + rng.bounded(4);
        for (int l = 0; l < lineCount; ++l) {
            const QJsonObject& product = activeProducts[rng.bounded(int(activeProducts.size()))];
            const QList<UnitInfo> units = unitsOf(product.value(key("unit_group")).toString());
            QString unitKey;
            double quantity = 1 + rng.bounded(5);
            // Quantities are fitted to the unit. A weight or volume unit with a factor of 1000 or
            // more gets 0.5 to 3 in half steps, a smaller one 100 to 900 in hundreds. Units of
            // other groups keep the 1 to 5 drawn above.
            if (!units.isEmpty()) {
                const UnitInfo& unit = units[rng.bounded(int(units.size()))];
                unitKey = unit.key;
                const QString group = product.value(key("unit_group")).toString();
                if ((group == QLatin1String("weight") || group == QLatin1String("volume")) && unit.factor >= 1000)
                    quantity = 0.5 * (1 + rng.bounded(6));
                else if (group == QLatin1String("weight") || group == QLatin1String("volume"))
                    quantity = 100.0 * (1 + rng.bounded(9));
            }
            QString variantId;
            QString variantTitle;
            // The variant's id is made up from the line's index and a number from 1 to 3, which
            // also picks the title. No variant price is passed, so the line takes the product's
            // price.
            if (product.value(key("has_variants")).toBool()) {
                const int v = 1 + rng.bounded(3);
                variantId = QStringLiteral("66c0a7a1%1%2").arg(l, 8, 10, QLatin1Char('0')).arg(v, 8, 10, QLatin1Char('0'));
                variantTitle = QStringList{QStringLiteral("کوچک"), QStringLiteral("متوسط"), QStringLiteral("بزرگ")}[v - 1];
            }
            lines.append(pricedLine(product, quantity, unitKey, variantId, variantTitle));
        }
        invoice.insert(key("items"), lines);
        // One invoice in five has a discount, between 10000 and 50000 in steps of 10000.
        invoice.insert(key("discount"), rng.bounded(5) == 0 ? 10000.0 * (1 + rng.bounded(5)) : 0.0);
        invoice.insert(key("tax"), 0.0);
        // The first settle needs a paid amount and yields the total from which the payments below
        // are drawn. A second one follows when the payments are known.
        invoice.insert(key("paid_amount"), 0.0);
        invoice.insert(key("payment_status"), key("pending"));
        settle(invoice);

        // Payments: about half paid, a fifth partly, a fifth open, the rest cancelled.
        const int kind = rng.bounded(20);
        // For an invoice of a customer, kinds 0 to 9 are paid in full, 10 to 13 in part, 14 to 17
        // left open and 18 and 19 cancelled. An invoice whose total is 0 gets no payment.
        const double total = number(invoice, "total");
        QJsonArray payments;
        QJsonArray summary;
        // Appends one payment to both lists under the same id: "payments" points at the account by
        // id, "summary" carries its name for display. `n` is the payment's number on this invoice
        // and must differ between calls, as the id and the time are derived from it.
        const auto pay = [&](double amount, int n) {
            // With both kinds of account present an even toss decides; with no cash boxes the
            // payment goes to a bank account.
            const bool bank = !accounts.isEmpty() && (cashBoxes.isEmpty() || rng.bounded(2) == 0);
            const QJsonObject& account = bank ? accounts[rng.bounded(int(accounts.size()))]
                                              : cashBoxes[rng.bounded(int(cashBoxes.size()))];
            const QString paymentId = QStringLiteral("66d0a9a1%1%2").arg(i + 1, 8, 10, QLatin1Char('0')).arg(n, 8, 10, QLatin1Char('0'));
            // The first payment falls 600 + 3600 seconds after the sale, which is 70 minutes, and
            // the second 130 minutes after it.
            const QString at = iso(created.addSecs(600 + n * 3600));
            payments.append(QJsonObject{
                {key("_id"), paymentId},
                {key("payment_method"), bank ? key("bank") : key("cash")},
                {key("amount"), amount},
                {key("method_details"), QJsonObject{{bank ? key("bank_id") : key("cashregister_id"), account.value(key("_id"))}}},
                {key("created_at"), at}});
            summary.append(QJsonObject{{key("_id"), paymentId},
                                       {key("amount"), amount},
                                       {key("created_at"), at},
                                       {key("payment_method"), bank ? key("bank") : key("cash")},
                                       {key("account_name"), account.value(key("name"))}});
        };
        // A sale without a customer has nobody to carry the debt, so it is paid in full for kinds
        // 10 to 15 as well.
        if (total > 0 && (kind < 10 || (walkIn && kind < 16))) {
            pay(total, 1);
        } else if (total > 0 && kind < 14) {
            // The first part is 20 to 70 percent of the total. A second one, in half the cases,
            // takes half of what is left: of 100000, 40000 and then 30000, so 30000 stays open and
            // the invoice remains partly paid.
            const double part = money(total * (2 + rng.bounded(6)) / 10.0);
            pay(part, 1);
            if (rng.bounded(2) == 0 && part < total - 1)
                pay(money((total - part) / 2), 2);
        } else if (kind >= 18) {
            // Set before the second settle, which keeps this status while refreshing the amounts.
            invoice.insert(key("payment_status"), key("canceled"));
        }
        // Kind 9 has already been paid in full above, so 5000 more makes it overpaid. It is
        // payment number 2, as 1 is taken.
        if (kind == 9 && total > 0) { // an overpaid one now and then
            pay(5000, 2);
        }
        // The paid amount is added up from the list itself, so the two cannot differ.
        double paid = 0;
        for (const QJsonValue& p : payments)
            paid += number(p.toObject(), "amount");
        invoice.insert(key("paid_amount"), paid);
        invoice.insert(key("payments"), payments);
        invoice.insert(key("payment_summary"), summary);
        settle(invoice);
        // What is left to settle falls due a month after the sale.
        if (number(invoice, "remaining_amount") > 0 && invoice.value(key("payment_status")) != key("canceled"))
            invoice.insert(key("due_date"), iso(QDateTime(created.date().addDays(30), QTime(12, 0))));

        // Shipping for some invoices of customers, in every status.
        if (!walkIn && rng.bounded(3) == 0) {
            // "canceled" is added for the draw only, since stepOrder does not hold it.
            const QStringList statuses = stepOrder() + QStringList{key("canceled")};
            const QString status = statuses[rng.bounded(int(statuses.size()))];
            const bool canceled = status == QLatin1String("canceled");
            // The number of steps passed. A cancelled shipment has been through one to three of
            // them, so it was stopped before "shipped"; otherwise the count includes the status
            // itself, and "shipped" at index 3 gives 4.
            const int reached = canceled ? 1 + rng.bounded(3) : int(stepOrder().indexOf(status)) + 1;
            QJsonArray history;
            for (int step = 0; step < reached; ++step) {
                // Steps are two hours apart, beginning half an hour after the sale. The fifth
                // comes after 8.5 hours, so the cancellation a full day later is the last entry in
                // its history.
                history.append(QJsonObject{{key("status"), stepOrder()[step]},
                                           {key("at"), iso(created.addSecs(1800 + step * 7200))}});
            }
            if (canceled)
                history.append(QJsonObject{{key("status"), status}, {key("at"), iso(created.addSecs(86400))}});
            QJsonObject shipping{{key("status"), status}, {key("history"), history}};
            const QStringList carriers{QStringLiteral("پیک"), QStringLiteral("tipax"), QStringLiteral("پست جمهوری اسلامی"),
                                       QStringLiteral("چاپار")};
            shipping.insert(key("carrier"), carriers[rng.bounded(int(carriers.size()))]);
            // A code appears from the fourth step on, when the parcel has been shipped.
            if (!canceled && reached >= 4)
                shipping.insert(key("tracking_code"), QStringLiteral("TR%1").arg(100000 + i * 7));
            // The empty id marks an address that was not taken from the saved ones.
            shipping.insert(key("address"), addressOf(customer, QString()));
            if (canceled)
                shipping.insert(key("canceled_at"), iso(created.addSecs(86400)));
            invoice.insert(key("shipping"), shipping);
            invoice.insert(key("delivery_date"), iso(QDateTime(created.date().addDays(2), QTime(12, 0))));
        }
        invoices.append(invoice);
    }
    // The newest first, as the list shows them without a sort.
    std::reverse(invoices.begin(), invoices.end());
    return invoices;
}

// ---------------------------------------------------------------- routes

namespace {

// The invoice's customer, account and balance bookkeeping over the other
// modules' collections.
struct Books {
    // A reference, so a Books object must not outlive the resources. It is made on the spot
    // wherever it is needed and holds no state of its own.
    StandinResources& resources;

    std::optional<QJsonObject> customer(const QString& id) const { return resources.collection(kCustomers).find(id); }

    // A customer's debt moves by `delta` (what the customer owes).
    void moveCustomerBalance(const QJsonValue& customerRef, double delta) const
    {
        // An invoice without a customer gives "" and nothing moves. Callers can therefore pass the
        // invoice's "customer_id" without checking it.
        const QString id = idOf(customerRef);
        if (id.isEmpty() || delta == 0)
            return;
        StandinCollection& customers = resources.collection(kCustomers);
        // `held` is a copy, so the new balance takes effect through replace. A customer who is no
        // longer in the collection is passed over without an error.
        if (std::optional<QJsonObject> held = customers.find(id)) {
            held->insert(key("balance"), number(*held, "balance") + delta);
            customers.replace(*held);
        }
    }
};

// Reads the items of a create or update body into priced lines, or a refusal.
std::variant<QJsonArray, StandinReply> linesFrom(const QJsonObject& body, StandinResources& resources)
{
    // Stops at the first item that fails and has changed no collection by then, so a refusal
    // leaves nothing to undo.
    const QJsonValue items = body.value(key("items"));
    if (!items.isArray() || items.toArray().isEmpty())
        return badRequest(QStringLiteral("فاکتور باید دست‌کم یک قلم کالا داشته باشد"));
    QJsonArray lines;
    for (const QJsonValue& element : items.toArray()) {
        const QJsonObject item = element.toObject();
        // The id has to be a text; an embedded product object reads as "" here. The price is taken
        // from the record found, and a price in the request is ignored.
        const std::optional<QJsonObject> product =
            resources.collection(kProducts).find(item.value(key("product_id")).toString());
        if (!product)
            return StandinReply::failure(404, QStringLiteral("محصول یافت نشد"));
        const QJsonValue quantity = item.value(key("quantity"));
        // Fractions are allowed, as in 0.5 of a large unit, but the quantity must be a JSON
        // number: the text "2" is refused.
        if (!quantity.isDouble() || quantity.toDouble() <= 0)
            return badRequest(QStringLiteral("تعداد کالا نامعتبر است"));
        const QString variantId = item.value(key("variant_id")).toString();
        // A variant is priced by its own sell price when it has one.
        QString variantTitle;
        std::optional<double> variantPrice;
        if (!variantId.isEmpty()) {
            // Each product's variants form a collection of their own, named by the product's path,
            // so a variant of another product is not found here.
            const std::optional<QJsonObject> variant =
                resources.collection(kProducts + u'/' + idOf(product->value(key("_id"))) + QStringLiteral("/variants"))
                    .find(variantId);
            if (!variant)
                return StandinReply::failure(404, QStringLiteral("تنوع یافت نشد"));
            variantTitle = variant->value(key("title")).toString(QStringLiteral("تنوع"));
            // Without a number here the optional stays empty and pricedLine falls back to the
            // product's price.
            if (variant->value(key("sell_price")).isDouble())
                variantPrice = number(*variant, "sell_price");
        }
        lines.append(pricedLine(*product, quantity.toDouble(), item.value(key("unit_key")).toString(), variantId,
                                variantTitle, variantPrice));
    }
    return lines;
}

// What the lines take from stock: smallest units by product and variant.
QMap<std::pair<QString, QString>, double> smallestQuantities(const QJsonArray& lines)
{
    // Lines of the same product and variant add up even when their units differ: 2 with a factor
    // of 1000 and 300 with a factor of 1 make 2300. Without this, two lines of one product could
    // not be compared with a rewritten order.
    QMap<std::pair<QString, QString>, double> quantities;
    for (const QJsonValue& element : lines) {
        const QJsonObject line = element.toObject();
        // A line without a usable factor counts as one smallest unit apiece, so the quantity does
        // not vanish from the sum.
        const double factor = number(line, "unit_factor") > 0 ? number(line, "unit_factor") : 1.0;
        quantities[{idOf(line.value(key("product_id"))), line.value(key("variant_id")).toString()}] +=
            number(line, "quantity") * factor;
    }
    return quantities;
}

// Moves the stock by what changed between the lines before and after a save
// (a new invoice has none before), each movement naming the invoice.
void moveSoldStock(StandinServer& server, const QJsonArray& before, const QJsonArray& after, const QString& invoiceNumber)
{
    // The stock module is optional; without it invoices work and no movement is recorded.
    auto* stock = server.module<StandinStock>();
    if (!stock)
        return;
    const auto old = smallestQuantities(before);
    const auto now = smallestQuantities(after);
    // Both sides are needed: a product dropped from the order is found only among the old keys, an
    // added one only among the new. Sorting comes first because unique removes only neighbouring
    // duplicates.
    auto keys = old.keys() + now.keys();
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const auto& [productId, variantId] : keys) {
        // Old minus new is the change of the stock: 2 sold before and 5 now gives -3, a "sale" of
        // three more. From 5 down to 2 gives +3, which goes back as "sale_cancel".
        const double delta = old.value({productId, variantId}) - now.value({productId, variantId});
        // Quantities are sums of doubles, so an unchanged product may leave a tiny remainder; it
        // must not become a movement.
        if (std::abs(delta) < 1e-9)
            continue;
        stock->moveStock(productId, variantId, delta, delta < 0 ? key("sale") : key("sale_cancel"),
                         QStringLiteral("فاکتور فروش ") + invoiceNumber);
    }
}

// Fills the invoice from the body, or returns the refusal. It writes as it goes, so after a
// refusal the invoice may be half changed; callers pass a local copy and store it only when
// nothing is returned.
std::optional<StandinReply> applyOrder(QJsonObject& invoice, const QJsonObject& body, StandinResources& resources)
{
    const QJsonValue customerId = body.value(key("customer_id"));
    // The body describes the whole order. On an edit, leaving out "customer_id" therefore detaches
    // the customer, just as a missing discount or tax becomes 0.
    if (customerId.isString() && !customerId.toString().isEmpty()) {
        const std::optional<QJsonObject> customer = resources.collection(kCustomers).find(customerId.toString());
        if (!customer)
            return StandinReply::failure(404, QStringLiteral("مشتری یافت نشد"));
        invoice.insert(key("customer_id"), customerRef(*customer));
    } else {
        invoice.insert(key("customer_id"), QJsonValue::Null);
    }
    for (const char* amount : {"discount", "tax"}) {
        const QJsonValue value = body.value(key(amount));
        // Absent and null are both accepted and stored as 0; a text or a negative number is
        // refused.
        if (!value.isUndefined() && !value.isNull() && (!value.isDouble() || value.toDouble() < 0))
            return badRequest(QStringLiteral("مبلغ تخفیف یا مالیات نامعتبر است"));
        invoice.insert(key(amount), value.toDouble(0));
    }
    auto lines = linesFrom(body, resources);
    if (auto* refusal = std::get_if<StandinReply>(&lines))
        return *refusal;
    invoice.insert(key("items"), std::get<QJsonArray>(lines));
    // Has to run before the check below, which compares the discount with the subtotal of the new
    // lines.
    settle(invoice);
    // Tax is left out of the comparison. A discount equal to the subtotal is allowed.
    if (number(invoice, "discount") > number(invoice, "subtotal"))
        return badRequest(QStringLiteral("تخفیف از جمع فاکتور بیشتر است"));
    return std::nullopt;
}

// Sets the shipping fields of `body` on the invoice, or a refusal.
std::optional<StandinReply> applyShipping(QJsonObject& invoice, const QJsonObject& body, StandinResources& resources,
                                          bool starting)
{
    const bool has = invoice.value(key("shipping")).isObject();
    QJsonObject shipping = invoice.value(key("shipping")).toObject();
    // A shipment stored without a status counts as "registered"; nullopt means there is no
    // shipment yet, which canMove treats as a start.
    const std::optional<QString> current = has ? std::optional<QString>(shipping.value(key("status")).toString(key("registered")))
                                               : std::nullopt;
    const QString now = nowIso();
    QString status = body.value(key("status")).toString();
    // A new shipment starts as "registered" unless the body names another status.
    if (!has && status.isEmpty())
        status = key("registered");
    // Outside of creating an invoice, a shipment begins only when the body has a "status" field.
    // Sending just a carrier for an invoice without a shipment is refused, while {"status":
    // "confirmed"} starts one at that step.
    if (!has && !starting && body.value(key("status")).isUndefined())
        return badRequest(QStringLiteral("این فاکتور ارسالی ندارد"));
    // Sending the current status again is no move: it is not refused, and neither the history nor
    // the times change. A form can thus send its status along with another edit.
    if (!status.isEmpty() && status != current) {
        if (!canMove(current, status))
            return badRequest(QStringLiteral("تغییر وضعیت ارسال مجاز نیست"));
        // The history gains one entry for each accepted move, with the same time as the field set
        // below for that status.
        QJsonArray history = shipping.value(key("history")).toArray();
        history.append(QJsonObject{{key("status"), status}, {key("at"), now}});
        shipping.insert(key("history"), history);
        shipping.insert(key("status"), status);
        if (status == QLatin1String("canceled"))
            shipping.insert(key("canceled_at"), now);
        if (status == QLatin1String("shipped"))
            shipping.insert(key("shipped_at"), now);
        if (status == QLatin1String("delivered"))
            shipping.insert(key("delivered_at"), now);
    }
    // Null clears a field, a text replaces it after trimming, and a missing or otherwise typed
    // value leaves it as it was.
    for (const char* field : {"carrier", "tracking_code", "note"}) {
        const QJsonValue value = body.value(key(field));
        if (value.isNull())
            shipping.remove(key(field));
        else if (value.isString())
            shipping.insert(key(field), value.toString().trimmed());
    }
    if (const QJsonValue addressId = body.value(key("address_id")); addressId.isString()) {
        // The address is built anew and replaces the earlier one whole, so no field of the old
        // address lingers. The saved fields are copied, and later edits of the saved address do
        // not reach this shipment. An unknown id leaves an address with nothing but the id.
        QJsonObject address{{key("address_id"), addressId}};
        if (std::optional<QJsonObject> saved = resources.collection(kAddresses).find(addressId.toString())) {
            for (const char* field : {"receiver_name", "receiver_phone", "province", "city", "address", "postal_code", "plate", "unit"}) {
                if (saved->contains(key(field)))
                    address.insert(key(field), saved->value(key(field)));
            }
        }
        shipping.insert(key("address"), address);
    }
    // The delivery date is kept on the invoice itself, beside the shipment, although it arrives in
    // the same body.
    const QJsonValue delivery = body.value(key("delivery_date"));
    if (delivery.isNull())
        invoice.remove(key("delivery_date"));
    else if (delivery.isString())
        invoice.insert(key("delivery_date"), delivery);
    // `shipping` is a copy of the nested object, so it has to be put back for the changes to
    // count.
    invoice.insert(key("shipping"), shipping);
    return std::nullopt;
}

} // namespace

// Seeds the collections and registers the routes. The products must be in their collection before
// this runs, because the sample invoices are priced from them and none are made without an active
// product.
void StandinInvoices::install(StandinServer& server)
{
    // Kept for issueServiceInvoice and payInvoice, which are not route handlers and have no other
    // way to the server.
    m_server = &server;
    StandinResources& resources = server.resources();
    // Each of these collections is filled only while it is empty, so records placed there earlier
    // are kept and used for the sample invoices.
    if (resources.collection(kCustomers).size() == 0)
        resources.collection(kCustomers).seed(seedCustomers());
    if (resources.collection(kBanks).size() == 0)
        resources.collection(kBanks).seed(seedBankAccounts());
    if (resources.collection(kCashBoxes).size() == 0)
        resources.collection(kCashBoxes).seed(seedCashBoxes());
    StandinCollectionOptions options;
    options.searchFields = {key("invoice_number"), key("customer_id.name"), key("customer_id.phone")};
    options.exportColumns = {{QStringLiteral("شماره فاکتور"), key("invoice_number")},
                             {QStringLiteral("مشتری"), key("customer_id.name")},
                             {QStringLiteral("مبلغ کل"), key("total")},
                             {QStringLiteral("پرداخت‌شده"), key("paid_amount")},
                             {QStringLiteral("مانده"), key("remaining_amount")},
                             {QStringLiteral("وضعیت پرداخت"), key("payment_status")},
                             {QStringLiteral("تاریخ"), key("created_at")}};
    // Several handlers below hold this reference, so the collection must last as long as the
    // routes do.
    StandinCollection& invoices = resources.collection(kInvoices, options);
    QList<QJsonObject> customers = resources.collection(kCustomers).records();
    // seedInvoices picks customers by position, so the list is put in a fixed order first.
    // Otherwise the fixed random sequence could pair invoices with other customers from one start
    // to the next.
    std::sort(customers.begin(), customers.end(),
              [](const QJsonObject& a, const QJsonObject& b) { return a.value(key("_id")).toString() < b.value(key("_id")).toString(); });
    const QList<QJsonObject> seeded = seedInvoices(QDate::currentDate(), customers, resources.collection(kProducts).records(),
                                                   resources.collection(kBanks).records(),
                                                   resources.collection(kCashBoxes).records());
    invoices.seed(seeded);
    Books books{resources};
    // Brings the customers' balances in line with the sample invoices: what remains on an invoice
    // is owed by its customer, unless the invoice is cancelled.
    for (const QJsonObject& invoice : seeded) {
        if (invoice.value(key("payment_status")).toString() != QLatin1String("canceled"))
            books.moveCustomerBalance(invoice.value(key("customer_id")), number(invoice, "remaining_amount"));
    }

    // The account of a request, or the refusal; staff need "invoice.<action>".
    const auto allowed = [&server](const StandinRequest& request, const char* action)
        -> std::variant<const StandinAccount*, StandinReply> {
        // Handlers get either the account or a finished refusal, and have to return the latter
        // before doing anything else.
        const StandinAccount* account = server.auth().authenticate(request);
        if (!account)
            return StandinAuth::unauthorized();
        // A null action asks for a signed-in account and no more. The permission is looked up for
        // staff; an owner passes without one.
        if (action && account->isStaff && !account->permissions.contains(QStringLiteral("invoice.") + key(action)))
            return StandinReply::failure(403, QStringLiteral("دسترسی ندارید"));
        return account;
    };
    // The first captured group is the invoice's id. The result is a copy, to be stored again
    // through `save`.
    const auto find = [&invoices](const StandinRequest& request) {
        return invoices.find(request.captures.value(0));
    };
    // Takes the invoice by value, stamps it and returns the stamped copy, so the answer shows the
    // same "updated_at" as the stored record.
    const auto save = [&invoices](QJsonObject invoice) {
        invoice.insert(key("updated_at"), nowIso());
        invoices.replace(invoice);
        return invoice;
    };
    const auto notFound = [] { return StandinReply::failure(404, QStringLiteral("فاکتور یافت نشد")); };

    // The pattern of the single-invoice route below would match this path too, with
    // "shipping-meta" as the id.
    server.route("GET", QStringLiteral("/invoice/shipping-meta"), [allowed](const StandinRequest& request) {
        auto account = allowed(request, nullptr);
        if (auto* refusal = std::get_if<StandinReply>(&account))
            return *refusal;
        return dataReply(shippingMeta());
    });

    server.route("GET", QStringLiteral("/invoice"), [&invoices, allowed](const StandinRequest& request) {
        auto account = allowed(request, nullptr);
        if (auto* refusal = std::get_if<StandinReply>(&account))
            return *refusal;
        // The collection's search and filters, with the invoice's own filters
        // put in its terms.
        QList<std::pair<QString, QString>> query;
        // A missing shipment cannot be asked for as a field's value, so "none" is remembered here
        // and applied to the rows after the search.
        bool withoutShipping = false;
        for (const auto& [name, value] : request.query) {
            if (name == QLatin1String("shipping_status")) {
                if (value == QLatin1String("none"))
                    withoutShipping = true;
                else if (!value.isEmpty())
                    query.append({key("shipping.status"), value});
            } else if (name == QLatin1String("date_range")) {
                // A preset is turned into the two date filters of the collection. An unknown one
                // adds no filter, so the list comes back unrestricted by date.
                if (auto range = presetRange(value, QDate::currentDate())) {
                    query.append({key("from_date"), range->first.toString(Qt::ISODate)});
                    query.append({key("to_date"), range->second.toString(Qt::ISODate)});
                }
            } else {
                query.append({name, value});
            }
        }
        QList<QJsonObject> rows = invoices.select(query);
        // Done before the paging, so that the total and the page count in "meta" match the
        // filtered list.
        if (withoutShipping)
            rows.removeIf([](const QJsonObject& invoice) { return invoice.value(key("shipping")).isObject(); });
        // A missing, zero, negative or unreadable value falls back to the default, which keeps the
        // division by `limit` below from meeting a zero.
        const auto positive = [&request](const char* name, int fallback) {
            bool ok = false;
            const int value = request.queryValue(key(name)).value_or(QString()).toInt(&ok);
            return ok && value > 0 ? value : fallback;
        };
        const qsizetype page = positive("page", 1);
        const qsizetype limit = positive("limit", 10);
        QJsonArray data;
        // Page 3 with a limit of 10 over 25 rows runs from 20 to 24, and the page count is (25 +
        // 9) / 10 = 3. A page past the end gives an empty list, and an empty result still reports
        // one page.
        for (qsizetype i = (page - 1) * limit; i < std::min(rows.size(), page * limit); ++i)
            data.append(rows[i]);
        const QJsonObject meta{{key("total"), rows.size()}, {key("page"), page}, {key("limit"), limit},
                               {key("pages"), std::max<qsizetype>(1, (rows.size() + limit - 1) / limit)}};
        return StandinReply::json(QJsonObject{{key("success"), true}, {key("data"), data}, {key("meta"), meta}});
    });

    server.route("GET", QStringLiteral("/invoice/([^/]+)"), [&server, allowed, find, notFound](const StandinRequest& request) {
        // The pattern catches "/invoice/export" as well, so that word is handed to the generic
        // handler instead of being looked up as an id.
        if (request.captures.value(0) == QLatin1String("export"))
            return server.resources().handle(request);
        auto account = allowed(request, nullptr);
        if (auto* refusal = std::get_if<StandinReply>(&account))
            return *refusal;
        const std::optional<QJsonObject> invoice = find(request);
        return invoice ? dataReply(*invoice) : notFound();
    });

    server.route("POST", QStringLiteral("/invoice"), [&server, &resources, &invoices, allowed](const StandinRequest& request) {
        auto account = allowed(request, "add");
        if (auto* refusal = std::get_if<StandinReply>(&account))
            return *refusal;
        const std::optional<QJsonObject> body = bodyOf(request);
        if (!body)
            return badRequest(QStringLiteral("بدنه درخواست نامعتبر است"));
        // The payment fields are set before applyOrder, since settle reads the paid amount and the
        // status. Payments in the request are not taken over; money comes in through the payments
        // route.
        QJsonObject invoice{{key("paid_amount"), 0.0},
                            {key("payments"), QJsonArray()},
                            {key("payment_summary"), QJsonArray()},
                            {key("payment_status"), key("pending")},
                            {key("created_by"), issuerOf(*std::get<const StandinAccount*>(account))}};
        if (auto refusal = applyOrder(invoice, *body, resources))
            return *refusal;
        // Nothing has been stored up to here, so a refused shipment also means that no invoice is
        // created.
        if (body->value(key("shipping")).isObject()) {
            if (auto refusal = applyShipping(invoice, body->value(key("shipping")).toObject(), resources, true))
                return *refusal;
            // Applied after applyShipping, so a date at the top level of the body wins over one
            // inside "shipping".
            if (body->value(key("delivery_date")).isString())
                invoice.insert(key("delivery_date"), body->value(key("delivery_date")));
        }
        const QCalendar jalali(QCalendar::System::Jalali);
        // The counter is the number of invoices held plus one, padded to four digits: with 200
        // held, the next ends in 0201.
        invoice.insert(key("invoice_number"), QStringLiteral("INV-%1-%2")
                                                 .arg(jalali.partsFromDate(QDate::currentDate()).year)
                                                 .arg(invoices.size() + 1, 4, 10, QLatin1Char('0')));
        // The record returned by insert is the one used from here on, for the bookkeeping and for
        // the answer.
        invoice = invoices.insert(invoice);
        Books{resources}.moveCustomerBalance(invoice.value(key("customer_id")), number(invoice, "remaining_amount"));
        // With no lines before, everything on the invoice counts as newly sold.
        moveSoldStock(server, QJsonArray(), invoice.value(key("items")).toArray(), invoice.value(key("invoice_number")).toString());
        return StandinReply::json(201, QJsonObject{{key("success"), true}, {key("data"), invoice}});
    });

    server.route("PATCH", QStringLiteral("/invoice/([^/]+)"), [&server, &resources, allowed, find, save, notFound](const StandinRequest& request) {
        auto account = allowed(request, "update");
        if (auto* refusal = std::get_if<StandinReply>(&account))
            return *refusal;
        std::optional<QJsonObject> invoice = find(request);
        if (!invoice)
            return notFound();
        if (invoice->value(key("payment_status")).toString() == QLatin1String("canceled"))
            return badRequest(QStringLiteral("فاکتور لغو شده قابل ویرایش نیست"));
        const std::optional<QJsonObject> body = bodyOf(request);
        if (!body)
            return badRequest(QStringLiteral("بدنه درخواست نامعتبر است"));
        // These three must be read before applyOrder overwrites the invoice; they are what the
        // bookkeeping below takes back.
        const QJsonValue oldCustomer = invoice->value(key("customer_id"));
        const double oldRemaining = number(*invoice, "remaining_amount");
        const QJsonArray oldLines = invoice->value(key("items")).toArray();
        if (auto refusal = applyOrder(*invoice, *body, resources))
            return *refusal;
        Books books{resources};
        // The old debt comes off the old customer and the new one goes onto the new customer. For
        // the same customer, 50000 and then 80000 nets 30000 more; for a changed one, the debt
        // moves over. It follows applyOrder, so a refused edit leaves the balances alone.
        books.moveCustomerBalance(oldCustomer, -oldRemaining);
        books.moveCustomerBalance(invoice->value(key("customer_id")), number(*invoice, "remaining_amount"));
        moveSoldStock(server, oldLines, invoice->value(key("items")).toArray(), invoice->value(key("invoice_number")).toString());
        return dataReply(save(*invoice));
    });

    server.route("DELETE", QStringLiteral("/invoice/([^/]+)"), [&resources, &invoices, allowed, find, notFound](const StandinRequest& request) {
        auto account = allowed(request, "delete");
        if (auto* refusal = std::get_if<StandinReply>(&account))
            return *refusal;
        const std::optional<QJsonObject> invoice = find(request);
        if (!invoice)
            return notFound();
        const QString status = invoice->value(key("payment_status")).toString();
        // Cancelled invoices fail this test too, as their status is not "pending".
        if (status != QLatin1String("pending") || number(*invoice, "paid_amount") > 0)
            return badRequest(QStringLiteral("فقط فاکتور بدون پرداخت قابل حذف است"));
        // The debt is lifted by what remained, which is the amount that was added for this
        // invoice.
        Books{resources}.moveCustomerBalance(invoice->value(key("customer_id")), -number(*invoice, "remaining_amount"));
        invoices.remove(invoice->value(key("_id")).toString());
        return StandinReply::json(QJsonObject{{key("success"), true}, {key("message"), QStringLiteral("فاکتور حذف شد")}});
    });

    server.route("PATCH", QStringLiteral("/invoice/([^/]+)/cancel"), [&server, &resources, allowed, find, save, notFound](const StandinRequest& request) {
        auto account = allowed(request, "cancel");
        if (auto* refusal = std::get_if<StandinReply>(&account))
            return *refusal;
        std::optional<QJsonObject> invoice = find(request);
        if (!invoice)
            return notFound();
        const QString status = invoice->value(key("payment_status")).toString();
        // Guards the bookkeeping as well as the message: the remaining amount stays on a cancelled
        // invoice, so a second pass would take the debt off and return the stock again.
        if (status == QLatin1String("canceled"))
            return badRequest(QStringLiteral("فاکتور قبلاً لغو شده است"));
        if (number(*invoice, "paid_amount") > 0)
            return badRequest(QStringLiteral("فاکتوری که پرداخت دارد قابل لغو نیست"));
        Books{resources}.moveCustomerBalance(invoice->value(key("customer_id")), -number(*invoice, "remaining_amount"));
        // The stock the invoice took goes back.
        moveSoldStock(server, invoice->value(key("items")).toArray(), QJsonArray(),
                      invoice->value(key("invoice_number")).toString());
        // settle keeps this status from now on, and the edit and payment routes refuse the invoice
        // because of it.
        invoice->insert(key("payment_status"), key("canceled"));
        return dataReply(save(*invoice));
    });

    server.route("PATCH", QStringLiteral("/invoice/([^/]+)/payments"), [this, &resources, allowed, find, save, notFound](const StandinRequest& request) {
        auto account = allowed(request, "payment");
        if (auto* refusal = std::get_if<StandinReply>(&account))
            return *refusal;
        // A repeated key (a retry of one press) gets the first answer again.
        const QString idempotencyKey = QString::fromLatin1(request.header("Idempotency-Key"));
        // Looked up before the other checks, because after the first payment the remaining amount
        // has shrunk and a repeat could be refused or counted twice.
        if (!idempotencyKey.isEmpty()) {
            if (const auto it = m_paymentAnswers.constFind(idempotencyKey); it != m_paymentAnswers.cend())
                return *it;
        }
        std::optional<QJsonObject> invoice = find(request);
        if (!invoice)
            return notFound();
        if (invoice->value(key("payment_status")).toString() == QLatin1String("canceled"))
            return badRequest(QStringLiteral("فاکتور لغو شده قابل پرداخت نیست"));
        // A malformed body is treated as empty here and is then refused for its missing payment
        // method.
        const QJsonObject body = bodyOf(request).value_or(QJsonObject());
        const QString method = body.value(key("payment_method")).toString();
        if (method != QLatin1String("bank") && method != QLatin1String("cash"))
            return badRequest(QStringLiteral("روش پرداخت نامعتبر است"));
        const QJsonValue amountValue = body.value(key("amount"));
        const double amount = amountValue.toDouble();
        if (!amountValue.isDouble() || amount <= 0)
            return badRequest(QStringLiteral("مبلغ پرداخت نامعتبر است"));
        if (amount > number(*invoice, "remaining_amount"))
            return badRequest(QStringLiteral("مبلغ پرداخت از مانده فاکتور بیشتر است"));
        const bool bank = method == QLatin1String("bank");
        const QString idKey = bank ? key("bank_id") : key("cashregister_id");
        // The id is expected under the name that fits the method, as in {"method_details":
        // {"bank_id": "..."}}. A bank payment that sends only "cashregister_id" is refused.
        const QJsonValue accountId = body.value(key("method_details")).toObject().value(idKey);
        StandinCollection& accounts = resources.collection(bank ? kBanks : kCashBoxes);
        std::optional<QJsonObject> target = accountId.isString() ? accounts.find(accountId.toString()) : std::nullopt;
        if (!target)
            return badRequest(bank ? QStringLiteral("حساب بانکی مشخص نیست") : QStringLiteral("صندوق مشخص نیست"));

        // The money goes in through the books' one movement, so the account's
        // history gets its row and its balance keeps adding up with it.
        auto paid = payInvoice(invoice->value(key("_id")).toString(), method, accountId.toString(), amount);
        // payInvoice finds and stores its own copy, so the `invoice` held here is out of date
        // afterwards; the answer uses the one it returns.
        if (auto* refusal = std::get_if<QString>(&paid))
            return badRequest(*refusal);
        const StandinReply reply = dataReply(QJsonObject{{key("invoice"), std::get<QJsonObject>(paid)}});
        // Refusals return earlier and are not remembered, so a corrected request may use the same
        // key.
        if (!idempotencyKey.isEmpty())
            m_paymentAnswers.insert(idempotencyKey, reply);
        return reply;
    });

    server.route("PATCH", QStringLiteral("/invoice/([^/]+)/shipping"), [&resources, allowed, find, save, notFound](const StandinRequest& request) {
        auto account = allowed(request, "update");
        if (auto* refusal = std::get_if<StandinReply>(&account))
            return *refusal;
        std::optional<QJsonObject> invoice = find(request);
        if (!invoice)
            return notFound();
        const std::optional<QJsonObject> body = bodyOf(request);
        // An empty object is refused along with a malformed one, as it would only renew the
        // "updated_at" stamp.
        if (!body || body->isEmpty())
            return badRequest(QStringLiteral("تغییری برای ارسال فرستاده نشد"));
        // The last argument says that this is not the creation of an invoice, so a shipment can be
        // started here only by sending a status.
        if (auto refusal = applyShipping(*invoice, *body, resources, false))
            return *refusal;
        return dataReply(save(*invoice));
    });

    server.route("GET", QStringLiteral("/invoice/([^/]+)/shipping/share"), [&server, allowed, find, save, notFound](const StandinRequest& request) {
        auto account = allowed(request, nullptr);
        if (auto* refusal = std::get_if<StandinReply>(&account))
            return *refusal;
        std::optional<QJsonObject> invoice = find(request);
        if (!invoice)
            return notFound();
        QJsonObject shipping = invoice->value(key("shipping")).toObject();
        if (shipping.isEmpty())
            return badRequest(QStringLiteral("این فاکتور ارسالی ندارد"));
        const QString status = shipping.value(key("status")).toString(key("registered"));
        const QString trackingUrl = server.origin() + QStringLiteral("/t/") + invoice->value(key("_id")).toString();
        // The receiver's phone comes first, as the parcel may go to someone other than the buyer.
        // When neither is known, the answer has no "phone" field.
        QString phone = shipping.value(key("address")).toObject().value(key("receiver_phone")).toString();
        if (phone.isEmpty())
            phone = invoice->value(key("customer_id")).toObject().value(key("phone")).toString();
        // Both values go in with one call of arg, so a percent sign in the first cannot be taken
        // for a place marker.
        QString text = QStringLiteral("سفارش %1 شما: %2").arg(invoice->value(key("invoice_number")).toString(), statusLabel(status));
        const QString code = shipping.value(key("tracking_code")).toString();
        if (!code.isEmpty())
            text += QStringLiteral("\nکد رهگیری: ") + code;
        text += QStringLiteral("\nپیگیری: ") + trackingUrl;
        QJsonObject data{{key("tracking_url"), trackingUrl},
                         {key("text"), text},
                         {key("status"), status},
                         {key("status_label"), statusLabel(status)}};
        if (!phone.isEmpty())
            data.insert(key("phone"), phone);
        // The link needs both a code and this exact carrier key; a carrier stored under its
        // Persian label does not get one.
        if (!code.isEmpty() && shipping.value(key("carrier")).toString() == QLatin1String("tipax"))
            data.insert(key("carrier_tracking_url"), QString(server.origin() + QStringLiteral("/carrier/tipax/") + code));
        // Although this is a GET, it changes the record: the time of sharing is noted, and `save`
        // renews "updated_at" as well.
        shipping.insert(key("last_shared_at"), nowIso());
        invoice->insert(key("shipping"), shipping);
        save(*invoice);
        return dataReply(data);
    });
}

// Bills a service that is not in the catalogue. It adds the customer's debt as the create route
// does, but moves no stock, since its one line has no product.
QJsonObject StandinInvoices::issueServiceInvoice(const StandinAccount& account, const QString& customerId,
                                                 const QString& title, double price, double discount)
{
    // Held to the end, so the count behind the invoice number and the insert that follows belong
    // together.
    std::scoped_lock lock(m_server->mutex());
    StandinResources& resources = m_server->resources();
    StandinCollection& invoices = resources.collection(kInvoices);
    QJsonObject invoice{{key("paid_amount"), 0.0},
                        {key("payments"), QJsonArray()},
                        {key("payment_summary"), QJsonArray()},
                        {key("payment_status"), key("pending")},
                        {key("created_by"), issuerOf(account)},
                        {key("discount"), money(discount)},
                        {key("tax"), 0.0},
                        {key("items"), QJsonArray{QJsonObject{{key("product_id"), QJsonValue::Null},
                                                              {key("name"), title},
                                                              {key("quantity"), 1},
                                                              {key("unit_factor"), 1},
                                                              {key("price"), money(price)}}}}};
    // An empty or unknown customer id does not fail here: the invoice is issued without a
    // customer, and no balance moves.
    const std::optional<QJsonObject> customer = customerId.isEmpty() ? std::nullopt : Books{resources}.customer(customerId);
    invoice.insert(key("customer_id"), customer ? QJsonValue(customerRef(*customer)) : QJsonValue::Null);
    // With a price of 50000 and a discount of 80000 the total is 0 and the status stays "pending".
    settle(invoice);
    const QCalendar jalali(QCalendar::System::Jalali);
    invoice.insert(key("invoice_number"), QStringLiteral("INV-%1-%2")
                                             .arg(jalali.partsFromDate(QDate::currentDate()).year)
                                             .arg(invoices.size() + 1, 4, 10, QLatin1Char('0')));
    invoice = invoices.insert(invoice);
    Books{resources}.moveCustomerBalance(invoice.value(key("customer_id")), number(invoice, "remaining_amount"));
    return invoice;
}

// Returns the invoice as stored after the payment, or the message of a refusal. The checks come
// before the first change, so a refusal leaves the account, the customer and the invoice as they
// were.
std::variant<QJsonObject, QString> StandinInvoices::payInvoice(const QString& invoiceId, const QString& method,
                                                               const QString& accountId, double amount)
{
    std::scoped_lock lock(m_server->mutex());
    StandinResources& resources = m_server->resources();
    StandinCollection& invoices = resources.collection(kInvoices);
    std::optional<QJsonObject> invoice = invoices.find(invoiceId);
    if (!invoice)
        return QStringLiteral("فاکتور یافت نشد");
    const bool bank = method == QLatin1String("bank");
    if (!bank && method != QLatin1String("cash"))
        return QStringLiteral("روش پرداخت نامعتبر است");
    // Paying more than what remains is refused, so a payment made here cannot turn an invoice
    // "overpaid".
    if (amount <= 0 || amount > number(*invoice, "remaining_amount"))
        return QStringLiteral("مبلغ پرداخت نامعتبر است");
    StandinCollection& accounts = resources.collection(bank ? kBanks : kCashBoxes);
    std::optional<QJsonObject> target = accounts.find(accountId);
    if (!target)
        return bank ? QStringLiteral("حساب بانکی مشخص نیست") : QStringLiteral("صندوق مشخص نیست");
    const QString description = QStringLiteral("پرداخت فاکتور ") + invoice->value(key("invoice_number")).toString();
    auto* books = m_server->module<StandinMoney>();
    // The money module is tried first. If it is absent or its move does not succeed, the amount is
    // added to the account's "final_balance" directly. One path or the other credits the account,
    // not both.
    if (!books || !books->move(bank ? StandinMoney::Account::bank : StandinMoney::Account::cashBox, accountId,
                               QStringLiteral("deposit"), amount, description)) {
        target->insert(key("final_balance"), number(*target, "final_balance") + amount);
        accounts.replace(*target);
    }
    // The customer owes less by what was paid, which keeps the balance in step with the drop in
    // the remaining amount.
    Books{resources}.moveCustomerBalance(invoice->value(key("customer_id")), -amount);
    const QString idKey = bank ? key("bank_id") : key("cashregister_id");
    // One id for both lists below, so an entry in the summary can be matched with its payment.
    const QString paymentId = StandinCollection::newId();
    const QString now = nowIso();
    QJsonArray payments = invoice->value(key("payments")).toArray();
    payments.append(QJsonObject{{key("_id"), paymentId},
                                {key("payment_method"), method},
                                {key("amount"), amount},
                                {key("method_details"), QJsonObject{{idKey, accountId}}},
                                {key("created_at"), now}});
    QJsonArray summary = invoice->value(key("payment_summary")).toArray();
    // The account's name is copied into the summary, so renaming the account later does not alter
    // past payments.
    summary.append(QJsonObject{{key("_id"), paymentId},
                               {key("amount"), amount},
                               {key("created_at"), now},
                               {key("payment_method"), method},
                               {key("account_name"), target->value(key("name"))}});
    invoice->insert(key("payments"), payments);
    invoice->insert(key("payment_summary"), summary);
    // Has to come before settle, which derives the rest from it. With a total of 300000 and 100000
    // already paid, another 200000 makes 300000: nothing remains and the status becomes "paid".
    invoice->insert(key("paid_amount"), number(*invoice, "paid_amount") + amount);
    settle(*invoice);
    invoice->insert(key("updated_at"), now);
    invoices.replace(*invoice);
    return *invoice;
}
