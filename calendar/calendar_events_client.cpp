/*
 * Fetches calendar pages from the server, keeps range answers in the settings store and publishes
 * them as states that screens can watch. A month state turns its Jalali month into a from/to range
 * and starts the fetch in its constructor; fetchEvents builds the query, derives the cache key
 * from it, and falls back on the stored copy when no answer came. The overdue state takes the same
 * path through fetchOverdue, without the store. Both states start as loading and end as data or as
 * an error with a text for the user.
 */
#include "calendar/calendar_events_client.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/net/api_error.h"
#include "core/state/app_container.h"
#include "core/util/jalali_calendar.h"
#include "core/util/json_format_error.h"
#include "platform/plugin_registry.h"
#include "platform/settings_store.h"

#include <QDebug>
#include <QJsonDocument>
#include <QPointer>

namespace {

QString failureMessage(std::exception_ptr error)
{
    // Rethrowing is how the type behind an exception_ptr is found again: an ApiError gives its own
    // message, anything else the general text.
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& e) {
        return e.message();
    } catch (...) {
        return currentExceptionText();
    }
}

} // namespace

QString calendarQueryDate(const QDateTime& value)
{
    // The "Z" in the pattern is a plain character, so the conversion to UTC has to come first;
    // otherwise a local time would be labelled as UTC. Midnight at +03:30 on 21 March is sent as
    // 20:30 on 20 March.
    return value.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

QString calendarCacheKeyPart(const QString& key, const QString& value)
{
    return key + u'=' + value;
}

QString calendarCacheKey(const QueryParams& query)
{
    QStringList parts;
    // The entries are not sorted, so the same entries in another order give another key. A month
    // without done events gives "calendar.cache.from=...&to=...".
    for (const auto& [key, value] : query)
        parts.append(calendarCacheKeyPart(key, value));
    return CalendarCacheKeys::prefix + parts.join(u'&');
}

std::pair<QDateTime, QDateTime> calendarMonthRange(int jalaliYear, int jalaliMonth)
{
    // Month 12 rolls over into the next year: 1403/12 ends at the start of 1404/1, while 1403/5
    // ends at the start of 1403/6.
    const int nextYear = jalaliMonth >= 12 ? jalaliYear + 1 : jalaliYear;
    const int nextMonth = jalaliMonth >= 12 ? 1 : jalaliMonth + 1;
    return {jalaliToGregorian(JalaliDate{jalaliYear, jalaliMonth, 1}, QTime(0, 0)),
            jalaliToGregorian(JalaliDate{nextYear, nextMonth, 1}, QTime(0, 0))};
}

CalendarEventsClient::CalendarEventsClient(ApiClient* client, SettingsStore* store)
    : m_client(client), m_store(store)
{
}

QCoro::Task<CalendarEventsPage> CalendarEventsClient::fetchEvents(QDateTime from, QDateTime to,
                                                                  std::optional<QStringList> types,
                                                                  bool includeDone, bool useCache)
{
    // The order in which entries are added here is part of the cache key. Changing it, or the date
    // format, leaves the copies already stored out of reach.
    QueryParams query{{QStringLiteral("from"), calendarQueryDate(from)}, {QStringLiteral("to"), calendarQueryDate(to)}};
    if (includeDone)
        query.append({QStringLiteral("include_done"), QStringLiteral("true")});
    if (types && !types->isEmpty())
        query.append({QStringLiteral("types"), types->join(u',')});
    const QString key = calendarCacheKey(query);

    std::exception_ptr failure;
    bool noAnswer = false;
    try {
        QString path = QStringLiteral("/calendar/events");
        const ApiResponse response = co_await m_client->get(std::move(path), query);
        const QJsonValue data = response.object().value(QLatin1String("data"));
        if (!data.isObject())
            throw JsonFormatError("calendar: \"data\" must be an object");
        CalendarEventsPage page = CalendarEventsPage::fromJson(data.toObject());
        // Stored after the page has been parsed, so an answer that throws JsonFormatError never
        // replaces a good copy.
        if (useCache)
            writeCachedEvents(key, data.toObject());
        co_return page;
    } catch (const ApiError& error) {
        failure = std::current_exception();
        // Both signs must agree that no answer came. An error with a status, or a bad answer
        // caught below, keeps noAnswer false and so is never hidden behind an old copy.
        noAnswer = !error.serverAnswered() && !error.status.has_value();
    } catch (...) {
        failure = std::current_exception();
    }
    if (noAnswer && useCache) {
        if (const auto cached = readCachedEvents(key)) {
            try {
                CalendarEventsPage page = CalendarEventsPage::fromJson(*cached);
                page.fromCache = true;
                co_return page;
            } catch (...) {
                // A copy that no longer reads counts as none.
            }
        }
    }
    // Reached when no copy could be used; the caller gets the error of the request, not that of
    // the failed copy.
    std::rethrow_exception(failure);
}

QCoro::Task<CalendarEventsPage> CalendarEventsClient::fetchOverdue()
{
    QString path = QStringLiteral("/calendar/overdue");
    const ApiResponse response = co_await m_client->get(std::move(path));
    const QJsonValue data = response.object().value(QLatin1String("data"));
    if (!data.isObject())
        throw JsonFormatError("calendar: \"data\" must be an object");
    co_return CalendarEventsPage::fromJson(data.toObject());
}

std::optional<QJsonObject> CalendarEventsClient::readCachedEvents(const QString& key) const
{
    if (!m_store)
        return std::nullopt;
    const SettingsStore::Read read = m_store->read(key);
    // A stored value of another type counts as no copy instead of being converted to text.
    if (!read.present() || read.value.typeId() != QMetaType::QString)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(read.value.toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

void CalendarEventsClient::writeCachedEvents(const QString& key, const QJsonObject& data)
{
    if (!m_store)
        return;
    // The index is left alone when the copy itself could not be written, so it does not gain a key
    // without a value.
    if (!m_store->write(key, QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact))))
        return;
    const SettingsStore::Read read = m_store->read(CalendarCacheKeys::index);
    // With an unreadable index, going on would write a new list holding just this key; the older
    // copies would drop out of it and never be removed.
    if (!read.ok)
        return;
    QStringList index = read.present() ? read.value.toStringList() : QStringList();
    // Removing before appending keeps a key from standing twice and makes the list run from oldest
    // to newest write. With 12 other keys stored, a new one makes 13 and the first is removed
    // along with its copy.
    index.removeAll(key);
    index.append(key);
    while (index.size() > CalendarCacheKeys::maxEntries)
        m_store->remove(index.takeFirst());
    m_store->write(CalendarCacheKeys::index, index);
}

const Provider<CalendarEventsClient> calendarEventsClientProvider{[](AppContainer& c) {
    return std::make_shared<CalendarEventsClient>(
        &c.read(apiClientProvider), c.plugins().get<SettingsStore>(QString::fromLatin1(PluginName::settingsStore)));
}};

size_t qHash(const CalendarMonthKey& key, size_t seed)
{
    // Covers the same three fields as operator==, as a hash must give equal keys equal values. A
    // field added to the key belongs in both.
    return qHashMulti(seed, key.includeDone, key.year, key.month);
}

CalendarMonthEvents::CalendarMonthEvents(std::shared_ptr<CalendarEventsClient> client, CalendarMonthKey key,
                                         QObject* parent)
    : StateNotifier(AsyncValue<CalendarEventsPage>::loading(), parent)
{
    runDetached(load(std::move(client), key), "[CalendarMonthEvents] load");
}

QCoro::Task<void> CalendarMonthEvents::load(std::shared_ptr<CalendarEventsClient> client, CalendarMonthKey key)
{
    // Taken before the first co_await: the notifier may be destroyed while the request runs, and
    // the guard then reads null. After the await, members may be touched through self alone.
    const QPointer<CalendarMonthEvents> self(this);
    const auto [from, to] = calendarMonthRange(key.year, key.month);
    try {
        // An empty optional leaves "types" out of the query, so the month is asked for without a
        // filter on kinds.
        std::optional<QStringList> noKinds;
        CalendarEventsPage page = co_await client->fetchEvents(from, to, std::move(noKinds), key.includeDone, true);
        if (self)
            self->setState(AsyncValue<CalendarEventsPage>::data(std::move(page)));
    } catch (...) {
        const auto error = std::current_exception();
        if (self)
            self->setState(AsyncValue<CalendarEventsPage>::error(failureMessage(error), error));
    }
}

const ProviderFamily<CalendarMonthEvents, CalendarMonthKey> calendarMonthEventsProvider{
    [](AppContainer& c, const CalendarMonthKey& key) {
        // The client is handed over as a shared pointer, which the running load holds until it
        // ends.
        return makeShared<CalendarMonthEvents>(c.get(calendarEventsClientProvider), key);
    }};

OverdueEvents::OverdueEvents(std::shared_ptr<CalendarEventsClient> client, QObject* parent)
    : StateNotifier(AsyncValue<QList<CalendarEvent>>::loading(), parent)
{
    runDetached(load(std::move(client)), "[OverdueEvents] load");
}

QCoro::Task<void> OverdueEvents::load(std::shared_ptr<CalendarEventsClient> client)
{
    // The same guard as in CalendarMonthEvents::load. The log line below needs no member, so a
    // failure is logged even when the notifier is gone.
    const QPointer<OverdueEvents> self(this);
    try {
        CalendarEventsPage page = co_await client->fetchOverdue();
        if (self)
            self->setState(AsyncValue<QList<CalendarEvent>>::data(std::move(page.events)));
    } catch (...) {
        // Kept as an error: an empty list would read as "nothing overdue".
        const auto error = std::current_exception();
        qWarning().noquote() << "[OverdueEvents] fetch failed:" << failureMessage(error);
        if (self)
            self->setState(AsyncValue<QList<CalendarEvent>>::error(failureMessage(error), error));
    }
}

const Provider<OverdueEvents> overdueEventsProvider{
    [](AppContainer& c) { return makeShared<OverdueEvents>(c.get(calendarEventsClientProvider)); }};
