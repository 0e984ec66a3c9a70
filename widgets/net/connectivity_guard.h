#pragma once

#include <QCoro/QCoroTask>

#include <functional>

class QWidget;
class Connectivity;

// Call before a request the user started. When the computer has no network
// connection and `context` (the calling screen) still exists, opens
// NoInternetDialog (not awaited) with `onRetry`, which it runs once the
// connection is back, and gives false: do not go on. Else gives true. Uses
// the connectivity plug-in of the app's container, or `monitor` when given.
QCoro::Task<bool> ensureConnected(QWidget* context, std::function<void()> onRetry = {},
                                  Connectivity* monitor = nullptr);
