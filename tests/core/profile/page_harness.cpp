/*
 * Sets up a window with a navigator, snack bars, theme and language over a NetApp, so that tests
 * can drive the profile, support and version pages. A test opens a route, the route table builds
 * its page, and the navigator puts it on top; the test then asks for the top page or drains the
 * snack bars. Routes outside these pages lead to plain widgets that carry their route as a
 * property. Pages use the container and the locale, so the window is torn down before both.
 */
#include "tests/core/profile/page_harness.h"

#include "core/i18n/app_localizations.h"
#include "core/profile/business_profile_screen.h"
#include "core/profile/profile_screen.h"
#include "core/support/support_screen.h"
#include "core/theme/theme.h"
#include "core/update/update_banner.h"
#include "core/update/version_changes_page.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The object name and the "route" property are what topStandIn() recognises the page by; change
// them together.
QWidget* standInPage(const QString& route, bool withBanner)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("standIn"));
    page->setProperty("route", route);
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

// The locale controller takes its notifier from m_net's container, which works because the header
// declares m_net before m_locale.
PageHarness::PageHarness(const QString& origin, const QString& language)
    : m_net(std::make_unique<NetApp>(origin)),
      m_locale(std::make_unique<LocaleController>(&m_net->container().read(localizationsProvider)))
{
    Theme::apply(*qApp);
    m_locale->apply(language);
    using Arg = const QVariant&;
    m_routes.add(QStringLiteral("/profile"), [](Arg) { return new ProfileScreen; });
    m_routes.add(QStringLiteral("/complete-profile"), [](Arg) { return new BusinessProfileScreen; });
    m_routes.add(QStringLiteral("/support"), [](Arg) { return new SupportScreen; });
    m_routes.add(QStringLiteral("/version-changes"), [](Arg) { return new VersionChangesPage; });
    m_routes.add(QStringLiteral("/dashboard"), [](Arg) { return standInPage(QStringLiteral("/dashboard"), true); });
    m_routes.add(QStringLiteral("/loginwithpassword"),
                 [](Arg) { return standInPage(QStringLiteral("/loginwithpassword"), false); });
    m_routes.add(QStringLiteral("/base"), [](Arg) { return standInPage(QStringLiteral("/base"), false); });

    m_window = std::make_unique<QWidget>();
    m_window->resize(1100, 760);
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The window is the navigator's parent and deletes it, so the raw pointer is valid only as
    // long as m_window.
    m_navigator = new Navigator(&m_routes, m_window.get());
    layout->addWidget(m_navigator);
    m_snacks = new SnackHost(m_window.get());
    m_window->show();
    // A window that is not exposed in time gives a warning only, and the test goes on.
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qWarning("the test window was not exposed");
}

PageHarness::~PageHarness()
{
    // Closes dialogs and other visible top-level widgets that have a parent; those without one are
    // left alone.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top != m_window.get() && top->isVisible() && top->parentWidget())
            top->close();
    }
    m_window.reset();
    // Objects given to deleteLater() are destroyed now, while the locale and the container still
    // exist, instead of at some later event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_locale.reset();
    m_net.reset();
}

QWidget* PageHarness::open(const QString& route, const QVariant& argument)
{
    QWidget* page = m_navigator->pushNamed(route, argument);
    // Handles events already pending; it does not wait for a server's answer.
    QCoreApplication::processEvents();
    return page;
}

QString PageHarness::topStandIn() const
{
    const QWidget* page = m_navigator->top();
    // Gives an empty string when the stack has no page or a real page is on top.
    return page && page->objectName() == QLatin1String("standIn") ? page->property("route").toString() : QString();
}

QList<PageHarness::Snack> PageHarness::takeSnacks()
{
    QList<Snack> snacks;
    // Text and colour are read before expireCurrent(), which ends the bar and lets the next one
    // show, until none is left.
    while (m_snacks->isShowing()) {
        snacks.append({m_snacks->currentText(), m_snacks->currentBackground().value_or(QColor())});
        m_snacks->expireCurrent();
    }
    return snacks;
}

QStringList PageHarness::takeSnackTexts()
{
    // This empties the queue as well, so a later takeSnacks() no longer finds these bars or their
    // colours.
    QStringList texts;
    for (const auto& snack : takeSnacks())
        texts << snack.text;
    return texts;
}

bool PageHarness::saveShot(const QString& name, QWidget* widget)
{
    // The default folder applies only when the variable is unset.
    const QString folder = qEnvironmentVariable("ZORVEL_SHOTS_DIR", QStringLiteral("/tmp/shots"));
    QDir().mkpath(folder);
    QCoreApplication::processEvents();
    return (widget ? widget : m_window.get())->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

void clickWidget(QWidget* widget)
{
    // The point is in the widget's own coordinates: a 100 by 40 widget is clicked at (49, 19).
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void signInOwner(StandinServer& server, NetApp& net, const QString& phone)
{
    // Signs in directly on the server object, without a request, so the stored tokens belong to a
    // session it knows.
    const auto session = server.auth().signIn(phone);
    net.storeTokens(session.accessToken, session.refreshToken);
}
