#include "core/app/app_routes.h"

#include "core/i18n/language_choice_screen.h"
#include "core/nav/route_table.h"
#include "core/profile/business_profile_screen.h"
#include "core/profile/profile_screen.h"
#include "core/signin/code_verify_screen.h"
#include "core/signin/password_login_screen.h"
#include "core/signin/phone_login_screen.h"
#include "core/signin/register_screen.h"
#include "core/startup/splash_screen.h"
#include "core/support/support_screen.h"
#include "core/update/version_changes_page.h"
#include "core/startup/startup_gate.h"
#include "core/workspace/placeholders.h"
#include "core/workspace/workspace_shell.h"
#include "products/brands_screen.h"
#include "products/categories_screen.h"
#include "products/products_screen.h"

namespace {

// A stand-in page for a sign-in or profile screen whose row is replaced below.
QWidget* pendingScreen(const QString& title)
{
    return new PlaceholderPage(title, PlaceholderPage::Kind::Screen);
}

} // namespace

// Screens of sections that have not been built yet are the stand-ins of
// core/workspace/placeholders.h, under their final class names. Record
// arguments (customer, bank account, cash box) travel as a QVariant holding
// the record's JSON object until the record types exist.
RouteTable buildAppRouteTable()
{
    RouteTable table;
    using Arg = const QVariant&;
    table.add(QStringLiteral("/"), [](Arg) { return new SplashScreen; });
    table.add(QStringLiteral("/language"), [](Arg) { return new LanguageChoiceScreen; });
    table.add(QStringLiteral("/loginwithpassword"), [](Arg) { return pendingScreen(QStringLiteral("ورود با رمز عبور")); });
    table.add(QStringLiteral("/phone"), [](Arg) { return pendingScreen(QStringLiteral("ثبت‌نام")); });
    table.add(QStringLiteral("/dashboard"), [](Arg) { return new WorkspaceShell; });
    table.add(QStringLiteral("/banks"), [](Arg) { return new BanksScreen; });
    table.add(QStringLiteral("/brand"), [](Arg) { return new BrandsScreen; });
    table.add(QStringLiteral("/cash"), [](Arg) { return new CashBoxesScreen; });
    table.add(QStringLiteral("/appointments"), [](Arg) { return new AppointmentsScreen; });
    table.add(QStringLiteral("/calendar"), [](Arg) { return new WorkCalendarScreen; });
    table.add(QStringLiteral("/customers"), [](Arg) { return new CustomersScreen; });
    table.add(QStringLiteral("/expense"), [](Arg) { return new ExpensesScreen; });
    table.add(QStringLiteral("/staff"), [](Arg) { return new StaffScreen; });
    table.add(QStringLiteral("/products"), [](Arg) { return new ProductsScreen; });
    table.add(QStringLiteral("/invoice"), [](Arg) { return new SalesInvoiceListScreen; });
    table.add(QStringLiteral("/purchase-invoices"), [](Arg) { return new PurchaseInvoiceListScreen; });
    table.add(QStringLiteral("/reports"), [](Arg) { return new ReportsScreen; });
    table.add(QStringLiteral("/add-invoice"), [](Arg) { return new NewInvoicePage; });
    table.add(QStringLiteral("/profile"), [](Arg) { return pendingScreen(QStringLiteral("پروفایل")); });
    table.add(QStringLiteral("/support"), [](Arg) { return new SupportScreen; });
    table.add(QStringLiteral("/settings"), [](Arg) { return new SettingsPage; });
    table.add(QStringLiteral("/version-changes"), [](Arg) { return new VersionChangesPage; });
    table.add(QStringLiteral("/customer/receive"), [](Arg customer) { return new ReceiveFromCustomerScreen(customer); });
    table.add(QStringLiteral("/customer/pay"), [](Arg customer) { return new PayToCustomerScreen(customer); });
    table.add(QStringLiteral("/customer/payment"), [](Arg customer) { return new CustomerPaymentsScreen(customer); });
    table.add(QStringLiteral("/customer/history"), [](Arg customer) { return new CustomerHistoryScreen(customer); });
    table.add(QStringLiteral("/bank/withdraw"), [](Arg account) { return new BankWithdrawScreen(account); });
    table.add(QStringLiteral("/bank/transfer"), [](Arg account) { return new BankTransferScreen(account); });
    table.add(QStringLiteral("/bank/transactions"), [](Arg account) { return new BankHistoryScreen(account); });
    table.add(QStringLiteral("/cash/withdraw"), [](Arg cashBox) { return new CashWithdrawScreen(cashBox); });
    table.add(QStringLiteral("/cash/deposit-to-bank"), [](Arg cashBox) { return new CashToBankScreen(cashBox); });
    table.add(QStringLiteral("/cash/transactions"), [](Arg cashBox) { return new CashHistoryScreen(cashBox); });
    table.add(QStringLiteral("/category"), [](Arg) { return new CategoriesScreen; });
    table.add(QStringLiteral("/checkbank"), [](Arg) { return new ChequesScreen; });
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
    table.set(QStringLiteral("/phone"), [](Arg) { return new RegisterScreen(RegisterScreen::Presentation::routed); });
    // The registration page in its first-start presentation (after the language choice).
    table.set(QStringLiteral("/phone/first-start"),
              [](Arg) { return new RegisterScreen(RegisterScreen::Presentation::firstStart); });
    table.set(QStringLiteral("/loginOtp"), [](Arg) { return new PhoneLoginScreen; });
    table.set(QStringLiteral("/verifyloginOtp"),
              [](Arg) { return new CodeVerifyScreen(CodeVerifyScreen::Variant::login); }, true);
    table.set(QStringLiteral("/verify"),
              [](Arg) { return new CodeVerifyScreen(CodeVerifyScreen::Variant::registration); }, true);

    // --- Profile pages ---
    table.set(QStringLiteral("/profile"), [](Arg) { return new ProfileScreen; });
    table.set(QStringLiteral("/complete-profile"), [](Arg) { return new BusinessProfileScreen; });

    return table;
}
