#include "shell/app/app_routes.h"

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

namespace {

// A stand-in page for a sign-in or profile screen whose row is replaced below.
QWidget* pendingScreen(const QString& title)
{
    return new PlaceholderPage(title, PlaceholderPage::Kind::Screen);
}

} // namespace

// Screens of sections whose feature has not registered its own page are the
// stand-ins of shell/workspace/placeholders.h. Record arguments (customer,
// bank account, cash box) travel as a QVariant holding the record's JSON
// object until the record types exist. The features' own pages replace the
// stand-ins through FeatureRegistry, at the end.
RouteTable buildAppRouteTable()
{
    RouteTable table;
    using Arg = const QVariant&;
    table.add(QStringLiteral("/"), [](Arg) { return new SplashScreen; });
    table.add(QStringLiteral("/language"), [](Arg) { return new LanguageChoiceScreen; });
    table.add(QStringLiteral("/loginwithpassword"), [](Arg) { return pendingScreen(QStringLiteral("ورود با رمز عبور")); });
    table.add(QStringLiteral("/phone"), [](Arg) { return pendingScreen(QStringLiteral("ثبت‌نام")); });
    table.add(QStringLiteral("/dashboard"), [](Arg) { return new WorkspaceShell; });
    table.add(QStringLiteral("/banks"), [](Arg) { return new BanksScreenPlaceholder; });
    table.add(QStringLiteral("/brand"), [](Arg) { return pendingScreen(QStringLiteral("برندها")); });
    table.add(QStringLiteral("/cash"), [](Arg) { return new CashBoxesScreenPlaceholder; });
    table.add(QStringLiteral("/appointments"), [](Arg) { return new AppointmentsScreenPlaceholder; });
    table.add(QStringLiteral("/calendar"), [](Arg) { return new WorkCalendarScreenPlaceholder; });
    table.add(QStringLiteral("/customers"), [](Arg) { return new CustomersScreenPlaceholder; });
    table.add(QStringLiteral("/expense"), [](Arg) { return new ExpensesScreenPlaceholder; });
    table.add(QStringLiteral("/staff"), [](Arg) { return new StaffScreenPlaceholder; });
    table.add(QStringLiteral("/products"), [](Arg) { return pendingScreen(QStringLiteral("محصولات")); });
    table.add(QStringLiteral("/invoice"), [](Arg) { return new SalesInvoiceListScreenPlaceholder; });
    table.add(QStringLiteral("/purchase-invoices"), [](Arg) { return new PurchaseInvoiceListScreenPlaceholder; });
    table.add(QStringLiteral("/reports"), [](Arg) { return new ReportsScreenPlaceholder; });
    table.add(QStringLiteral("/add-invoice"), [](Arg) { return new NewInvoicePagePlaceholder; });
    table.add(QStringLiteral("/profile"), [](Arg) { return pendingScreen(QStringLiteral("پروفایل")); });
    table.add(QStringLiteral("/support"), [](Arg) { return new SupportScreen; });
    table.add(QStringLiteral("/settings"), [](Arg) { return new SettingsPagePlaceholder; });
    table.add(QStringLiteral("/version-changes"), [](Arg) { return new VersionChangesPage; });
    table.add(QStringLiteral("/customer/receive"), [](Arg customer) { return new ReceiveFromCustomerScreenPlaceholder(customer); });
    table.add(QStringLiteral("/customer/pay"), [](Arg customer) { return new PayToCustomerScreenPlaceholder(customer); });
    table.add(QStringLiteral("/customer/payment"), [](Arg customer) { return new CustomerPaymentsScreenPlaceholder(customer); });
    table.add(QStringLiteral("/customer/history"), [](Arg customer) { return new CustomerHistoryScreenPlaceholder(customer); });
    table.add(QStringLiteral("/bank/withdraw"), [](Arg account) { return new BankWithdrawScreenPlaceholder(account); });
    table.add(QStringLiteral("/bank/transfer"), [](Arg account) { return new BankTransferScreenPlaceholder(account); });
    table.add(QStringLiteral("/bank/transactions"), [](Arg account) { return new BankHistoryScreenPlaceholder(account); });
    table.add(QStringLiteral("/cash/withdraw"), [](Arg cashBox) { return new CashWithdrawScreenPlaceholder(cashBox); });
    table.add(QStringLiteral("/cash/deposit-to-bank"), [](Arg cashBox) { return new CashToBankScreenPlaceholder(cashBox); });
    table.add(QStringLiteral("/cash/transactions"), [](Arg cashBox) { return new CashHistoryScreenPlaceholder(cashBox); });
    table.add(QStringLiteral("/category"), [](Arg) { return pendingScreen(QStringLiteral("دسته‌بندی‌ها")); });
    table.add(QStringLiteral("/checkbank"), [](Arg) { return new ChequesScreenPlaceholder; });
    table.add(QStringLiteral("/loginOtp"), [](Arg) { return pendingScreen(QStringLiteral("ورود با کد")); });
    // The two code pages keep their route settings: they read the phone number from them.
    table.add(QStringLiteral("/verifyloginOtp"), [](Arg) { return pendingScreen(QStringLiteral("تأیید کد")); }, true);
    table.add(QStringLiteral("/verify"), [](Arg) { return pendingScreen(QStringLiteral("تأیید کد")); }, true);
    table.add(QStringLiteral("/startup"), [](Arg) { return new StartupGate; });
    table.add(QStringLiteral("/complete-profile"), [](Arg) { return pendingScreen(QStringLiteral("اطلاعات کسب‌وکار")); });

    // --- Sign-in and profile screens ---
    // Placeholder rows above: "/loginwithpassword", "/phone", "/profile",
    // "/loginOtp", "/verifyloginOtp", "/verify", "/complete-profile". Each
    // screen replaces its row here with one `table.set(name, factory)` line
    // (set keeps the row's place in the order; pass `true` for the two code
    // pages so that they keep their route settings).
    table.set(QStringLiteral("/loginwithpassword"), [](Arg) { return new PasswordLoginScreen; });
    // Registration; the argument "first-start" asks for its first-start
    // presentation (after the language choice and from the start-up gate).
    table.set(QStringLiteral("/phone"),
              [](Arg argument) { return new RegisterScreen(RegisterScreen::presentationFor(argument)); });
    table.set(QStringLiteral("/loginOtp"), [](Arg) { return new PhoneLoginScreen; });
    table.set(QStringLiteral("/verifyloginOtp"),
              [](Arg) { return new CodeVerifyScreen(CodeVerifyScreen::Variant::login); }, true);
    table.set(QStringLiteral("/verify"),
              [](Arg) { return new CodeVerifyScreen(CodeVerifyScreen::Variant::registration); }, true);

    // --- Profile pages ---
    table.set(QStringLiteral("/profile"), [](Arg) { return new ProfileScreen; });
    table.set(QStringLiteral("/complete-profile"), [](Arg) { return new BusinessProfileScreen; });

    FeatureRegistry::instance().applyRoutes(table);
    return table;
}
