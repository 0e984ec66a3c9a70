#include "tests/shell/signin/signin_harness.h"

#include "shell/i18n/language_choice_screen.h"
#include "core/session/current_user.h"
#include "shell/signin/code_verify_screen.h"
#include "shell/signin/password_login_screen.h"
#include "shell/signin/phone_login_screen.h"
#include "shell/signin/register_screen.h"
#include "shell/signin/signin_routes.h"

#include <QtTest>

SigninHarness::SigninHarness(const QString& origin, const QString& language)
    : ScreenHarness(origin, language, QSize(1100, 780))
{
    using Arg = const QVariant&;
    routes().add(QStringLiteral("/language"), [](Arg) { return new LanguageChoiceScreen; });
    routes().add(SigninRoutes::loginWithPassword, [](Arg) { return new PasswordLoginScreen; });
    routes().add(SigninRoutes::phone,
                 [](Arg argument) { return new RegisterScreen(RegisterScreen::presentationFor(argument)); });
    routes().add(SigninRoutes::loginOtp, [](Arg) { return new PhoneLoginScreen; });
    const auto codePage = [this](CodeVerifyScreen::Variant variant) {
        auto ticks = std::make_unique<ManualTickSource>();
        // The pointer is saved before the unique_ptr moves into the page. Being a QPointer,
        // m_ticks turns null once that source is destroyed.
        m_ticks = ticks.get();
        return new CodeVerifyScreen(variant, std::move(ticks));
    };
    routes().add(SigninRoutes::verifyLoginOtp, [codePage](Arg) { return codePage(CodeVerifyScreen::Variant::login); },
                 true);
    routes().add(SigninRoutes::verify, [codePage](Arg) { return codePage(CodeVerifyScreen::Variant::registration); },
                 true);
    // Each factory copies its route, because the list is gone when a page is built.
    for (const QString& route : {SigninRoutes::dashboard, SigninRoutes::completeProfile, QStringLiteral("/base")})
        routes().add(route, [route](Arg) { return standInPage(route); });
}

QString SigninHarness::signInStaff(StandinServer& server)
{
    const auto session = signInOn(server, net(), StandinAuth::staffPhone);
    await(container().read(currentUserProvider).pending().task());
    return session.accessToken;
}

std::shared_ptr<int> SigninHarness::countUserInvalidations()
{
    // The counter is shared, so it outlives whichever of the caller and the connection ends first.
    auto count = std::make_shared<int>(0);
    QObject::connect(&container(), &AppContainer::invalidated, &container(), [count](const void* provider) {
        if (provider == &currentUserProvider)
            ++*count;
    });
    return count;
}

bool SigninHarness::waitForRequests(StandinServer& server, const QString& path, int count)
{
    // Extra requests also satisfy this; it gives false after five seconds.
    return QTest::qWaitFor([&] { return server.requestCount(path) >= count; }, 5000);
}
