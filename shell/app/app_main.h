#pragma once

#include <QCoro/QCoroTask>

class HostContext;
class AppRoot;

// The application's start: Persian defaults and the theme, the features'
// start-up steps (awaited), then the app-wide container and the root in the
// host's view. A failed set-up is reported to the host, which prints the
// reason and exits with code 1: no invisible hang.
QCoro::Task<AppRoot*> runApplication(HostContext* host);

// Called by the library's entry point; false when the view is refused.
bool startApplication(HostContext* host);
