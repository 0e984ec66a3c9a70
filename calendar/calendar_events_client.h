#pragma once

#include "calendar/calendar_event.h"
#include "core/net/api_request.h"
#include "core/state/async_value.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"

#include "platform/settings_store.h"

#include <QPointer>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <utility>

class ApiClient;
class AppContainer;

// Settings-store keys of the offline copy.
namespace CalendarCacheKeys {
inline const QString prefix = QStringLiteral("calendar.cache.");
inline const QString index = QStringLiteral("calendar.cache.index");
inline constexpr int maxEntries = 12;
} // namespace CalendarCacheKeys

// The instant in UTC as ISO-8601 with milliseconds and "Z".
QString calendarQueryDate(const QDateTime& value);
// One entry of a cache key: key "=" value (not escaped).
QString calendarCacheKeyPart(const QString& key, const QString& value);
// "calendar.cache." and the query's entries joined by "&", in query order.
QString calendarCacheKey(const QueryParams& query);
// The local midnight of day 1 of the Jalali month, and of day 1 of the month
// after it (the first instant not included).
std::pair<QDateTime, QDateTime> calendarMonthRange(int jalaliYear, int jalaliMonth);

// The client of the server's calendar. The months it reads are also kept in
// the settings store (at most 12, the least recently written dropped first),
// so that the calendar stays readable without a connection.
class CalendarEventsClient {
public:
    // `store` may be null: then nothing is kept and no copy is read.
    CalendarEventsClient(ApiClient* client, SettingsStore* store);

    // GET "/calendar/events" with "from", "to", "include_done" (only when
    // set) and "types" (only when given and not empty). With `useCache` the
    // answer is kept, and a request that got no answer at all (no connection,
    // time-out) is answered from the kept copy of the same query when there is
    // one (fromCache). Any other failure is the request's own error.
    QCoro::Task<CalendarEventsPage> fetchEvents(QDateTime from, QDateTime to,
                                                std::optional<QStringList> types = std::nullopt,
                                                bool includeDone = false, bool useCache = true);
    // GET "/calendar/overdue": the events past their day and not done. Never
    // touches the offline copy.
    QCoro::Task<CalendarEventsPage> fetchOverdue();

    // The kept "data" object of a query key; none when missing or unreadable.
    std::optional<QJsonObject> readCachedEvents(const QString& key) const;
    // Keeps `data` under `key` and moves the key to the end of the index,
    // dropping the oldest keys beyond 12. Failures of the store are ignored.
    void writeCachedEvents(const QString& key, const QJsonObject& data);

private:
    ApiClient* m_client;
    QPointer<SettingsStore> m_store;   // the store may go before an answer comes
};

extern const Provider<CalendarEventsClient> calendarEventsClientProvider;

// One Jalali month of the calendar, with or without the done events.
struct CalendarMonthKey {
    bool includeDone = false;
    int year = 0;
    int month = 0;
    bool operator==(const CalendarMonthKey&) const = default;
};
size_t qHash(const CalendarMonthKey& key, size_t seed = 0);

// The events of one month (with the offline copy), fetched when the member is
// created and kept until it is invalidated.
class CalendarMonthEvents : public StateNotifier<AsyncValue<CalendarEventsPage>> {
    Q_OBJECT
public:
    // The fetch keeps `client` alive until it ends (the container may go first).
    CalendarMonthEvents(std::shared_ptr<CalendarEventsClient> client, CalendarMonthKey key, QObject* parent = nullptr);

private:
    QCoro::Task<void> load(std::shared_ptr<CalendarEventsClient> client, CalendarMonthKey key);
};
extern const ProviderFamily<CalendarMonthEvents, CalendarMonthKey> calendarMonthEventsProvider;

// The overdue events. A failed request is kept as the error (with its text
// for the user), so that a screen can tell "could not check" from "nothing overdue".
class OverdueEvents : public StateNotifier<AsyncValue<QList<CalendarEvent>>> {
    Q_OBJECT
public:
    explicit OverdueEvents(std::shared_ptr<CalendarEventsClient> client, QObject* parent = nullptr);

private:
    QCoro::Task<void> load(std::shared_ptr<CalendarEventsClient> client);
};
extern const Provider<OverdueEvents> overdueEventsProvider;

// What a screen shows in place of the overdue list when it could not be fetched.
inline const QString kOverdueFailedNotice = QStringLiteral("فهرست سررسیدهای گذشته دریافت نشد");
