/*
 * Builds a complete program window for a screen test: a network client, a locale controller, a
 * page stack over a route table and a snack bar host. The derived harnesses list their holder as
 * the first base, so the server, and the proxy where there is one, is running before the
 * ScreenHarness constructor asks for its origin. Tests then push routes, collect snack bars and
 * save pictures. Teardown goes the other way, window before locale before client, because the
 * later parts were built on the earlier ones.
 */
#include "tests/support/screen_harness.h"

#include "core/i18n/app_localizations.h"
#include "shell/workspace/app_bottom_nav.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

ScreenHarness::ScreenHarness(const QString& origin, const QString& language, QSize windowSize,
                             std::chrono::milliseconds timeout)
    : m_net(std::make_unique<NetApp>(origin, timeout)),
      m_locale(std::make_unique<LocaleController>(&m_net->container().read(localizationsProvider)))
{
    // The program's look, as the screens are meant to be seen.
    Theme::apply(*qApp);
    installAppBottomNav();
    m_locale->apply(language);

    m_window = std::make_unique<QWidget>();
    m_window->resize(windowSize);
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The table is still empty here and is passed by address; tests fill it through routes()
    // before they open a page.
    m_navigator = new Navigator(&m_routes, m_window.get());
    layout->addWidget(m_navigator);
    m_snacks = new SnackHost(m_window.get());
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qWarning("the test window was not exposed");
}

ScreenHarness::~ScreenHarness()
{
    // Dialogs left open by a failed test must not outlive the window.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // A visible top-level widget with a parent is a dialog or popup; parentless windows are
        // left alone.
        if (top != m_window.get() && top->isVisible() && top->parentWidget())
            top->close();
    }
    m_window.reset();
    // Runs pending deleteLater() calls now, while the locale and the client still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_locale.reset();
    m_net.reset();
}

QWidget* ScreenHarness::open(const QString& route, const QVariant& argument)
{
    QWidget* page = m_navigator->pushNamed(route, argument);
    QCoreApplication::processEvents();
    return page;
}

QString ScreenHarness::topStandIn() const
{
    const QWidget* page = m_navigator->top();
    return page && page->objectName() == QLatin1String("standIn") ? page->property("route").toString() : QString();
}

QList<ScreenHarness::Snack> ScreenHarness::takeSnacks()
{
    QList<Snack> snacks;
    // Ending the current bar brings up the next waiting one, so the loop empties the queue in
    // order.
    while (m_snacks->isShowing()) {
        snacks.append({m_snacks->currentText(), m_snacks->currentBackground().value_or(QColor())});
        m_snacks->expireCurrent();
    }
    return snacks;
}

QStringList ScreenHarness::takeSnackTexts()
{
    QStringList texts;
    for (const auto& snack : takeSnacks())
        texts << snack.text;
    return texts;
}

bool ScreenHarness::saveShot(const QString& name, QWidget* widget)
{
    const QString folder = qEnvironmentVariable("ZORVEL_SHOTS_DIR", QStringLiteral("/tmp/shots"));
    QDir().mkpath(folder);
    QCoreApplication::processEvents();
    return (widget ? widget : m_window.get())->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

QWidget* ScreenHarness::standInPage(const QString& route)
{
    auto* page = new QLabel(route);
    markStandIn(page, route);
    return page;
}

void ScreenHarness::markStandIn(QWidget* page, const QString& route)
{
    page->setObjectName(QStringLiteral("standIn"));
    page->setProperty("route", route);
}

StandinHolder::StandinHolder() : server(std::make_unique<StandinServer>())
{
    useStandinTestCode(*server);
    if (!server->start())
        qFatal("the stand-in server did not start");
}

StandinScreenHarness::StandinScreenHarness(QSize windowSize, const QString& phone)
    : ScreenHarness(server->origin(), QStringLiteral("fa"), windowSize)
{
    // Signing in needs net(), which exists only once the base constructor has run.
    signInOn(*server, net(), phone);
}

// The StandinHolder base has already started the server, so port() is the one it listens on.
ProxiedStandinHolder::ProxiedStandinHolder() : proxy(std::make_unique<FaultProxy>(server->port()))
{
}

ProxiedScreenHarness::ProxiedScreenHarness(QSize windowSize, std::chrono::milliseconds timeout)
    : ScreenHarness(proxy->origin(), QStringLiteral("fa"), windowSize, timeout)
{
    signInOn(*server, net());
}

void clickOn(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}
