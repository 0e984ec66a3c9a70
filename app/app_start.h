#pragma once

class HostContext;

// The application in two libraries. The host loads the small entry library
// (data/app.so), which paints the first frame with nothing but Qt Widgets
// and then loads the body (data/app_body.so: the features, the shell, the
// network stack, SVG, QCoro and what they link) and starts it in the same
// view with this entry point.
extern "C" {
using ZorvelAppStart = bool (*)(HostContext* context);
}
inline constexpr char kAppStartSymbol[] = "zorvel_app_start";
// Named like the entry library, ".so" on every system (see app/CMakeLists.txt).
inline constexpr char kAppBodyLibrary[] = "app_body.so";
