#include "shell/app/app_routes.h"

#include "shell/app/app_slots.h"
#include "shell/app/feature_registry.h"

#include "shell/i18n/language_choice_screen.h"
#include "widgets/nav/route_table.h"
#include "shell/profile/business_profile_screen.h"
#include "shell/profile/profile_screen.h"
#include "shell/signin/code_verify_screen.h"
#include "shell/signin/password_login_screen.h"
#include "shell/signin/phone_login_screen.h"
#include "shell/signin/register_screen.h"
#include "shell/startup/splash_screen.h"
#include "shell/support/support_screen.h"
#include "shell/update/version_changes_page.h"
#include "shell/startup/startup_gate.h"
#include "shell/workspace/placeholders.h"
#include "shell/workspace/workspace_shell.h"

// Every route starts as the stand-in of shell/workspace/placeholders.h, or
// the shell's own page where the shell builds it (start-up, language,
// sign-in, profile, support, version changes, the workspace). The features'
// pages replace the stand-ins through FeatureRegistry, at the end.
RouteTable buildAppRouteTable()
{
    RouteTable table;
    using Arg = const QVariant&;
    for (const QLatin1String name : RouteName::all) {
        // The two code pages keep their route settings: they read the phone number from them.
        const bool keepSettings = name == RouteName::VerifyLoginOtp || name == RouteName::Verify;
        table.add(QString(name), [name](Arg argument) -> QWidget* { return Placeholders::forRoute(name, argument); },
                  keepSettings);
    }

    table.set(QString(RouteName::Splash), [](Arg) { return new SplashScreen; });
    table.set(QString(RouteName::Language), [](Arg) { return new LanguageChoiceScreen; });
    table.set(QString(RouteName::Dashboard), [](Arg) { return new WorkspaceShell; });
    table.set(QString(RouteName::Support), [](Arg) { return new SupportScreen; });
    table.set(QString(RouteName::VersionChanges), [](Arg) { return new VersionChangesPage; });
    table.set(QString(RouteName::Startup), [](Arg) { return new StartupGate; });

    // --- Sign-in screens ---
    table.set(QString(RouteName::LoginWithPassword), [](Arg) { return new PasswordLoginScreen; });
    // Registration; the argument "first-start" asks for its first-start
    // presentation (after the language choice and from the start-up gate).
    table.set(QString(RouteName::Phone),
              [](Arg argument) { return new RegisterScreen(RegisterScreen::presentationFor(argument)); });
    table.set(QString(RouteName::LoginOtp), [](Arg) { return new PhoneLoginScreen; });
    table.set(QString(RouteName::VerifyLoginOtp),
              [](Arg) { return new CodeVerifyScreen(CodeVerifyScreen::Variant::login); }, true);
    table.set(QString(RouteName::Verify),
              [](Arg) { return new CodeVerifyScreen(CodeVerifyScreen::Variant::registration); }, true);

    // --- Profile pages ---
    table.set(QString(RouteName::Profile), [](Arg) { return new ProfileScreen; });
    table.set(QString(RouteName::CompleteProfile), [](Arg) { return new BusinessProfileScreen; });

    FeatureRegistry::instance().applyRoutes(table);
    return table;
}
