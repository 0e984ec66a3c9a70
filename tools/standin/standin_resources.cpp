/*
 * Keeps JSON records in memory, grouped into collections by path, and serves list, read, create,
 * update, delete, row action and export requests on them. StandinResources::handle() authenticates
 * the caller, finds the collection and record the path points at, checks a staff account's
 * permission where the branch asks for one, and passes the work to a helper. Lists and exports
 * share StandinCollection::select() for search, filters, dates and sorting, while writes go
 * through the collection's optional hooks before anything is stored. Collections and resources
 * lock the server's one recursive mutex, so methods may call each other while holding it.
 * install() has to run before a collection is asked for.
 */
#include "tools/standin/standin_resources.h"

#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_export.h"

#include <QCollator>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <atomic>

namespace {

const QString kId = QStringLiteral("_id");
const QString kCreatedAt = QStringLiteral("created_at");
const QString kUpdatedAt = QStringLiteral("updated_at");

// "brand/" or "/brand//" → "/brand".
QString normalisePath(const QString& path)
{
    // The root loses its slash in the loop and gets it back below, so "" and "/" both end as "/",
    // which handle() answers with 404.
    QString out = path.trimmed();
    while (out.endsWith(u'/'))
        out.chop(1);
    if (!out.startsWith(u'/'))
        out.prepend(u'/');
    return out;
}

// The client's rule: drop one leading "/"; "appointment/services" → "service";
// else everything up to the first "/".
QString derivedPrefix(const QString& path)
{
    const QString rest = path.startsWith(u'/') ? path.mid(1) : path;
    if (rest.startsWith(QLatin1String("appointment/services")))
        return QStringLiteral("service");
    return rest.section(u'/', 0, 0);
}

// The text is in UTC and ends in "Z"; dateOf() turns it back into a local day when a date filter
// is applied.
QString nowIso()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// Persian (U+06F0…) and Arabic-Indic (U+0660…) digits as Latin ones.
QString latinDigits(QString text)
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

// Applied to the search text and to the field alike, so "ABC ۱۲" and "abc 12" find each other.
QString searchForm(const QString& text)
{
    return latinDigits(text).toCaseFolded();
}

// The value under a field name; "customer.name" reaches into objects.
QJsonValue valueAt(const QJsonObject& record, const QString& field)
{
    // A key that literally contains the dot wins over the nested path. The walk below enters
    // objects only; it gives Undefined as soon as a step meets an array, a scalar or a missing
    // key.
    if (record.contains(field))
        return record.value(field);
    const QStringList parts = field.split(u'.');
    if (parts.size() < 2)
        return QJsonValue(QJsonValue::Undefined);
    QJsonValue current = record;
    for (const QString& part : parts) {
        if (!current.isObject())
            return QJsonValue(QJsonValue::Undefined);
        current = current.toObject().value(part);
    }
    return current;
}

bool hasValue(const QJsonValue& value)
{
    return !value.isUndefined() && !value.isNull();
}

// The text a filter compares: an object stands for its "_id".
QString textForm(const QJsonValue& value)
{
    // This lets a filter such as a customer id match whether the record holds the bare id or an
    // embedded customer object.
    if (value.isObject()) {
        const QJsonValue id = value.toObject().value(kId);
        if (id.isString())
            return id.toString();
    }
    return standinCellText(value);
}

// Accepts numeric text as well as JSON numbers, with Persian or Arabic-Indic digits; empty or
// other text gives no number instead of 0.
std::optional<double> numberOf(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toDouble();
    if (!value.isString())
        return std::nullopt;
    bool ok = false;
    const double number = latinDigits(value.toString().trimmed()).toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

// The day of a date text: "2024-03-20", or an ISO date-time (with a zone it is
// taken in local time).
std::optional<QDate> dateOf(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString().trimmed();
    // A plain day is taken as it stands, with no time zone shift. Longer texts go through local
    // time, so a UTC stamp late in the evening may fall on the next local day.
    if (text.size() == 10) {
        const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (day.isValid())
            return day;
    }
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime::fromString(text, Qt::ISODate);
    if (!moment.isValid())
        return std::nullopt;
    return moment.toLocalTime().date();
}

std::optional<QDate> dayParameter(const QString& text)
{
    const QDate day = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

// ">0", "<-5", "> 1000": a bound on a number.
bool matchesFilter(const QJsonValue& value, const QString& wanted)
{
    // The pattern is anchored, so only a complete bound such as ">500" or "< -5" is read as one;
    // ">abc" falls through and is compared as ordinary text.
    static const QRegularExpression bound(QStringLiteral("^([<>])\\s*(-?\\d+(?:\\.\\d+)?)$"));
    const QRegularExpressionMatch match = bound.match(latinDigits(wanted.trimmed()));
    if (match.hasMatch()) {
        // Bounds are strict (">0" leaves out 0), and a value that is not a number fails either
        // bound.
        const std::optional<double> number = numberOf(value);
        if (!number)
            return false;
        const double limit = match.captured(2).toDouble();
        return match.captured(1) == QLatin1String(">") ? *number > limit : *number < limit;
    }
    // Equality compares whole texts with digits made Latin, and case counts, unlike in the search.
    // A missing or null field matches no filter.
    return hasValue(value) && latinDigits(textForm(value)) == latinDigits(wanted);
}

// Ascending order of two field values: missing first, numbers (or numeric
// texts) as numbers, other texts by Persian collation.
int compareValues(const QJsonValue& a, const QJsonValue& b, const QCollator& collator)
{
    const bool hasA = hasValue(a);
    const bool hasB = hasValue(b);
    // Gives -1 when only a is missing, 1 when only b is and 0 when both are, so records without
    // the field lead an ascending list and end a descending one.
    if (!hasA || !hasB)
        return int(hasA) - int(hasB);
    const std::optional<double> numberA = numberOf(a);
    const std::optional<double> numberB = numberOf(b);
    if (numberA && numberB)
        return *numberA < *numberB ? -1 : (*numberA > *numberB ? 1 : 0);
    return collator.compare(textForm(a), textForm(b));
}

// A body that is not a JSON object (when there is one) is refused.
std::optional<QJsonObject> bodyObject(const StandinRequest& request)
{
    // No body counts as an empty object, so an action that needs no fields, such as a cancel, can
    // be sent without one. An empty optional is kept for malformed JSON and for JSON that is not
    // an object.
    if (request.body.trimmed().isEmpty())
        return QJsonObject();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(request.body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

StandinReply badBody()
{
    return StandinReply::failure(400, QStringLiteral("بدنه درخواست نامعتبر است"));
}

StandinReply notFound()
{
    return StandinReply::failure(404, QStringLiteral("رکورد یافت نشد"));
}

// Whole amounts in the client have at most 15 digits (exact decimals of 64
// bits); a larger number, stored, would make the list unreadable for it.
constexpr double kLargestNumber = 1e15;

// The first field (as a dotted path) of `value` that holds a number out of
// that range, or none.
std::optional<QString> numberOutOfRange(const QJsonValue& value, const QString& where)
{
    // Searches depth first and builds the path on the way: {"items":[{"price":1e15}]} gives
    // "items.0.price". The limit itself is refused, while 999999999999999 passes. Numbers held as
    // text are not checked.
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (!std::isfinite(number) || std::fabs(number) >= kLargestNumber)
            return where;
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (auto found = numberOutOfRange(it.value(), where.isEmpty() ? it.key() : where + u'.' + it.key()))
                return found;
        }
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (auto found = numberOutOfRange(array.at(i), where + u'.' + QString::number(i)))
                return found;
        }
    }
    return std::nullopt;
}

// 422 with the field in "errors", like the real server's validation answers.
StandinReply outOfRange(const QString& field)
{
    const QString message = QStringLiteral("مقدار «%1» خارج از محدوده مجاز است").arg(field);
    return StandinReply::json(422, QJsonObject{{QStringLiteral("success"), false},
                                               {QStringLiteral("message"), message},
                                               {QStringLiteral("errors"), QJsonObject{{field, message}}}});
}

StandinReply recordReply(int status, const QJsonObject& record)
{
    return StandinReply::json(status, QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), record}});
}

// The body's fields over `record`; the id and timestamps stay the server's.
void mergeInto(QJsonObject& record, const QJsonObject& body)
{
    // The merge is shallow: a nested object or array in the body replaces the stored one whole,
    // and fields the body leaves out keep their value.
    for (auto it = body.begin(); it != body.end(); ++it) {
        if (it.key() != kId && it.key() != kCreatedAt && it.key() != kUpdatedAt)
            record.insert(it.key(), it.value());
    }
}

// A file or sheet name made of the collection's last path segment.
QString exportBaseName(const QString& path)
{
    QString name = path.section(u'/', -1);
    // The name goes into a quoted header value and the workbook, so only letters, digits, "_" and
    // "-" are kept; a quote or a space would not survive.
    name.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")));
    return name.isEmpty() ? QStringLiteral("export") : name;
}

} // namespace

// ---------------------------------------------------------------- collection

StandinCollection::StandinCollection(QString path, StandinCollectionOptions options, std::recursive_mutex& mutex)
    : m_path(std::move(path))
    , m_options(std::move(options))
    , m_mutex(mutex)
{
}

// Returns a copy made under the lock, so a caller can go on using the hooks and columns while
// setOptions() replaces them.
StandinCollectionOptions StandinCollection::options() const
{
    std::scoped_lock lock(m_mutex);
    return m_options;
}

void StandinCollection::setOptions(StandinCollectionOptions options)
{
    std::scoped_lock lock(m_mutex);
    m_options = std::move(options);
}

QString StandinCollection::permissionPrefix() const
{
    std::scoped_lock lock(m_mutex);
    return m_options.permissionPrefix.isEmpty() ? derivedPrefix(m_path) : m_options.permissionPrefix;
}

// Loads prepared records in the order given. A record whose id is already held replaces that one
// in place, so seeding the same ids twice makes no duplicates.
StandinCollection& StandinCollection::seed(QList<QJsonObject> records)
{
    std::scoped_lock lock(m_mutex);
    const QString now = nowIso();
    for (QJsonObject& record : records) {
        // Ids given by the seed are kept, so other seeded records can refer to them; the id must
        // be settled before replace() looks for it below.
        if (!record.value(kId).isString() || record.value(kId).toString().isEmpty())
            record.insert(kId, newId());
        if (!record.contains(kCreatedAt))
            record.insert(kCreatedAt, now);
        // Taken from the creation time, so a record seeded with an old date does not look freshly
        // edited.
        if (!record.contains(kUpdatedAt))
            record.insert(kUpdatedAt, record.value(kCreatedAt));
        if (!replace(record))
            m_records.append(record);
    }
    return *this;
}

// Id and timestamps are set here whatever the caller passed in. The caller's own copy stays
// without them, so use the returned record to learn the id.
QJsonObject StandinCollection::insert(QJsonObject record)
{
    std::scoped_lock lock(m_mutex);
    const QString now = nowIso();
    record.insert(kId, newId());
    record.insert(kCreatedAt, now);
    record.insert(kUpdatedAt, now);
    // The newest first, as a list without a sort shows them.
    m_records.prepend(record);
    return record;
}

QList<QJsonObject> StandinCollection::records() const
{
    std::scoped_lock lock(m_mutex);
    return m_records;
}

qsizetype StandinCollection::size() const
{
    std::scoped_lock lock(m_mutex);
    return m_records.size();
}

// Returns a copy; changing it has no effect on the collection until it is handed to replace().
std::optional<QJsonObject> StandinCollection::find(const QString& id) const
{
    std::scoped_lock lock(m_mutex);
    for (const QJsonObject& record : m_records) {
        if (record.value(kId).toString() == id)
            return record;
    }
    return std::nullopt;
}

// Swaps the whole record and keeps its place in the list. It does not touch "updated_at", and for
// an unknown id it returns false and adds nothing.
bool StandinCollection::replace(const QJsonObject& record)
{
    std::scoped_lock lock(m_mutex);
    const QString id = record.value(kId).toString();
    for (QJsonObject& held : m_records) {
        if (held.value(kId).toString() == id) {
            held = record;
            return true;
        }
    }
    return false;
}

bool StandinCollection::remove(const QString& id)
{
    std::scoped_lock lock(m_mutex);
    return m_records.removeIf([&id](const QJsonObject& record) { return record.value(kId).toString() == id; }) > 0;
}

void StandinCollection::clear()
{
    std::scoped_lock lock(m_mutex);
    m_records.clear();
}

// Builds 24 hex digits: 8 for the time, 10 for the run and 6 for the counter.
QString StandinCollection::newId()
{
    // Seconds, a per-run random part and a counter, like the real server's ids.
    static const quint64 runPart = QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFull;
    // The counter is shared by all collections and starts at a random value; being atomic, it
    // gives different numbers to ids made within the same second. The mask below wraps it back to
    // 0 after 0xFFFFFF, which keeps the last part at 6 digits.
    static std::atomic<quint32> counter{QRandomGenerator::global()->generate() & 0xFFFFFFu};
    const auto seconds = quint32(QDateTime::currentSecsSinceEpoch());
    return QStringLiteral("%1%2%3")
        .arg(seconds, 8, 16, QLatin1Char('0'))
        .arg(runPart, 10, 16, QLatin1Char('0'))
        .arg(counter.fetch_add(1) & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

// Reads the query into search, sort, date bounds and field filters, then keeps the records that
// pass all of them, in stored order unless a sort is given. Paging is left to list(), so an export
// gets every matching row.
QList<QJsonObject> StandinCollection::select(const QList<std::pair<QString, QString>>& query) const
{
    std::scoped_lock lock(m_mutex);
    QString search;
    QString sortField;
    bool ascending = true;
    std::optional<QDate> from;
    std::optional<QDate> to;
    QList<std::pair<QString, QString>> filters;
    // A parameter counts as a filter only if at least one record has such a field. An unknown
    // parameter is therefore ignored instead of emptying the list.
    const auto namesField = [this](const QString& name) {
        return std::any_of(m_records.cbegin(), m_records.cend(),
                           [&name](const QJsonObject& record) { return !valueAt(record, name).isUndefined(); });
    };
    for (const auto& [name, value] : query) {
        if (name == QLatin1String("page") || name == QLatin1String("limit") || name == QLatin1String("format")) {
            continue;
        } else if (name == QLatin1String("search")) {
            search = searchForm(value.trimmed());
        } else if (name == QLatin1String("sort")) {
            sortField = value.trimmed();
        } else if (name == QLatin1String("order")) {
            // Anything other than "desc", in any case, means ascending.
            ascending = value.trimmed().compare(QLatin1String("desc"), Qt::CaseInsensitive) != 0;
        } else if (name == QLatin1String("from_date")) {
            // A day that does not parse leaves this side open, just as if the parameter had not
            // been sent.
            from = dayParameter(value);
        } else if (name == QLatin1String("to_date")) {
            to = dayParameter(value);
        } else if (!value.isEmpty() && namesField(name)) {
            // A repeated name: the later value counts.
            filters.removeIf([&name](const auto& filter) { return filter.first == name; });
            filters.append({name, value});
        }
    }

    // A local copy, because without configured fields it is refilled for each record below.
    QStringList searchFields = m_options.searchFields;
    const bool everyTextField = searchFields.isEmpty();
    const QString dateField = m_options.dateField.isEmpty() ? kCreatedAt : m_options.dateField;

    QList<QJsonObject> rows;
    for (const QJsonObject& record : m_records) {
        if (!search.isEmpty()) {
            if (everyTextField) {
                // Records may have different keys, so the text fields are collected afresh for
                // each one. Ids and timestamps are left out, since a search for a few digits would
                // hit them by accident.
                searchFields.clear();
                for (auto it = record.begin(); it != record.end(); ++it) {
                    if (it.value().isString() && it.key() != kId && it.key() != kCreatedAt && it.key() != kUpdatedAt)
                        searchFields.append(it.key());
                }
            }
            // One field containing the search text is enough. Configured fields may also hold
            // numbers, which are searched as text.
            const bool found = std::any_of(searchFields.cbegin(), searchFields.cend(), [&](const QString& field) {
                const QJsonValue value = valueAt(record, field);
                return (value.isString() || value.isDouble()) && searchForm(textForm(value)).contains(search);
            });
            if (!found)
                continue;
        }
        const bool filtered = std::all_of(filters.cbegin(), filters.cend(), [&record](const auto& filter) {
            return matchesFilter(valueAt(record, filter.first), filter.second);
        });
        if (!filtered)
            continue;
        // Both bounds include their day. Once either is set, a record without a readable date is
        // dropped.
        if (from || to) {
            const std::optional<QDate> day = dateOf(valueAt(record, dateField));
            if (!day || (from && *day < *from) || (to && *day > *to))
                continue;
        }
        rows.append(record);
    }

    if (!sortField.isEmpty()) {
        QCollator collator(QLocale(QLocale::Persian, QLocale::Iran));
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // Descending order flips the comparison instead of reversing the result, so records with
        // equal values keep their stored order in both directions.
        std::stable_sort(rows.begin(), rows.end(), [&](const QJsonObject& a, const QJsonObject& b) {
            const int order = compareValues(valueAt(a, sortField), valueAt(b, sortField), collator);
            return ascending ? order < 0 : order > 0;
        });
    }
    return rows;
}

// ---------------------------------------------------------------- resources

StandinResources::StandinResources() = default;
StandinResources::~StandinResources() = default;

void StandinResources::install(StandinServer& server)
{
    // No routes: the server hands over every API request no route takes.
    m_server = &server;
}

// Returns the collection and creates an empty one on first use, after which handle() serves that
// path. Code acting on a path taken from a request therefore asks hasCollection() first.
StandinCollection& StandinResources::collection(const QString& path)
{
    std::scoped_lock lock(m_server->mutex());
    const QString key = normalisePath(path);
    // Each collection lives behind its own pointer, so references given out earlier stay valid
    // when more collections are added.
    std::unique_ptr<StandinCollection>& slot = m_collections[key];
    if (!slot)
        slot = std::make_unique<StandinCollection>(key, StandinCollectionOptions{}, m_server->mutex());
    return *slot;
}

StandinCollection& StandinResources::collection(const QString& path, StandinCollectionOptions options)
{
    std::scoped_lock lock(m_server->mutex());
    // Locks the same mutex a second time, which works because it is recursive. The records of an
    // existing collection stay; only its options change.
    StandinCollection& found = collection(path);
    found.setOptions(std::move(options));
    return found;
}

bool StandinResources::hasCollection(const QString& path) const
{
    std::scoped_lock lock(m_server->mutex());
    return m_collections.count(normalisePath(path)) > 0;
}

// Tells whether a path belongs to a collection or to a record held in one. Only the segment after
// the collection path is checked, so "/customer/<id>/notes" is held as soon as the id exists.
bool StandinResources::holds(const QString& apiPath) const
{
    std::scoped_lock lock(m_server->mutex());
    const QString path = normalisePath(apiPath);
    if (m_collections.count(path) > 0)
        return true;
    for (const auto& [collectionPath, held] : m_collections) {
        if (path.startsWith(collectionPath + u'/')
            && held->find(path.mid(collectionPath.size() + 1).section(u'/', 0, 0)))
            return true;
    }
    return false;
}

StandinReply StandinResources::handle(const StandinRequest& request)
{
    // Held until the reply is built, so a record found below cannot vanish before a helper reads
    // it again; the helpers rely on this when they dereference find() without a test.
    std::scoped_lock lock(m_server->mutex());
    const StandinAccount* account = m_server->auth().authenticate(request);
    if (!account)
        return StandinAuth::unauthorized();
    const QString path = normalisePath(request.apiPath);
    if (path == QLatin1String("/"))
        return StandinReply::failure(404, QStringLiteral("مسیر یافت نشد"));

    // The collection whose path leads this one: the longest whose next segment
    // is one of its ids (then `rest` is what follows the id), else the longest.
    StandinCollection* owner = nullptr;
    StandinCollection* recordOwner = nullptr;
    QString id;
    QString rest;
    for (const auto& [collectionPath, held] : m_collections) {
        // The added slash keeps "/bank" from claiming a path like "/bankaccount/1".
        if (!path.startsWith(collectionPath + u'/'))
            continue;
        if (!owner || collectionPath.size() > owner->path().size())
            owner = held.get();
        // For "/invoice/65/payments/3" with "/invoice" held, the remainder is "65/payments/3", the
        // candidate "65" and the rest "payments/3".
        const QString remainder = path.mid(collectionPath.size() + 1);
        const QString candidate = remainder.section(u'/', 0, 0);
        if (held->find(candidate) && (!recordOwner || collectionPath.size() > recordOwner->path().size())) {
            recordOwner = held.get();
            id = candidate;
            rest = remainder.section(u'/', 1);
        }
    }
    // A staff account needs the key; an owner holds every key.
    const auto refused = [account](const QString& prefix, const char* action) -> std::optional<StandinReply> {
        // The key is the prefix, a dot and the action, for example "product.update".
        if (!account->isStaff || account->permissions.contains(prefix + u'.' + QLatin1String(action)))
            return std::nullopt;
        return StandinReply::failure(403, QStringLiteral("دسترسی ندارید"));
    };
    // With no collection in sight the prefix comes from the path itself, so the permission check
    // can still be made before the 404.
    const auto prefixOf = [&path](StandinCollection* held) {
        return held ? held->permissionPrefix() : derivedPrefix(path);
    };

    const QByteArray& method = request.method;
    if (method == "GET") {
        const QLatin1String exportSuffix("/export");
        // Tested before the plain lookups, so "export" after a collection path is not taken for a
        // record id. The size test leaves a bare "/export" to those lookups.
        if (path.endsWith(exportSuffix) && path.size() > exportSuffix.size()
            && hasCollection(path.chopped(exportSuffix.size()))) {
            StandinCollection& target = collection(path.chopped(exportSuffix.size()));
            if (auto refusal = refused(target.permissionPrefix(), "export"))
                return *refusal;
            return exportList(target, request);
        }
        // An exact collection path comes before a record, so a collection nested under another one
        // is listed even if its last segment equals an id.
        if (hasCollection(path))
            return list(collection(path), request);
        if (recordOwner && rest.isEmpty())
            return recordReply(200, *recordOwner->find(id));
        // A path no module declared (a mistyped one) is no collection.
        return notFound();
    }
    // A POST creates only when the path leads to no record. Asking hasCollection() first matters,
    // because collection() would otherwise create one for a mistyped path.
    if (method == "POST" && !recordOwner) {
        if (!hasCollection(path))
            return notFound();
        StandinCollection& target = collection(path);
        if (auto refusal = refused(target.permissionPrefix(), "add"))
            return *refusal;
        return create(target, request);
    }
    if (method == "POST" || method == "PUT" || method == "PATCH") {
        // Something after the id makes this an action on that record. Without it, POST is refused
        // below, while PUT and PATCH both merge the body into the record.
        if (recordOwner && !rest.isEmpty())
            return rowAction(*recordOwner, id, rest, request);
        if (method == "POST")
            return StandinReply::failure(405, QStringLiteral("Method not allowed"));
        // Permission is checked before existence, so a staff account without the key gets 403 for
        // an unknown id as well.
        if (auto refusal = refused(prefixOf(recordOwner ? recordOwner : owner), "update"))
            return *refusal;
        return recordOwner ? update(*recordOwner, id, request) : notFound();
    }
    if (method == "DELETE") {
        if (auto refusal = refused(prefixOf(recordOwner ? recordOwner : owner), "delete"))
            return *refusal;
        // A path that goes on after the id is not found, so a DELETE aimed at a sub-resource does
        // not remove the whole record.
        return recordOwner && rest.isEmpty() ? remove(*recordOwner, id) : notFound();
    }
    return StandinReply::failure(405, QStringLiteral("Method not allowed"));
}

StandinReply StandinResources::list(StandinCollection& collection, const StandinRequest& request)
{
    const auto positive = [&request](const char* name, int fallback) {
        bool ok = false;
        const int value = request.queryValue(QLatin1String(name)).value_or(QString()).trimmed().toInt(&ok);
        return ok && value > 0 ? value : fallback;
    };
    // Kept in 64 bits, because page × limit of two large int values would overflow an int.
    const qint64 page = positive("page", 1);
    const qint64 limit = positive("limit", 10);
    const QList<QJsonObject> rows = collection.select(request.query);
    const qint64 total = rows.size();
    QJsonArray data;
    // For page 3 with a limit of 10 and 25 rows this runs from 20 to 24. A page past the end gives
    // an empty "data" with the true total in "meta".
    for (qint64 i = (page - 1) * limit; i < std::min(total, page * limit); ++i)
        data.append(rows[qsizetype(i)]);
    // The page count rounds up: (25 + 9) / 10 = 3, and an empty list has 0 pages.
    const QJsonObject meta{{QStringLiteral("page"), page},
                           {QStringLiteral("limit"), limit},
                           {QStringLiteral("total"), total},
                           {QStringLiteral("pages"), (total + limit - 1) / limit}};
    return StandinReply::json(QJsonObject{
        {QStringLiteral("success"), true}, {QStringLiteral("data"), data}, {QStringLiteral("meta"), meta}});
}

StandinReply StandinResources::create(StandinCollection& collection, const StandinRequest& request)
{
    const std::optional<QJsonObject> body = bodyObject(request);
    if (!body)
        return badBody();
    if (const std::optional<QString> field = numberOutOfRange(*body, QString()))
        return outOfRange(*field);
    QJsonObject record;
    // Merging into an empty record, rather than storing the body, drops any id or timestamps the
    // client sent.
    mergeInto(record, *body);
    // The reference keeps the options copy returned by options() alive for the whole if statement.
    // The null second argument tells the hook that this is a new record, which has no id yet.
    if (const auto& beforeSave = collection.options().beforeSave) {
        if (auto refusal = beforeSave(record, nullptr))
            return *refusal;
    }
    return recordReply(201, collection.insert(record));
}

StandinReply StandinResources::update(StandinCollection& collection, const QString& id, const StandinRequest& request)
{
    const std::optional<QJsonObject> body = bodyObject(request);
    if (!body)
        return badBody();
    if (const std::optional<QString> field = numberOutOfRange(*body, QString()))
        return outOfRange(*field);
    // The untouched copy is kept beside the merged one, so the hook can compare old and new
    // values.
    const QJsonObject existing = *collection.find(id);
    QJsonObject record = existing;
    mergeInto(record, *body);
    return saveChanged(collection, id, existing, std::move(record));
}

// Stores an update of `existing` (checked by the collection's beforeSave) under
// its id, keeping its creation time.
StandinReply StandinResources::saveChanged(StandinCollection& collection, const QString& id,
                                           const QJsonObject& existing, QJsonObject record)
{
    if (const auto& beforeSave = collection.options().beforeSave) {
        if (auto refusal = beforeSave(record, &existing))
            return *refusal;
    }
    // Written after the hook has run, so the id and creation time stored are the original ones
    // whatever the record carries by then.
    record.insert(kId, id);
    record.insert(kCreatedAt, existing.value(kCreatedAt));
    record.insert(kUpdatedAt, nowIso());
    collection.replace(record);
    return recordReply(200, record);
}

StandinReply StandinResources::remove(StandinCollection& collection, const QString& id)
{
    // Read before the removal because the hook needs the full record; a reply from the hook leaves
    // the collection as it was.
    const QJsonObject record = *collection.find(id);
    if (const auto& beforeDelete = collection.options().beforeDelete) {
        if (auto refusal = beforeDelete(record))
            return *refusal;
    }
    collection.remove(id);
    return StandinReply::json(
        QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("message"), QStringLiteral("با موفقیت حذف شد")}});
}

// Handles an action by merging its body into the record and saving it like an update. The action's
// name has no effect of its own except in the case below.
StandinReply StandinResources::rowAction(StandinCollection& collection, const QString& id, const QString& action,
                                         const StandinRequest& request)
{
    const std::optional<QJsonObject> body = bodyObject(request);
    if (!body)
        return badBody();
    if (const std::optional<QString> field = numberOutOfRange(*body, QString()))
        return outOfRange(*field);
    const QJsonObject existing = *collection.find(id);
    QJsonObject record = existing;
    mergeInto(record, *body);
    // Cancelling an expense needs no body, as the status is set here. With "cancelled" it no
    // longer counts as "active", so the reports leave it out.
    if (collection.path() == QLatin1String("/expense") && action == QLatin1String("cancel") && request.method == "PUT")
        record.insert(QStringLiteral("status"), QStringLiteral("cancelled"));
    return saveChanged(collection, id, existing, std::move(record));
}

StandinReply StandinResources::exportList(StandinCollection& collection, const StandinRequest& request)
{
    const QString format = request.queryValue(QStringLiteral("format")).value_or(QString()).trimmed();
    const bool excel = format == QLatin1String("excel");
    // There is no default format: a missing one is refused like an unknown one.
    if (!excel && format != QLatin1String("csv"))
        return StandinReply::failure(400, QStringLiteral("قالب خروجی نامعتبر است"));

    const QList<QJsonObject> rows = collection.select(request.query);
    QList<std::pair<QString, QString>> columns = collection.options().exportColumns;
    // Without configured columns the keys of the first row serve as both header and field. Fields
    // found only in later rows get no column, and an empty result gives an empty table.
    if (columns.isEmpty() && !rows.isEmpty()) {
        for (const QString& key : rows.first().keys())
            columns.append({key, key});
    }
    StandinExportTable table;
    for (const auto& column : columns)
        table.headers.append(column.first);
    for (const QJsonObject& record : rows) {
        QList<QJsonValue> cells;
        for (const auto& column : columns) {
            const QJsonValue value = valueAt(record, column.second);
            // Nested values do not fit a cell and become text, an object with an "_id" being
            // reduced to that id; plain values are passed on with their type.
            cells.append(value.isObject() || value.isArray() ? QJsonValue(textForm(value)) : value);
        }
        table.rows.append(cells);
    }

    const QString name = exportBaseName(collection.path());
    StandinReply reply;
    if (excel) {
        // Building the workbook can fail, so the result is tested before it is moved into the
        // reply.
        std::optional<QByteArray> bytes = standinXlsx(table, name);
        if (!bytes)
            return StandinReply::failure(500, QStringLiteral("ساخت فایل خروجی ممکن نشد"));
        reply = StandinReply::raw(200, std::move(*bytes),
                                  "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    } else {
        reply = StandinReply::raw(200, standinCsv(table), "text/csv; charset=utf-8");
    }
    reply.headers.append({"Content-Disposition",
                          "attachment; filename=\"" + name.toLatin1() + (excel ? ".xlsx\"" : ".csv\"")});
    return reply;
}
