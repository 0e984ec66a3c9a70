// Recording, editing and paying a purchase in the stand-in. Stock moves only
// through StandinStock::moveStock and money only through StandinMoney::move,
// so the products' stock history and the accounts' histories keep adding up.
#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_catalog.h"
#include "tools/standin/standin_money.h"
#include "tools/standin/standin_purchases.h"
#include "tools/standin/standin_resources.h"
#include "tools/standin/standin_stock.h"

#include <QCalendar>
#include <QDateTime>
#include <QJsonArray>
#include <QMap>

#include <algorithm>
#include <cmath>
#include <variant>

namespace {

QString key(const char* text)
{
    return QString::fromLatin1(text);
}

QString nowIso()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

double number(const QJsonObject& object, const char* name)
{
    return object.value(key(name)).toDouble();
}

// An id comes either as plain text or inside an object with "_id", which is how stored lines keep
// their product. Items that a client sends back in the stored form are therefore understood too.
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

// A finite number of 0 or more, or none.
std::optional<double> amountOf(const QJsonValue& value)
{
    // A missing or null discount or tax means 0, while a string, a negative number or 1e15 and
    // more gives none and so a refusal.
    if (value.isNull() || value.isUndefined())
        return 0.0;
    if (!value.isDouble() || !std::isfinite(value.toDouble()) || value.toDouble() < 0 || value.toDouble() >= 1e15)
        return std::nullopt;
    return value.toDouble();
}

// The unit `unitKey` of `group`: its key, label and factor.
std::optional<QJsonObject> unitOf(const QString& group, const QString& unitKey)
{
    for (const QJsonValue& g : StandinCatalog::unitGroupsAnswer().value(key("data")).toArray()) {
        if (g.toObject().value(key("key")).toString() != group)
            continue;
        for (const QJsonValue& u : g.toObject().value(key("units")).toArray())
            if (u.toObject().value(key("key")).toString() == unitKey)
                return u.toObject();
    }
    return std::nullopt;
}

// The stored lines of a purchase body, at the typed buy prices; a refusal
// for an unknown product, variant or unit, or a quantity or price that is no
// positive number.
std::variant<QJsonArray, StandinReply> purchaseLines(const QJsonValue& items, StandinResources& resources)
{
    if (!items.isArray() || items.toArray().isEmpty())
        return badRequest(QStringLiteral("حداقل یک آیتم لازم است"));
    // The first bad item ends the work with its refusal, so the caller gets either lines for all
    // items or none.
    QJsonArray lines;
    for (const QJsonValue& element : items.toArray()) {
        const QJsonObject item = element.toObject();
        const QString productId = idOf(item.value(key("product_id")));
        const std::optional<QJsonObject> product = resources.collection(QStringLiteral("/product")).find(productId);
        if (productId.isEmpty() || !product)
            return StandinReply::failure(404, QStringLiteral("محصول یافت نشد"));
        const QJsonValue quantity = item.value(key("quantity"));
        const QJsonValue price = item.value(key("price"));
        if (!quantity.isDouble() || !(quantity.toDouble() > 0) || !std::isfinite(quantity.toDouble()))
            return badRequest(QStringLiteral("تعداد نامعتبر است"));
        if (!price.isDouble() || !(price.toDouble() > 0) || !std::isfinite(price.toDouble()))
            return badRequest(QStringLiteral("قیمت خرید نامعتبر است"));
        // The name is copied into the line, so a later rename of the product doesn't reach lines
        // already stored. "product_id" becomes an object here, which is why the stock calculation
        // reads it through `idOf`.
        QJsonObject productRef{{key("_id"), productId}, {key("name"), product->value(key("name"))}};
        const QString group = product->value(key("unit_group")).toString();
        if (!group.isEmpty())
            productRef.insert(key("unit_group"), group);
        QJsonObject line{{key("product_id"), productRef},
                         {key("name"), product->value(key("name"))},
                         {key("quantity"), quantity.toDouble()},
                         {key("price"), price.toDouble()}};
        // Without a unit the factor stays 1. With one, quantity and price are for that unit: 2
        // boxes with factor 12 are stored as quantity 2, and only the stock calculation turns them
        // into 24.
        double factor = 1;
        const QString unitKey = item.value(key("unit_key")).toString();
        if (!unitKey.isEmpty()) {
            const std::optional<QJsonObject> unit = unitOf(group, unitKey);
            if (!unit)
                return badRequest(QStringLiteral("واحد نامعتبر است"));
            factor = unit->value(key("factor")).toDouble(1);
            line.insert(key("unit_key"), unitKey);
            line.insert(key("unit_label"), unit->value(key("label")));
        }
        line.insert(key("unit_factor"), factor);
        const QString variantId = item.value(key("variant_id")).toString();
        if (!variantId.isEmpty()) {
            // Variants are looked up in the collection of this one product, so a variant of
            // another product is refused as unknown.
            const std::optional<QJsonObject> variant =
                resources.collection(QStringLiteral("/product/") + productId + QStringLiteral("/variants")).find(variantId);
            if (!variant)
                return StandinReply::failure(404, QStringLiteral("تنوع یافت نشد"));
            line.insert(key("variant_id"), variantId);
            line.insert(key("variant_title"), variant->value(key("title")));
        }
        lines.append(line);
    }
    return lines;
}

// What the lines put into stock: smallest units by product and variant.
QMap<std::pair<QString, QString>, double> smallestQuantities(const QJsonArray& lines)
{
    // Lines for the same product and variant add up: 2 units with factor 12 and 5 single pieces
    // give 29. Lines without a variant share the empty variant id, and each sum starts at 0.
    QMap<std::pair<QString, QString>, double> quantities;
    for (const QJsonValue& element : lines) {
        const QJsonObject line = element.toObject();
        const double factor = number(line, "unit_factor") > 0 ? number(line, "unit_factor") : 1.0;
        quantities[{idOf(line.value(key("product_id"))), line.value(key("variant_id")).toString()}] +=
            number(line, "quantity") * factor;
    }
    return quantities;
}

// Moves the stock by what changed between the lines before and after (a new
// purchase has none before), each movement naming the purchase.
void moveBoughtStock(StandinServer& server, const QJsonArray& before, const QJsonArray& after, const QString& number)
{
    auto* stock = server.module<StandinStock>();
    if (!stock)
        return;
    const auto old = smallestQuantities(before);
    const auto now = smallestQuantities(after);
    // Takes the keys of both sides, because a product can be new or removed. `unique` drops only
    // neighbouring duplicates, so the joined list has to be sorted first.
    auto keys = old.keys() + now.keys();
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const auto& [productId, variantId] : keys) {
        // A side that lacks the key counts as 0. Going from 29 to 24 moves -5 as
        // "purchase_return", a removed line moves its whole quantity out, and changing one box of
        // 12 into 12 single pieces moves nothing.
        const double delta = now.value({productId, variantId}) - old.value({productId, variantId});
        if (std::abs(delta) < 1e-9)
            continue;
        stock->moveStock(productId, variantId, delta, delta > 0 ? key("purchase") : key("purchase_return"),
                         QStringLiteral("فاکتور خرید ") + number);
    }
}

// The supplier, discount, tax, lines and totals of a body, into `purchase`.
std::optional<StandinReply> applyBody(QJsonObject& purchase, const QJsonObject& body, StandinResources& resources)
{
    // Returns none on success. The supplier is written before the later checks, so after a refusal
    // `purchase` can be half changed and must be thrown away; the callers work on an object of
    // their own and return without storing it. The body counts as complete: one without
    // "supplier_id" clears the supplier, and one without "discount" sets it to 0.
    const QJsonValue supplierId = body.value(key("supplier_id"));
    if (supplierId.isString() && !supplierId.toString().trimmed().isEmpty()) {
        const std::optional<QJsonObject> supplier = resources.collection(QStringLiteral("/customer")).find(supplierId.toString());
        if (!supplier)
            return StandinReply::failure(404, QStringLiteral("تأمین‌کننده یافت نشد"));
        purchase.insert(key("supplier_id"), QJsonObject{{key("_id"), supplier->value(key("_id"))},
                                                        {key("name"), supplier->value(key("name"))},
                                                        {key("phone"), supplier->value(key("phone"))}});
    } else {
        purchase.insert(key("supplier_id"), QJsonValue::Null);
    }
    const std::optional<double> discount = amountOf(body.value(key("discount")));
    const std::optional<double> tax = amountOf(body.value(key("tax")));
    if (!discount || !tax)
        return badRequest(QStringLiteral("تخفیف یا مالیات نامعتبر است"));
    auto lines = purchaseLines(body.value(key("items")), resources);
    if (auto* refusal = std::get_if<StandinReply>(&lines))
        return *refusal;
    const QJsonArray items = std::get<QJsonArray>(lines);
    double subtotal = 0;
    // The price is for the unit on the line, so the factor plays no part: 2 boxes at 60,000 make
    // 120,000, whether a box holds 12 or 24.
    for (const QJsonValue& line : items)
        subtotal += number(line.toObject(), "quantity") * number(line.toObject(), "price");
    // The 1e-9 here and below lets sums that differ only by rounding count as equal.
    if (*discount > subtotal + 1e-9)
        return badRequest(QStringLiteral("تخفیف نمی‌تواند از جمع اقلام بیشتر باشد"));
    const double total = subtotal - *discount + *tax;
    const double paid = number(purchase, "paid_amount");
    // The paid amount comes from the purchase, not from the body, so an edit can't push the total
    // below what has been paid. A new purchase starts with 0.
    if (paid > total + 1e-9)
        return badRequest(QStringLiteral("جمع فاکتور از مبلغ پرداخت‌شده کمتر می‌شود"));
    purchase.insert(key("items"), items);
    purchase.insert(key("subtotal"), subtotal);
    purchase.insert(key("discount"), *discount);
    purchase.insert(key("tax"), *tax);
    purchase.insert(key("total"), total);
    // Subtotal 100,000, discount 10,000 and tax 9,000 make a total of 99,000; with 40,000 paid,
    // 59,000 remains and the status is "partial". With nothing paid it is "pending", even for a
    // total of 0.
    purchase.insert(key("remaining_amount"), total - paid);
    purchase.insert(key("payment_status"),
                    paid <= 0 ? key("pending") : (paid + 1e-9 >= total ? key("paid") : key("partial")));
    return std::nullopt;
}

} // namespace

// Registers the routes for a new purchase, an edit and a payment, each wrapped in `once`. The
// handlers hold references to the server, its resources and the purchase collection, so these must
// outlive the routes. In each handler the refusals for bad input come before stock or money moves,
// and the purchase is stored last, so a bad request changes nothing.
void StandinPurchases::installEdits(StandinServer& server)
{
    StandinResources& resources = server.resources();
    StandinCollection& purchases = resources.collection(QStringLiteral("/purchaseinvoice"));
    const auto allowed = [&server](const StandinRequest& request) -> std::optional<StandinReply> {
        const StandinAccount* account = server.auth().authenticate(request);
        if (!account)
            return StandinAuth::unauthorized();
        if (account->isStaff)
            return StandinReply::failure(403, QStringLiteral("دسترسی ندارید"));
        return std::nullopt;
    };
    const auto notFound = [] { return StandinReply::failure(404, QStringLiteral("فاکتور خرید یافت نشد")); };
    // A press sent again (same key) gets its first answer; a new press runs
    // `handler`, whose successful answer is kept for the key.
    const auto once = [this, allowed](auto handler) {
        return [this, allowed, handler](const StandinRequest& request) -> StandinReply {
            // Checked before the kept answers, so a repeated press still has to come from an
            // allowed account.
            if (auto refusal = allowed(request))
                return *refusal;
            const QString idempotencyKey = QString::fromLatin1(request.header("Idempotency-Key"));
            if (!idempotencyKey.isEmpty()) {
                // A payment of 50,000 sent twice with one key is withdrawn once, and the second
                // request gets the first reply. The key is looked up alone, without path or body,
                // so a client needs a fresh one for each new press on any of these routes.
                if (const auto it = m_editAnswers.constFind(idempotencyKey); it != m_editAnswers.cend())
                    return *it;
            }
            const StandinReply reply = handler(request);
            // Refusals aren't kept, so the same key can be tried again after the cause is gone,
            // say once the account holds enough. Requests without a key run each time.
            if (!idempotencyKey.isEmpty() && reply.status < 300)
                m_editAnswers.insert(idempotencyKey, reply);
            return reply;
        };
    };

    server.route("POST", QStringLiteral("/purchaseinvoice"), once([&server, &resources, &purchases](const StandinRequest& request) {
        const QJsonObject body = request.json();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QCalendar jalali(QCalendar::System::Jalali);
        // The invoice number joins the Jalali year and the count of stored purchases plus one,
        // padded to 4 digits: with 6 stored, in the year 1403, it is PUR-1403-0007. The counter
        // does not start again with a new year.
        const int next = int(purchases.size()) + 1;
        QJsonObject purchase{{key("_id"), StandinCollection::newId()},
                             {key("purchase_invoice_number"),
                              QStringLiteral("PUR-%1-%2").arg(jalali.partsFromDate(QDate::currentDate()).year)
                                  .arg(next, 4, 10, QLatin1Char('0'))},
                             {key("payments"), QJsonArray()},
                             {key("paid_amount"), 0.0},
                             {key("created_at"), now.toString(Qt::ISODateWithMs)},
                             {key("updated_at"), now.toString(Qt::ISODateWithMs)}};
        if (auto refusal = applyBody(purchase, body, resources))
            return *refusal;
        const QJsonValue expected = body.value(key("expected_receipt_date"));
        if (expected.isUndefined() || expected.isNull()) {
            // The goods are here: their stock goes in now.
            purchase.insert(key("stock_applied"), true);
            purchase.insert(key("receipt_status"), key("received"));
            purchase.insert(key("received_at"), now.toString(Qt::ISODateWithMs));
            moveBoughtStock(server, QJsonArray(), purchase.value(key("items")).toArray(),
                            purchase.value(key("purchase_invoice_number")).toString());
        } else {
            // An empty or unreadable date is refused here, while nothing has been stored or moved
            // yet. Goods still on their way leave the stock alone, and "stock_applied" false tells
            // later edits to do the same.
            if (!expected.isString() || !QDateTime::fromString(expected.toString(), Qt::ISODateWithMs).isValid())
                return badRequest(QStringLiteral("تاریخ نامعتبر است"));
            purchase.insert(key("expected_receipt_date"), expected);
            purchase.insert(key("stock_applied"), false);
            purchase.insert(key("receipt_status"), key("pending"));
        }
        return dataReply(purchases.insert(purchase));
    }));

    server.route("PATCH", QStringLiteral("/purchaseinvoice/([^/]+)"), once([&server, &resources, &purchases, notFound](const StandinRequest& request) {
        std::optional<QJsonObject> purchase = purchases.find(request.captures.value(0));
        if (!purchase)
            return notFound();
        if (purchase->value(key("payment_status")).toString() == QLatin1String("canceled"))
            return badRequest(QStringLiteral("فاکتور لغو شده قابل تغییر نیست"));
        // Has to be read before `applyBody`, which overwrites "items"; otherwise both sides would
        // be equal and the stock would not move. A purchase that has no "stock_applied" counts as
        // received below, since a missing value is not equal to false.
        const QJsonArray before = purchase->value(key("items")).toArray();
        if (auto refusal = applyBody(*purchase, request.json(), resources))
            return *refusal;
        // Goods already in stock follow the lines; goods on their way move at the receipt.
        if (purchase->value(key("stock_applied")) != QJsonValue(false))
            moveBoughtStock(server, before, purchase->value(key("items")).toArray(),
                            purchase->value(key("purchase_invoice_number")).toString());
        purchase->insert(key("updated_at"), nowIso());
        purchases.replace(*purchase);
        return dataReply(*purchase);
    }));

    server.route("PATCH", QStringLiteral("/purchaseinvoice/([^/]+)/payments"), once([&server, &resources, &purchases, notFound](const StandinRequest& request) {
        std::optional<QJsonObject> purchase = purchases.find(request.captures.value(0));
        if (!purchase)
            return notFound();
        if (purchase->value(key("payment_status")).toString() == QLatin1String("canceled"))
            return badRequest(QStringLiteral("فاکتور لغو شده قابل پرداخت نیست"));
        const QJsonObject body = request.json();
        const QString method = body.value(key("payment_method")).toString();
        if (method != QLatin1String("bank") && method != QLatin1String("cash"))
            return badRequest(QStringLiteral("روش پرداخت نامعتبر است"));
        const QJsonValue amountValue = body.value(key("amount"));
        const double amount = amountValue.toDouble();
        if (!amountValue.isDouble() || !std::isfinite(amount) || amount <= 0)
            return badRequest(QStringLiteral("مبلغ پرداخت نامعتبر است"));
        if (amount > number(*purchase, "remaining_amount") + 1e-9)
            return badRequest(QStringLiteral("مبلغ پرداخت از مانده فاکتور بیشتر است"));
        const bool bank = method == QLatin1String("bank");
        const QString idKey = bank ? key("bank_id") : key("cashregister_id");
        // The account's id sits in "method_details" under a key that depends on the method; an id
        // that isn't a string counts as no account.
        const QJsonValue accountId = body.value(key("method_details")).toObject().value(idKey);
        StandinCollection& accounts = resources.collection(bank ? QStringLiteral("/bank") : QStringLiteral("/cashregister"));
        const std::optional<QJsonObject> account =
            accountId.isString() ? accounts.find(accountId.toString()) : std::nullopt;
        if (!account)
            return badRequest(bank ? QStringLiteral("حساب بانکی مشخص نیست") : QStringLiteral("صندوق مشخص نیست"));
        if (amount > number(*account, "final_balance") + 1e-9)
            return badRequest(QStringLiteral("موجودی حساب برای این مبلغ کافی نیست"));
        auto* money = server.module<StandinMoney>();
        const QString description =
            QStringLiteral("پرداخت فاکتور خرید ") + purchase->value(key("purchase_invoice_number")).toString();
        // Money moves before the purchase is changed, so if `move` fails the purchase still shows
        // the old paid amount. The module is looked up when the request arrives, so it needn't be
        // there yet when the routes are registered.
        if (!money || !money->move(bank ? StandinMoney::Account::bank : StandinMoney::Account::cashBox,
                                   accountId.toString(), key("withdrawal"), amount, description))
            return StandinReply::failure(500, QStringLiteral("پرداخت ثبت نشد"));

        QJsonArray payments = purchase->value(key("payments")).toArray();
        payments.append(QJsonObject{{key("_id"), StandinCollection::newId()},
                                    {key("payment_method"), method},
                                    {key("amount"), amount},
                                    {key("method_details"), QJsonObject{{idKey, accountId}}},
                                    {key("created_at"), nowIso()}});
        // Paying the last 59,000 of 99,000 after 40,000 makes 99,000 paid, 0 remaining and the
        // status "paid". `max` keeps a tiny excess let through by the tolerance from showing as a
        // negative remainder.
        const double paid = number(*purchase, "paid_amount") + amount;
        const double total = number(*purchase, "total");
        purchase->insert(key("payments"), payments);
        purchase->insert(key("paid_amount"), paid);
        purchase->insert(key("remaining_amount"), std::max(0.0, total - paid));
        purchase->insert(key("payment_status"), paid + 1e-9 >= total ? key("paid") : key("partial"));
        purchase->insert(key("updated_at"), nowIso());
        purchases.replace(*purchase);
        // This answer wraps the purchase in "purchaseInvoice", while the other two routes give it
        // directly as "data".
        return dataReply(QJsonObject{{key("purchaseInvoice"), *purchase}});
    }));
}
