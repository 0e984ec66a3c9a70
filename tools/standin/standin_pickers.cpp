/*
 * Answers unpaged product and customer lists in full, keeps delivery addresses for customers and
 * can fill the catalogue with generated products. `install` has to run before the address methods:
 * it stores the server pointer they use, registers the routes and adds the starting data. After
 * that a request goes through its route to `everyRecord`, `listAddresses` or `createAddress`.
 * Addresses live in one map from customer id to list, which `addresses` and `setAddresses` read
 * and replace under the server's mutex, while customers and products stay in the server's resource
 * collections.
 */
#include "tools/standin/standin_pickers.h"

#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_resources.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

const QString kProducts = QStringLiteral("/product");
const QString kCustomers = QStringLiteral("/customer");

// Turns Persian (U+06F0 to U+06F9) and Arabic-Indic (U+0660 to U+0669) digits into ASCII ones by
// their distance from the zero of their block, so U+06F5 becomes "5". Other characters stay as
// they are.
QString digitsToLatin(QString text)
{
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(u'0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669)
            c = QChar(u'0' + (u - 0x0660));
    }
    return text;
}

QString textField(const QJsonObject& body, const char* key)
{
    const QJsonValue value = body.value(QLatin1String(key));
    if (value.isString())
        return value.toString().trimmed();
    // A number counts too, so a plate or postal code sent unquoted is still read: 1345678901
    // becomes "1345678901". The precision of 15 keeps whole numbers of up to 15 digits out of
    // exponent form.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return {};
}

// An answer with every record of a collection, for a list asked without paging.
StandinReply everyRecord(StandinServer& server, const QString& path, const StandinRequest& request)
{
    // One paging parameter is enough to hand the request to the general resource handler, whose
    // answer goes back unchanged.
    if (request.queryValue(QStringLiteral("page")) || request.queryValue(QStringLiteral("limit")))
        return server.resources().handle(request);
    if (!server.auth().authenticate(request))
        return StandinAuth::unauthorized();
    QJsonArray data;
    for (const QJsonObject& record : server.resources().collection(path).select(request.query))
        data.append(record);
    return StandinReply::json(QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), data}});
}

} // namespace

QList<QJsonObject> StandinPickers::largeCatalogue(int count)
{
    static const char16_t* const kinds[] = {u"چای", u"قهوه", u"برنج", u"روغن", u"ماکارونی", u"پنیر", u"شیر",
                                             u"ماست", u"کره", u"عسل", u"شکلات", u"بیسکویت", u"آبمیوه", u"نوشابه",
                                             u"حبوبات", u"ادویه", u"شامپو", u"صابون", u"دستمال", u"مایع ظرفشویی"};
    static const char* const latin[] = {"Golden", "Royal", "Green", "Classic", "Premium", "Family", "Mini", "Max"};
    QList<QJsonObject> products;
    products.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The kind changes with every product and the Latin word after every 20, so i = 0 uses the
        // first of both and i = 20 the first kind with "Royal". The pairs repeat after 160
        // products; the number at the end keeps each name different.
        const QString name = QStringLiteral("%1 %2 %3")
                                 .arg(QString::fromUtf16(kinds[i % std::size(kinds)]))
                                 .arg(QString::fromLatin1(latin[(i / 20) % std::size(latin)]))
                                 .arg(i + 1);
        // The values depend on `i` alone, so each run gives the same catalogue. The selling price
        // stays above the buying price (10,000 and 8,000 at i = 0, 154,000 and 123,200 at i = 96),
        // and stock runs from 0 to 52. The barcode is "62" and the number padded to 11 digits,
        // "6200000000001" for the first.
        products.append(QJsonObject{{QStringLiteral("name"), name},
                                    {QStringLiteral("status"), QStringLiteral("active")},
                                    {QStringLiteral("sell_price"), 10000 + (i % 97) * 1500},
                                    {QStringLiteral("buy_price"), 8000 + (i % 97) * 1200},
                                    {QStringLiteral("current_stock"), i % 53},
                                    {QStringLiteral("has_variants"), false},
                                    {QStringLiteral("is_featured"), false},
                                    {QStringLiteral("barcode"), QStringLiteral("62%1").arg(i + 1, 11, 10, QLatin1Char('0'))}});
    }
    return products;
}

void StandinPickers::addLargeCatalogue(StandinServer& server, int count)
{
    server.resources().collection(kProducts).seed(largeCatalogue(count));
}

void StandinPickers::install(StandinServer& server)
{
    // Must come before `setAddresses` below, which locks the mutex through this pointer.
    m_server = &server;
    StandinResources& resources = server.resources();

    // The pickers load the whole list with one plain request.
    server.route("GET", kProducts, [&server](const StandinRequest& request) {
        return everyRecord(server, kProducts, request);
    });
    server.route("GET", kCustomers, [&server](const StandinRequest& request) {
        return everyRecord(server, kCustomers, request);
    });

    // Two customers start with addresses of their own.
    const QList<QJsonObject> customers = resources.collection(kCustomers).records();
    // Works only on customers already in the collection, so they have to be there before this
    // runs; with none, no address is added.
    if (!customers.isEmpty()) {
        const QString first = customers.first().value(QLatin1String("_id")).toString();
        setAddresses(first, {QJsonObject{{QStringLiteral("title"), QStringLiteral("خانه")},
                                         {QStringLiteral("province"), QStringLiteral("تهران")},
                                         {QStringLiteral("city"), QStringLiteral("تهران")},
                                         {QStringLiteral("address"), QStringLiteral("خیابان آزادی، کوچه لاله")},
                                         {QStringLiteral("plate"), QStringLiteral("12")},
                                         {QStringLiteral("unit"), QStringLiteral("3")},
                                         {QStringLiteral("postal_code"), QStringLiteral("1345678901")},
                                         {QStringLiteral("receiver_name"), QStringLiteral("علی رضایی")},
                                         {QStringLiteral("receiver_phone"), QStringLiteral("09121234567")},
                                         {QStringLiteral("is_default"), true}},
                             QJsonObject{{QStringLiteral("title"), QStringLiteral("محل کار")},
                                         {QStringLiteral("province"), QStringLiteral("تهران")},
                                         {QStringLiteral("city"), QStringLiteral("شمیران")},
                                         {QStringLiteral("address"), QStringLiteral("خیابان فرمانیه، برج نگین")},
                                         {QStringLiteral("plate"), QStringLiteral("40")},
                                         {QStringLiteral("unit"), QStringLiteral("17")},
                                         {QStringLiteral("is_default"), false}}});
    }

    server.route("GET", QStringLiteral("/customeraddress/customer/([^/]+)"),
                 [this](const StandinRequest& request) { return listAddresses(request); });
    server.route("POST", QStringLiteral("/customeraddress/customer/([^/]+)"),
                 [this](const StandinRequest& request) { return createAddress(request); });

    // Text that isn't a whole number, 0 and negative values add nothing. 1 stands for 10,000, 500
    // gives 500, and 300,000 is cut to 200,000.
    bool ok = false;
    const int large = qEnvironmentVariable("ZORVEL_STANDIN_LARGE_CATALOGUE").toInt(&ok);
    if (ok && large > 0)
        addLargeCatalogue(server, large == 1 ? 10000 : std::min(large, 200000));
}

QList<QJsonObject> StandinPickers::addresses(const QString& customerId) const
{
    std::lock_guard lock(m_server->mutex());
    return m_addresses.value(customerId);
}

// Replaces the customer's whole list. An "_id" already present is kept, a missing one is made, and
// "customer" is overwritten so that each address names the customer whose list it is in.
void StandinPickers::setAddresses(const QString& customerId, QList<QJsonObject> addresses)
{
    std::lock_guard lock(m_server->mutex());
    QList<QJsonObject> stored;
    for (QJsonObject address : addresses) {
        if (!address.contains(QLatin1String("_id")))
            address.insert(QStringLiteral("_id"), StandinCollection::newId());
        address.insert(QStringLiteral("customer"), customerId);
        stored.append(address);
    }
    m_addresses.insert(customerId, stored);
}

StandinReply StandinPickers::listAddresses(const StandinRequest& request) const
{
    if (!m_server->auth().authenticate(request))
        return StandinAuth::unauthorized();
    const QString customerId = request.captures.value(0);
    const auto customer = m_server->resources().collection(kCustomers).find(customerId);
    if (!customer)
        return StandinReply::failure(404, QStringLiteral("مشتری پیدا نشد"));
    QJsonArray list;
    for (const QJsonObject& address : m_addresses.value(customerId))
        list.append(address);
    QJsonValue legacy = QJsonValue::Null;
    const QString profileAddress = customer->value(QLatin1String("address")).toString().trimmed();
    // The profile address is offered only while the customer has no stored address, and it is
    // built for this answer without being stored; the first created address makes it disappear.
    // Otherwise "legacy" is present but null.
    if (list.isEmpty() && !profileAddress.isEmpty()) {
        legacy = QJsonObject{{QStringLiteral("_id"), QString(QStringLiteral("legacy-") + customerId)},
                             {QStringLiteral("address"), profileAddress},
                             {QStringLiteral("receiver_name"), customer->value(QLatin1String("name")).toString()},
                             {QStringLiteral("receiver_phone"), customer->value(QLatin1String("phone")).toString()},
                             {QStringLiteral("is_default"), true},
                             {QStringLiteral("legacy"), true}};
    }
    return StandinReply::json(QJsonObject{
        {QStringLiteral("success"), true},
        {QStringLiteral("data"), QJsonObject{{QStringLiteral("addresses"), list}, {QStringLiteral("legacy"), legacy}}}});
}

StandinReply StandinPickers::createAddress(const StandinRequest& request)
{
    if (!m_server->auth().authenticate(request))
        return StandinAuth::unauthorized();
    const QString customerId = request.captures.value(0);
    if (!m_server->resources().collection(kCustomers).find(customerId))
        return StandinReply::failure(404, QStringLiteral("مشتری پیدا نشد"));
    const QJsonObject body = request.json();
    if (textField(body, "address").size() < 5)
        return StandinReply::failure(422, QStringLiteral("آدرس حداقل ۵ کاراکتر باشد"));
    // The code is optional. Its digits are made Latin first because the pattern accepts only 0 to
    // 9, so a code typed with Persian digits passes too.
    const QString postal = digitsToLatin(textField(body, "postal_code"));
    static const QRegularExpression tenDigits(QStringLiteral("^[0-9]{10}$"));
    if (!postal.isEmpty() && !tenDigits.match(postal).hasMatch())
        return StandinReply::failure(422, QStringLiteral("کد پستی ۱۰ رقم است"));
    QJsonObject address;
    // Each key is written even when the body lacks it, as an empty string, so the addresses made
    // here all have the same fields. Other keys from the body are not copied.
    for (const char* key : {"title", "receiver_name", "receiver_phone", "province", "city", "address", "postal_code",
                            "plate", "unit"})
        address.insert(QLatin1String(key), textField(body, key));
    // Taken only after the checks, because `[]` creates an empty list for a customer who has none.
    // The reference lets the steps below change the stored list itself.
    QList<QJsonObject>& list = m_addresses[customerId];
    // The first address is the default; a new default replaces the old one.
    const bool makeDefault = list.isEmpty() || body.value(QLatin1String("is_default")).toBool();
    // Clearing the old flags before the append leaves the new address as the only default. An
    // address that isn't the default leaves the other flags alone.
    if (makeDefault) {
        for (QJsonObject& other : list)
            other.insert(QStringLiteral("is_default"), false);
    }
    address.insert(QStringLiteral("is_default"), makeDefault);
    address.insert(QStringLiteral("_id"), StandinCollection::newId());
    address.insert(QStringLiteral("customer"), customerId);
    list.append(address);
    return StandinReply::json(201, QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), address}});
}
