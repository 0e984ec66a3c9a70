/*
 * Runs the time-zone check, or a replacement step, through one process-wide SingleFlight, so that
 * callers of initNotifications share an attempt.
 */
#include "printing/reminder_setup.h"

#include "core/async/single_flight.h"

#include <QTimeZone>

#include <stdexcept>

namespace {

QCoro::Task<void> realSetup()
{
    // The reminders are scheduled in Tehran's local time.
    if (!QTimeZone(QByteArrayLiteral("Asia/Tehran")).isValid())
        throw std::runtime_error("time-zone data for Asia/Tehran is missing");
    co_return;
}

struct SetupState {
    SingleFlight<void> flight{true};
    reminder_setup::Step step;
    int started = 0;
};

SetupState& state()
{
    // Built at the first use, so it does not depend on the initialisation order of other
    // translation units.
    static SetupState s;
    return s;
}

} // namespace

QCoro::Task<void> initNotifications()
{
    auto& s = state();
    auto shared = s.flight.run([&s]() -> QCoro::Task<void> {
        // Counted inside the callback, so the number grows with each attempt that runs the work,
        // not with each call that joins one.
        ++s.started;
        return s.step ? s.step() : realSetup();
    });
    co_await shared;
}

namespace reminder_setup {
void setStepForTests(Step step) { state().step = std::move(step); }
void resetForTests() { state().flight.reset(); state().started = 0; }
int startedCount() { return state().started; }
} // namespace reminder_setup
