#pragma once

#include <QCoro/QCoroTask>

#include <functional>

// The one-time set-up of the reminder service: time-zone data with
// "Asia/Tehran" as the local zone, then the local notifications. The first
// call starts it; later calls share the same pending result; a failed
// attempt is forgotten so that the next call starts again.
QCoro::Task<void> initNotifications();

namespace reminder_setup {
using Step = std::function<QCoro::Task<void>()>;
// Replaces the set-up work (tests); an empty step restores the real one.
void setStepForTests(Step step);
// Forgets a kept success (tests).
void resetForTests();
// How many times the set-up work has started.
int startedCount();
} // namespace reminder_setup
