/*
 * Serves customers, bank accounts and cash boxes as generic collections and keeps a transaction
 * history beside the account records. A save passes through a beforeSave hook, which either
 * answers with a 422 or tidies the record and works out its balances. Money goes through move(),
 * which changes "final_balance" in the collection and appends to m_transactions under the server's
 * mutex; the listing reads that hash. The two stores have to agree: current balance = opening
 * balance + deposits - withdrawals, so code that writes only one of them breaks the books.
 * install() sets m_server, which move() and the listings need, so it has to run first.
 */
#include "tools/standin/standin_money.h"

#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_resources.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {

// Field name to message, the shape the forms read under "errors". A field given twice keeps its
// last message.
QJsonObject fieldErrors(std::initializer_list<std::pair<QString, QString>> errors)
{
    QJsonObject map;
    for (const auto& [field, message] : errors)
        map.insert(field, message);
    return map;
}

// The top "message" repeats the first entry of `errors`, so the map must not be empty. QJsonObject
// orders by key: with several fields the alphabetically first one supplies the message, not the
// first one checked.
StandinReply refuse(const QJsonObject& errors)
{
    return StandinReply::json(422, QJsonObject{{QStringLiteral("success"), false},
                                               {QStringLiteral("message"), errors.begin().value().toString()},
                                               {QStringLiteral("errors"), errors}});
}

// A value that is not text counts as missing: a phone sent as the number 912 reads as empty and is
// refused as required, not as too short.
QString textOf(const QJsonObject& record, const char* key)
{
    const QJsonValue value = record.value(QLatin1String(key));
    return value.isString() ? value.toString().trimmed() : QString();
}

// A form value (text with grouping commas, or a number) as a whole number of
// tomans; none when empty or absent; `ok` false when it is not one.
std::optional<double> amountOf(const QJsonValue& value, bool& ok)
{
    // Set before the early returns, so that an empty result with `ok` true means "not given" and
    // an empty result with `ok` false means "given but unusable". Callers have to check `ok`
    // first.
    ok = true;
    if (value.isDouble())
        return std::round(value.toDouble());
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    if (!value.isString()) {
        ok = false;
        return std::nullopt;
    }
    QString text = value.toString().trimmed();
    // "1,250,000" becomes 1250000. A text of commas alone ends up empty and so counts as not
    // given.
    text.remove(u',');
    if (text.isEmpty())
        return std::nullopt;
    const double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number) || std::abs(number) >= 1e15) {
        ok = false;
        return std::nullopt;
    }
    // Halves round away from zero: "1250.5" gives 1251 and "-1250.5" gives -1251.
    return std::round(number);
}

// Optional texts: trimmed, and absent when empty.
void keepText(QJsonObject& record, const char* key)
{
    // textOf() gives an empty text for a number or an object too, so a value of the wrong type is
    // removed rather than stored.
    const QString text = textOf(record, key);
    if (text.isEmpty())
        record.remove(QLatin1String(key));
    else
        record.insert(QLatin1String(key), text);
}

// Returns the refusal, or nothing when the text passes. The length is taken after trimming, in
// UTF-16 units, so padding with spaces does not help. The record itself is left untrimmed; the
// hooks store the trimmed text once their checks are through.
std::optional<StandinReply> checkMinimum(const QJsonObject& record, const char* key, int minimum,
                                         const QString& emptyMessage, const QString& shortMessage)
{
    const QString text = textOf(record, key);
    if (text.isEmpty())
        return refuse(fieldErrors({{QLatin1String(key), emptyMessage}}));
    if (text.size() < minimum)
        return refuse(fieldErrors({{QLatin1String(key), shortMessage}}));
    return std::nullopt;
}

// The opening balance of a save, the current one moved by its change.
std::optional<StandinReply> saveBalances(QJsonObject& record, const QJsonObject* existing)
{
    bool ok = true;
    const std::optional<double> opening = amountOf(record.value(QLatin1String("balance")), ok);
    if (!ok)
        return refuse(fieldErrors({{QStringLiteral("balance"), QStringLiteral("موجودی اولیه باید عدد باشد")}}));
    // An edit that leaves the opening balance out or empty keeps the stored one, which makes the
    // difference below zero. A new account without one opens at 0.
    const double newOpening = opening.value_or(existing ? existing->value(QLatin1String("balance")).toDouble() : 0.0);
    record.insert(QStringLiteral("balance"), newOpening);
    if (existing) {
        const double oldOpening = existing->value(QLatin1String("balance")).toDouble();
        const double current = existing->value(QLatin1String("final_balance")).toDouble();
        // Only the change of the opening balance is applied, so the movements made since stay
        // counted. With opening 1,000,000 and current 1,400,000, a new opening of 1,200,000 gives
        // 1,600,000. This overwrites a "final_balance" that came with the save, so a form cannot
        // set the current balance directly.
        record.insert(QStringLiteral("final_balance"), current + newOpening - oldOpening);
    } else {
        record.insert(QStringLiteral("final_balance"), newOpening);
    }
    return std::nullopt;
}

QString isoUtc(const QDateTime& at)
{
    // The text carries milliseconds and the UTC mark; timeOf() reads it back in the same format,
    // so the two have to change together.
    return at.toUTC().toString(Qt::ISODateWithMs);
}

// A transaction's time as the server keeps it (UTC text).
QDateTime timeOf(const QJsonObject& transaction)
{
    return QDateTime::fromString(transaction.value(QLatin1String("created_at")).toString(), Qt::ISODateWithMs);
}

// "date_from" / "date_to" as the client sends them: local date-times, the
// last day at its midnight (the whole day counts).
std::optional<QDateTime> boundOf(const StandinRequest& request, const char* name)
{
    // A bound that is absent, blank or unreadable gives no bound: the list is then open on that
    // side instead of being refused. A text without an offset is read as local time, and comparing
    // it with the stored UTC times still works because QDateTime compares instants.
    const std::optional<QString> text = request.queryValue(QLatin1String(name));
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    QDateTime at = QDateTime::fromString(text->trimmed(), Qt::ISODateWithMs);
    if (!at.isValid())
        at = QDateTime::fromString(text->trimmed(), Qt::ISODate);
    if (!at.isValid())
        return std::nullopt;
    return at;
}

// One row of the seed tables in install(). `opening` fills both "balance" and "final_balance" of
// the new record, before its history is added.
struct SeedAccount {
    const char16_t* name;
    const char* accountNumber;
    const char* card;
    const char* shaba;
    double opening;
};

// The last entry is an empty text on purpose of variety in the list: move() then leaves
// "description" out, so the history also holds rows without a note.
const QList<QString>& depositNotes()
{
    static const QList<QString> notes{
        QStringLiteral("واریز فروش روزانه"), QStringLiteral("دریافت از مشتری"), QStringLiteral("واریز نقدی صندوق"),
        QStringLiteral("تسویه کارتخوان"), QString()};
    return notes;
}

const QList<QString>& withdrawalNotes()
{
    static const QList<QString> notes{
        QStringLiteral("خرید کالا از پخش"), QStringLiteral("پرداخت اجاره مغازه"), QStringLiteral("قبض برق و گاز"),
        QStringLiteral("حقوق کارکنان"), QStringLiteral("هزینه حمل بار"), QString()};
    return notes;
}

} // namespace

QList<QJsonObject> StandinMoney::seedCustomers()
{
    // Plain pointers keep the table compact: a null address or a NaN balance means that the key is
    // left out of the record.
    struct Seed {
        const char16_t* name;
        const char* phone;
        double balance; // NaN: none
        const char16_t* address;
    };
    const double none = std::nan("");
    static const Seed seeds[] = {
        {u"علی رضایی", "09121234567", 1250000, u"تهران، خیابان آزادی، کوچه لاله، پلاک ۱۲"},
        {u"مریم احمدی", "09351112233", -480000, u"کرج، عظیمیه، بلوار کاج"},
        {u"حسین محمدی", "09124445566", 0, nullptr},
        {u"زهرا کریمی", "09187778899", 3200000, u"اصفهان، خیابان چهارباغ"},
        {u"رضا حسینی", "09131239876", -150000, nullptr},
        {u"فاطمه موسوی", "09129876543", 870000, u"شیراز، خیابان زند"},
        {u"محمد جعفری", "09361234321", 0, nullptr},
        {u"سارا نوری", "09123334455", none, nullptr},
        {u"امیر قاسمی", "09155556677", 2450000, u"مشهد، بلوار وکیل‌آباد"},
        {u"نرگس صادقی", "09198887766", -2300000, nullptr},
        {u"مهدی عباسی", "09127771122", 560000, nullptr},
        {u"لیلا حیدری", "09352223344", 0, u"تبریز، ولیعصر"},
        {u"سعید اکبری", "09124443322", 95000, nullptr},
        {u"الهام رحیمی", "09186665544", -60000, nullptr},
        {u"بهرام یوسفی", "09121110099", 4100000, u"قم، خیابان صفائیه"},
        {u"شیما کاظمی", "09363332211", 0, nullptr},
        {u"جواد طاهری", "09127654321", 730000, nullptr},
        {u"پریسا مرادی", "09395554433", -910000, u"رشت، گلسار"},
        {u"کامران شریفی", "09128889900", 150000, nullptr},
        {u"نگار فرهادی", "09124567890", 0, nullptr},
        {u"فرشاد نجفی", "09171234567", 1980000, u"اهواز، کیانپارس"},
        {u"آزاده بهرامی", "09332221100", -35000, nullptr},
        {u"یاسر امینی", "09126547890", 640000, nullptr},
        {u"مینا سلطانی", "09141112222", 0, nullptr},
        {u"کیوان زمانی", "09127778888", 2750000, u"یزد، میدان امیرچخماق"},
    };
    QList<QJsonObject> records;
    int day = 0;
    for (const Seed& s : seeds) {
        QJsonObject customer{{QStringLiteral("name"), QString::fromUtf16(s.name)},
                             {QStringLiteral("phone"), QString::fromLatin1(s.phone)}};
        // NaN compares unequal even to itself, so only isnan() can find the marker. A missing
        // "balance" and a stored 0 are different cases, and the seed holds both.
        if (!std::isnan(s.balance))
            customer.insert(QStringLiteral("balance"), s.balance);
        if (s.address)
            customer.insert(QStringLiteral("address"), QString::fromUtf16(s.address));
        // Customers are spaced four days apart: the first is dated 120 days ago and the last of
        // the 25 is dated 24 days ago (-120 + 4 * 24).
        customer.insert(QStringLiteral("created_at"),
                        isoUtc(QDateTime::currentDateTimeUtc().addDays(-120 + 4 * day++)));
        records.append(customer);
    }
    return records;
}

QString StandinMoney::collectionPath(Account account) const
{
    return account == Account::bank ? QStringLiteral("/bank") : QStringLiteral("/cashregister");
}

// Not idempotent: a second call with the same arguments moves the money again. The amount is not
// compared with the balance, so a withdrawal can take the account below zero; a caller that must
// prevent that checks beforehand. `amount` is expected to be positive, since the direction comes
// from `action`.
bool StandinMoney::move(Account account, const QString& id, const QString& action, double amount,
                        const QString& description, QDateTime at)
{
    if (action != QLatin1String("withdrawal") && action != QLatin1String("deposit"))
        return false;
    // Held until the return, so that no other holder of the mutex sees the new balance without its
    // transaction, or loses an update between find() and replace().
    std::lock_guard lock(m_server->mutex());
    StandinCollection& collection = m_server->resources().collection(collectionPath(account));
    std::optional<QJsonObject> record = collection.find(id);
    if (!record)
        return false;
    // The sign is used for the balance only; the transaction keeps the plain amount and its
    // action. Withdrawing 200,000 from 500,000 stores 300,000 and a row of 200,000.
    const double signedAmount = action == QLatin1String("deposit") ? amount : -amount;
    record->insert(QStringLiteral("final_balance"),
                   record->value(QLatin1String("final_balance")).toDouble() + signedAmount);
    // `record` is a copy, so the changed balance counts only once it is put back.
    collection.replace(*record);
    QJsonObject transaction{{QStringLiteral("_id"), StandinCollection::newId()},
                            {QStringLiteral("action"), action},
                            {QStringLiteral("amount"), amount},
                            {QStringLiteral("created_at"), isoUtc(at.isValid() ? at : QDateTime::currentDateTimeUtc())}};
    if (!description.isEmpty())
        transaction.insert(QStringLiteral("description"), description);
    // Rows are kept in the order of the calls, not sorted by `at`. The readers simply walk the
    // list backwards for "newest first", so back-dated movements have to be added in time order,
    // as seedHistory does.
    m_transactions[id].append(transaction);
    return true;
}

// The kind of account is not needed because the history is keyed by id alone. An unknown id gives
// an empty list. Reversing works on a copy, so the stored list stays oldest first.
QList<QJsonObject> StandinMoney::transactions(Account, const QString& id) const
{
    std::lock_guard lock(m_server->mutex());
    QList<QJsonObject> list = m_transactions.value(id);
    std::reverse(list.begin(), list.end());
    return list;
}

StandinReply StandinMoney::listTransactions(Account account, const StandinRequest& request) const
{
    // Sign-in is checked before the account is looked up, so a caller without it gets the same
    // answer for a known and an unknown id.
    if (!m_server->auth().authenticate(request))
        return StandinAuth::unauthorized();
    const QString id = request.captures.value(0);
    // Needed because the hash alone cannot tell an unknown account from one without movements: the
    // first is a 404, the second an empty first page.
    if (!m_server->resources().collection(collectionPath(account)).find(id))
        return StandinReply::failure(404, QStringLiteral("حساب پیدا نشد"));
    // Absent, unreadable, zero and negative values all fall back: "page=0" reads as 1 and
    // "limit=abc" as 20. This also keeps the page count below from dividing by zero.
    const auto positive = [&request](const char* name, int fallback) {
        bool ok = false;
        const int value = request.queryValue(QLatin1String(name)).value_or(QString()).trimmed().toInt(&ok);
        return ok && value > 0 ? value : fallback;
    };
    const int page = positive("page", 1);
    const int limit = positive("limit", 20);
    const std::optional<QString> type = request.queryValue(QStringLiteral("type"));
    const std::optional<QDateTime> from = boundOf(request, "date_from");
    const std::optional<QDateTime> to = boundOf(request, "date_to");
    QList<QJsonObject> selected;
    const QList<QJsonObject> all = m_transactions.value(id);
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        // An empty "type" means no filter, while a type that no row has leaves the list empty.
        if (type && !type->isEmpty() && it->value(QLatin1String("action")).toString() != *type)
            continue;
        const QDateTime at = timeOf(*it);
        if (from && at < *from)
            continue;
        // The upper bound is exclusive and one day on: with "date_to" at the 10th, 00:00, a row of
        // the 10th at 23:59 stays and one of the 11th at 00:00 goes. "date_from" itself is
        // inclusive.
        if (to && at >= to->addDays(1))
            continue;
        selected.append(*it);
    }
    const int total = int(selected.size());
    QJsonArray data;
    // With 45 rows and a limit of 20, page 3 takes indexes 40 to 44. Page 4 would start at 60,
    // past the end, and gives an empty list, not an error.
    for (int i = (page - 1) * limit; i < std::min(total, page * limit); ++i)
        data.append(selected[i]);
    // "total" counts the rows left after the filters, before paging. "pages" rounds up: 45 rows at
    // 20 a page give (45 + 19) / 20 = 3. No rows would give 0, so it is raised to 1.
    const QJsonObject meta{{QStringLiteral("page"), page},
                           {QStringLiteral("limit"), limit},
                           {QStringLiteral("total"), total},
                           {QStringLiteral("pages"), std::max(1, (total + limit - 1) / limit)}};
    return StandinReply::json(
        QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), data}, {QStringLiteral("meta"), meta}});
}

// The order matters: m_server comes first because move() uses it, the accounts have to exist
// before their histories, and the closing movement of the second cash box needs its finished
// history.
void StandinMoney::install(StandinServer& server)
{
    m_server = &server;
    StandinResources& resources = server.resources();

    // Customers: the balance changes through payments and receipts only.
    StandinCollectionOptions customerOptions;
    customerOptions.searchFields = {QStringLiteral("name"), QStringLiteral("phone")};
    customerOptions.exportColumns = {{QStringLiteral("نام"), QStringLiteral("name")},
                                     {QStringLiteral("شماره تلفن"), QStringLiteral("phone")},
                                     {QStringLiteral("بدهی/طلب"), QStringLiteral("balance")},
                                     {QStringLiteral("آدرس"), QStringLiteral("address")}};
    customerOptions.beforeSave = [](QJsonObject& record, const QJsonObject* existing) -> std::optional<StandinReply> {
        if (auto refusal = checkMinimum(record, "name", 3, QStringLiteral("نام مشتری الزامی است"),
                                        QStringLiteral("نام مشتری باید حداقل ۳ کاراکتر باشد")))
            return refusal;
        if (auto refusal = checkMinimum(record, "phone", 11, QStringLiteral("شماره تلفن الزامی است"),
                                        QStringLiteral("شماره تلفن معتبر نیست")))
            return refusal;
        record.insert(QStringLiteral("name"), textOf(record, "name"));
        record.insert(QStringLiteral("phone"), textOf(record, "phone"));
        for (const char* key : {"national", "address", "shaba", "notes"})
            keepText(record, key);
        // A balance that comes with the save is always replaced: an edit keeps the stored one and
        // a new customer starts at 0. A stored customer without the key stays without it, because
        // the looked-up value is undefined.
        if (existing)
            record.insert(QStringLiteral("balance"), existing->value(QLatin1String("balance")));
        else
            record.insert(QStringLiteral("balance"), 0);
        if (record.value(QLatin1String("balance")).isUndefined())
            record.remove(QStringLiteral("balance"));
        return std::nullopt;
    };
    resources.collection(QStringLiteral("/customer"), customerOptions).seed(seedCustomers());

    // Bank accounts. "account_number" stays a text (empty when not given).
    StandinCollectionOptions bankOptions;
    bankOptions.searchFields = {QStringLiteral("name"), QStringLiteral("account_number"),
                                QStringLiteral("card_number"), QStringLiteral("shaba")};
    bankOptions.beforeSave = [](QJsonObject& record, const QJsonObject* existing) -> std::optional<StandinReply> {
        if (auto refusal = checkMinimum(record, "name", 3, QStringLiteral("نام بانک الزامی است"),
                                        QStringLiteral("نام بانک باید حداقل ۳ کاراکتر باشد")))
            return refusal;
        const QString card = textOf(record, "card_number");
        // The card number is optional, so the length counts only when there is one; the same goes
        // for "shaba" below. Checks stop at the first failure, so a reply names one field.
        if (!card.isEmpty() && card.size() != 16)
            return refuse(fieldErrors({{QStringLiteral("card_number"), QStringLiteral("شماره کارت باید ۱۶ رقم باشد")}}));
        const QString shaba = textOf(record, "shaba");
        if (!shaba.isEmpty() && shaba.size() != 24)
            return refuse(fieldErrors({{QStringLiteral("shaba"), QStringLiteral("شماره شبا باید 24 کاراکتر باشد")}}));
        if (textOf(record, "description").size() > 200)
            return refuse(fieldErrors({{QStringLiteral("description"),
                                        QStringLiteral("توضیحات نمی‌تواند بیشتر از ۲۰۰ کاراکتر باشد")}}));
        record.insert(QStringLiteral("name"), textOf(record, "name"));
        // Written even when empty, unlike the optional texts in the loop below, which keepText()
        // removes.
        record.insert(QStringLiteral("account_number"), textOf(record, "account_number"));
        for (const char* key : {"card_number", "shaba", "description"})
            keepText(record, key);
        return saveBalances(record, existing);
    };
    StandinCollection& banks = resources.collection(QStringLiteral("/bank"), bankOptions);

    StandinCollectionOptions cashOptions;
    cashOptions.searchFields = {QStringLiteral("name")};
    cashOptions.beforeSave = [](QJsonObject& record, const QJsonObject* existing) -> std::optional<StandinReply> {
        if (auto refusal = checkMinimum(record, "name", 3, QStringLiteral("نام صندوق الزامی است"),
                                        QStringLiteral("نام صندوق باید حداقل ۳ کاراکتر باشد")))
            return refusal;
        record.insert(QStringLiteral("name"), textOf(record, "name"));
        // A missing or non-text status keeps the stored one on an edit and becomes "active" on a
        // new cash box, so an edit of the name alone does not reactivate a box.
        if (!record.value(QLatin1String("status")).isString())
            record.insert(QStringLiteral("status"),
                          existing ? existing->value(QLatin1String("status")) : QJsonValue(QStringLiteral("active")));
        return saveBalances(record, existing);
    };
    StandinCollection& cashBoxes = resources.collection(QStringLiteral("/cashregister"), cashOptions);

    // Deleting an account drops its history.
    for (auto [collection, options] : {std::pair{&banks, bankOptions}, std::pair{&cashBoxes, cashOptions}}) {
        // `options` is a copy that still holds the search fields and beforeSave, so setOptions()
        // below can replace the whole set without losing them. The hook captures the module, which
        // therefore has to outlive it. Returning nothing lets the deletion go ahead.
        options.beforeDelete = [this](const QJsonObject& record) -> std::optional<StandinReply> {
            m_transactions.remove(record.value(QLatin1String("_id")).toString());
            return std::nullopt;
        };
        collection->setOptions(options);
    }

    // The seed: three bank accounts, two cash boxes, and for each a history
    // over the months before now (several Jalali months, more than a page in
    // some), built through move() so that the books add up.
    static const SeedAccount bankSeeds[] = {
        {u"بانک ملت - حساب جاری", "4921873561", "6104337812345678", "120120000000004921873561", 15000000},
        {u"بانک ملی - پس‌انداز", "0217456398001", "6037991198765432", "450170000000217456398001", 8000000},
        {u"بانک سامان", "849-810-1234567-1", "6219861011223344", "", 2500000},
    };
    static const SeedAccount cashSeeds[] = {
        {u"صندوق اصلی فروشگاه", "", "", "", 3000000},
        {u"صندوق شعبه دوم", "", "", "", 500000},
    };
    // A fixed seed gives the same draws on each run, while the dates move with `now`. All
    // histories share this one generator, so an added or removed draw, or a changed count, alters
    // everything drawn after it.
    QRandomGenerator random(1405);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Makes count + count / 2 movements: 45 gives 67 for a bank account and 36 gives 54 for a cash
    // box.
    const auto seedHistory = [this, &random, now](Account account, const QString& id, int count) {
        // From about 150 days ago to yesterday, at shop hours.
        QList<QDateTime> times;
        // bounded(150) gives 0 to 149, so the day lies 1 to 150 days back, and less than eight
        // hours are added. The newest possible time is thus still more than 16 hours ago, never in
        // the future.
        for (int i = 0; i < count; ++i)
            times.append(now.addDays(-1 - random.bounded(150)).addSecs(random.bounded(8 * 3600)));
        // A busy month: a quarter of them in the last 30 days.
        for (int i = 0; i < count / 2; ++i)
            times.append(now.addDays(-1 - random.bounded(30)).addSecs(random.bounded(8 * 3600)));
        // The two loops mix their dates, and move() appends as called; without the sort the
        // listing would not be newest first.
        std::sort(times.begin(), times.end());
        for (const QDateTime& at : std::as_const(times)) {
            // Draws 0 to 57 out of 0 to 99 are deposits, about 58 percent. The slight surplus
            // tends to let balances grow, though a run of withdrawals can still push one below
            // zero.
            const bool deposit = random.bounded(100) < 58;
            // Whole thousands from 50,000 to 3,049,000.
            const double amount = double(50 + random.bounded(3000)) * 1000.0;
            const auto& notes = deposit ? depositNotes() : withdrawalNotes();
            move(account, id, deposit ? QStringLiteral("deposit") : QStringLiteral("withdrawal"), amount,
                 notes.at(random.bounded(int(notes.size()))), at);
        }
    };
    for (const SeedAccount& s : bankSeeds) {
        QJsonObject record{{QStringLiteral("name"), QString::fromUtf16(s.name)},
                           {QStringLiteral("account_number"), QString::fromLatin1(s.accountNumber)},
                           {QStringLiteral("card_number"), QString::fromLatin1(s.card)},
                           {QStringLiteral("balance"), s.opening},
                           {QStringLiteral("final_balance"), s.opening}};
        // Left out when there is none, as keepText() does for a saved form.
        if (*s.shaba)
            record.insert(QStringLiteral("shaba"), QString::fromLatin1(s.shaba));
        // The id exists only on the stored record that insert() returns, and the history is filed
        // under it.
        const QJsonObject stored = banks.insert(record);
        seedHistory(Account::bank, stored.value(QLatin1String("_id")).toString(), 45);
    }
    for (const SeedAccount& s : cashSeeds) {
        const QJsonObject stored = cashBoxes.insert({{QStringLiteral("name"), QString::fromUtf16(s.name)},
                                                     {QStringLiteral("balance"), s.opening},
                                                     {QStringLiteral("final_balance"), s.opening},
                                                     {QStringLiteral("status"), QStringLiteral("active")}});
        seedHistory(Account::cashBox, stored.value(QLatin1String("_id")).toString(), 36);
    }
    // The second cash box is emptied by its last movement: nothing to withdraw.
    if (std::optional<QJsonObject> second = cashBoxes.find(cashBoxes.records().last().value(QLatin1String("_id")).toString())) {
        // Read after the history was built, since move() changed the stored record. A positive
        // rest is withdrawn and a negative one is deposited back: -1,200,000 takes a deposit of
        // 1,200,000. Both end at exactly 0, and a box already at 0 needs no movement. One hour ago
        // is later than any seeded time, so this row stays the newest.
        const double left = second->value(QLatin1String("final_balance")).toDouble();
        if (left > 0)
            move(Account::cashBox, second->value(QLatin1String("_id")).toString(), QStringLiteral("withdrawal"), left,
                 QStringLiteral("انتقال موجودی به صندوق اصلی"), now.addSecs(-3600));
        else if (left < 0)
            move(Account::cashBox, second->value(QLatin1String("_id")).toString(), QStringLiteral("deposit"), -left,
                 QStringLiteral("واریز نقدی صندوق"), now.addSecs(-3600));
    }

    for (Account account : {Account::bank, Account::cashBox}) {
        const QString base = collectionPath(account);
        // The bracketed part is the account id, which listTransactions() reads as capture 0; it
        // cannot contain a slash, so deeper paths do not match.
        server.route("GET", base + QStringLiteral("/([^/]+)/transactions"),
                     [this, account](const StandinRequest& request) { return listTransactions(account, request); });
        // "balance" (">0") on the list means the current balance.
        server.route("GET", base, [&server](const StandinRequest& request) {
            // The request is const, so the rename is done on a copy. Only the key changes:
            // "balance" with ">0" becomes "final_balance" with ">0", and the other parameters pass
            // as they came. The copy goes straight to the collections' handler; without the rename
            // the filter would test the opening balance, and an emptied cash box would still be
            // listed as having money.
            StandinRequest changed = request;
            for (auto& [key, value] : changed.query) {
                if (key == QLatin1String("balance"))
                    key = QStringLiteral("final_balance");
            }
            return server.resources().handle(changed);
        });
    }
    installMoves(server);
}
