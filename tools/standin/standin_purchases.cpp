/*
 * Fills a collection with generated purchase invoices and answers the HTTP routes that list, show,
 * delete, date, receive and cancel them. install seeds it from suppliers, products and bank
 * accounts, then registers handlers that find a purchase, edit a copy and write it back. Goods
 * move through the stock module, and the purchase's stock_applied flag records whether they are
 * in, so one delivery is not counted twice. Receive and cancel share a table of kept answers
 * looked up by idempotency key. The calendar part turns the same records into receipt and
 * settlement events.
 */
#include "tools/standin/standin_purchases.h"

#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_catalog.h"
#include "tools/standin/standin_invoices.h"
#include "tools/standin/standin_resources.h"
#include "tools/standin/standin_stock.h"

#include <QCalendar>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <variant>

namespace {

const QString kPurchases = QStringLiteral("/purchaseinvoice");
// Suppliers are records of the customer collection, so a supplier_id points at a customer.
const QString kSuppliers = QStringLiteral("/customer");
const QString kProductPath = QStringLiteral("/product");
const QString kBankPath = QStringLiteral("/bank");

QString field(const char* text)
{
    // Latin-1 is enough for the ASCII keys and status words; Persian text must go through
    // QStringLiteral, because its UTF-8 bytes would each become a separate wrong character here.
    return QString::fromLatin1(text);
}

QString isoOf(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

double amountAt(const QJsonObject& object, const char* name)
{
    return object.value(field(name)).toDouble();
}

QString refId(const QJsonValue& value)
{
    // A reference is either a plain id string or an embedded object with an _id. A missing or null
    // value gives an empty string, which stockHeld takes to mean no variant.
    return value.isObject() ? value.toObject().value(field("_id")).toString() : value.toString();
}

StandinReply answerWith(const QJsonValue& data)
{
    return StandinReply::json(QJsonObject{{field("success"), true}, {field("data"), data}});
}

QDateTime readTime(const QJsonValue& value)
{
    // A missing or unparsable value gives an invalid QDateTime; callers test isValid() before
    // using it.
    const QDateTime parsed = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    return parsed.isValid() ? parsed.toLocalTime() : QDateTime();
}

// The unit of `group` with the largest factor (a box, a kilogram...), or none.
std::optional<std::pair<QJsonObject, double>> largestUnit(const QString& group)
{
    std::optional<std::pair<QJsonObject, double>> best;
    for (const QJsonValue& g : StandinCatalog::unitGroupsAnswer().value(field("data")).toArray()) {
        if (g.toObject().value(field("key")).toString() != group)
            continue;
        for (const QJsonValue& u : g.toObject().value(field("units")).toArray()) {
            const double factor = u.toObject().value(field("factor")).toDouble(1);
            // The strict comparison keeps the first unit on a tie. With factors 1, 12 and 144 the
            // unit of 144 wins; an unknown group, or one without units, leaves best empty.
            if (!best || factor > best->second)
                best = std::pair{u.toObject(), factor};
        }
    }
    return best;
}

// What the lines put into stock: smallest units by product and variant.
QMap<std::pair<QString, QString>, double> smallestUnits(const QJsonArray& lines)
{
    QMap<std::pair<QString, QString>, double> quantities;
    for (const QJsonValue& element : lines) {
        const QJsonObject line = element.toObject();
        // A missing, zero or negative factor counts as 1, so the quantity is taken as smallest
        // units.
        const double factor = amountAt(line, "unit_factor") > 0 ? amountAt(line, "unit_factor") : 1.0;
        // Lines for the same product and variant add up under one key: 2 boxes of 12 and 3 single
        // pieces give 27. takeOut depends on the sum, since two lines checked apart could each fit
        // a stock that cannot cover both.
        quantities[{refId(line.value(field("product_id"))), refId(line.value(field("variant_id")))}] +=
            amountAt(line, "quantity") * factor;
    }
    return quantities;
}

// The stock a product or variant holds now, in smallest units.
double stockHeld(StandinResources& resources, const QString& productId, const QString& variantId)
{
    // A variant's stock is kept in a collection under its product's path, so the path and the id
    // to look up must change together.
    const QString path = variantId.isEmpty() ? kProductPath : kProductPath + u'/' + productId + QStringLiteral("/variants");
    const std::optional<QJsonObject> holder = resources.collection(path).find(variantId.isEmpty() ? productId : variantId);
    // An unknown product or variant counts as holding 0, so takeOut refuses to take a positive
    // quantity from it.
    return holder ? amountAt(*holder, "current_stock") : 0;
}

// An amount bound as a shop owner types it: Persian or Arabic-Indic digits
// count as digits, group separators are dropped; anything else is no bound.
std::optional<double> amountBound(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    QString plain;
    for (const QChar c : text->trimmed()) {
        if (c.unicode() >= 0x06F0 && c.unicode() <= 0x06F9)
            plain += QChar(u'0' + (c.unicode() - 0x06F0));
        else if (c.unicode() >= 0x0660 && c.unicode() <= 0x0669)
            plain += QChar(u'0' + (c.unicode() - 0x0660));
        else if (c != u',' && c != QChar(0x066C))
            plain += c;
    }
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Keeps the purchases whose "total" lies within "min_total" and "max_total".
void keepTotalsWithin(QList<QJsonObject>& rows, const std::optional<QString>& min, const std::optional<QString>& max)
{
    const std::optional<double> low = amountBound(min);
    const std::optional<double> high = amountBound(max);
    // Both ends are included: with bounds 1000 and 5000, totals of 1000 and 5000 stay and 5001
    // goes. A purchase without a total counts as 0.
    rows.removeIf([&](const QJsonObject& purchase) {
        const double total = amountAt(purchase, "total");
        return (low && total < *low) || (high && total > *high);
    });
}

} // namespace

// ---------------------------------------------------------------- seed

QList<QJsonObject> StandinPurchases::seedPurchases(QDate today, const QList<QJsonObject>& suppliers,
                                                   const QList<QJsonObject>& products,
                                                   const QList<QJsonObject>& accounts)
{
    // The fixed seed makes the draws repeat, so the same day and inputs give the same purchases on
    // each run. Adding or removing a draw below changes the data that follows it.
    QRandomGenerator rng(1404);
    const QCalendar jalali(QCalendar::System::Jalali);
    const QCalendar::YearMonthDay parts = jalali.partsFromDate(today);
    // The period starts on the first day of the Jalali month five back, so it touches six months.
    // In month 3 the subtraction gives -2, which wraps to month 10 of the year before.
    int startMonth = parts.month - 5;
    int startYear = parts.year;
    if (startMonth < 1) {
        startMonth += 12;
        --startYear;
    }
    const QDate first(startYear, startMonth, 1, jalali);
    // The extra 1 lets today be drawn, because bounded(span) yields 0 to span - 1.
    const qint64 span = first.daysTo(today) + 1;
    // Products with variants are left out because the lines built below carry no variant_id, so
    // smallestUnits would book their goods on the product itself.
    QList<QJsonObject> stocked;
    for (const QJsonObject& product : products) {
        if (product.value(field("status")).toString() != QLatin1String("inactive")
            && !product.value(field("has_variants")).toBool())
            stocked.append(product);
    }
    // The line picker below takes an index modulo stocked.size(), so an empty list must end here.
    if (stocked.isEmpty())
        return {};

    constexpr int count = 80;
    QList<QDateTime> times;
    for (int i = 0; i < count; ++i)
        times.append(QDateTime(first.addDays(rng.bounded(span)), QTime(8 + rng.bounded(10), rng.bounded(60))));
    // Sorting before numbering makes ids and invoice numbers rise with the creation time.
    std::sort(times.begin(), times.end());

    QList<QJsonObject> purchases;
    for (int i = 0; i < count; ++i) {
        const QDateTime created = times[i];
        // The counter is padded to 16 digits after an 8-character prefix, giving a 24-character
        // id. The year in the invoice number follows the purchase's own date while the counter
        // runs on, so a period crossing the new year can go from PUR-1403-0040 to PUR-1404-0041.
        QJsonObject purchase{{field("_id"), QStringLiteral("66e1b2c3%1").arg(i + 1, 16, 10, QLatin1Char('0'))},
                             {field("purchase_invoice_number"), QStringLiteral("PUR-%1-%2")
                                                                    .arg(jalali.partsFromDate(created.date()).year)
                                                                    .arg(i + 1, 4, 10, QLatin1Char('0'))},
                             {field("created_at"), isoOf(created)},
                             {field("updated_at"), isoOf(created)}};
        // About one purchase in eight has no supplier. The list is tested as well because the
        // index below needs at least one entry.
        if (suppliers.isEmpty() || rng.bounded(8) == 0) {
            purchase.insert(field("supplier_id"), QJsonValue::Null);
        } else {
            const QJsonObject& supplier = suppliers[rng.bounded(int(suppliers.size()))];
            purchase.insert(field("supplier_id"), QJsonObject{{field("_id"), supplier.value(field("_id"))},
                                                              {field("name"), supplier.value(field("name"))},
                                                              {field("phone"), supplier.value(field("phone"))}});
        }
        QJsonArray lines;
        double subtotal = 0;
        const int lineCount = 1 + rng.bounded(3);
        for (int l = 0; l < lineCount; ++l) {
            // The index steps by 3 per purchase and 5 per line and wraps at the end of the list.
            // With 7 stocked products, i = 2 takes entries 6, 4 and 2; with 5 products, the lines
            // of one purchase fall on the same product.
            const QJsonObject& product = stocked[(i * 3 + l * 5) % stocked.size()];
            const double perSmallest = product.value(field("buy_price")).toDouble(
                std::round(product.value(field("sell_price")).toDouble() * 0.7));
            QJsonObject line{{field("product_id"), QJsonObject{{field("_id"), product.value(field("_id"))},
                                                               {field("name"), product.value(field("name"))}}},
                             {field("name"), product.value(field("name"))}};
            const QString group = product.value(field("unit_group")).toString();
            double factor = 1;
            double quantity = 2 + rng.bounded(8);
            if (!group.isEmpty()) {
                QJsonObject productRef = line.value(field("product_id")).toObject();
                productRef.insert(field("unit_group"), group);
                line.insert(field("product_id"), productRef);
                // Goods with a unit group are bought in the group's largest unit. If none is
                // found, the factor stays 1 and the quantity of 2 to 9 drawn above stands.
                if (const auto unit = largestUnit(group)) {
                    factor = unit->second;
                    line.insert(field("unit_key"), unit->first.value(field("key")));
                    line.insert(field("unit_label"), unit->first.value(field("label")));
                    // Weight and volume come in half steps from 0.5 to 3, other groups in whole
                    // units from 1 to 3.
                    if (group == QLatin1String("weight") || group == QLatin1String("volume"))
                        quantity = 0.5 * (1 + rng.bounded(6));
                    else
                        quantity = 1 + rng.bounded(3);
                }
            }
            // The price is for one bought unit: 1200 per smallest unit at factor 12 gives 14400,
            // and 2 such units add 28800 to the subtotal. unit_factor is stored so that
            // smallestUnits can later turn the 2 into 24.
            const double price = std::round(perSmallest * factor);
            line.insert(field("quantity"), quantity);
            line.insert(field("price"), price);
            line.insert(field("unit_factor"), factor);
            subtotal += quantity * price;
            lines.append(line);
        }
        subtotal = std::round(subtotal);
        const double discount = rng.bounded(6) == 0 ? std::round(subtotal * 0.05) : 0.0;
        const double total = subtotal - discount;
        purchase.insert(field("items"), lines);
        purchase.insert(field("subtotal"), subtotal);
        purchase.insert(field("discount"), discount);
        purchase.insert(field("tax"), 0.0);
        purchase.insert(field("total"), total);

        // Payments: most paid, some partly, some open; a few cancelled.
        const int kind = rng.bounded(20);
        // Of the 20 values of kind, 0 to 9 are paid in full, 10 to 13 in part, 14 to 17 stay
        // pending without a payment, and 18 and 19 are canceled.
        QString status = field("pending");
        double paid = 0;
        QJsonArray payments;
        if (kind >= 18) {
            status = field("canceled");
        } else if (kind < 10 || kind < 14) {
            // A part payment covers 30 to 70 percent in steps of ten: a total of 27360 with a draw
            // of 2 gives 13680. The status is then read from the amounts, not from kind, so a
            // total of 0 comes out as paid.
            paid = kind < 10 ? total : std::round(total * (3 + rng.bounded(5)) / 10.0);
            status = paid >= total ? field("paid") : field("partial");
            QJsonObject payment{{field("_id"), QStringLiteral("66e2d4f5%1").arg(i + 1, 16, 10, QLatin1Char('0'))},
                                {field("payment_method"), field("bank")},
                                {field("amount"), paid},
                                {field("created_at"), isoOf(created.addSecs(3600))}};
            if (!accounts.isEmpty())
                payment.insert(field("method_details"), QJsonObject{{field("bank_id"), accounts.first().value(field("_id"))}});
            payments.append(payment);
        }
        purchase.insert(field("payment_status"), status);
        purchase.insert(field("payments"), payments);
        purchase.insert(field("paid_amount"), paid);
        purchase.insert(field("remaining_amount"), status == QLatin1String("canceled") ? 0.0 : total - paid);
        // Only an open balance gets a due date, so seeded purchases that are paid or canceled give
        // no settlement event.
        if (paid < total && status != QLatin1String("canceled"))
            purchase.insert(field("due_date"), isoOf(QDateTime(created.date().addDays(30), QTime(12, 0))));

        // The goods: the newest purchases partly still on their way.
        const bool recent = created.date().daysTo(today) < 20;
        const int receipt = rng.bounded(10);
        // Only recent purchases that are not canceled can be awaiting goods, on draws 0 to 5. The
        // rest have stock_applied true: up to draw 6 without a receipt_status, from 7 on as
        // received. That includes canceled ones, which the DELETE route allows for.
        if (status != QLatin1String("canceled") && recent && receipt < 6) {
            purchase.insert(field("stock_applied"), false);
            purchase.insert(field("receipt_status"), field("pending"));
            purchase.insert(field("expected_receipt_date"),
                            isoOf(QDateTime(today.addDays(1 + rng.bounded(7)), QTime(12, 0))));
        } else if (receipt < 7) {
            purchase.insert(field("stock_applied"), true);   // recorded when the goods came
        } else {
            purchase.insert(field("stock_applied"), true);
            purchase.insert(field("receipt_status"), field("received"));
            purchase.insert(field("received_at"), isoOf(created.addSecs(86400)));
        }
        purchases.append(purchase);
    }
    std::reverse(purchases.begin(), purchases.end());   // the newest first
    return purchases;
}

// ---------------------------------------------------------------- calendar

void StandinPurchases::appendCalendarEvents(StandinResources& resources, QList<QJsonObject>& events)
{
    if (!resources.hasCollection(kPurchases))
        return;
    const auto event = [](const QString& id, const QString& type, const QString& refIdText, const QDateTime& date,
                          const QString& title, double amount, const QString& status, bool done,
                          const QJsonValue& supplier) {
        // person stays null unless the supplier is an embedded object; a bare id has no name to
        // show.
        QJsonValue person = QJsonValue::Null;
        if (supplier.isObject())
            person = QJsonObject{{field("_id"), supplier.toObject().value(field("_id"))},
                                 {field("name"), supplier.toObject().value(field("name"))}};
        return QJsonObject{{field("id"), id},          {field("type"), type},
                           {field("ref_id"), refIdText}, {field("date"), date.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"))},
                           {field("title"), title},    {field("amount"), amount},
                           {field("status"), status},  {field("done"), done},
                           {field("person"), person},  {field("meta"), QJsonObject()}};
    };
    for (const QJsonObject& purchase : resources.collection(kPurchases).records()) {
        const QString status = purchase.value(field("payment_status")).toString();
        if (status == QLatin1String("canceled"))
            continue;
        const QString id = purchase.value(field("_id")).toString();
        const QString title = QStringLiteral("فاکتور خرید ") + purchase.value(field("purchase_invoice_number")).toString();
        const QJsonValue supplier = purchase.value(field("supplier_id"));
        // A purchase gives up to two events, one for its receipt and one for its settlement;
        // either is left out when its date is missing or unreadable.
        if (const QDateTime expected = readTime(purchase.value(field("expected_receipt_date"))); expected.isValid()) {
            // A missing key gives an undefined value, which differs from false, so a purchase
            // without stock_applied counts as having its goods in stock. The routes below test the
            // flag the same way; a plain toBool() would reverse that case.
            const bool received = purchase.value(field("stock_applied")) != QJsonValue(false);
            events.append(event(QStringLiteral("purchase-receipt-") + id, field("purchase_receipt"), id, expected,
                                title, amountAt(purchase, "total"), purchase.value(field("receipt_status")).toString(),
                                received, supplier));
        }
        if (const QDateTime due = readTime(purchase.value(field("due_date"))); due.isValid()) {
            const double remaining = amountAt(purchase, "remaining_amount");
            // The amount decides too, so a balance of 0 or less is done even if the status still
            // says pending or partial.
            const bool settled = status == QLatin1String("paid") || status == QLatin1String("overpaid") || remaining <= 0;
            QJsonObject e = event(QStringLiteral("purchase-") + id, field("purchase_settlement"), id, due, title,
                                  remaining, status, settled, supplier);
            // The event's amount is what is still owed, so the full total travels in meta.
            e.insert(field("meta"), QJsonObject{{field("total"), purchase.value(field("total"))}});
            events.append(e);
        }
    }
}

// ---------------------------------------------------------------- routes

void StandinPurchases::install(StandinServer& server)
{
    m_server = &server;
    StandinResources& resources = server.resources();
    // Customers must exist before the purchases are seeded, since suppliers are drawn from them. A
    // collection that already has records is left as it is.
    if (resources.collection(kSuppliers).size() == 0)
        resources.collection(kSuppliers).seed(StandinInvoices::seedCustomers());
    StandinCollectionOptions options;
    options.searchFields = {field("purchase_invoice_number"), field("supplier_id.name")};
    // GET /purchaseinvoice/export?format=excel|csv: the shared export writer.
    options.exportColumns = {{QStringLiteral("شماره فاکتور خرید"), field("purchase_invoice_number")},
                             {QStringLiteral("تأمین‌کننده"), field("supplier_id.name")},
                             {QStringLiteral("مبلغ کل"), field("total")},
                             {QStringLiteral("پرداخت‌شده"), field("paid_amount")},
                             {QStringLiteral("مانده"), field("remaining_amount")},
                             {QStringLiteral("وضعیت پرداخت"), field("payment_status")},
                             {QStringLiteral("تاریخ"), field("created_at")}};
    // The handlers below keep this reference and one to server, so both objects must stay in place
    // for as long as the routes are served.
    StandinCollection& purchases = resources.collection(kPurchases, options);
    QList<QJsonObject> suppliers = resources.collection(kSuppliers).records();
    // seedPurchases picks suppliers by index, so the fixed seed picks the same ones only if the
    // order is fixed too, whatever order records() returns.
    std::sort(suppliers.begin(), suppliers.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(field("_id")).toString() < b.value(field("_id")).toString();
    });
    // Products must be in their collection by now, because without an eligible one no purchases
    // are seeded. Bank accounts are optional; without them payments carry no bank_id.
    purchases.seed(seedPurchases(QDate::currentDate(), suppliers, resources.collection(kProductPath).records(),
                                 resources.hasCollection(kBankPath) ? resources.collection(kBankPath).records()
                                                                    : QList<QJsonObject>()));

    // The owner only: purchases are not a staff member's.
    const auto allowed = [&server](const StandinRequest& request) -> std::optional<StandinReply> {
        // An empty result means the request may go on; a reply is the refusal to send. The null
        // check must come before isStaff is read through the pointer.
        const StandinAccount* account = server.auth().authenticate(request);
        if (!account)
            return StandinAuth::unauthorized();
        if (account->isStaff)
            return StandinReply::failure(403, QStringLiteral("دسترسی ندارید"));
        return std::nullopt;
    };
    // The first path capture is the purchase id. Handlers edit a copy, so a refusal returned
    // before save leaves the stored purchase unchanged.
    const auto find = [&purchases](const StandinRequest& request) { return purchases.find(request.captures.value(0)); };
    const auto save = [&purchases](QJsonObject purchase) {
        purchase.insert(field("updated_at"), isoOf(QDateTime::currentDateTimeUtc()));
        purchases.replace(purchase);
        return purchase;
    };
    const auto notFound = [] { return StandinReply::failure(404, QStringLiteral("فاکتور خرید یافت نشد")); };
    // Moves the lines' stock in (+1) or out (-1), each movement naming the purchase.
    const auto moveLines = [&server](const QJsonObject& purchase, int sign) {
        // Without a stock module no goods move, but the calling route still updates the purchase.
        auto* stock = server.module<StandinStock>();
        if (!stock)
            return;
        const QString document = QStringLiteral("فاکتور خرید ") + purchase.value(field("purchase_invoice_number")).toString();
        const auto quantities = smallestUnits(purchase.value(field("items")).toArray());
        // Each product and variant gets one movement: 2 boxes of 12 become +24 as a purchase and
        // -24 as a purchase_return.
        for (auto it = quantities.cbegin(); it != quantities.cend(); ++it)
            stock->moveStock(it.key().first, it.key().second, sign * it.value(),
                             sign > 0 ? field("purchase") : field("purchase_return"), document);
    };

    server.route("GET", QStringLiteral("/purchaseinvoice"), [&purchases, allowed](const StandinRequest& request) {
        if (auto refusal = allowed(request))
            return *refusal;
        QList<std::pair<QString, QString>> query;
        for (const auto& [name, value] : request.query) {
            if (name == QLatin1String("date_range")) {
                // The preset is replaced by two plain date bounds before select sees the query. A
                // value that datePreset gives no range for is dropped.
                if (auto range = StandinInvoices::datePreset(value, QDate::currentDate())) {
                    query.append({field("from_date"), range->first.toString(Qt::ISODate)});
                    query.append({field("to_date"), range->second.toString(Qt::ISODate)});
                }
            } else {
                query.append({name, value});
            }
        }
        QList<QJsonObject> rows = purchases.select(query);
        // The bounds are applied before paging, so that total and pages in meta count the filtered
        // rows.
        keepTotalsWithin(rows, request.queryValue(field("min_total")), request.queryValue(field("max_total")));
        // Missing, non-numeric, zero and negative values give the fallback, which keeps limit at 1
        // or more for the division below.
        const auto positive = [&request](const char* name, int fallback) {
            bool ok = false;
            const int value = request.queryValue(field(name)).value_or(QString()).toInt(&ok);
            return ok && value > 0 ? value : fallback;
        };
        const qsizetype page = positive("page", 1);
        const qsizetype limit = positive("limit", 10);
        QJsonArray data;
        // With 25 rows and a limit of 10, page 3 covers rows 20 to 24; page 4 starts past the end
        // and gives an empty list.
        for (qsizetype i = (page - 1) * limit; i < std::min(rows.size(), page * limit); ++i)
            data.append(rows[i]);
        // The page count is rounded up: 25 rows at 10 per page give (25 + 9) / 10 = 3. An empty
        // list would give 0 and is reported as 1 page.
        const QJsonObject meta{{field("total"), rows.size()}, {field("page"), page}, {field("limit"), limit},
                               {field("pages"), std::max<qsizetype>(1, (rows.size() + limit - 1) / limit)}};
        return StandinReply::json(QJsonObject{{field("success"), true}, {field("data"), data}, {field("meta"), meta}});
    });

    server.route("GET", QStringLiteral("/purchaseinvoice/([^/]+)"), [&server, allowed, find, notFound](const StandinRequest& request) {
        // The word export also fits the id pattern, so it is passed to the shared handler before
        // it can be looked up as an id.
        if (request.captures.value(0) == QLatin1String("export"))
            return server.resources().handle(request);
        if (auto refusal = allowed(request))
            return *refusal;
        const std::optional<QJsonObject> purchase = find(request);
        return purchase ? answerWith(*purchase) : notFound();
    });

    server.route("DELETE", QStringLiteral("/purchaseinvoice/([^/]+)"), [&purchases, allowed, find, notFound, moveLines](const StandinRequest& request) {
        if (auto refusal = allowed(request))
            return *refusal;
        const std::optional<QJsonObject> purchase = find(request);
        if (!purchase)
            return notFound();
        if (amountAt(*purchase, "paid_amount") > 0)
            return StandinReply::failure(400, QStringLiteral("فاکتور خریدی که پرداخت دارد قابل حذف نیست"));
        // Goods are taken out only if they were put in. Canceled purchases are skipped whatever
        // their flag says, because seeded ones can carry stock_applied true.
        if (purchase->value(field("stock_applied")) != QJsonValue(false)
            && purchase->value(field("payment_status")).toString() != QLatin1String("canceled"))
            moveLines(*purchase, -1);
        purchases.remove(purchase->value(field("_id")).toString());
        return StandinReply::json(QJsonObject{{field("success"), true}, {field("message"), QStringLiteral("فاکتور خرید حذف شد")}});
    });

    server.route("PATCH", QStringLiteral("/purchaseinvoice/([^/]+)/dates"), [allowed, find, save, notFound](const StandinRequest& request) {
        if (auto refusal = allowed(request))
            return *refusal;
        std::optional<QJsonObject> purchase = find(request);
        if (!purchase)
            return notFound();
        if (purchase->value(field("payment_status")).toString() == QLatin1String("canceled"))
            return StandinReply::failure(400, QStringLiteral("فاکتور لغو شده قابل تغییر نیست"));
        const QJsonValue date = request.json().value(field("expected_receipt_date"));
        // This is the format readTime parses, so an accepted date can also be shown in the
        // calendar.
        if (!date.isString() || !QDateTime::fromString(date.toString(), Qt::ISODateWithMs).isValid())
            return StandinReply::failure(400, QStringLiteral("تاریخ نامعتبر است"));
        purchase->insert(field("expected_receipt_date"), date);
        // Only a purchase without a receipt status becomes pending; one already received keeps its
        // status when the date changes.
        if (!purchase->contains(field("receipt_status")))
            purchase->insert(field("receipt_status"), field("pending"));
        return answerWith(save(*purchase));
    });

    // A press sent again (same key) gets its first answer; a successful
    // answer is kept for its key (the keys are unique, so the receipt and the
    // cancel share one table).
    const auto keyed = [this, allowed](auto handler) {
        return [this, allowed, handler](const StandinRequest& request) -> StandinReply {
            // The owner check comes before the lookup, so a kept answer is not handed to a caller
            // who fails it. The wrapped handlers rely on this and do not check again.
            if (auto refusal = allowed(request))
                return *refusal;
            const QString idempotencyKey = QString::fromLatin1(request.header("Idempotency-Key"));
            if (!idempotencyKey.isEmpty()) {
                if (const auto it = m_receiveAnswers.constFind(idempotencyKey); it != m_receiveAnswers.cend())
                    return *it;
            }
            const StandinReply reply = handler(request);
            // Failures are not kept, so a press refused because goods were missing can be sent
            // again with the same key and succeed later. Without a key, each request runs the
            // handler.
            if (!idempotencyKey.isEmpty() && reply.status < 300)
                m_receiveAnswers.insert(idempotencyKey, reply);
            return reply;
        };
    };
    // Takes the lines out of stock again; refused (the answer) when the stock
    // no longer holds them (part of the goods sold).
    const auto takeOut = [&resources, moveLines](const QJsonObject& purchase) -> std::optional<StandinReply> {
        // All quantities are checked before any is moved; doing both line by line could refuse
        // halfway with part of the goods already out.
        const auto quantities = smallestUnits(purchase.value(field("items")).toArray());
        for (auto it = quantities.cbegin(); it != quantities.cend(); ++it) {
            // The small tolerance absorbs rounding in fractional quantities: 0.1 and 0.2 add up to
            // slightly more than 0.3, and a stock of 0.3 must still cover them.
            if (stockHeld(resources, it.key().first, it.key().second) + 1e-9 < it.value())
                return StandinReply::failure(400, QStringLiteral("بخشی از این بار فروخته شده است"));
        }
        moveLines(purchase, -1);
        return std::nullopt;
    };

    server.route("PATCH", QStringLiteral("/purchaseinvoice/([^/]+)/receive"),
                 keyed([find, save, notFound, moveLines, takeOut](const StandinRequest& request) {
        std::optional<QJsonObject> purchase = find(request);
        if (!purchase)
            return notFound();
        if (purchase->value(field("payment_status")).toString() == QLatin1String("canceled"))
            return StandinReply::failure(400, QStringLiteral("فاکتور لغو شده قابل دریافت نیست"));
        const QJsonValue received = request.json().value(field("received"));
        // toBool() alone would read a missing or non-boolean value as false and so undo a receipt.
        if (!received.isBool())
            return StandinReply::failure(400, QStringLiteral("وضعیت دریافت نامعتبر است"));
        const bool applied = purchase->value(field("stock_applied")) != QJsonValue(false);
        if (received.toBool()) {
            // Receiving again under a new key moves nothing, because the goods are already
            // counted; only the status and times are rewritten.
            if (!applied)
                moveLines(*purchase, +1);
            purchase->insert(field("stock_applied"), true);
            purchase->insert(field("receipt_status"), field("received"));
            const QJsonValue at = request.json().value(field("received_at"));
            purchase->insert(field("received_at"), at.isString() ? at : QJsonValue(isoOf(QDateTime::currentDateTimeUtc())));
        } else {
            // Only an explicit receipt can be undone, so a purchase with its stock applied but no
            // receipt_status is refused here.
            if (purchase->value(field("receipt_status")).toString() != QLatin1String("received"))
                return StandinReply::failure(400, QStringLiteral("این بار دریافت نشده است"));
            // With 24 units received and 20 left, takeOut refuses and the purchase stays received;
            // with 30 left, 6 remain and it goes back to pending.
            if (applied) {
                if (auto refusal = takeOut(*purchase))
                    return *refusal;
            }
            purchase->insert(field("stock_applied"), false);
            purchase->insert(field("receipt_status"), field("pending"));
            purchase->remove(field("received_at"));
        }
        return answerWith(save(*purchase));
    }));

    // The cancel: only a purchase with nothing paid; goods in stock leave it
    // again (refused when part of them was sold).
    server.route("PATCH", QStringLiteral("/purchaseinvoice/([^/]+)/cancel"),
                 keyed([find, save, notFound, takeOut](const StandinRequest& request) {
        std::optional<QJsonObject> purchase = find(request);
        if (!purchase)
            return notFound();
        // A second cancel gets here without a key or with a new one; the same key gets the first,
        // successful answer from keyed.
        if (purchase->value(field("payment_status")).toString() == QLatin1String("canceled"))
            return StandinReply::failure(400, QStringLiteral("فاکتور خرید قبلاً لغو شده است"));
        if (amountAt(*purchase, "paid_amount") > 0)
            return StandinReply::failure(400, QStringLiteral("فاکتور خریدی که پرداخت دارد قابل لغو نیست"));
        // Goods still on their way were never added, so there is nothing to check or take out.
        if (purchase->value(field("stock_applied")) != QJsonValue(false)) {
            if (auto refusal = takeOut(*purchase))
                return *refusal;
            // The flag must be cleared along with the movement, or the purchase would still claim
            // goods that have left. receipt_status is reset only where it exists, so a purchase
            // recorded without one does not gain it.
            purchase->insert(field("stock_applied"), false);
            if (purchase->contains(field("receipt_status"))) {
                purchase->insert(field("receipt_status"), field("pending"));
                purchase->remove(field("received_at"));
            }
        }
        // From here on the dates and receive routes refuse the purchase, and the calendar leaves
        // it out.
        purchase->insert(field("payment_status"), field("canceled"));
        purchase->insert(field("remaining_amount"), 0.0);
        return answerWith(save(*purchase));
    }));

    installEdits(server);
}
