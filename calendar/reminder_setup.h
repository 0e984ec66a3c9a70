#pragma once

#include <QByteArray>
#include <QTimeZone>

#include <QCoro/QCoroTask>

#include <functional>

// The one-time set-up of the reminder service: the time zone of the
// reminders ("Asia/Tehran" from the system's zone data; where that cannot be
// loaded, a fixed +03:30 zone and one logged warning, so that the program
// still starts). The first call starts it; later calls share the same pending
// result; a failed attempt is forgotten so that the next call starts again.
// The notification client itself is set up by NotificationService on its
// first use, over the set-up done here.
QCoro::Task<void> initNotifications();

// The zone every reminder time is computed in, whatever zone the computer is
// set to: "Asia/Tehran", or the fixed +03:30 stand-in (also before the set-up).
QTimeZone localTimeZone();

namespace ReminderSetup {
using Step = std::function<QCoro::Task<void>()>;
// Replaces the set-up work (tests); an empty step restores the real one.
void setStepForTests(Step step);
// Forgets a kept success (tests).
void resetForTests();
// How many times the set-up work has started.
int startedCount();
// The zone id the real set-up looks up ("Asia/Tehran"; tests name a missing one).
void setZoneIdForTests(QByteArray id);
// True when the fixed +03:30 stand-in is in use.
bool usingFixedZone();
} // namespace ReminderSetup
