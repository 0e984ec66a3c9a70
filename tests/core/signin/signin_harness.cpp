#include "tests/core/signin/signin_harness.h"

#include "core/i18n/app_localizations.h"
#include "core/i18n/language_choice_screen.h"
#include "core/session/current_user.h"
#include "core/signin/code_verify_screen.h"
#include "core/signin/password_login_screen.h"
#include "core/signin/phone_login_screen.h"
#include "core/signin/register_screen.h"
#include "core/signin/signin_routes.h"

#include "core/theme/theme.h"

#include <QApplication>
#include <QVBoxLayout>

namespace {
QWidget* standInPage(const QString& route)
{
    auto* page = new QLabel(route);
    page->setObjectName(QStringLiteral("standIn"));
    page->setProperty("route", route);
    return page;
}
} // namespace

SigninHarness::SigninHarness(const QString& origin, const QString& language)
    : m_net(std::make_unique<NetApp>(origin)),
      m_locale(std::make_unique<LocaleController>(&m_net->container().read(localizationsProvider)))
{
    // The program's look, as the screens are meant to be seen.
    Theme::apply(*qApp);
    m_locale->apply(language);
    using Arg = const QVariant&;
    m_routes.add(QStringLiteral("/language"), [](Arg) { return new LanguageChoiceScreen; });
    m_routes.add(SigninRoutes::loginWithPassword, [](Arg) { return new PasswordLoginScreen; });
    m_routes.add(SigninRoutes::phone, [](Arg) { return new RegisterScreen(RegisterScreen::Presentation::routed); });
    m_routes.add(SigninRoutes::firstStartPhone,
                 [](Arg) { return new RegisterScreen(RegisterScreen::Presentation::firstStart); });
    m_routes.add(SigninRoutes::loginOtp, [](Arg) { return new PhoneLoginScreen; });
    // The raw pointer is kept before ownership moves into the page. m_ticks is a QPointer, so it
    // becomes null when that source is destroyed, and opening another code page replaces it.
    const auto codePage = [this](CodeVerifyScreen::Variant variant) {
        auto ticks = std::make_unique<ManualTickSource>();
        m_ticks = ticks.get();
        return new CodeVerifyScreen(variant, std::move(ticks));
    };
    m_routes.add(SigninRoutes::verifyLoginOtp, [codePage](Arg) { return codePage(CodeVerifyScreen::Variant::login); },
                 true);
    m_routes.add(SigninRoutes::verify, [codePage](Arg) { return codePage(CodeVerifyScreen::Variant::registration); },
                 true);
    // The lambda copies `route`, since the loop variable is gone by the time the factory runs.
    for (const QString& route : {SigninRoutes::dashboard, SigninRoutes::completeProfile, QStringLiteral("/base")})
        m_routes.add(route, [route](Arg) { return standInPage(route); });

    m_window = std::make_unique<QWidget>();
    m_window->resize(1100, 780);
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_navigator = new Navigator(&m_routes, m_window.get());
    layout->addWidget(m_navigator);
    m_snacks = new SnackHost(m_window.get());
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qWarning("the sign-in test window was not exposed");
}

SigninHarness::~SigninHarness()
{
    // The pages go first, while the locale and the container still exist. Objects released with
    // deleteLater() would wait for an event loop, so their deletion is forced before the locale,
    // which was built on an object from the container, and then the container's owner are
    // destroyed.
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_locale.reset();
    m_net.reset();
}

QWidget* SigninHarness::open(const QString& route, const QVariant& argument)
{
    QWidget* page = m_navigator->pushNamed(route, argument);
    QCoreApplication::processEvents();
    return page;
}

// Gives an empty string when the stack is empty or a real sign-in page is on top.
QString SigninHarness::topStandIn() const
{
    const QWidget* page = m_navigator->top();
    return page && page->objectName() == QLatin1String("standIn") ? page->property("route").toString() : QString();
}

QList<SigninHarness::Snack> SigninHarness::takeSnacks()
{
    QList<Snack> snacks;
    // Expiring the current bar brings up the next waiting one, which is what ends the loop. A bar
    // without a background of its own is recorded with an invalid QColor.
    while (m_snacks->isShowing()) {
        snacks.append({m_snacks->currentText(), m_snacks->currentBackground().value_or(QColor())});
        m_snacks->expireCurrent();
    }
    return snacks;
}

// This empties the queue as well, so colours cannot be checked after it.
QStringList SigninHarness::takeSnackTexts()
{
    QStringList texts;
    for (const auto& snack : takeSnacks())
        texts << snack.text;
    return texts;
}

QString SigninHarness::signInStaff(StandinServer& server)
{
    const auto session = server.auth().signIn(StandinAuth::staffPhone);
    m_net->storeTokens(session.accessToken, session.refreshToken);
    // Waiting here means that a test starts with the user already loaded, so the profile request
    // is already among the server's recorded requests.
    await(container().read(currentUserProvider).pending().task());
    return session.accessToken;
}

std::shared_ptr<int> SigninHarness::countUserInvalidations()
{
    auto count = std::make_shared<int>(0);
    // The lambda shares ownership of the counter, so the count stays valid even if the caller
    // drops its copy. Providers are told apart by address.
    QObject::connect(&container(), &AppContainer::invalidated, &container(), [count](const void* provider) {
        if (provider == &currentUserProvider)
            ++*count;
    });
    return count;
}

// Counts requests since the last clearing, not since this call, and gives false after 5 seconds.
bool SigninHarness::waitForRequests(StandinServer& server, const QString& path, int count)
{
    return QTest::qWaitFor([&] { return server.requestCount(path) >= count; }, 5000);
}

void clickOn(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}
