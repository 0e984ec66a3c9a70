// The route table: the 39 names in order, the screen and argument of each,
// the route settings of the code pages, and unknown names.
#include "app/app_features.h"
#include "shell/app/app_routes.h"
#include "shell/app/feature_registry.h"
#include "widgets/nav/navigator.h"
#include "widgets/nav/route_not_found_page.h"
#include "widgets/nav/route_table.h"
#include "shell/workspace/placeholder_page.h"
#include "shell/signin/register_screen.h"
#include "shell/signin/signin_routes.h"
#include "tests/support/net_harness.h"
#include "tests/support/page_names.h"
#include "tests/shell/workspace/workspace_test_util.h"
#include "tests/support/test_main.h"

#include <QJsonObject>
#include <QLabel>

#include <algorithm>

using namespace WorkspaceTest;

namespace {

// The records double as route arguments. Each needs a non-empty "name", since the page test
// searches the labels for it and an empty text would be found in any label.
const QJsonObject kCustomer{{QStringLiteral("_id"), QStringLiteral("c1")},
                           {QStringLiteral("name"), QStringLiteral("رضا")},
                           {QStringLiteral("phone"), QStringLiteral("09121234567")}};
const QJsonObject kAccount{{QStringLiteral("_id"), QStringLiteral("b1")},
                           {QStringLiteral("name"), QStringLiteral("ملت")},
                           {QStringLiteral("account_number"), QStringLiteral("123456789")}};
const QJsonObject kCashBox{{QStringLiteral("_id"), QStringLiteral("k1")}, {QStringLiteral("name"), QStringLiteral("صندوق اصلی")}};

} // namespace

// Qt Test runs the private slots in order of declaration and pairs a test with its table by name
// alone: a slot X takes its rows from X_data, so the two must be renamed together.
class AppRoutesTest : public QObject {
    Q_OBJECT

private:
    // Declared before the app, so it is destroyed after it; the app is built on this server's
    // origin.
    StandinServer m_server;
    std::unique_ptr<NetApp> m_app;

private Q_SLOTS:
    // Runs once, before the first test, so the shared registry is filled a single time. Moved into
    // init(), the registration would repeat for every data row.
    void initTestCase()
    {
        registerFeatures(FeatureRegistry::instance());
        QVERIFY(m_server.start());
    }
    // Runs before each data row, so no row inherits the app state of the one before. The origin is
    // read here, after initTestCase() has started the server.
    void init() { m_app = std::make_unique<NetApp>(m_server.origin()); }
    void cleanup()
    {
        // The flush comes before the reset so that pending deletions are carried out while the app
        // still exists.
        flushDeletes();
        m_app.reset();
    }

    void thirtyNineNamesInOrder()
    {
        // The comparison covers length and order as well as spelling, so a new route has to be
        // entered here at its exact position. The rows of eachNameOpensItsScreen_data() are a
        // separate list and need the same addition.
        const QStringList expected{
            "/", "/language", "/loginwithpassword", "/phone", "/dashboard", "/banks", "/brand", "/cash",
            "/appointments", "/calendar", "/customers", "/expense", "/staff", "/products", "/invoice",
            "/purchase-invoices", "/reports", "/add-invoice", "/profile", "/support", "/settings",
            "/version-changes", "/customer/receive", "/customer/pay", "/customer/payment", "/customer/history",
            "/bank/withdraw", "/bank/transfer", "/bank/transactions", "/cash/withdraw", "/cash/deposit-to-bank",
            "/cash/transactions", "/category", "/checkbank", "/loginOtp", "/verifyloginOtp", "/verify", "/startup",
            "/complete-profile"};
        QCOMPARE(buildAppRouteTable().names(), expected);
    }

    void eachNameOpensItsScreen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<QString>("screen");   // empty: a sign-in screen built elsewhere
        QTest::addColumn<bool>("keepsSettings");
        // The defaults fit a plain route: an invalid QVariant as argument and no settings kept.
        // The name also serves as the row's tag, which is how a failure identifies its route.
        const auto row = [](const char* name, const char* screen, const QVariant& argument = {}, bool keeps = false) {
            QTest::newRow(name) << QString::fromLatin1(name) << argument << QString::fromUtf8(screen) << keeps;
        };
        row("/", "SplashScreen");
        row("/language", "LanguageChoiceScreen");
        row("/loginwithpassword", "");
        row("/phone", "");
        row("/dashboard", "WorkspaceShell");
        row("/banks", "BanksScreen");
        row("/brand", "BrandsScreen");
        row("/cash", "CashBoxesScreen");
        row("/appointments", "AppointmentsScreen");
        row("/calendar", "WorkCalendarScreen");
        row("/customers", "CustomersScreen");
        row("/expense", "ExpensesScreen");
        row("/staff", "StaffScreen");
        row("/products", "ProductsScreen");
        row("/invoice", "SalesInvoiceListScreen");
        row("/purchase-invoices", "PurchaseInvoiceListScreen");
        row("/reports", "ReportsScreen");
        row("/add-invoice", "NewInvoicePage");
        row("/profile", "");
        row("/support", "SupportScreen");
        row("/settings", "SettingsPage");
        row("/version-changes", "VersionChangesPage");
        row("/customer/receive", "ReceiveFromCustomerScreen", kCustomer);
        row("/customer/pay", "PayToCustomerScreen", kCustomer);
        row("/customer/payment", "CustomerPaymentsScreen", kCustomer);
        row("/customer/history", "CustomerHistoryScreen", kCustomer);
        row("/bank/withdraw", "BankWithdrawScreen", kAccount);
        row("/bank/transfer", "BankTransferScreen", kAccount);
        row("/bank/transactions", "BankHistoryScreen", kAccount);
        row("/cash/withdraw", "CashWithdrawScreen", kCashBox);
        row("/cash/deposit-to-bank", "CashToBankScreen", kCashBox);
        row("/cash/transactions", "CashHistoryScreen", kCashBox);
        row("/category", "CategoriesScreen");
        row("/checkbank", "ChequesScreen");
        row("/loginOtp", "");
        // The argument here is a string, not a JSON object, so the record check is skipped and the
        // settings check applies instead.
        row("/verifyloginOtp", "", QStringLiteral("09121234567"), true);
        row("/verify", "", QStringLiteral("09121234567"), true);
        row("/startup", "StartupGate");
        row("/complete-profile", "");
    }
    void eachNameOpensItsScreen()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, argument);
        QFETCH(QString, screen);
        QFETCH(bool, keepsSettings);
        const RouteTable table = buildAppRouteTable();
        auto built = table.build({name, argument});
        // The page arrives as a raw pointer. Owning it at once matters because a failing QVERIFY
        // returns from the function early, and the page is still deleted then.
        std::unique_ptr<QWidget> page(built.page);
        QVERIFY(page);
        // An unknown name also yields a page, so a non-null result proves nothing by itself. For
        // rows with an empty screen this is the one check on the kind of page.
        QVERIFY(!qobject_cast<RouteNotFoundPage*>(page.get()));
        if (!screen.isEmpty())
            QCOMPARE(pageName(page.get()), screen);
        // Record pages act on the record they were given.
        if (argument.typeId() == QMetaType::QJsonObject) {
            // A placeholder hands its argument back, so the whole record can be compared. Other
            // pages are judged by what they display.
            if (auto* placeholder = qobject_cast<PlaceholderPage*>(page.get())) {
                QCOMPARE(placeholder->argument().toJsonObject(), argument.toJsonObject());
            } else {
                // This hides the outer route name: for "/customer/pay" it is "رضا", the text
                // expected on the page.
                const QString name = argument.toJsonObject().value(QLatin1String("name")).toString();
                const QList<QLabel*> labels = page->findChildren<QLabel*>();
                // A label may set the name inside a longer text, hence contains() and not
                // equality. A page without labels fails, as any_of over an empty range is false.
                QVERIFY(std::any_of(labels.begin(), labels.end(),
                                    [&name](const QLabel* label) { return label->text().contains(name); }));
            }
        }
        // Checked in both directions: "/verify" must keep settings and "/products" must not. Past
        // this line keepsSettings guarantees that the optional holds a value, so it can be
        // dereferenced below.
        QCOMPARE(built.settings.has_value(), keepsSettings);
        if (keepsSettings) {
            QCOMPARE(built.settings->name, name);
            QCOMPARE(built.settings->argument, argument);
        }
    }

    // In a page opened by "/verify" the route's arguments are the phone
    // number; in a page opened by "/products" the route has no name.
    void codePagesReadTheirRoute()
    {
        const RouteTable table = buildAppRouteTable();
        // The navigator is given a pointer to the table, so the table is declared first and
        // outlives it.
        Navigator navigator(&table);
        QWidget* verify = navigator.pushNamed(QStringLiteral("/verify"), QStringLiteral("09121234567"));
        QCOMPARE(navigator.settingsOf(verify)->argument.toString(), QStringLiteral("09121234567"));
        // Pushed onto the same navigator on purpose: the settings are looked up per page, and
        // those of "/verify" must not show up for this one.
        QWidget* products = navigator.pushNamed(QStringLiteral("/products"));
        QVERIFY(!navigator.settingsOf(products).has_value());
    }

    // "/phone" opens registration; its argument "first-start" asks for the
    // first-start presentation, anything else for the routed one.
    void phoneArgumentPicksThePresentation_data()
    {
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<bool>("firstStart");
        QTest::newRow("none") << QVariant() << false;
        QTest::newRow("first start") << QVariant(SigninRoutes::firstStartArgument) << true;
        // Guards against a test for mere presence: an argument is given, yet it must not select
        // the first-start form.
        QTest::newRow("other text") << QVariant(QStringLiteral("09121234567")) << false;
    }
    void phoneArgumentPicksThePresentation()
    {
        QFETCH(QVariant, argument);
        QFETCH(bool, firstStart);
        const RouteTable table = buildAppRouteTable();
        std::unique_ptr<QWidget> page(table.build({SigninRoutes::phone, argument}).page);
        auto* registration = qobject_cast<RegisterScreen*>(page.get());
        QVERIFY(registration);
        // Both sides are bools, so a false row shows only that the presentation is not firstStart,
        // not which other one it is.
        QCOMPARE(registration->presentation() == RegisterScreen::Presentation::firstStart, firstStart);
    }

    void unknownNamesShowTheNotFoundText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("unknown") << "/nowhere" << "مسیر یافت نشد: /nowhere";
        // The empty name still goes through the same text, so the expected string ends in the
        // space after the colon.
        QTest::newRow("no name") << "" << "مسیر یافت نشد: ";
        // Names match exactly: "/products" is a route, but a capital letter or a closing slash
        // makes it unknown.
        QTest::newRow("case differs") << "/Products" << "مسیر یافت نشد: /Products";
        QTest::newRow("trailing slash") << "/products/" << "مسیر یافت نشد: /products/";
        // The first-start registration is "/phone" with an argument, not a path of its own.
        QTest::newRow("phone sub-path") << "/phone/first-start" << "مسیر یافت نشد: /phone/first-start";
    }
    void unknownNamesShowTheNotFoundText()
    {
        QFETCH(QString, name);
        const RouteTable table = buildAppRouteTable();
        std::unique_ptr<QWidget> page(table.build({name, {}}).page);
        auto* notFound = qobject_cast<RouteNotFoundPage*>(page.get());
        QVERIFY(notFound);
        // QTEST compares with the current row's "text" column directly, which is why that column
        // is not fetched above.
        QTEST(notFound->text(), "text");
    }
};

// The moc output has to be included after this because a Q_OBJECT class is defined in a .cpp file.
ZORVEL_TEST_MAIN(AppRoutesTest)
#include "tst_app_routes.moc"
