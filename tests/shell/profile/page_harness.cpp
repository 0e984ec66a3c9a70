#include "tests/shell/profile/page_harness.h"

#include "shell/profile/business_profile_screen.h"
#include "shell/profile/profile_screen.h"
#include "shell/support/support_screen.h"
#include "shell/update/update_banner.h"
#include "shell/update/version_changes_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QWidget* labelledPage(const QString& route, bool withBanner)
{
    auto* page = new QWidget;
    ScreenHarness::markStandIn(page, route);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 16, 0, 16);
    if (withBanner)
        layout->addWidget(new UpdateBanner(page));   // as the workspace's dashboard panel places it
    auto* label = new QLabel(route, page);
    label->setContentsMargins(28, 0, 28, 0);
    layout->addWidget(label);
    layout->addStretch(1);
    return page;
}

} // namespace

PageHarness::PageHarness(const QString& origin, const QString& language)
    : ScreenHarness(origin, language, QSize(1100, 760))
{
    using Arg = const QVariant&;
    routes().add(QStringLiteral("/profile"), [](Arg) { return new ProfileScreen; });
    routes().add(QStringLiteral("/complete-profile"), [](Arg) { return new BusinessProfileScreen; });
    routes().add(QStringLiteral("/support"), [](Arg) { return new SupportScreen; });
    routes().add(QStringLiteral("/version-changes"), [](Arg) { return new VersionChangesPage; });
    routes().add(QStringLiteral("/dashboard"), [](Arg) { return labelledPage(QStringLiteral("/dashboard"), true); });
    routes().add(QStringLiteral("/loginwithpassword"),
                 [](Arg) { return labelledPage(QStringLiteral("/loginwithpassword"), false); });
    // The tests open this page first, so a depth of 2 later means exactly one page above it.
    routes().add(QStringLiteral("/base"), [](Arg) { return labelledPage(QStringLiteral("/base"), false); });
}
