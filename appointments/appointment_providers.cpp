/*
 * Loads appointments for the screens in two ways, as engine pages and as whole time ranges, both
 * narrowed by one shared creator filter. The loaders read the filter when they run and do not
 * watch it, so the filter itself invalidates both providers when it changes. A range is gathered
 * page by page into one list, and an entry publishes the outcome as data or as an error. Anything
 * that changes appointments has to call refreshAppointmentProviders for the held lists to follow.
 */
#include "appointments/appointment_providers.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/json_format_error.h"
#include "core/util/json_number.h"
#include "core/util/paged_result.h"

#include <QDebug>

#include <climits>

namespace {

const QString kAppointmentPath = QStringLiteral("/appointment");

QString utcText(const QDateTime& at)
{
    return at.toUTC().toString(Qt::ISODateWithMs);
}

std::optional<QString> chosenCreator(AppContainer& container)
{
    return container.read(appointmentCreatorFilterProvider).state();
}

QCoro::Task<PagedResult<AppointmentRecord>> loadAppointmentsPage(AppContainer& container, ListQuery query)
{
    // The query is rebuilt with the creator added to its filters, while page, limit, search and
    // sort order are carried over. Without a creator it goes on unchanged.
    if (const std::optional<QString> creator = chosenCreator(container)) {
        QueryParameters filters = query.filters();
        filters.set(QStringLiteral("created_by"), *creator);
        query = ListQuery(query.page(), query.limit(), query.search(), query.sort(), query.ascending(), filters);
    }
    const QJsonObject body = co_await fetchResourcePage(container, kAppointmentPath, std::move(query));
    co_return PagedResult<AppointmentRecord>::fromJson(body);
}

} // namespace

AppointmentCreatorFilter::AppointmentCreatorFilter(AppContainer& container, QObject* parent)
    : StateNotifier(std::nullopt, parent)
    , m_container(&container)
{
}

void AppointmentCreatorFilter::set(std::optional<QString> creator)
{
    // Choosing the same creator again would otherwise drop every held page and range for nothing.
    if (creator == state())
        return;
    // The state must change before the refresh: the reloads read the creator from this notifier
    // and could otherwise fetch with the old one.
    setState(std::move(creator));
    refreshAppointmentProviders(*m_container);
}

const Provider<AppointmentCreatorFilter> appointmentCreatorFilterProvider{
    [](AppContainer& container) { return makeShared<AppointmentCreatorFilter>(container); }};

// Hashes the instants, as QDateTime's equality compares instants too. Two equal ranges given in
// different time zones therefore get the same hash and share one entry.
size_t qHash(const AppointmentRange& range, size_t seed)
{
    return qHashMulti(seed, range.start.toMSecsSinceEpoch(), range.end.toMSecsSinceEpoch());
}

QueryParams appointmentRangeQuery(const AppointmentRange& range, const std::optional<QString>& creator, int page)
{
    QueryParams query{{QStringLiteral("from"), utcText(range.start)},
                      {QStringLiteral("to"), utcText(range.end)},
                      {QStringLiteral("sort"), QStringLiteral("start_at")},
                      {QStringLiteral("order"), QStringLiteral("asc")},
                      {QStringLiteral("limit"), QString::number(kAppointmentsRangeLimit)}};
    if (page > 1)
        query.append({QStringLiteral("page"), QString::number(page)});
    if (creator)
        query.append({QStringLiteral("created_by"), *creator});
    return query;
}

QCoro::Task<AppointmentsInRange> fetchAppointmentsInRange(AppContainer& container, AppointmentRange range)
{
    // Read once, before the first wait, so that all pages of this range use the same creator even
    // if the user picks another meanwhile.
    const std::optional<QString> creator = chosenCreator(container);
    ApiClient& client = container.read(apiClientProvider);
    AppointmentsInRange result;
    int pages = 1;
    std::optional<qint64> total;
    // Starts with one page, and the first answer may raise the count. With 450 appointments and
    // "pages" 3, the loop asks for pages 1, 2 and 3 and joins 200, 200 and 50 records.
    for (int page = 1; page <= pages; ++page) {
        const ApiResponse response = co_await client.get(kAppointmentPath, appointmentRangeQuery(range, creator, page));
        if (!response.body.isObject())
            throw JsonFormatError("appointments of a range: the answer is not an object");
        const auto answer = PagedResult<AppointmentRecord>::fromJson(response.body.toObject());
        result.records.append(answer.data());
        // Only the first answer sets the page count and the total, so later answers cannot
        // lengthen the loop.
        if (page == 1) {
            if (answer.meta()) {
                const QJsonObject meta = *answer.meta();
                pages = JsonNumber::boundedInt(meta.value(QLatin1String("pages")), 1, INT_MAX, 1);
                total = JsonNumber::wholeNumber(meta.value(QLatin1String("total")));
            } else if (answer.data().size() >= kAppointmentsRangeLimit) {
                // No paging information: a full page may not be all.
                result.cut = true;
            }
            // A range of 30 pages is fetched up to page 25, at most 5000 records, and marked as
            // cut.
            if (pages > kAppointmentsRangeMaxPages) {
                pages = kAppointmentsRangeMaxPages;
                result.cut = true;
            }
        }
        // An empty page ends the loop early, whatever page count was announced. The check of the
        // total below still notices a list that came out too short.
        if (answer.data().isEmpty())
            break;
    }
    // Catches a shortfall the page count did not show, such as a total of 450 with 400 records
    // received.
    if (total && *total > result.records.size())
        result.cut = true;
    co_return result;
}

AppointmentsInRangeEntry::AppointmentsInRangeEntry(AppContainer& container, AppointmentRange range)
    : StateNotifier(AsyncValue<AppointmentsInRange>::loading())
{
    // The load is static and holds the entry only through a QPointer, because the entry can be
    // destroyed while the request is still running. The container is a plain pointer and has to
    // outlive the load.
    runDetached(load(QPointer<AppointmentsInRangeEntry>(this), &container, std::move(range)),
                "[AppointmentsInRange] load");
}

QCoro::Task<void> AppointmentsInRangeEntry::load(QPointer<AppointmentsInRangeEntry> self, AppContainer* container,
                                                 AppointmentRange range)
{
    using Value = AsyncValue<AppointmentsInRange>;
    Value outcome = Value::loading();
    try {
        outcome = Value::data(co_await fetchAppointmentsInRange(*container, std::move(range)));
    } catch (const JsonFormatError& bad) {
        qWarning().noquote() << "[AppointmentsInRange] an answer could not be read:" << bad.what();
        outcome = Value::error(kUnreadableRecordText, std::current_exception());
    } catch (...) {
        outcome = Value::error(currentExceptionText(), std::current_exception());
    }
    // The entry may be gone by now, in which case the outcome is dropped.
    if (self)
        self->setState(std::move(outcome));
}

const ProviderFamily<AppointmentsInRangeEntry, AppointmentRange> appointmentsInRangeProvider{
    [](AppContainer& container, const AppointmentRange& range) {
        return makeShared<AppointmentsInRangeEntry>(container, range);
    }};

const ResourceListProvider<AppointmentRecord> appointmentsPageProvider =
    makeResourceListProvider<AppointmentRecord>(loadAppointmentsPage);

void refreshAppointmentProviders(AppContainer& container)
{
    // The creator filter is not invalidated, so the user's choice survives the refresh.
    container.invalidate(appointmentsPageProvider);
    container.invalidate(appointmentsInRangeProvider);
}
