#pragma once

#include "platform/fakes/fake_connectivity.h"
#include "platform/fakes/fake_url_launcher.h"
#include "tests/support/screen_harness.h"

// A window like the program's over the stand-in server: the page stack with
// the profile, support and version routes, plain labelled pages for
// "/dashboard" and "/loginwithpassword" (the dashboard one carries the
// update banner, as the workspace's dashboard does), the snack bars, and the
// interface in `language`.
class PageHarness : public ScreenHarness {
public:
    explicit PageHarness(const QString& origin, const QString& language = QStringLiteral("fa"));

    FakeUrlLauncher& launcher() { return *net().app.fakes.urlLauncher; }
    FakeConnectivity& connectivity() { return *net().app.fakes.connectivity; }
};

// Clicks a widget in its middle.
inline void clickWidget(QWidget* widget)
{
    clickOn(widget);
}
