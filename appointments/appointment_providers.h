#pragma once

#include "appointments/appointment_record.h"
#include "core/net/api_request.h"
#include "core/state/async_value.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"
#include "resources/resource_list_provider.h"

#include <QDateTime>
#include <QList>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <optional>

class AppContainer;

// The three ways every appointment screen reads appointments: the
// appointments of a time range (the week), the paged list of the engine, and
// the creator filter both follow. refreshAppointmentProviders fetches every
// shown range and page again.

// The creator whose appointments the screens show: none (everyone's) until a
// user chooses one. A change fetches every shown range and page again with
// the new "created_by".
class AppointmentCreatorFilter : public StateNotifier<std::optional<QString>> {
    Q_OBJECT
public:
    explicit AppointmentCreatorFilter(AppContainer& container, QObject* parent = nullptr);
    void set(std::optional<QString> creator);

private:
    AppContainer* m_container;
};

extern const Provider<AppointmentCreatorFilter> appointmentCreatorFilterProvider;

// A time range [start, end]; equal when both ends are equal.
struct AppointmentRange {
    QDateTime start;
    QDateTime end;
    friend bool operator==(const AppointmentRange&, const AppointmentRange&) = default;
};
size_t qHash(const AppointmentRange& range, size_t seed = 0);

// The appointments of a range in the server's order (by start time). `cut`
// is true when the server held more than could be fetched, so that a screen
// says the list is not complete instead of silently showing part of it.
struct AppointmentsInRange {
    QList<AppointmentRecord> records;
    bool cut = false;
    friend bool operator==(const AppointmentsInRange&, const AppointmentsInRange&) = default;
};

// The most appointments one request asks for.
inline constexpr int kAppointmentsRangeLimit = 200;
// The most pages of one range fetched; a range with more is cut.
inline constexpr int kAppointmentsRangeMaxPages = 25;

// The query of one page of a range: "from" and "to" (UTC ISO-8601), "sort"
// "start_at", "order" "asc", "limit" 200, "page" from the second page on,
// then "created_by" when a creator is chosen.
QueryParams appointmentRangeQuery(const AppointmentRange& range, const std::optional<QString>& creator, int page);

// GET "/appointment" for the range, page after page while the answer's
// "meta" says there are more (up to kAppointmentsRangeMaxPages). Throws what
// the client or the reader throws.
QCoro::Task<AppointmentsInRange> fetchAppointmentsInRange(AppContainer& container, AppointmentRange range);

// One fetched range: loading, the appointments or the error.
class AppointmentsInRangeEntry : public StateNotifier<AsyncValue<AppointmentsInRange>> {
    Q_OBJECT
public:
    AppointmentsInRangeEntry(AppContainer& container, AppointmentRange range);

private:
    static QCoro::Task<void> load(QPointer<AppointmentsInRangeEntry> self, AppContainer* container,
                                  AppointmentRange range);
};

extern const ProviderFamily<AppointmentsInRangeEntry, AppointmentRange> appointmentsInRangeProvider;

// The engine's pages of appointments: GET "/appointment" with the list query
// and "created_by" when a creator is chosen.
extern const ResourceListProvider<AppointmentRecord> appointmentsPageProvider;

// Drops every range and page held, so that each shown one is fetched again.
void refreshAppointmentProviders(AppContainer& container);
