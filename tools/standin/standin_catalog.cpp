/*
 * Fills the brand, category and product collections with demo records, and checks and normalises
 * what is saved to them. Prices and opening stock come in per base unit, from the seed table or
 * the product form, and are stored per smallest unit, so the factors of the unit table tie
 * seeding, prepareProduct and the unit-groups route together. A save passes through a beforeSave
 * hook, which may rewrite the record and returns nothing to accept it or a 422 reply to refuse it.
 * Seed ids and the references to them are both computed from list positions, so the order of the
 * seed lists is data too.
 */
#include "tools/standin/standin_catalog.h"

#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_resources.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>

namespace {

// ---------------------------------------------------------------- units

struct Unit {
    const char* key;
    const char16_t* label;
    // How many of the group's smallest unit make up one of this unit: 25000 grams for the 25 kg
    // sack. A price per unit is divided by it and a quantity multiplied by it to get the stored
    // value.
    qint64 factor;
};
struct Group {
    const char* key;
    const char16_t* label;
    QList<Unit> units;
};

// Built once and never changed, so groupOf and unitOf can hand out pointers into it that stay
// valid. The order of units matters: the first of each group is the base unit prepareProduct picks
// when none is named, and it has factor 1.
const QList<Group>& unitGroups()
{
    static const QList<Group> groups{
        {"weight", u"وزنی", {{"gram", u"گرم", 1}, {"kg", u"کیلوگرم", 1000}, {"sack_25kg", u"گونی ۲۵ کیلویی", 25000}}},
        {"volume", u"حجمی", {{"ml", u"میلی‌لیتر", 1}, {"liter", u"لیتر", 1000}}},
        {"count",
         u"شمارشی",
         {{"piece", u"عدد", 1}, {"dozen", u"دوجین", 12}, {"box_6", u"جعبه ۶تایی", 6}, {"carton_30", u"کارتن ۳۰تایی", 30}}},
    };
    return groups;
}

// Null both for an unknown key and for the empty key of a product without units; prepareProduct
// tells the two apart by looking at the key itself.
const Group* groupOf(const QString& key)
{
    for (const Group& group : unitGroups()) {
        if (key == QLatin1String(group.key))
            return &group;
    }
    return nullptr;
}

// Looks only inside the given group, so "liter" asked of "weight" gives null and a base unit from
// another group gets refused.
const Unit* unitOf(const Group& group, const QString& key)
{
    for (const Unit& unit : group.units) {
        if (key == QLatin1String(unit.key))
            return &unit;
    }
    return nullptr;
}

// ---------------------------------------------------------------- seed

QString seedId(int kind, int n)
{
    // 24 hex digits like the real server's ids; stable so that products can point at them.
    return QStringLiteral("66a0c0de%1%2").arg(kind, 4, 16, QLatin1Char('0')).arg(n, 12, 16, QLatin1Char('0'));
}
// These fill the four hex digits in the middle of a seedId and keep equal numbers of different
// kinds apart: brand 1 is "66a0c0de", "00b0" and "000000000001" joined, while category 1 has
// "00ca" in the middle.
constexpr int kBrandKind = 0xb0;
constexpr int kCategoryKind = 0xca;
constexpr int kProductKind = 0xd0;

// An EAN-13 with Iran's 626 prefix and its check digit.
QString ean13(qint64 item)
{
    const QString digits = QStringLiteral("626") + QStringLiteral("%1").arg(item, 9, 10, QLatin1Char('0'));
    // Digits at even indexes weigh 1, the others 3. Item 1111 gives "626000001111", a sum of 26
    // and the check digit 4. The outer % 10 is for sums ending in 0, where 10 - 0 would otherwise
    // append two digits.
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += digits[i].digitValue() * (i % 2 == 0 ? 1 : 3);
    return digits + QString::number((10 - sum % 10) % 10);
}

// A brand's position, counted from 1, makes its id and is what ProductSeed::brand refers to. New
// names belong at the end; one put in the middle would shift the ids after it and give products
// the wrong brand. The same holds for categorySeeds.
const QList<const char16_t*>& brandNames()
{
    static const QList<const char16_t*> names{
        u"دشت طلایی", u"زرین‌خوشه", u"شیرین‌کام", u"آفتاب‌گردان", u"گلپر", u"نیک‌آوا", u"کوهسار",
        u"پاکان",     u"سپیدبرف",   u"آوای مزرعه", u"تازه‌بهار",  u"مهتاب", u"برکه",    u"نوین",
    };
    return names;
}

struct CategorySeed {
    const char16_t* name;
    const char16_t* description; // null: none
};

const QList<CategorySeed>& categorySeeds()
{
    static const QList<CategorySeed> seeds{
        {u"برنج و حبوبات", u"انواع برنج ایرانی و خارجی، عدس، لوبیا و نخود"},
        {u"قند و شکر", nullptr},
        {u"روغن", u"روغن مایع، جامد و زیتون"},
        {u"ادویه و چاشنی", u"زعفران، زردچوبه، فلفل و ادویه‌های مخلوط"},
        {u"نوشیدنی", u"آب معدنی، دوغ، نوشابه، آبمیوه و چای"},
        {u"شوینده و بهداشتی", u"مایع ظرفشویی، پودر لباسشویی، صابون و دستمال"},
        {u"لبنیات", u"شیر، ماست، پنیر، کره و تخم‌مرغ"},
        {u"کنسرو و غذای آماده", nullptr},
        {u"تنقلات", u"چیپس، پفک، بیسکویت و شکلات"},
        {u"خشکبار", u"پسته، بادام، کشمش، خرما و گردو"},
        {u"نان و غلات", u"ماکارونی، آرد، نان و ورمیشل"},
    };
    return seeds;
}

// Single bits, so that a seed can combine them with |, as in History | NoBarcode, which is 17;
// seedProducts tests them one by one with &.
enum Flag { None = 0, History = 1, Variants = 2, Inactive = 4, Featured = 8, NoBarcode = 16 };

struct ProductSeed {
    const char16_t* name;
    int category; // 1-based index into categorySeeds, 0 = none
    int brand;    // 1-based index into brandNames, 0 = none
    const char* group; // "" = no unit group (a product from before units existed)
    const char* base;  // "" = the group's default
    double buy;        // per base unit
    double sell;       // per base unit
    double stock;      // in base units
    int flags;
    const char16_t* description = nullptr;
};

// Positions matter here as well, since ids and barcodes derive from them. A group that is not
// empty has to exist in unitGroups together with its base unit, because seedProducts uses the unit
// it looks up without a fallback; category and brand numbers must stay within their lists.
const QList<ProductSeed>& productSeeds()
{
    static const QList<ProductSeed> seeds{
        {u"برنج طارم هاشمی", 1, 1, "weight", "kg", 165000, 189000, 120, History | Featured | NoBarcode, u"برنج درجه یک گیلان، دانه‌بلند و خوش‌عطر"},
        {u"برنج دودی گیلان", 1, 2, "weight", "kg", 175000, 199000, 45.5, History | NoBarcode},
        {u"برنج هندی ۱۱۲۱", 1, 2, "weight", "sack_25kg", 2300000, 2600000, 8, History},
        {u"عدس درشت", 1, 1, "weight", "kg", 78000, 92000, 32, NoBarcode},
        {u"لوبیا چیتی", 1, 1, "weight", "kg", 98000, 115000, 18.25, NoBarcode},
        {u"نخود کرمانشاه", 1, 10, "weight", "kg", 88000, 104000, 25, NoBarcode},
        {u"لپه", 1, 10, "weight", "kg", 82000, 96000, 0, NoBarcode},
        {u"شکر سفید", 2, 3, "weight", "kg", 38000, 45000, 300, History | NoBarcode},
        {u"قند حبه", 2, 3, "weight", "kg", 52000, 62000, 64, None},
        {u"شکر قهوه‌ای", 2, 3, "weight", "kg", 96000, 118000, 7.5, None},
        {u"زعفران سرگل", 4, 5, "weight", "gram", 95000, 110000, 86, Featured, u"زعفران قائنات در بسته‌بندی یک گرمی"},
        {u"زردچوبه", 4, 5, "weight", "kg", 220000, 260000, 4.2, None},
        {u"فلفل سیاه", 4, 5, "weight", "gram", 650, 790, 1800, NoBarcode},
        {u"دارچین", 4, 5, "weight", "gram", 540, 650, 950, NoBarcode},
        {u"ادویه مخلوط پلویی", 4, 5, "count", "piece", 45000, 55000, 36, None},
        {u"نمک یددار", 4, 9, "count", "piece", 9000, 12000, 120, None},
        {u"روغن مایع آفتابگردان ۱٫۵ لیتری", 3, 4, "count", "piece", 165000, 182000, 48, History},
        {u"روغن مایع فله", 3, 4, "volume", "liter", 95000, 110000, 60, History | NoBarcode},
        {u"روغن زیتون بکر", 3, 6, "volume", "liter", 650000, 740000, 12.5, Featured},
        {u"روغن جامد ۵ کیلویی", 3, 4, "count", "piece", 610000, 655000, 10, None},
        {u"آب معدنی ۱٫۵ لیتری", 5, 7, "count", "box_6", 42000, 54000, 20, History},
        {u"دوغ گازدار", 5, 10, "count", "piece", 18000, 24000, 40, None},
        {u"نوشابه خانواده", 5, 14, "count", "piece", 32000, 39000, 54, None},
        {u"آبمیوه پرتقال یک لیتری", 5, 11, "count", "piece", 48000, 59000, 24, Variants},
        {u"شربت آلبالو", 5, 11, "count", "piece", 72000, 85000, 6, Inactive},
        {u"چای سیاه ایرانی", 5, 7, "weight", "kg", 380000, 450000, 15.5, History},
        {u"چای کیسه‌ای ۱۰۰ عددی", 5, 7, "count", "piece", 135000, 158000, 18, None},
        {u"قهوه فوری", 5, 14, "count", "piece", 210000, 245000, 0, Inactive},
        {u"مایع ظرفشویی ۴ لیتری", 6, 8, "count", "piece", 98000, 119000, 30, None},
        {u"مایع ظرفشویی فله", 6, 8, "volume", "liter", 22000, 28000, 80.5, History | NoBarcode},
        {u"پودر لباسشویی دستی", 6, 9, "count", "piece", 185000, 215000, 22, None},
        {u"سفیدکننده", 6, 9, "count", "piece", 28000, 35000, 14, None},
        {u"دستمال کاغذی ۱۰۰ برگ", 6, 8, "count", "piece", 32000, 39000, 90, Variants},
        {u"شامپو", 6, 12, "count", "piece", 115000, 138000, 26, Variants},
        {u"صابون", 6, 12, "count", "dozen", 240000, 288000, 5, History},
        {u"شیر کم‌چرب یک لیتری", 7, 10, "count", "piece", 32000, 38000, 36, None},
        {u"شیر فله", 7, 10, "volume", "liter", 26000, 31000, 40, NoBarcode},
        {u"ماست همزده", 7, 10, "count", "piece", 58000, 68000, 18, None},
        {u"پنیر لیقوان", 7, 10, "weight", "kg", 420000, 480000, 6.75, History | NoBarcode},
        {u"کره حیوانی", 7, 10, "count", "piece", 95000, 110000, 12, None},
        {u"خامه صبحانه", 7, 10, "count", "piece", 42000, 50000, 0, None},
        {u"تخم‌مرغ", 7, 10, "count", "carton_30", 195000, 225000, 12, History | Featured | NoBarcode},
        {u"کنسرو تن ماهی", 8, 13, "count", "piece", 78000, 92000, 72, None},
        {u"لوبیا چیتی کنسروی", 8, 13, "count", "piece", 42000, 51000, 30, None},
        {u"رب گوجه‌فرنگی", 8, 13, "count", "piece", 68000, 79000, 40, None},
        {u"ذرت شیرین", 8, 13, "count", "piece", 39000, 47000, 16, None},
        {u"سس مایونز", 8, 14, "count", "piece", 55000, 66000, 20, None},
        {u"چیپس ساده", 9, 14, "count", "piece", 25000, 32000, 80, None},
        {u"پفک", 9, 14, "count", "piece", 15000, 20000, 64, None},
        {u"بیسکویت پتی‌بور", 9, 3, "count", "carton_30", 540000, 660000, 3, None},
        {u"شکلات تلخ ۷۰ درصد", 9, 3, "count", "piece", 62000, 75000, 28, Featured},
        {u"پسته اکبری", 10, 6, "weight", "kg", 1150000, 1350000, 8.4, History | NoBarcode},
        {u"بادام درختی", 10, 6, "weight", "kg", 780000, 920000, 5, NoBarcode},
        {u"کشمش پلویی", 10, 6, "weight", "kg", 210000, 250000, 12, NoBarcode},
        {u"خرما مضافتی", 10, 6, "weight", "kg", 120000, 145000, 30, History},
        {u"گردو", 10, 6, "weight", "kg", 640000, 750000, 0, NoBarcode},
        {u"عسل طبیعی", 10, 6, "weight", "kg", 450000, 520000, 9.6, None},
        {u"ماکارونی فرمی", 11, 2, "count", "piece", 28000, 34000, 96, None},
        {u"آرد گندم", 11, 2, "weight", "sack_25kg", 850000, 950000, 4, History | NoBarcode},
        {u"ورمیشل", 11, 2, "count", "piece", 24000, 29000, 30, None},
        {u"نان تست", 11, 11, "count", "piece", 35000, 42000, 15, None},
        // Products from before unit groups existed: no group, factor 1.
        {u"کیسه فریزر", 6, 0, "", "", 38000, 45000, 40, None},
        {u"فندک", 0, 0, "", "", 8000, 12000, 150, NoBarcode},
    };
    return seeds;
}

// ---------------------------------------------------------------- saving

QJsonObject fieldErrors(std::initializer_list<std::pair<QString, QString>> errors)
{
    QJsonObject map;
    for (const auto& [field, message] : errors)
        map.insert(field, message);
    return map;
}

StandinReply refuse(const QJsonObject& errors)
{
    // A QJsonObject is ordered by key, so with several errors the main message would be that of
    // the first field by name, not of the first one added. The checks here stop at the first
    // failure and pass a single error.
    const QString message = errors.isEmpty() ? QStringLiteral("اطلاعات نامعتبر است")
                                             : errors.begin().value().toString();
    return StandinReply::json(422, QJsonObject{{QStringLiteral("success"), false},
                                               {QStringLiteral("message"), message},
                                               {QStringLiteral("errors"), errors}});
}

// A form value: text (grouping commas and spaces removed) or a JSON number;
// none when empty or absent; `ok` false when it is not a number.
std::optional<double> numberOf(const QJsonValue& value, bool& ok)
{
    // There are three outcomes: a number; nothing with `ok` true for a blank value; nothing with
    // `ok` false for a bad one. Each call sets `ok` afresh, so a caller has to test it before
    // reading the next field.
    ok = true;
    if (value.isDouble())
        return value.toDouble();
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    if (!value.isString()) {
        ok = false;
        return std::nullopt;
    }
    QString text = value.toString().trimmed();
    text.remove(u',');
    if (text.isEmpty())
        return std::nullopt;
    const double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number)) {
        ok = false;
        return std::nullopt;
    }
    return number;
}

QString textOf(const QJsonObject& record, const char* key)
{
    // A missing key and a value of another type both read as empty text, so a name sent as the
    // number 123 is refused as if it were absent.
    const QJsonValue value = record.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

// Empty texts of optional references become absent.
void dropEmpty(QJsonObject& record, const char* key)
{
    // Removing the key gives "no value" a single form in storage, whether null, "" or blanks were
    // sent. A text with content is left as it is, outer blanks included.
    const QJsonValue value = record.value(QLatin1String(key));
    if (value.isNull() || (value.isString() && value.toString().trimmed().isEmpty()))
        record.remove(QLatin1String(key));
}

bool nameTaken(const StandinCollection& collection, const QString& name, const QJsonObject* existing)
{
    // Case and outer blanks are ignored, so " Tea" and "tea" clash. The record being updated is
    // skipped by its id, or saving it under its own name would be refused; on a create `existing`
    // is null and there is no own record to skip.
    const QString wanted = name.trimmed().toCaseFolded();
    const QString ownId = existing ? existing->value(QLatin1String("_id")).toString() : QString();
    for (const QJsonObject& other : collection.records()) {
        if (other.value(QLatin1String("_id")).toString() != ownId
            && other.value(QLatin1String("name")).toString().trimmed().toCaseFolded() == wanted)
            return true;
    }
    return false;
}

// Returns nothing when the name is accepted, in the form a beforeSave hook needs, so callers pass
// a refusal straight on. Length is measured after trimming: "  ab " counts 2 and is too short. The
// trimmed name is what ends up in the record.
std::optional<StandinReply> checkName(QJsonObject& record, const QString& field, const QString& emptyMessage,
                                      const QString& shortMessage)
{
    const QString name = textOf(record, "name").trimmed();
    if (name.isEmpty())
        return refuse(fieldErrors({{field, emptyMessage}}));
    if (name.size() < 3)
        return refuse(fieldErrors({{field, shortMessage}}));
    record.insert(QStringLiteral("name"), name);
    return std::nullopt;
}

} // namespace

QList<QJsonObject> StandinCatalog::seedBrands()
{
    QList<QJsonObject> brands;
    // The pre-increment below makes the first id number 1, in step with the 1-based references in
    // productSeeds.
    int n = 0;
    for (const char16_t* name : brandNames())
        brands.append({{QStringLiteral("_id"), seedId(kBrandKind, ++n)}, {QStringLiteral("name"), QString::fromUtf16(name)}});
    return brands;
}

QList<QJsonObject> StandinCatalog::seedCategories()
{
    QList<QJsonObject> categories;
    int n = 0;
    for (const CategorySeed& seed : categorySeeds()) {
        QJsonObject category{{QStringLiteral("_id"), seedId(kCategoryKind, ++n)},
                             {QStringLiteral("name"), QString::fromUtf16(seed.name)}};
        if (seed.description)
            category.insert(QStringLiteral("description"), QString::fromUtf16(seed.description));
        categories.append(category);
    }
    return categories;
}

// Turns the table's figures per base unit into stored ones per smallest unit. The 25 kg sack of
// rice is bought at 2300000, sold at 2600000 and has 8 in stock; with factor 25000 that is stored
// as 92 and 104 per gram and 200000 grams.
QList<QJsonObject> StandinCatalog::seedProducts()
{
    QList<QJsonObject> products;
    int n = 0;
    for (const ProductSeed& seed : productSeeds()) {
        ++n;
        QJsonObject p{{QStringLiteral("_id"), seedId(kProductKind, n)},
                      {QStringLiteral("name"), QString::fromUtf16(seed.name)},
                      {QStringLiteral("status"), seed.flags & Inactive ? QStringLiteral("inactive") : QStringLiteral("active")},
                      {QStringLiteral("is_featured"), (seed.flags & Featured) != 0},
                      {QStringLiteral("has_unit_history"), (seed.flags & History) != 0},
                      {QStringLiteral("has_variants"), (seed.flags & Variants) != 0}};
        // 0 means no reference: the key is then left out, not filled with an id that no seeded
        // category has.
        if (seed.category)
            p.insert(QStringLiteral("category"), seedId(kCategoryKind, seed.category));
        if (seed.brand)
            p.insert(QStringLiteral("brand"), seedId(kBrandKind, seed.brand));
        // The item number comes from the position, which makes it unique within the list: the
        // third product gets 1000 + 3 * 37 = 1111.
        if (!(seed.flags & NoBarcode))
            p.insert(QStringLiteral("barcode"), ean13(1000 + n * 37));
        if (seed.description)
            p.insert(QStringLiteral("description"), QString::fromUtf16(seed.description));
        qint64 factor = 1;
        if (const Group* group = groupOf(QString::fromLatin1(seed.group))) {
            const Unit* base = unitOf(*group, QString::fromLatin1(seed.base));
            factor = base->factor;
            p.insert(QStringLiteral("unit_group"), QString::fromLatin1(seed.group));
            p.insert(QStringLiteral("base_unit_key"), QString::fromLatin1(base->key));
            if (seed.flags & History) {
                p.insert(QStringLiteral("last_unit_key"), QString::fromLatin1(base->key));
                p.insert(QStringLiteral("last_unit_label"), QString::fromUtf16(base->label));
            }
        } else {
            p.insert(QStringLiteral("unit"), QStringLiteral("عدد"));
        }
        p.insert(QStringLiteral("buy_price"), seed.buy / static_cast<double>(factor));
        p.insert(QStringLiteral("sell_price"), seed.sell / static_cast<double>(factor));
        // Rounded to three decimals, because multiplying a fraction such as 4.2 by the factor can
        // leave a small binary remainder.
        p.insert(QStringLiteral("current_stock"), std::round(seed.stock * static_cast<double>(factor) * 1000) / 1000);
        products.append(p);
    }
    return products;
}

QJsonObject StandinCatalog::unitGroupsAnswer()
{
    QJsonArray data;
    for (const Group& group : unitGroups()) {
        QJsonArray units;
        for (const Unit& unit : group.units) {
            units.append(QJsonObject{{QStringLiteral("key"), QString::fromLatin1(unit.key)},
                                     {QStringLiteral("label"), QString::fromUtf16(unit.label)},
                                     {QStringLiteral("factor"), unit.factor}});
        }
        data.append(QJsonObject{{QStringLiteral("key"), QString::fromLatin1(group.key)},
                                {QStringLiteral("label"), QString::fromUtf16(group.label)},
                                {QStringLiteral("units"), units}});
    }
    return {{QStringLiteral("success"), true}, {QStringLiteral("data"), data}};
}

// Checks a product before it is saved and converts its figures to the smallest unit in place.
// `existing` is the stored product on an update and null on a create. The order of steps matters:
// a price can be divided only once the unit and its factor are settled, so prices are just parsed
// at first and written to the record further down.
std::optional<StandinReply> StandinCatalog::prepareProduct(QJsonObject& record, const QJsonObject* existing)
{
    if (auto refusal = checkName(record, QStringLiteral("name"), QStringLiteral("نام محصول الزامی است"),
                                 QStringLiteral("نام محصول باید حداقل ۳ کاراکتر باشد")))
        return refusal;

    // Prices arrive per base unit as the form's texts; a value that an update
    // leaves as stored (the request did not name it) stays as it is.
    const auto kept = [&](const char* key) {
        return existing && record.value(QLatin1String(key)) == existing->value(QLatin1String(key));
    };
    // A kept price is already per smallest unit and must not be divided again: 189000 per kg is
    // stored as 189, and a mere change of name would otherwise turn it into 0.189. Two absent
    // prices compare equal, so a product without a buying price can still be updated.
    const bool sellKept = kept("sell_price");
    const bool buyKept = kept("buy_price");
    bool ok = true;
    const auto sell = sellKept ? std::nullopt : numberOf(record.value(QLatin1String("sell_price")), ok);
    if (!sellKept && (!ok || !sell))
        return refuse(fieldErrors({{QStringLiteral("sell_price"), QStringLiteral("قیمت فروش الزامی است")}}));
    // The buying price is optional: a blank one leaves `ok` true and only an unreadable one is
    // refused. If the price is kept, `ok` is still true from before, as a failed selling price has
    // already returned.
    const auto buy = buyKept ? std::nullopt : numberOf(record.value(QLatin1String("buy_price")), ok);
    if (!ok)
        return refuse(fieldErrors({{QStringLiteral("buy_price"), QStringLiteral("قیمت خرید باید عدد باشد")}}));
    const auto stock = numberOf(record.value(QLatin1String("current_stock")), ok);
    // On an update the stored stock replaces whatever was sent, so an unreadable value is no
    // reason to refuse the save.
    if (!ok && !existing)
        return refuse(fieldErrors({{QStringLiteral("current_stock"), QStringLiteral("موجودی باید عدد باشد")}}));
    if ((sell && *sell < 0) || (buy && *buy < 0))
        return refuse(fieldErrors({{QStringLiteral("sell_price"), QStringLiteral("قیمت نمی‌تواند منفی باشد")}}));

    // The unit group and base unit; fixed once the product has unit history.
    dropEmpty(record, "unit_group");
    dropEmpty(record, "base_unit_key");
    const QString groupKey = textOf(record, "unit_group");
    QString baseKey = textOf(record, "base_unit_key");
    if (existing && existing->value(QLatin1String("has_unit_history")).toBool()) {
        // Clearing the group counts as a change as well, since an empty text differs from the
        // stored key.
        if (groupKey != textOf(*existing, "unit_group")
            || (!baseKey.isEmpty() && baseKey != textOf(*existing, "base_unit_key")))
            return refuse(fieldErrors({{QStringLiteral("unit_group"),
                                        QStringLiteral("بعد از اولین خرید یا ثبت موجودی قابل تغییر نیست")}}));
    }
    qint64 factor = 1;
    // A known group supplies the factor, an unknown key is refused, and no group at all keeps
    // factor 1 and drops a base unit that would have nothing to belong to.
    if (const Group* group = groupOf(groupKey)) {
        if (baseKey.isEmpty())
            baseKey = QString::fromLatin1(group->units.first().key);
        const Unit* base = unitOf(*group, baseKey);
        if (!base)
            return refuse(fieldErrors({{QStringLiteral("base_unit_key"),
                                        QStringLiteral("یک واحد پایه متناسب با گروه انتخاب کنید")}}));
        factor = base->factor;
        record.insert(QStringLiteral("base_unit_key"), baseKey);
    } else if (!groupKey.isEmpty()) {
        return refuse(fieldErrors({{QStringLiteral("unit_group"), QStringLiteral("گروه واحد نامعتبر است")}}));
    } else {
        record.remove(QStringLiteral("base_unit_key"));
    }

    // Stored per smallest unit.
    const auto perSmallest = [factor](double perBase) { return perBase / static_cast<double>(factor); };
    // `sell` holds a value here, because a price neither kept nor given was refused above.
    if (!sellKept)
        record.insert(QStringLiteral("sell_price"), perSmallest(*sell));
    if (!buyKept) {
        // A buying price blanked in the form is removed from the record, so "not known" does not
        // turn into 0.
        if (buy)
            record.insert(QStringLiteral("buy_price"), perSmallest(*buy));
        else
            record.remove(QStringLiteral("buy_price"));
    }
    if (existing) {
        // Stock changes through adjustments and invoices, not through the form.
        record.insert(QStringLiteral("current_stock"), existing->value(QLatin1String("current_stock")));
    } else {
        // For a new product, 2.5 entered with the base unit "kg" is stored as 2500, and a blank
        // stock as 0.
        const double smallest = stock ? *stock * static_cast<double>(factor) : 0.0;
        record.insert(QStringLiteral("current_stock"), smallest);
        // Opening stock counts as unit history and so locks the group and base unit for later
        // updates. Without a group there are no units to lock, and the flag stays false.
        const bool history = smallest != 0.0 && groupOf(groupKey);
        record.insert(QStringLiteral("has_unit_history"), history);
        if (history)
            record.insert(QStringLiteral("last_unit_key"), baseKey);
        record.insert(QStringLiteral("has_variants"), false);
    }
    for (const char* key : {"description", "barcode", "category", "brand"})
        dropEmpty(record, key);
    if (!record.value(QLatin1String("status")).isString())
        record.insert(QStringLiteral("status"), QStringLiteral("active"));
    // Anything but a JSON boolean falls back to the stored flag, or to false for a new product.
    if (!record.value(QLatin1String("is_featured")).isBool())
        record.insert(QStringLiteral("is_featured"), existing && existing->value(QLatin1String("is_featured")).toBool());
    return std::nullopt;
}

void StandinCatalog::install(StandinServer& server)
{
    StandinResources& resources = server.resources();

    StandinCollectionOptions brandOptions;
    brandOptions.searchFields = {QStringLiteral("name")};
    brandOptions.exportColumns = {{QStringLiteral("نام"), QStringLiteral("name")}};
    // Registered without a hook at first, since the duplicate check needs a reference to the very
    // collection it guards; setOptions then brings in the hook. The lambda keeps that reference,
    // so the collection has to stay in place for as long as saves can reach it.
    StandinCollection& brands = resources.collection(QStringLiteral("/brand"), brandOptions);
    brandOptions.beforeSave = [&brands](QJsonObject& record, const QJsonObject* existing) -> std::optional<StandinReply> {
        if (auto refusal = checkName(record, QStringLiteral("name"), QStringLiteral("نام برند الزامی است"),
                                     QStringLiteral("نام برند باید حداقل ۳ کاراکتر باشد")))
            return refusal;
        if (nameTaken(brands, textOf(record, "name"), existing))
            return refuse(fieldErrors({{QStringLiteral("name"), QStringLiteral("این برند قبلاً ثبت شده است")}}));
        return std::nullopt;
    };
    brands.setOptions(brandOptions);
    brands.seed(seedBrands());

    StandinCollectionOptions categoryOptions;
    categoryOptions.searchFields = {QStringLiteral("name"), QStringLiteral("description")};
    categoryOptions.exportColumns = {{QStringLiteral("نام"), QStringLiteral("name")},
                                     {QStringLiteral("توضیحات"), QStringLiteral("description")}};
    StandinCollection& categories = resources.collection(QStringLiteral("/category"), categoryOptions);
    categoryOptions.beforeSave = [&categories](QJsonObject& record,
                                               const QJsonObject* existing) -> std::optional<StandinReply> {
        if (auto refusal = checkName(record, QStringLiteral("name"), QStringLiteral("نام دسته بندی الزامی است"),
                                     QStringLiteral("نام دسته بندی باید حداقل ۳ کاراکتر باشد")))
            return refusal;
        // A description may be absent, but one that is given needs 5 characters after trimming. A
        // blank one is dropped below instead of being refused.
        const QString description = textOf(record, "description").trimmed();
        if (!description.isEmpty() && description.size() < 5)
            return refuse(fieldErrors({{QStringLiteral("description"), QStringLiteral("توضیحات باید حداقل ۵ کاراکتر باشد")}}));
        dropEmpty(record, "description");
        if (nameTaken(categories, textOf(record, "name"), existing))
            return refuse(fieldErrors({{QStringLiteral("name"), QStringLiteral("این دسته بندی قبلاً ثبت شده است")}}));
        return std::nullopt;
    };
    categories.setOptions(categoryOptions);
    categories.seed(seedCategories());

    StandinCollectionOptions productOptions;
    productOptions.searchFields = {QStringLiteral("name"), QStringLiteral("barcode"), QStringLiteral("description")};
    // This hook needs no reference to its collection, so it goes in with the first registration.
    // Unlike brands and categories, products may share a name: prepareProduct does not look for
    // duplicates.
    productOptions.beforeSave = prepareProduct;
    productOptions.exportColumns = {{QStringLiteral("نام"), QStringLiteral("name")},
                                    {QStringLiteral("بارکد"), QStringLiteral("barcode")},
                                    {QStringLiteral("گروه واحد"), QStringLiteral("unit_group")},
                                    {QStringLiteral("واحد پایه"), QStringLiteral("base_unit_key")},
                                    {QStringLiteral("قیمت خرید (واحد کوچک)"), QStringLiteral("buy_price")},
                                    {QStringLiteral("قیمت فروش (واحد کوچک)"), QStringLiteral("sell_price")},
                                    {QStringLiteral("موجودی (واحد کوچک)"), QStringLiteral("current_stock")},
                                    {QStringLiteral("وضعیت"), QStringLiteral("status")}};
    resources.collection(QStringLiteral("/product"), productOptions).seed(seedProducts());

    server.route("GET", QStringLiteral("/product/unit-groups"), [&server](const StandinRequest& request) {
        if (!server.auth().authenticate(request))
            return StandinAuth::unauthorized();
        return StandinReply::json(unitGroupsAnswer());
    });

    // The product form asks for every brand and category at once (no paging).
    for (const QString& path : {QStringLiteral("/brand"), QStringLiteral("/category")}) {
        // `path` is captured by copy, as the loop variable is gone by the time a request arrives.
        server.route("GET", path, [&server, path](const StandinRequest& request) {
            // Either parameter alone makes this a paged request, which goes on to the resources'
            // own handler; the complete list is the answer only when both are absent.
            if (request.queryValue(QStringLiteral("page")) || request.queryValue(QStringLiteral("limit")))
                return server.resources().handle(request);
            if (!server.auth().authenticate(request))
                return StandinAuth::unauthorized();
            QJsonArray data;
            for (const QJsonObject& record : server.resources().collection(path).records())
                data.append(record);
            return StandinReply::json(QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), data}});
        });
    }
}
