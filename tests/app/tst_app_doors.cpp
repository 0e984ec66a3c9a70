// Every screen is reachable from the workspace: the route table walked with
// every feature registered (each route but the start-up and sign-in ones has
// a door for the owner, and no door offers a staff member a page the staff
// member's keys refuse), and the keyboard path of a shop owner through the
// doors against the stand-in.
#include "app/app_features.h"
#include "core/i18n/app_localizations.h"
#include "core/i18n/locale_controller.h"
#include "core/session/current_user.h"
#include "money/customer_payments.h"
#include "money/money_texts.h"
#include "resources/data_grid_view.h"
#include "resources/data_list.h"
#include "shell/app/app_routes.h"
#include "shell/app/app_slots.h"
#include "shell/app/feature_registry.h"
#include "shell/profile/logout_confirm_dialog.h"
#include "shell/profile/profile_screen.h"
#include "shell/signin/password_login_screen.h"
#include "shell/signin/signin_field.h"
#include "widgets/common/busy_button.h"
#include "shell/workspace/account_area.h"
#include "shell/workspace/app_bottom_nav.h"
#include "shell/workspace/go_to_page.h"
#include "shell/workspace/menu_group_tile.h"
#include "shell/workspace/workspace_menu.h"
#include "shell/workspace/workspace_shell.h"
#include "shell/workspace/workspace_side_menu.h"
#include "tests/shell/workspace/workspace_test_util.h"
#include "tests/support/net_harness.h"
#include "tests/support/page_names.h"
#include "tests/support/standin_fixture.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"
#include "widgets/nav/navigator.h"
#include "widgets/nav/route_not_found_page.h"
#include "widgets/nav/route_table.h"
#include "widgets/theme/theme.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace WorkspaceTest;

namespace {

// The routes of the start and the sign-in, and the workspace itself: the
// only ones no door leads to.
const QList<QLatin1String> kNotFromTheWorkspace{
    RouteName::Splash,  RouteName::Language,       RouteName::LoginWithPassword, RouteName::Phone,
    RouteName::Startup, RouteName::CompleteProfile, RouteName::LoginOtp,          RouteName::VerifyLoginOtp,
    RouteName::Verify,  RouteName::Dashboard};

// Who may open each page that takes no record, as the side menu and the
// bottom bar already decide it: "" anyone, "owner", else the key. Kept apart
// from the registrations so that a door that lets in too many is caught.
const QHash<QString, QString> kWhoMayOpen{
    {"/profile", ""},
    {"/support", ""},
    {"/version-changes", ""},
    {"/banks", "owner"},
    {"/cash", "owner"},
    {"/expense", "owner"},
    {"/checkbank", "owner"},
    {"/reports", "owner"},
    {"/purchase-invoices", "owner"},
    {"/settings", "owner"},
    {"/customers", "customer.browse"},
    {"/products", "product.browse"},
    {"/brand", "brand.browse"},
    {"/category", "category.browse"},
    {"/invoice", "invoice.browse"},
    {"/add-invoice", "invoice.add"},
    {"/appointments", "appointment.browse"},
    {"/calendar", "callender.browse"},
    {"/staff", "staff.browse"},
};

bool expectedToOpen(const QString& route, const QSet<QString>& keys)
{
    const QString who = kWhoMayOpen.value(route, QStringLiteral("nobody"));
    return who.isEmpty() || (who != QLatin1String("owner") && keys.contains(who));
}

QStringList routesOf(const QList<GoToPageEntry>& entries)
{
    QStringList routes;
    for (const auto& entry : entries)
        routes << entry.route;
    return routes;
}

// Presses Tab until `target` has the keyboard focus; false when it never comes.
bool tabTo(QWidget* target, QWidget* window, int limit = 150)
{
    for (int presses = 0; presses < limit; ++presses) {
        if (QApplication::focusWidget() == target)
            return true;
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window, Qt::Key_Tab);
    }
    return QApplication::focusWidget() == target;
}

// Gives `window` the keyboard (a dialog that was just shown may have it already).
void activate(QWidget* window)
{
    QApplication::setActiveWindow(window);
    (void)QTest::qWaitForWindowActive(window, 1000);
}

} // namespace

class AppDoorsTest : public QObject {
    Q_OBJECT

private:
    StandinFixture m_standin;

private Q_SLOTS:
    void initTestCase()
    {
        registerFeatures(FeatureRegistry::instance());
        installAppBottomNav();   // as the start does
        Theme::apply(*qApp);
    }

    // The owner: every route but the start-up and sign-in ones has a door;
    // a page without a record is in the list and opens as itself; a page of
    // one record is reached from a page of the list.
    void everyRouteHasADoorForTheOwner()
    {
        CurrentUser owner;
        owner.isStaff = false;
        const QStringList offered = routesOf(GoToPage::entriesFor(owner));
        for (const QLatin1String name : RouteName::all) {
            if (kNotFromTheWorkspace.contains(name)) {
                QVERIFY2(!offered.contains(QString(name)), qPrintable(QString(name)));
                continue;
            }
            const std::optional<RouteDoor> door = GoToPage::doorOf(name);
            QVERIFY2(door, qPrintable(QStringLiteral("no door to ") + QString(name)));
            if (door->takesRecord()) {
                QVERIFY2(offered.contains(QString(door->recordFrom)), qPrintable(QString(name)));
                QVERIFY2(!offered.contains(QString(name)), qPrintable(QString(name)));
            } else {
                QVERIFY2(offered.contains(QString(name)), qPrintable(QString(name)));
                QVERIFY2(!door->title.isEmpty(), qPrintable(QString(name)));
            }
        }
        // Each offered page opens as itself, not the not-found page.
        m_standin.start();
        const RouteTable table = buildAppRouteTable();
        for (const QString& route : offered) {
            std::unique_ptr<QWidget> page(table.build({route, {}}).page);
            QVERIFY2(page && !qobject_cast<RouteNotFoundPage*>(page.get()), qPrintable(route));
        }
    }

    // A page of one record is really opened by a row action of the page its
    // door names: each list page's row menu, tried on its first row, pushes
    // every record route that names it.
    void recordPagesOpenFromTheirListsRows_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("customers") << QString(RouteName::Customers);
        QTest::newRow("bank accounts") << QString(RouteName::Banks);
        QTest::newRow("cash boxes") << QString(RouteName::Cash);
    }
    void recordPagesOpenFromTheirListsRows()
    {
        QFETCH(QString, list);
        m_standin.resetApp();
        m_standin.start();
        // The row actions show once the owner's profile has arrived.
        QTRY_VERIFY(!m_standin.container().read(currentPermissionsProvider).state().isStaff);
        QStringList expected;
        for (const QLatin1String name : RouteName::all) {
            const auto door = GoToPage::doorOf(name);
            if (door && door->takesRecord() && QString(door->recordFrom) == list)
                expected << QString(name);
        }
        QVERIFY(!expected.isEmpty());
        // The record pages replaced by markers that say which route was pushed.
        RouteTable table = buildAppRouteTable();
        QStringList pushed;
        for (const QString& name : expected)
            table.set(name, [&pushed, name](const QVariant& argument) {
                pushed << name;
                return new QLabel(argument.isValid() ? name : QString());
            });
        QWidget window;
        window.resize(1024, 700);
        auto* layout = new QVBoxLayout(&window);
        auto* navigator = new Navigator(&table, &window);
        layout->addWidget(navigator);
        window.show();
        QWidget* page = navigator->pushNamed(list);
        DataList* cards = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((cards = page->findChild<DataList*>()) && cards->cardCount() > 0, 10000);
        // Every button of the first cards (an action may wait for a record that allows it).
        for (int index = 0; index < std::min(cards->cardCount(), 4); ++index) {
            const QList<QPushButton*> buttons = cards->card(index)->findChildren<QPushButton*>();
            for (QPushButton* button : buttons) {
                button->click();
                QCoreApplication::processEvents();
                while (navigator->depth() > 1) {
                    QVERIFY(!qobject_cast<QLabel*>(navigator->top())->text().isEmpty());   // with the row's record
                    navigator->pop();
                }
                // Dialogs an action opened (edit, delete questions) are closed again.
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible())
                        dialog->reject();
            }
        }
        pushed.removeDuplicates();
        pushed.sort();
        expected.sort();
        QCOMPARE(pushed, expected);
        window.close();
        delete navigator;
        flushDeletes();
    }

    // Staff members: "رفتن به صفحه" offers exactly the pages their keys open.
    void noDoorOffersStaffWhatTheirKeysRefuse_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("no keys") << QStringList{};
        QTest::newRow("the stand-in's staff")
            << QStringList{"invoice.browse", "invoice.add", "product.browse", "customer.browse", "appointment.browse"};
        QTest::newRow("brands and categories") << QStringList{"brand.browse", "category.browse"};
        QTest::newRow("calendar and staff") << QStringList{"callender.browse", "staff.browse"};
        QTest::newRow("keys of the owner's pages grant nothing")
            << QStringList{"bank.browse", "cashregister.browse", "expense.browse", "checkbank.browse", "report.browse",
                           "purchaseinvoice.browse", "settings.browse"};
    }
    void noDoorOffersStaffWhatTheirKeysRefuse()
    {
        QFETCH(QStringList, keys);
        CurrentUser staff;
        staff.isStaff = true;
        staff.permissions = QSet<QString>(keys.begin(), keys.end());
        const QStringList offered = routesOf(GoToPage::entriesFor(staff));
        for (const QString& route : offered)
            QVERIFY2(expectedToOpen(route, staff.permissions), qPrintable(route));
        for (auto it = kWhoMayOpen.cbegin(); it != kWhoMayOpen.cend(); ++it)
            if (expectedToOpen(it.key(), staff.permissions))
                QVERIFY2(offered.contains(it.key()), qPrintable(it.key()));
    }

    // The shop owner's path by keyboard alone: the profile and out; back in;
    // "برندها" through Ctrl+K and home again with the tabs intact; a
    // customer's payments from the customers tab.
    void theOwnersKeyboardPath()
    {
        m_standin.reset();
        NetApp& net = m_standin.app();
        // An owner whose business details are filled goes from the sign-in straight to the workspace.
        m_standin.server().auth().account(StandinAuth::ownerPhone)->businessname = QStringLiteral("گل‌فروشی یاس");
        LocaleController locale(&net.container().read(localizationsProvider));
        locale.apply(QStringLiteral("fa"));
        const RouteTable routes = buildAppRouteTable();
        QWidget window;
        window.resize(1280, 760);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* navigator = new Navigator(&routes, &window);
        layout->addWidget(navigator);
        window.show();
        activate(&window);

        auto* shell = qobject_cast<WorkspaceShell*>(navigator->pushNamed(QString(RouteName::Dashboard)));
        QTRY_COMPARE(shell->count(), 1);

        // The profile, from the account area; then out of the account.
        AccountEntry* profileEntry = shell->sideMenu()->accountArea()->profileEntry();
        QVERIFY(tabTo(profileEntry, &window));
        QTest::keyClick(profileEntry, Qt::Key_Return);
        ProfileScreen* profile = nullptr;
        QTRY_VERIFY((profile = qobject_cast<ProfileScreen*>(navigator->top())));
        QTRY_VERIFY(!profile->isLoading());
        auto* logout = profile->findChild<QPushButton*>(QStringLiteral("logoutButton"));
        QTRY_VERIFY(logout->isEnabled());
        QVERIFY(tabTo(logout, &window));
        QTest::keyClick(logout, Qt::Key_Space);
        LogoutConfirmDialog* confirm = nullptr;
        QTRY_VERIFY((confirm = profile->findChild<LogoutConfirmDialog*>()) && confirm->isVisible());
        activate(confirm);
        QVERIFY(tabTo(confirm->confirmButton(), confirm));
        QTest::keyClick(confirm->confirmButton(), Qt::Key_Space);
        PasswordLoginScreen* login = nullptr;
        QTRY_VERIFY((login = qobject_cast<PasswordLoginScreen*>(navigator->top())));
        QCOMPARE(navigator->depth(), 1);

        // In again, with the password.
        activate(&window);
        login->phoneField()->lineEdit()->setFocus();
        QTest::keyClicks(login->phoneField()->lineEdit(), StandinAuth::ownerPhone);
        QVERIFY(tabTo(login->passwordField()->lineEdit(), &window));
        QTest::keyClicks(login->passwordField()->lineEdit(), StandinAuth::demoPassword);
        QVERIFY(tabTo(login->loginButton(), &window));
        QTest::keyClick(login->loginButton(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT((shell = qobject_cast<WorkspaceShell*>(navigator->top())), 10000);
        QTRY_COMPARE(shell->count(), 1);
        const QStringList tabs = shell->tabTitles();

        // "برندها" through Ctrl+K.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_K,
                        Qt::ControlModifier);
        GoToPageDialog* goTo = nullptr;
        QTRY_VERIFY((goTo = shell->findChild<GoToPageDialog*>()) && goTo->isVisible());
        activate(goTo);
        TestInput::typeText(goTo->filterField(), QStringLiteral("برند"));
        QCOMPARE(goTo->shownTitles(), QStringList{QStringLiteral("برندها")});
        QTest::keyClick(goTo->filterField(), Qt::Key_Return);
        QTRY_COMPARE(pageName(navigator->top()), QStringLiteral("BrandsScreen"));
        QWidget* brands = navigator->top();

        // Home, from the page's bottom bar.
        activate(&window);
        AppBottomNav* bar = nullptr;
        QTRY_VERIFY((bar = brands->findChild<AppBottomNav*>()) && bar->count() > 0);
        QAbstractButton* home = bar->itemAt(0);
        QCOMPARE(home->text(), AppBottomNav::homeLabel);
        QVERIFY(tabTo(home, &window));
        QTest::keyClick(home, Qt::Key_Space);
        QTRY_COMPARE(navigator->top(), shell);
        QCOMPARE(navigator->depth(), 1);
        QCOMPARE(shell->tabTitles(), tabs);

        // The customers tab, from the side menu.
        int customersGroup = -1;
        for (int group = 0; group < WorkspaceMenu::groups().size(); ++group)
            if (WorkspaceMenu::groups()[group].id == MenuId::Customers)
                customersGroup = group;
        MenuGroupTile* tile = shell->sideMenu()->tile(customersGroup);
        QVERIFY(tabTo(tile->header(), &window));
        QTest::keyClick(tile->header(), Qt::Key_Space);
        QTRY_VERIFY(tile->item()->isVisible());
        QVERIFY(tabTo(tile->item(), &window));
        QTest::keyClick(tile->item(), Qt::Key_Space);
        QTRY_COMPARE(shell->tabTitles().constLast(), MoneyTexts::customersTabTitle);

        // A customer's payments: the row's menu (Shift+F10), "پرداخت‌ها".
        DataGridView* grid = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((grid = shell->currentPage()->findChild<DataGridView*>()) && grid->model()->rowCount() > 0,
                                 10000);
        QVERIFY(tabTo(grid, &window));
        QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = grid->rowMenu()) && menu->isVisible());
        for (int steps = 0; steps < 12 && menu->activeAction() && menu->activeAction()->text() != MoneyTexts::paymentsAction;
             ++steps)
            QTest::keyClick(menu, Qt::Key_Down);
        QVERIFY(menu->activeAction());
        QCOMPARE(menu->activeAction()->text(), MoneyTexts::paymentsAction);
        QTest::keyClick(menu, Qt::Key_Return);
        QPointer<CustomerPaymentsDialog> payments;
        QTRY_VERIFY((payments = shell->findChild<CustomerPaymentsDialog*>()) && payments->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(payments->screen()->shown(), CustomerPaymentsScreen::Shown::list, 10000);
        QCOMPARE(navigator->depth(), 1);   // a dialog over the workspace, not a page
        activate(payments);
        QTest::keyClick(payments, Qt::Key_Escape);
        QTRY_VERIFY(!payments || !payments->isVisible());

        window.close();
        delete navigator;
        flushDeletes();
    }
};

ZORVEL_TEST_MAIN(AppDoorsTest)
#include "tst_app_doors.moc"
