/*
 * Works out the time zone of the reminders and keeps it in one static state that the functions
 * here share. initNotifications sends the work through a single flight, so callers that arrive
 * together await the same run. localTimeZone only reads the result and gives the fixed zone until
 * a run has replaced it.
 */
#include "calendar/reminder_setup.h"

#include "core/async/single_flight.h"

#include <QDebug>

namespace {

const QByteArray kZoneId = QByteArrayLiteral("Asia/Tehran");
constexpr int kFixedOffsetSeconds = 3 * 3600 + 30 * 60;

struct SetupState {
    SingleFlight<void> flight{true};
    ReminderSetup::Step step;
    int started = 0;
    QByteArray zoneId = kZoneId;
    QTimeZone zone{kFixedOffsetSeconds};
    bool fixedZone = true;
};

SetupState& state()
{
    static SetupState s;
    return s;
}

QCoro::Task<void> realSetup()
{
    auto& s = state();
    const QTimeZone zone(s.zoneId);
    if (zone.isValid()) {
        s.zone = zone;
        s.fixedZone = false;
    } else {
        // Iran has kept +03:30 all year since 2022: the fixed rule gives the
        // same times as the zone data would.
        qWarning().noquote() << "[Reminders] time-zone data for" << s.zoneId
                             << "is missing; reminders use a fixed +03:30 zone";
        s.zone = QTimeZone(kFixedOffsetSeconds);
        s.fixedZone = true;
    }
    co_return;
}

} // namespace

QCoro::Task<void> initNotifications()
{
    auto& s = state();
    auto shared = s.flight.run([&s]() -> QCoro::Task<void> {
        ++s.started;
        // The step is looked up when a run starts, so one set during a run counts from the next.
        return s.step ? s.step() : realSetup();
    });
    co_await shared;
}

QTimeZone localTimeZone()
{
    return state().zone;
}

namespace ReminderSetup {
void setStepForTests(Step step) { state().step = std::move(step); }
// The zone, the step and the zone id stay as they were until the next run or setter.
void resetForTests() { state().flight.reset(); state().started = 0; }
int startedCount() { return state().started; }
void setZoneIdForTests(QByteArray id) { state().zoneId = id.isEmpty() ? kZoneId : std::move(id); }
bool usingFixedZone() { return state().fixedZone; }
} // namespace ReminderSetup
