/*
 * Answers the routes for product stock, attributes and product variants over shared resource
 * collections: one of products, one of attributes and one of variants for each product. Stock is
 * kept in units of factor 1, while requests may give amounts in a larger unit that is converted
 * first. A stock change reads the holder's current_stock, adds a row to m_movements with the stock
 * before and after, and writes the holder back; after a variant changes, syncProductStock()
 * recomputes the product's total from the store. install() gives variants only to products that
 * are already in the collection, so those must be seeded before it runs.
 */
#include "tools/standin/standin_stock.h"

#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_catalog.h"
#include "tools/standin/standin_resources.h"

#include <QDateTime>
#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

const QString kId = QStringLiteral("_id");
const QString kAttributePath = QStringLiteral("/attribute");
const QString kProductPath = QStringLiteral("/product");

// Key and label point at string literals, so an entry owns nothing. affectsCost is only passed on
// in the answer of reasons(); no calculation here depends on it.
struct Reason {
    const char* key;
    const char16_t* label;
    bool manual;      // offered for adjustments
    bool affectsCost;
};

// The order here is the order of the answer. The first eight reasons may be chosen for an
// adjustment; the last four are written by other stock changes and are refused by adjust().
const QList<Reason>& reasonTable()
{
    static const QList<Reason> reasons{
        {"count_correction", u"اصلاح شمارش انبار", true, false},
        {"found", u"پیدا شدن کالا", true, false},
        {"return_from_customer", u"مرجوعی مشتری", true, false},
        {"damage", u"خرابی و ضایعات", true, true},
        {"expired", u"تاریخ‌گذشته", true, true},
        {"sample", u"نمونه و هدیه", true, true},
        {"internal_use", u"مصرف داخلی", true, true},
        {"other", u"سایر", true, false},
        {"initial", u"موجودی اولیه", false, false},
        {"purchase", u"خرید", false, true},
        {"sale", u"فروش", false, false},
        {"sale_cancel", u"لغو فروش", false, false},
    };
    return reasons;
}

// Points into the static table, so the result stays valid; null for an unknown or empty key.
const Reason* reasonOf(const QString& key)
{
    for (const Reason& reason : reasonTable()) {
        if (key == QLatin1String(reason.key))
            return &reason;
    }
    return nullptr;
}

// The reasons that only take goods out. This list is separate from reasonTable(), so a new reason
// of that kind has to be entered in both places.
bool mustBeNegative(const QString& reason)
{
    return reason == u"damage" || reason == u"expired" || reason == u"sample" || reason == u"internal_use";
}

StandinReply refuse(const QString& message)
{
    return StandinReply::failure(422, message);
}

StandinReply notFound(const QString& message)
{
    return StandinReply::failure(404, message);
}

// An empty message is left out of the body instead of being sent as empty text.
StandinReply ok(const QJsonValue& data, const QString& message = {})
{
    QJsonObject body{{QStringLiteral("success"), true}, {QStringLiteral("data"), data}};
    if (!message.isEmpty())
        body.insert(QStringLiteral("message"), message);
    return StandinReply::json(body);
}

QString nowIso()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// Keeps results of unit conversions free of binary noise (1.1 kg is 1100 g, not 1100.0000000000002).
double tidy(double value)
{
    // Keeps six decimals, so 0.1 + 0.2 is stored as 0.3 and anything nearer to zero than half a
    // millionth becomes zero. The comparison below also turns a negative zero into a plain one.
    const double rounded = std::round(value * 1e6) / 1e6;
    return rounded == 0 ? 0.0 : rounded;
}

// A JSON number, or a text holding one; none otherwise.
std::optional<double> numberOf(const QJsonValue& value)
{
    if (value.isDouble())
        return std::isfinite(value.toDouble()) ? std::optional<double>(value.toDouble()) : std::nullopt;
    if (value.isString()) {
        QString text = value.toString().trimmed();
        // Commas count as thousands separators, so "1,200,000" is 1200000, but "1,5" is read as
        // 15. The decimal sign is a point, and text with anything after the number, such as "12
        // kg", is not a number.
        text.remove(u',');
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (ok && std::isfinite(number) && !text.isEmpty())
            return number;
    }
    return std::nullopt;
}

// `factor` tells how many stored units one of this unit makes: with a factor of 1000, an entered
// 1.1 is stored as 1100.
struct UnitInfo {
    QString key;
    QString label;
    double factor = 1;
};

// The units of a group from the catalogue's answer.
QList<UnitInfo> unitsOfGroup(const QString& group)
{
    // Read from the same answer that clients get, so both sides work with the same keys and
    // factors. An unknown group gives an empty list, and the catalogue's order is kept because
    // requestUnit() may take the first unit.
    QList<UnitInfo> units;
    const QJsonArray groups = StandinCatalog::unitGroupsAnswer().value(QLatin1String("data")).toArray();
    for (const QJsonValue& g : groups) {
        if (g.toObject().value(QLatin1String("key")).toString() != group)
            continue;
        for (const QJsonValue& u : g.toObject().value(QLatin1String("units")).toArray()) {
            const QJsonObject unit = u.toObject();
            units.append({unit.value(QLatin1String("key")).toString(), unit.value(QLatin1String("label")).toString(),
                          unit.value(QLatin1String("factor")).toDouble()});
        }
    }
    return units;
}

// None for an unknown group as well as for a key the group does not have.
std::optional<UnitInfo> unitOf(const QString& group, const QString& key)
{
    for (const UnitInfo& unit : unitsOfGroup(group)) {
        if (unit.key == key)
            return unit;
    }
    return std::nullopt;
}

// The unit a request names (its "unit_key", else the product's base unit) for
// a product with a unit group; none for a product without one. `error` is set
// when the key is not one of the group's units.
std::optional<UnitInfo> requestUnit(const QJsonObject& product, const QJsonObject& body, QString& error)
{
    const QString group = product.value(QLatin1String("unit_group")).toString();
    // None without an error means that amounts count as they are, with factor 1. None with an
    // error means a refusal, so callers have to look at `error` before they use the result.
    if (group.isEmpty())
        return std::nullopt;
    QString key = body.value(QLatin1String("unit_key")).toString();
    // The choice falls from the request's key to the product's base unit and then to the group's
    // first unit.
    if (key.isEmpty())
        key = product.value(QLatin1String("base_unit_key")).toString();
    if (key.isEmpty()) {
        const QList<UnitInfo> units = unitsOfGroup(group);
        // A group the catalogue does not know is no error; the product is then treated as one
        // without units.
        if (units.isEmpty())
            return std::nullopt;
        return units.first();
    }
    auto unit = unitOf(group, key);
    if (!unit)
        error = QStringLiteral("واحد انتخاب‌شده با گروه واحد محصول سازگار نیست");
    return unit;
}

// Used where a new variant's price and first stock are given in the base unit. Falls back to 1
// when the product has no group or its base unit is not found, which leaves amounts unchanged.
double baseFactor(const QJsonObject& product)
{
    const QString group = product.value(QLatin1String("unit_group")).toString();
    if (group.isEmpty())
        return 1;
    if (auto unit = unitOf(group, product.value(QLatin1String("base_unit_key")).toString()))
        return unit->factor;
    return 1;
}

// A product without a unit group counts as pieces, so adjust() accepts only whole stored amounts
// for it; groups other than "count" may have fractions.
bool isCountLike(const QJsonObject& product)
{
    const QString group = product.value(QLatin1String("unit_group")).toString();
    return group.isEmpty() || group == u"count";
}

// Prints 12 as "12" and 0.5 as "0.5", without trailing zeros; from 1e15 up the text has an
// exponent.
QString plainNumber(double value)
{
    return QString::number(value, 'g', 15);
}

// Empty for no account, which makes record() leave the field out. An account without a business
// name is shown by its phone.
QString userOf(const StandinAccount* account)
{
    if (!account)
        return {};
    return account->businessname.value_or(account->phone);
}

// Joins the values in the order of the options, so values A and B give "A / B".
QString variantTitle(const QJsonArray& options)
{
    QStringList parts;
    for (const QJsonValue& option : options)
        parts.append(option.toObject().value(QLatin1String("value")).toString());
    return parts.join(QStringLiteral(" / "));
}

// "attribute_id=value" pairs of a variant, as a set.
QSet<QString> optionKey(const QJsonArray& options)
{
    // As a set the pairs have no order, so the same attributes chosen in another order still make
    // the same variant.
    QSet<QString> key;
    for (const QJsonValue& option : options) {
        const QJsonObject o = option.toObject();
        key.insert(o.value(QLatin1String("attribute_id")).toString() + u'=' + o.value(QLatin1String("value")).toString());
    }
    return key;
}

// Pads the number to twelve hexadecimal digits after a fixed prefix. The ids have to be the same
// on each call, because install() calls seedAttributes() twice and links variants to the stored
// attributes by id.
QString seedAttributeId(int n)
{
    return QStringLiteral("66a0c0de00a7%1").arg(n, 12, 16, QLatin1Char('0'));
}

QString idOf(const QJsonObject& object)
{
    return object.value(kId).toString();
}

// Adds a record after the others (a collection's own insert puts the newest
// first); variants and attributes are listed in the order they were made.
QJsonObject append(StandinCollection& collection, QJsonObject record)
{
    // An id the record brings along is overwritten. The stored record is read back and returned,
    // so the caller has the id for later calls such as record().
    const QString id = StandinCollection::newId();
    record.insert(kId, id);
    collection.seed({record});
    return *collection.find(id);
}

} // namespace

// Attribute n stands at index n - 1, and install() picks attributes by that position, so the order
// must not change. The fifth is inactive, and optionFor() refuses its values for new variants.
QList<QJsonObject> StandinStock::seedAttributes()
{
    const auto attribute = [](int n, const char16_t* name, QStringList values, bool active) {
        return QJsonObject{{kId, seedAttributeId(n)},
                           {QStringLiteral("name"), QString::fromUtf16(name)},
                           {QStringLiteral("values"), QJsonArray::fromStringList(values)},
                           {QStringLiteral("status"), active ? QStringLiteral("active") : QStringLiteral("inactive")}};
    };
    return {
        attribute(1, u"رنگ", {QStringLiteral("سفید"), QStringLiteral("آبی"), QStringLiteral("صورتی"), QStringLiteral("مشکی")}, true),
        attribute(2, u"سایز", {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L"), QStringLiteral("XL")}, true),
        attribute(3, u"رایحه", {QStringLiteral("سیب"), QStringLiteral("لیمو"), QStringLiteral("نعنا")}, true),
        attribute(4, u"طعم", {QStringLiteral("پرتقال"), QStringLiteral("سیب"), QStringLiteral("انبه")}, true),
        attribute(5, u"جنس", {QStringLiteral("پنبه"), QStringLiteral("پلی‌استر")}, false),
    };
}

void StandinStock::install(StandinServer& server)
{
    // Set first, since variantStore() and syncProductStock() already need it during the seeding
    // below.
    m_server = &server;
    StandinCollection& attributes = server.resources().collection(kAttributePath);
    attributes.seed(seedAttributes());

    // Variants of the seeded products that have them: one per value of one attribute.
    const QList<std::pair<QString, std::pair<int, QStringList>>> variantSeeds{
        {QStringLiteral("آبمیوه پرتقال یک لیتری"), {4, {QStringLiteral("پرتقال"), QStringLiteral("سیب"), QStringLiteral("انبه")}}},
        {QStringLiteral("دستمال کاغذی ۱۰۰ برگ"), {1, {QStringLiteral("سفید"), QStringLiteral("آبی"), QStringLiteral("صورتی")}}},
        {QStringLiteral("شامپو"), {3, {QStringLiteral("سیب"), QStringLiteral("لیمو")}}},
    };
    StandinCollection& products = server.resources().collection(kProductPath);
    const QList<QJsonObject> attributeSeed = seedAttributes();
    for (const QJsonObject& product : products.records()) {
        for (const auto& [name, seed] : variantSeeds) {
            // Products are matched by their exact name; one that has been renamed or is missing
            // simply gets no variants.
            if (product.value(QLatin1String("name")).toString() != name)
                continue;
            // The seed holds the attribute's number, counted from 1.
            const QJsonObject& attribute = attributeSeed.at(seed.first - 1);
            const double stock = product.value(QLatin1String("current_stock")).toDouble();
            const double buy = product.value(QLatin1String("buy_price")).toDouble();
            QList<QJsonObject> list;
            for (int i = 0; i < seed.second.size(); ++i) {
                const QJsonArray options{QJsonObject{{QStringLiteral("attribute_id"), idOf(attribute)},
                                                     {QStringLiteral("name"), attribute.value(QLatin1String("name"))},
                                                     {QStringLiteral("value"), seed.second.at(i)}}};
                // The product's stock shared out; the last variant a little short, to show the minimum flag.
                const double share = std::floor(stock / seed.second.size());
                // Each variant but the last gets the rounded-down share and the last one takes
                // what remains, so the sum is still the product's stock: 50 over three variants
                // gives 16, 16 and 18.
                QJsonObject variant{{kId, StandinCollection::newId()},
                                    {QStringLiteral("title"), variantTitle(options)},
                                    {QStringLiteral("options"), options},
                                    {QStringLiteral("buy_price"), buy},
                                    {QStringLiteral("current_stock"), i + 1 == seed.second.size() ? stock - share * i : share},
                                    {QStringLiteral("status"), QStringLiteral("active")}};
                // Only the first variant gets a code, made of the last three characters of the
                // product's id and a 1; the others show how a variant without one looks.
                if (i == 0)
                    variant.insert(QStringLiteral("sku"), QStringLiteral("V-%1-%2").arg(idOf(product).right(3)).arg(i + 1));
                if (i + 1 == seed.second.size())
                    variant.insert(QStringLiteral("min_stock"), 10);
                list.append(variant);
            }
            // The variants must be in the store before the sync, which reads them back to set
            // has_variants and the product's total.
            variantStore(idOf(product)).seed(list);
            syncProductStock(idOf(product));
        }
    }

    // Registered routes win over the generic collections, which would otherwise take the last part
    // of this path for a product id.
    server.route("GET", QStringLiteral("/product/stock-movement-reasons"),
                 [this](const StandinRequest& request) { return reasons(request); });
    // An empty variant id tells adjust() that the product's own stock is meant.
    server.route("POST", QStringLiteral("/product/([^/]+)/adjust-stock"), [this](const StandinRequest& request) {
        return adjust(request, request.captures.at(0), QString());
    });
    server.route("POST", QStringLiteral("/product/([^/]+)/variants/([^/]+)/adjust-stock"),
                 [this](const StandinRequest& request) {
                     return adjust(request, request.captures.at(0), request.captures.at(1));
                 });
    server.route("GET", QStringLiteral("/product/([^/]+)/stock-movements"), [this](const StandinRequest& request) {
        return movementPage(request, request.captures.at(0));
    });

    server.route("GET", kAttributePath, [this](const StandinRequest& request) { return listAttributes(request); });
    // An empty id makes saveAttribute() create an attribute; the PATCH route below passes the id
    // of the one to change.
    server.route("POST", kAttributePath, [this](const StandinRequest& request) { return saveAttribute(request, {}); });
    server.route("PATCH", QStringLiteral("/attribute/([^/]+)"), [this](const StandinRequest& request) {
        return saveAttribute(request, request.captures.at(0));
    });
    server.route("DELETE", QStringLiteral("/attribute/([^/]+)"), [this](const StandinRequest& request) {
        return deleteAttribute(request, request.captures.at(0));
    });

    server.route("GET", QStringLiteral("/product/([^/]+)/variants"), [this](const StandinRequest& request) {
        return listVariants(request, request.captures.at(0));
    });
    server.route("POST", QStringLiteral("/product/([^/]+)/variants"), [this](const StandinRequest& request) {
        return addVariant(request, request.captures.at(0));
    });
    // Does not clash with the routes for a single variant, which answer only PATCH and DELETE on a
    // path of this shape.
    server.route("POST", QStringLiteral("/product/([^/]+)/variants/generate"), [this](const StandinRequest& request) {
        return generateVariants(request, request.captures.at(0));
    });
    server.route("PATCH", QStringLiteral("/product/([^/]+)/variants/([^/]+)"), [this](const StandinRequest& request) {
        return updateVariant(request, request.captures.at(0), request.captures.at(1));
    });
    server.route("DELETE", QStringLiteral("/product/([^/]+)/variants/([^/]+)"), [this](const StandinRequest& request) {
        return deleteVariant(request, request.captures.at(0), request.captures.at(1));
    });
    server.route("POST", QStringLiteral("/product/([^/]+)/variants/([^/]+)/purchase"),
                 [this](const StandinRequest& request) {
                     return purchase(request, request.captures.at(0), request.captures.at(1));
                 });
}

// Returns the rows oldest first, those of the product's variants included, because record() writes
// the product's id on both kinds. movementPage() relies on this order when it turns the list
// round.
QList<QJsonObject> StandinStock::movements(const QString& productId) const
{
    std::lock_guard lock(m_server->mutex());
    QList<QJsonObject> rows;
    for (const QJsonObject& row : m_movements) {
        if (row.value(QLatin1String("product_id")).toString() == productId)
            rows.append(row);
    }
    return rows;
}

QList<QJsonObject> StandinStock::variants(const QString& productId) const
{
    return variantStore(productId).records();
}

// Each product has a collection of its own, named by the same path as its variants' route. The
// product is not checked here; callers that need it to exist look it up themselves.
StandinCollection& StandinStock::variantStore(const QString& productId) const
{
    return m_server->resources().collection(kProductPath + u'/' + productId + QStringLiteral("/variants"));
}

QList<QJsonObject> StandinStock::attributes() const
{
    return m_server->resources().collection(kAttributePath).records();
}

// ---------------------------------------------------------------- stock

StandinReply StandinStock::reasons(const StandinRequest& request) const
{
    if (!m_server->auth().authenticate(request))
        return StandinAuth::unauthorized();
    // Only the exact value 1 lists the automatic reasons too; any other value, or none, gives the
    // ones for adjustments.
    const bool all = request.queryValue(QStringLiteral("all")) == QStringLiteral("1");
    QJsonArray data;
    for (const Reason& reason : reasonTable()) {
        if (!all && !reason.manual)
            continue;
        data.append(QJsonObject{{QStringLiteral("key"), QString::fromLatin1(reason.key)},
                                {QStringLiteral("label"), QString::fromUtf16(reason.label)},
                                {QStringLiteral("affectsCost"), reason.affectsCost}});
    }
    return ok(data);
}

// Writes the history row only; the caller changes the stock itself and passes the values before
// and after. `applied` is in stored units and `entered` in the request's unit: 2 of a unit with
// factor 1000 on a stock of 500 gives delta 2000, entered_delta 2 and new_stock 2500.
QJsonObject StandinStock::record(const QString& productId, const QString& variantId, double applied, double entered,
                                 const QString& unitKey, const QString& unitLabel, const QString& reason,
                                 const QString& note, double previous, double next, const QString& user)
{
    QJsonObject row{{kId, StandinCollection::newId()},
                    {QStringLiteral("product_id"), productId},
                    {QStringLiteral("delta"), applied},
                    {QStringLiteral("reason"), reason},
                    {QStringLiteral("previous_stock"), previous},
                    {QStringLiteral("new_stock"), next},
                    {QStringLiteral("created_at"), nowIso()}};
    if (!variantId.isEmpty())
        row.insert(QStringLiteral("variant_id"), variantId);
    // The three unit fields come together or not at all, so a row without them was entered in
    // stored units.
    if (!unitKey.isEmpty()) {
        row.insert(QStringLiteral("entered_delta"), entered);
        row.insert(QStringLiteral("unit_key"), unitKey);
        row.insert(QStringLiteral("unit_label"), unitLabel);
    }
    if (!note.isEmpty())
        row.insert(QStringLiteral("note"), note);
    if (!user.isEmpty())
        row.insert(QStringLiteral("user"), user);
    // Added at the end, where moveStock() finds it to add the document.
    m_movements.append(row);
    return row;
}

// Changes stock without a request, so there is no check of sign-in or reason, and `delta` must
// already be in stored units. The stock may go below zero here, unlike in adjust(): 3 with a delta
// of -5 becomes -2. An unknown product or variant gives false and leaves stock and history as they
// were.
bool StandinStock::moveStock(const QString& productId, const QString& variantId, double delta, const QString& reason,
                             const QString& document, const QString& user)
{
    std::scoped_lock lock(m_server->mutex());
    StandinCollection& products = m_server->resources().collection(kProductPath);
    std::optional<QJsonObject> product = products.find(productId);
    if (!product)
        return false;
    std::optional<QJsonObject> variant;
    if (!variantId.isEmpty()) {
        variant = variantStore(productId).find(variantId);
        if (!variant)
            return false;
    }
    // Refers to a local copy of the record, so the change takes effect only with the replace()
    // calls below.
    QJsonObject& holder = variant ? *variant : *product;
    const double previous = holder.value(QLatin1String("current_stock")).toDouble();
    const double next = tidy(previous + delta);
    holder.insert(QStringLiteral("current_stock"), next);
    record(productId, variantId, tidy(delta), tidy(delta), QString(), QString(), reason, document, previous, next, user);
    // record() has no field for the document, and the row it returns is a copy, so the stored row
    // is completed here. This has to follow record() directly, while that row is still the last.
    m_movements.last().insert(QStringLiteral("document"), document);
    if (variant) {
        // The variant is saved first, because the sync adds up what the store holds.
        variantStore(productId).replace(*variant);
        syncProductStock(productId);
    } else {
        products.replace(*product);
    }
    return true;
}

// Every check comes before the first change, so a refused adjustment leaves stock and history as
// they were. An empty `variantId` means the product itself.
StandinReply StandinStock::adjust(const StandinRequest& request, const QString& productId, const QString& variantId)
{
    const StandinAccount* account = m_server->auth().authenticate(request);
    if (!account)
        return StandinAuth::unauthorized();
    StandinCollection& products = m_server->resources().collection(kProductPath);
    std::optional<QJsonObject> product = products.find(productId);
    if (!product)
        return notFound(QStringLiteral("محصول یافت نشد"));
    std::optional<QJsonObject> variant;
    if (!variantId.isEmpty()) {
        variant = variantStore(productId).find(variantId);
        if (!variant)
            return notFound(QStringLiteral("تنوع یافت نشد"));
    } else if (variantStore(productId).size() > 0) {
        // The stock of such a product is the sum of its variants, and the next sync would
        // overwrite an adjustment made on the product.
        return refuse(QStringLiteral("این محصول تنوع دارد؛ موجودی هر تنوع را جداگانه اصلاح کنید"));
    }

    const QJsonObject body = request.json();
    const QString reason = body.value(QLatin1String("reason")).toString();
    // Automatic reasons such as "sale" are refused in the same way as unknown ones.
    if (!reasonOf(reason) || !reasonOf(reason)->manual)
        return refuse(QStringLiteral("دلیل اصلاح موجودی نامعتبر است"));
    const std::optional<double> delta = numberOf(body.value(QLatin1String("delta")));
    // The amount may also come as text. Zero is refused, as it would only leave a history row
    // without a change.
    if (!delta || *delta == 0)
        return refuse(QStringLiteral("مقدار تغییر نامعتبر است"));
    if (mustBeNegative(reason) && *delta > 0)
        return refuse(QStringLiteral("برای این دلیل، مقدار باید منفی باشد"));
    const QString note = body.value(QLatin1String("note")).toString().trimmed();
    if (reason == u"other" && note.isEmpty())
        return refuse(QStringLiteral("برای دلیل «سایر» یادداشت الزامی است"));
    QString unitError;
    const std::optional<UnitInfo> unit = requestUnit(*product, body, unitError);
    if (!unitError.isEmpty())
        return refuse(unitError);
    // Converts to stored units: 1.5 of a unit with factor 1000 is applied as 1500.
    const double applied = tidy(*delta * (unit ? unit->factor : 1.0));
    // Tested after the conversion, so a fraction of a larger unit may pass: with a factor of 12,
    // half a unit makes 6 pieces and is accepted, while 0.3 makes 3.6 and is refused.
    if (isCountLike(*product) && applied != std::floor(applied))
        return refuse(QStringLiteral("برای کالای شمارشی عدد صحیح وارد کنید"));

    QJsonObject& holder = variant ? *variant : *product;
    const double previous = holder.value(QLatin1String("current_stock")).toDouble();
    const double next = tidy(previous + applied);
    // Going down to exactly zero is allowed: with 5 in stock, -5 passes and -6 is refused.
    if (next < 0)
        return refuse(QStringLiteral("موجودی کافی نیست؛ موجودی فعلی %1 است").arg(plainNumber(previous)));
    holder.insert(QStringLiteral("current_stock"), next);
    // The history keeps the amount as entered next to the converted one. Without a unit the empty
    // key makes record() leave the unit fields out.
    const QJsonObject row = record(productId, variantId, applied, *delta, unit ? unit->key : QString(),
                                   unit ? unit->label : QString(), reason, note, previous, next, userOf(account));
    if (variant) {
        variantStore(productId).replace(*variant);
        syncProductStock(productId);
    } else {
        // This flag depends only on the product having a unit_group field, while last_unit_key
        // changes only when a unit was found. An adjustment of a variant leaves both alone.
        product->insert(QStringLiteral("has_unit_history"), product->contains(QLatin1String("unit_group")));
        if (unit)
            product->insert(QStringLiteral("last_unit_key"), unit->key);
        products.replace(*product);
    }
    return ok(row, QStringLiteral("موجودی اصلاح شد"));
}

StandinReply StandinStock::movementPage(const StandinRequest& request, const QString& productId) const
{
    if (!m_server->auth().authenticate(request))
        return StandinAuth::unauthorized();
    if (!m_server->resources().collection(kProductPath).find(productId))
        return notFound(QStringLiteral("محصول یافت نشد"));
    // A missing limit means 20, and the result is held between 1 and 100: 500 becomes 100, and
    // text that is no number reads as 0 and becomes 1.
    const int limit = qBound(1, request.queryValue(QStringLiteral("limit")).value_or(QStringLiteral("20")).toInt(), 100);
    const int skip = qMax(0, request.queryValue(QStringLiteral("skip")).value_or(QStringLiteral("0")).toInt());
    QList<QJsonObject> rows = movements(productId);
    // Newest first, so `skip` counts back from the latest movement.
    std::reverse(rows.begin(), rows.end());
    QJsonArray data;
    // A skip past the end gives an empty page, while the total still counts every row. With 45
    // movements, a limit of 20 and a skip of 40 give the last 5.
    for (int i = skip; i < rows.size() && i < skip + limit; ++i)
        data.append(rows.at(i));
    return StandinReply::json(QJsonObject{
        {QStringLiteral("success"), true},
        {QStringLiteral("data"), data},
        {QStringLiteral("meta"), QJsonObject{{QStringLiteral("total"), rows.size()},
                                             {QStringLiteral("limit"), limit},
                                             {QStringLiteral("skip"), skip}}}});
}

// Has to run after each change to a product's variants, their number or their stock, since the
// product's total is a stored copy of the sum. Stocks of 16, 16 and 18 give 50; inactive variants
// count too.
void StandinStock::syncProductStock(const QString& productId)
{
    StandinCollection& products = m_server->resources().collection(kProductPath);
    std::optional<QJsonObject> product = products.find(productId);
    if (!product)
        return;
    const QList<QJsonObject> list = variantStore(productId).records();
    double sum = 0;
    for (const QJsonObject& variant : list)
        sum += variant.value(QLatin1String("current_stock")).toDouble();
    product->insert(QStringLiteral("has_variants"), !list.isEmpty());
    // Without variants only the flag changes and the product keeps the stock it has, so its own
    // stock survives a sync.
    if (!list.isEmpty())
        product->insert(QStringLiteral("current_stock"), tidy(sum));
    products.replace(*product);
}

// ---------------------------------------------------------------- attributes

StandinReply StandinStock::listAttributes(const StandinRequest& request) const
{
    if (!m_server->auth().authenticate(request))
        return StandinAuth::unauthorized();
    QJsonArray data;
    for (const QJsonObject& attribute : attributes())
        data.append(attribute);
    return ok(data);
}

// A null `value` asks whether any value of the attribute is used, which is how deleteAttribute()
// calls it. Walks the variants of every listed product, so variants whose product is no longer in
// the collection do not block a change.
bool StandinStock::valueInUse(const QString& attributeId, const QString& value) const
{
    for (const QJsonObject& product : m_server->resources().collection(kProductPath).records()) {
        for (const QJsonObject& variant : variants(idOf(product))) {
            for (const QJsonValue& option : variant.value(QLatin1String("options")).toArray()) {
                const QJsonObject o = option.toObject();
                if (o.value(QLatin1String("attribute_id")).toString() == attributeId
                    && (value.isNull() || o.value(QLatin1String("value")).toString() == value))
                    return true;
            }
        }
    }
    return false;
}

// Creates with an empty id and changes otherwise. The work is done on a copy that is stored only
// at the end, so a refusal in a later field also drops the fields before it.
StandinReply StandinStock::saveAttribute(const StandinRequest& request, const QString& id)
{
    if (!m_server->auth().authenticate(request))
        return StandinAuth::unauthorized();
    StandinCollection& collection = m_server->resources().collection(kAttributePath);
    std::optional<QJsonObject> existing;
    if (!id.isEmpty()) {
        existing = collection.find(id);
        if (!existing)
            return notFound(QStringLiteral("ویژگی یافت نشد"));
    }
    const QJsonObject body = request.json();
    // A change starts from the stored attribute and keeps what the request does not name; a new
    // one starts active and without values.
    QJsonObject attribute = existing.value_or(QJsonObject{{QStringLiteral("status"), QStringLiteral("active")},
                                                          {QStringLiteral("values"), QJsonArray()}});
    // A new attribute must have a name; a change may leave it out, but may not blank it.
    if (body.contains(QLatin1String("name")) || !existing) {
        const QString name = body.value(QLatin1String("name")).toString().trimmed();
        if (name.isEmpty())
            return refuse(QStringLiteral("نام ویژگی الزامی است"));
        for (const QJsonObject& other : collection.records()) {
            // The attribute's own id is skipped, so it can be saved again under its present name.
            // Names are compared exactly after trimming, with regard to case.
            if (idOf(other) != id && other.value(QLatin1String("name")).toString().trimmed() == name)
                return refuse(QStringLiteral("ویژگی «%1» قبلاً تعریف شده است").arg(name));
        }
        attribute.insert(QStringLiteral("name"), name);
    }
    // The list replaces the old one and is not merged with it, so a value left out is a value
    // removed.
    if (body.contains(QLatin1String("values"))) {
        if (!body.value(QLatin1String("values")).isArray())
            return refuse(QStringLiteral("مقادیر ویژگی نامعتبر است"));
        QStringList values;
        for (const QJsonValue& value : body.value(QLatin1String("values")).toArray()) {
            const QString text = value.toString().trimmed();
            // Blank and repeated values are dropped and the first order is kept: "S", " S ", ""
            // and "M" become S and M. An entry that is not text reads as blank.
            if (!text.isEmpty() && !values.contains(text))
                values.append(text);
        }
        if (existing) {
            for (const QJsonValue& old : existing->value(QLatin1String("values")).toArray()) {
                // Variants hold the value as text, so removing a used one would leave them with a
                // value the attribute does not know. Renaming a used value is refused too, since
                // it looks like a removal.
                if (!values.contains(old.toString()) && valueInUse(id, old.toString()))
                    return refuse(QStringLiteral("مقدار «%1» در تنوع محصولی استفاده شده و قابل حذف نیست").arg(old.toString()));
            }
        }
        attribute.insert(QStringLiteral("values"), QJsonArray::fromStringList(values));
    }
    if (body.contains(QLatin1String("status"))) {
        const QString status = body.value(QLatin1String("status")).toString();
        if (status != u"active" && status != u"inactive")
            return refuse(QStringLiteral("وضعیت نامعتبر است"));
        attribute.insert(QStringLiteral("status"), status);
    }
    attribute.insert(QStringLiteral("updated_at"), nowIso());
    if (existing) {
        collection.replace(attribute);
        return ok(attribute, QStringLiteral("ویژگی ذخیره شد"));
    }
    // append() puts the new attribute after the others and supplies its id.
    const QJsonObject stored = append(collection, attribute);
    return StandinReply::json(201, QJsonObject{{QStringLiteral("success"), true},
                                               {QStringLiteral("data"), stored},
                                               {QStringLiteral("message"), QStringLiteral("ویژگی ساخته شد")}});
}

StandinReply StandinStock::deleteAttribute(const StandinRequest& request, const QString& id)
{
    if (!m_server->auth().authenticate(request))
        return StandinAuth::unauthorized();
    StandinCollection& collection = m_server->resources().collection(kAttributePath);
    if (!collection.find(id))
        return notFound(QStringLiteral("ویژگی یافت نشد"));
    // The null text stands for any value, so one variant that uses the attribute is enough to keep
    // it.
    if (valueInUse(id, QString()))
        return refuse(QStringLiteral("این ویژگی در تنوع محصولات استفاده شده و قابل حذف نیست"));
    collection.remove(id);
    return StandinReply::json(QJsonObject{{QStringLiteral("success"), true},
                                          {QStringLiteral("message"), QStringLiteral("ویژگی حذف شد")}});
}

// ---------------------------------------------------------------- variants

StandinReply StandinStock::listVariants(const StandinRequest& request, const QString& productId) const
{
    if (!m_server->auth().authenticate(request))
        return StandinAuth::unauthorized();
    if (!m_server->resources().collection(kProductPath).find(productId))
        return notFound(QStringLiteral("محصول یافت نشد"));
    // Every variant, or those of one status (the invoice lines' picker asks for the active ones).
    const std::optional<QString> status = request.queryValue(QStringLiteral("status"));
    QJsonArray data;
    for (const QJsonObject& variant : variants(productId)) {
        // A variant stored without a status counts as active.
        const QString own = variant.value(QLatin1String("status")).toString(QStringLiteral("active"));
        if (!status || status->isEmpty() || *status == own)
            data.append(variant);
    }
    return ok(data);
}

namespace {

// The product may take variants: no stock of its own unless it has variants already.
std::optional<StandinReply> checkMayTakeVariants(const QJsonObject& product, bool hasVariants)
{
    // Once there are variants, the sync replaces the product's stock by their sum, so 12 pieces
    // held by the product itself would vanish with the first variant at 0.
    if (!hasVariants && product.value(QLatin1String("current_stock")).toDouble() > 0)
        return refuse(QStringLiteral("این محصول موجودی دارد؛ ابتدا موجودی محصول را با «اصلاح موجودی» صفر کنید"));
    return std::nullopt;
}

// The option of an active attribute's value, or a refusal.
std::optional<QJsonObject> optionFor(const StandinCollection& attributes, const QString& attributeId,
                                     const QString& value, QString& error)
{
    const std::optional<QJsonObject> attribute = attributes.find(attributeId);
    if (!attribute) {
        error = QStringLiteral("ویژگی یافت نشد");
        return std::nullopt;
    }
    // Only "inactive" blocks the attribute; a record without a status can be used.
    if (attribute->value(QLatin1String("status")).toString() == u"inactive") {
        error = QStringLiteral("ویژگی «%1» غیرفعال است").arg(attribute->value(QLatin1String("name")).toString());
        return std::nullopt;
    }
    // The value must match a stored one exactly, case and spaces included.
    if (!attribute->value(QLatin1String("values")).toArray().contains(value)) {
        error = QStringLiteral("مقدار «%1» در ویژگی «%2» تعریف نشده است")
                    .arg(value, attribute->value(QLatin1String("name")).toString());
        return std::nullopt;
    }
    // The attribute's name is copied into the option, so a later rename does not reach variants
    // that already exist.
    return QJsonObject{{QStringLiteral("attribute_id"), attributeId},
                       {QStringLiteral("name"), attribute->value(QLatin1String("name"))},
                       {QStringLiteral("value"), value}};
}

} // namespace

// Checks the product, the options and the first stock before anything is stored, so a refusal
// leaves no half-made variant. The first stock is booked as a movement, so the history explains it
// from zero.
StandinReply StandinStock::addVariant(const StandinRequest& request, const QString& productId)
{
    const StandinAccount* account = m_server->auth().authenticate(request);
    if (!account)
        return StandinAuth::unauthorized();
    const std::optional<QJsonObject> product = m_server->resources().collection(kProductPath).find(productId);
    if (!product)
        return notFound(QStringLiteral("محصول یافت نشد"));
    const QList<QJsonObject> list = variants(productId);
    if (auto refusal = checkMayTakeVariants(*product, !list.isEmpty()))
        return *refusal;
    const QJsonObject body = request.json();
    QJsonArray options;
    QSet<QString> seen;
    for (const QJsonValue& entry : body.value(QLatin1String("options")).toArray()) {
        const QString attributeId = entry.toObject().value(QLatin1String("attribute_id")).toString();
        // One variant has one value per attribute, so a second entry for the same attribute is
        // refused even when the value is the same.
        if (seen.contains(attributeId))
            return refuse(QStringLiteral("برای هر ویژگی یک مقدار انتخاب کنید"));
        seen.insert(attributeId);
        QString error;
        const auto option = optionFor(m_server->resources().collection(kAttributePath), attributeId,
                                      entry.toObject().value(QLatin1String("value")).toString(), error);
        if (!option)
            return refuse(error);
        options.append(*option);
    }
    if (options.isEmpty())
        return refuse(QStringLiteral("حداقل برای یک ویژگی مقدار انتخاب کنید"));
    for (const QJsonObject& other : list) {
        // Compares sets, so the order of the options makes no difference; inactive variants count
        // as existing too.
        if (optionKey(other.value(QLatin1String("options")).toArray()) == optionKey(options))
            return refuse(QStringLiteral("تنوع «%1» از قبل وجود دارد").arg(variantTitle(options)));
    }
    const double factor = baseFactor(*product);
    QJsonObject variant{{QStringLiteral("title"), variantTitle(options)},
                        {QStringLiteral("options"), options},
                        {QStringLiteral("buy_price"), 0},
                        {QStringLiteral("current_stock"), 0},
                        {QStringLiteral("status"), QStringLiteral("active")}};
    // A price that is not a number is passed over here, and the variant is made without it.
    if (auto sell = numberOf(body.value(QLatin1String("sell_price"))))
        variant.insert(QStringLiteral("sell_price"), *sell);
    // The buying price comes per base unit and is stored per stored unit: 5000 for a base unit
    // with factor 1000 becomes 5. The selling price above is kept as sent.
    if (auto buy = numberOf(body.value(QLatin1String("buy_price"))))
        variant.insert(QStringLiteral("buy_price"), tidy(*buy / factor));
    for (const char* key : {"sku", "barcode"}) {
        const QString text = body.value(QLatin1String(key)).toString().trimmed();
        if (!text.isEmpty())
            variant.insert(QLatin1String(key), text);
    }
    const std::optional<double> initial = numberOf(body.value(QLatin1String("initial_stock")));
    // Has to stand before append(), after which the variant would already exist.
    if (initial && *initial < 0)
        return refuse(QStringLiteral("موجودی اولیه نمی‌تواند منفی باشد"));
    // From here on the variant has its id, which the replace and the history row need.
    variant = append(variantStore(productId), variant);
    if (initial && *initial > 0) {
        // The first stock is given in the base unit: 2 with a factor of 1000 is stored as 2000.
        const double smallest = tidy(*initial * factor);
        variant.insert(QStringLiteral("current_stock"), smallest);
        variantStore(productId).replace(variant);
        const QString baseKey = product->value(QLatin1String("base_unit_key")).toString();
        const auto unit = unitOf(product->value(QLatin1String("unit_group")).toString(), baseKey);
        // Starts from 0 and uses the automatic reason "initial", which adjust() does not accept
        // from a request.
        record(productId, idOf(variant), smallest, *initial, unit ? unit->key : QString(), unit ? unit->label : QString(),
               QStringLiteral("initial"), QString(), 0, smallest, userOf(account));
    }
    // Needed even without a first stock, because the product's has_variants flag is set there.
    syncProductStock(productId);
    return StandinReply::json(201, QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), variant}});
}

// Makes every combination of the chosen values that the product does not have yet. All values are
// checked before the first variant is stored, so a refusal creates none.
StandinReply StandinStock::generateVariants(const StandinRequest& request, const QString& productId)
{
    if (!m_server->auth().authenticate(request))
        return StandinAuth::unauthorized();
    const std::optional<QJsonObject> product = m_server->resources().collection(kProductPath).find(productId);
    if (!product)
        return notFound(QStringLiteral("محصول یافت نشد"));
    const QList<QJsonObject> list = variants(productId);
    if (auto refusal = checkMayTakeVariants(*product, !list.isEmpty()))
        return *refusal;
    const QJsonObject body = request.json();
    const QJsonArray chosen = body.value(QLatin1String("attributes")).toArray();
    if (chosen.isEmpty())
        return refuse(QStringLiteral("حداقل یک مقدار از یک ویژگی انتخاب کنید"));
    if (chosen.size() > 5)
        return refuse(QStringLiteral("حداکثر ۵ ویژگی قابل ترکیب است"));
    // Each attribute's options, then their cartesian product in order.
    QList<QList<QJsonObject>> axes;
    for (const QJsonValue& entry : chosen) {
        const QString attributeId = entry.toObject().value(QLatin1String("attribute_id")).toString();
        QList<QJsonObject> axis;
        for (const QJsonValue& value : entry.toObject().value(QLatin1String("values")).toArray()) {
            QString error;
            // Each value is checked against its attribute, and one bad value refuses the whole
            // request.
            const auto option = optionFor(m_server->resources().collection(kAttributePath), attributeId,
                                          value.toString(), error);
            if (!option)
                return refuse(error);
            axis.append(*option);
        }
        // An attribute without chosen values is left out, because multiplying by an empty list
        // would leave no combinations at all.
        if (!axis.isEmpty())
            axes.append(axis);
    }
    // Starts with one empty combination, which each attribute multiplies by its number of values.
    // Two colours and three sizes go from 1 to 2 to 6, and the last attribute changes fastest.
    QList<QJsonArray> combinations{QJsonArray()};
    for (const QList<QJsonObject>& axis : axes) {
        QList<QJsonArray> next;
        for (const QJsonArray& head : combinations) {
            for (const QJsonObject& option : axis) {
                QJsonArray grown = head;
                grown.append(option);
                next.append(grown);
            }
        }
        combinations = next;
    }
    // Exactly 1000 is allowed: three attributes with ten values each pass, while 11, 10 and 10
    // values make 1100 and are refused.
    if (combinations.size() > 1000)
        return refuse(QStringLiteral("تعداد ترکیب‌ها بیش از حد مجاز (۱۰۰۰) است"));
    QList<QSet<QString>> existing;
    for (const QJsonObject& variant : list)
        existing.append(optionKey(variant.value(QLatin1String("options")).toArray()));
    // Both apply to the variants made now; those that exist already keep their own. A value that
    // is not a number is left out.
    const auto sell = numberOf(body.value(QLatin1String("sell_price")));
    const auto minimum = numberOf(body.value(QLatin1String("min_stock")));
    int created = 0;
    for (const QJsonArray& options : combinations) {
        const QSet<QString> key = optionKey(options);
        // A combination that exists is skipped without an error, so the request can be repeated:
        // with 2 of 6 present it creates 4, and the next time 0.
        if (existing.contains(key))
            continue;
        // Remembers the new combination too, so a value given twice in the request does not make
        // the same variant twice.
        existing.append(key);
        QJsonObject variant{{QStringLiteral("title"), variantTitle(options)},
                            {QStringLiteral("options"), options},
                            {QStringLiteral("buy_price"), 0},
                            {QStringLiteral("current_stock"), 0},
                            {QStringLiteral("status"), QStringLiteral("active")}};
        if (sell)
            variant.insert(QStringLiteral("sell_price"), *sell);
        if (minimum)
            variant.insert(QStringLiteral("min_stock"), *minimum);
        append(variantStore(productId), variant);
        ++created;
    }
    // One sync after the loop is enough, since nothing reads the product in between.
    syncProductStock(productId);
    // The total counts the variants that were there before as well as the new ones.
    return ok(QJsonObject{{QStringLiteral("created_count"), created},
                          {QStringLiteral("total"), variantStore(productId).size()}});
}

// Changes only the fields the request names, on a copy stored at the end, so a refused field
// cancels the whole change. Stock, buying price and options cannot be changed here, which is why
// no sync follows.
StandinReply StandinStock::updateVariant(const StandinRequest& request, const QString& productId,
                                         const QString& variantId)
{
    if (!m_server->auth().authenticate(request))
        return StandinAuth::unauthorized();
    std::optional<QJsonObject> found = variantStore(productId).find(variantId);
    if (found) {
        QJsonObject variant = *found;
        const QJsonObject body = request.json();
        if (body.contains(QLatin1String("title"))) {
            const QString title = body.value(QLatin1String("title")).toString().trimmed();
            variant.insert(QStringLiteral("title"),
                           title.isEmpty() ? variantTitle(variant.value(QLatin1String("options")).toArray()) : title);
        }
        for (const char* key : {"sell_price", "min_stock"}) {
            if (!body.contains(QLatin1String(key)))
                continue;
            const QJsonValue value = body.value(QLatin1String(key));
            // Null removes the field, while an absent key leaves it as it is. Empty text is
            // neither: it is not a number and is refused. Zero is a valid value.
            if (value.isNull()) {
                variant.remove(QLatin1String(key));
                continue;
            }
            const auto number = numberOf(value);
            if (!number || *number < 0)
                return refuse(QStringLiteral("مقدار «%1» نامعتبر است").arg(QLatin1String(key)));
            variant.insert(QLatin1String(key), *number);
        }
        for (const char* key : {"sku", "barcode"}) {
            if (!body.contains(QLatin1String(key)))
                continue;
            const QString text = body.value(QLatin1String(key)).toString().trimmed();
            // Blank text removes the code, and so does null, which reads as empty text.
            if (text.isEmpty())
                variant.remove(QLatin1String(key));
            else
                variant.insert(QLatin1String(key), text);
        }
        if (body.contains(QLatin1String("status"))) {
            const QString status = body.value(QLatin1String("status")).toString();
            if (status != u"active" && status != u"inactive")
                return refuse(QStringLiteral("وضعیت نامعتبر است"));
            variant.insert(QStringLiteral("status"), status);
        }
        variantStore(productId).replace(variant);
        return ok(variant, QStringLiteral("تنوع ویرایش شد"));
    }
    return notFound(QStringLiteral("تنوع یافت نشد"));
}

// The variant's movements stay in the product's history; only its record and its share of the
// total go.
StandinReply StandinStock::deleteVariant(const StandinRequest& request, const QString& productId,
                                         const QString& variantId)
{
    if (!m_server->auth().authenticate(request))
        return StandinAuth::unauthorized();
    {
        if (variantStore(productId).remove(variantId)) {
            // Runs after the removal, so the sum no longer contains the variant. When it was the
            // last one, has_variants turns false.
            syncProductStock(productId);
            return StandinReply::json(QJsonObject{{QStringLiteral("success"), true},
                                                  {QStringLiteral("message"), QStringLiteral("تنوع حذف شد")}});
        }
    }
    return notFound(QStringLiteral("تنوع یافت نشد"));
}

// Adds bought goods to a variant and takes over the new buying price, which replaces the old one
// and is not averaged with it. With a unit of factor 1000, a quantity of 2 at 50000 each adds 2000
// to the stock and sets the price to 50.
StandinReply StandinStock::purchase(const StandinRequest& request, const QString& productId, const QString& variantId)
{
    const StandinAccount* account = m_server->auth().authenticate(request);
    if (!account)
        return StandinAuth::unauthorized();
    StandinCollection& products = m_server->resources().collection(kProductPath);
    std::optional<QJsonObject> product = products.find(productId);
    if (!product)
        return notFound(QStringLiteral("محصول یافت نشد"));
    std::optional<QJsonObject> found = variantStore(productId).find(variantId);
    if (found) {
        QJsonObject variant = *found;
        const QJsonObject body = request.json();
        const auto qty = numberOf(body.value(QLatin1String("qty")));
        const auto price = numberOf(body.value(QLatin1String("new_price")));
        // A price of zero is accepted, as for goods received free; a quantity has to be above
        // zero.
        if (!qty || *qty <= 0 || !price || *price < 0)
            return refuse(QStringLiteral("قیمت و تعداد را درست وارد کنید"));
        QString unitError;
        const std::optional<UnitInfo> unit = requestUnit(*product, body, unitError);
        if (!unitError.isEmpty())
            return refuse(unitError);
        // The same factor multiplies the quantity and divides the price, so the value of the
        // purchase stays the same.
        const double factor = unit ? unit->factor : 1.0;
        const double added = tidy(*qty * factor);
        const double previous = variant.value(QLatin1String("current_stock")).toDouble();
        const double next = tidy(previous + added);
        variant.insert(QStringLiteral("current_stock"), next);
        variant.insert(QStringLiteral("buy_price"), *price / factor);
        // The history keeps the quantity as entered along with the stock before and after, but not
        // the price.
        record(productId, variantId, added, *qty, unit ? unit->key : QString(), unit ? unit->label : QString(),
               QStringLiteral("purchase"), QString(), previous, next, userOf(account));
        const QJsonObject stored = variant;
        variantStore(productId).replace(variant);
        // This copy of the product still holds the old total, so it must be written before the
        // sync. In the other order it would overwrite the new sum.
        if (unit) {
            product->insert(QStringLiteral("last_unit_key"), unit->key);
            product->insert(QStringLiteral("last_unit_label"), unit->label);
            product->insert(QStringLiteral("has_unit_history"), true);
            products.replace(*product);
        }
        syncProductStock(productId);
        return ok(stored, QStringLiteral("خرید ثبت شد"));
    }
    return notFound(QStringLiteral("تنوع یافت نشد"));
}
