// The doors of the workspace: "رفتن به صفحه" (its list, its filter, Ctrl+K
// and the button beside the tabs), the account area at the foot of the side
// menu, and "خانه" of a full-screen page coming back to the same workspace.
#include "core/session/current_user.h"
#include "shell/app/app_routes.h"
#include "shell/app/app_slots.h"
#include "shell/app/feature_registry.h"
#include "shell/workspace/account_area.h"
#include "shell/workspace/app_bottom_nav.h"
#include "shell/workspace/go_to_page.h"
#include "shell/workspace/workspace_shell.h"
#include "shell/workspace/workspace_side_menu.h"
#include "tests/shell/workspace/workspace_test_util.h"
#include "tests/support/net_harness.h"
#include "tests/support/page_names.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"
#include "widgets/nav/navigator.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace WorkspaceTest;

namespace {

// Used both for the registration and in the expected lists, so the two can't drift apart.
const QString kBrands = QStringLiteral("برندها");
// The shell's own pages, offered to everyone.
const QStringList kShellPages{QStringLiteral("پروفایل"), QStringLiteral("پشتیبانی"), QStringLiteral("تغییرات نسخه")};

// For comparisons where order doesn't matter. Equal titles merge in a set, so a caller that must
// notice duplicates has to compare the sizes as well.
QSet<QString> titlesOf(const QList<GoToPageEntry>& entries)
{
    QSet<QString> titles;
    for (const auto& entry : entries)
        titles.insert(entry.title);
    return titles;
}

// The registrations of a small program: one page with a door, one without,
// one page of a record.
void registerTestRoutes()
{
    // The three pages differ only in their door argument: a permission, none, or a record page
    // reached from the customers. Clearing first leaves these as the only registrations the tests
    // see.
    FeatureRegistry& registry = FeatureRegistry::instance();
    registry.clear();
    registry.setRoute(RouteName::Brand, [](const QVariant&) { return new QLabel(QStringLiteral("brands page")); },
                      RouteDoor::forPermission(kBrands, QStringLiteral("brand.browse")));
    registry.setRoute(RouteName::Reports, [](const QVariant&) { return new QLabel(QStringLiteral("reports page")); });
    registry.setRoute(RouteName::CustomerPayment, [](const QVariant&) { return new QLabel(QStringLiteral("payments")); },
                      RouteDoor::ofRecordFrom(RouteName::Customers));
}

} // namespace

// The filter and the entry rules are tested without a server, as plain calls on GoToPage, and the
// dialog with entries made by hand. The remaining tests need a loading profile; those that follow
// a door through to its page mostly use openWorkspace, which puts a real shell on a Navigator in
// an active window. They then check the stack depth and the top page to tell a page opened over
// the workspace from a return to it.
class WorkspaceDoorsTest : public QObject {
    Q_OBJECT

private:
    StandinServer m_server;
    std::unique_ptr<NetApp> m_app;

    // A window with the program's page stack, the workspace on it once the
    // profile of `user` has given its first tab.
    struct Window {
        // Members are destroyed in reverse order, so the routes outlive the window and the
        // navigator inside it, which was given their address.
        RouteTable routes = buildAppRouteTable();
        QWidget window;
        // Not owned through this pointer: the navigator is a child of the window and is deleted
        // with it.
        Navigator* navigator = nullptr;
        WorkspaceShell* shell = nullptr;
    };
    std::unique_ptr<Window> openWorkspace(const QJsonObject& user)
    {
        // The script has to be in place before the dashboard is pushed, as the shell's first tab
        // waits for the profile.
        scriptProfile(m_server, user);
        auto w = std::make_unique<Window>();
        w->window.resize(1024, 700);
        w->window.setLayoutDirection(Qt::RightToLeft);
        auto* layout = new QVBoxLayout(&w->window);
        layout->setContentsMargins(0, 0, 0, 0);
        w->navigator = new Navigator(&w->routes, &w->window);
        layout->addWidget(w->navigator);
        w->shell = qobject_cast<WorkspaceShell*>(w->navigator->pushNamed(QString(RouteName::Dashboard)));
        w->window.show();
        // Shortcuts and keyboard focus work only in an active window, and the tests using this
        // helper send Ctrl+K, Tab and Return.
        QApplication::setActiveWindow(&w->window);
        // The test macros return without a value, so they need a void function of their own inside
        // one that returns a pointer.
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(&w->window));
            QTRY_COMPARE(w->shell->count(), 1);
        }();
        return w;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Done before any test calls buildAppRouteTable(), so the tables built later can include
        // these pages.
        registerTestRoutes();
        QVERIFY(m_server.start());
    }
    // The registrations stay for all tests of the class and are removed once, after the last.
    void cleanupTestCase() { FeatureRegistry::instance().clear(); }
    void init()
    {
        m_server.clearScripts();
        m_app = std::make_unique<NetApp>(m_server.origin());
    }
    void cleanup()
    {
        // The windows and menus local to a test are gone by now; this handles what they left for
        // deferred deletion, before the app goes away.
        flushDeletes();
        m_app.reset();
    }

    void filterMatches_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        // An empty filter matches, which is how the full list shows before the first letter.
        QTest::newRow("nothing typed") << "برندها" << "" << true;
        QTest::newRow("a start") << "برندها" << "برن" << true;
        QTest::newRow("a middle") << "لیست فاکتورها" << "فاکتور" << true;
        // The title holds zero-width non-joiners. A typed space is accepted in place of one, and
        // the next row leaves it out entirely; both have to find the same title.
        QTest::newRow("space for the joiner") << "دسته‌بندی‌ها" << "دسته بندی" << true;
        QTest::newRow("no joiner typed") << "دسته‌بندی‌ها" << "دستهبندی" << true;
        // Arabic keyboards give a different code point for yeh than the Persian one in the title,
        // though the two look much alike; the next row does the same for kaf. The filter has to
        // treat each pair as one letter.
        QTest::newRow("arabic yeh") << "تنظیمات" << "تنظيمات" << true;
        QTest::newRow("arabic kaf") << "کارمندان" << "كارمند" << true;
        QTest::newRow("latin case") << "Reports" << "rep" << true;
        QTest::newRow("another page") << "برندها" << "چک" << false;
        // The typed text is looked for in the title and not the other way round, so a title that
        // merely begins the typed text is no match.
        QTest::newRow("longer than the title") << "چک‌ها" << "چک‌های برگشتی" << false;
    }
    void filterMatches()
    {
        QFETCH(QString, title);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        QCOMPARE(GoToPage::matches(title, typed), matches);
    }

    // Who sees which page: the shell's own for everyone, a registered door by
    // its access, a stand-in's by its row; never a page without a door, a
    // page of one record, the workspace itself or a sign-in page.
    void entriesFollowTheDoors_data()
    {
        QTest::addColumn<bool>("staff");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("expected");
        // The owner row passes no keys and still expects all of these pages: being the owner is
        // enough. Staff reach the pages beyond the shell's own only through keys.
        const QStringList ownerPages = kShellPages + QStringList{kBrands, "لیست فاکتورها",
                                                                 "فاکتورهای خرید", "ایجاد فاکتور", "تنظیمات"};
        QTest::newRow("owner") << false << QStringList{} << ownerPages;
        QTest::newRow("staff without keys") << true << QStringList{} << kShellPages;
        // invoice.browse opens the invoice list but neither the purchase invoices nor the page for
        // issuing one, which depends on invoice.add in the next row.
        QTest::newRow("staff with brands and invoices")
            << true << QStringList{"brand.browse", "invoice.browse"}
            << kShellPages + QStringList{kBrands, "لیست فاکتورها"};
        QTest::newRow("staff who issues invoices") << true << QStringList{"invoice.add"}
                                                   << kShellPages + QStringList{"ایجاد فاکتور"};
        QTest::newRow("a key in other letters grants nothing") << true << QStringList{"BRAND.BROWSE"} << kShellPages;
    }
    void entriesFollowTheDoors()
    {
        QFETCH(bool, staff);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, expected);
        // Filled in directly, as the entries depend on nothing but this user and the registered
        // doors.
        CurrentUser user;
        user.isStaff = staff;
        user.permissions = QSet<QString>(keys.begin(), keys.end());
        const QList<GoToPageEntry> entries = GoToPage::entriesFor(user);
        QCOMPARE(titlesOf(entries), QSet<QString>(expected.begin(), expected.end()));
        // The sets above would hide a page offered twice; the equal counts rule that out.
        QCOMPARE(entries.size(), expected.size());
        for (const auto& entry : entries) {
            // Checked by route, because an unwanted page could carry a title that the comparison
            // of titles would not recognise.
            QVERIFY(entry.route != RouteName::Dashboard);
            QVERIFY(entry.route != RouteName::CustomerPayment);
        }
        // While the profile loads nobody is more than staff without keys.
        QCOMPARE(titlesOf(GoToPage::entriesFor(denyAllUser())), QSet<QString>(kShellPages.begin(), kShellPages.end()));
    }

    void dialogNarrowsAsTyped()
    {
        // The routes are made up, and none is opened: the dialog only reports the chosen one.
        GoToPageDialog dialog(QList<GoToPageEntry>{{"/a", "لیست فاکتورها"}, {"/b", "فاکتورهای خرید"}, {"/c", "برندها"}});
        dialog.show();
        QCOMPARE(dialog.shownTitles().size(), 3);
        // Focus can be expected only where the window became active, which not every platform
        // grants; there the check passes without it.
        QVERIFY(dialog.filterField()->hasFocus() || !dialog.isActiveWindow());
        TestInput::typeText(dialog.filterField(), QStringLiteral("فاکتور"));
        QCOMPARE(dialog.shownTitles(), (QStringList{"لیست فاکتورها", "فاکتورهای خرید"}));
        // The first match is selected without any arrow key, so Enter can follow the typing
        // directly.
        QCOMPARE(dialog.list()->currentRow(), 0);
        // Down moves through the list while the field keeps the keys; Enter opens.
        QTest::keyClick(dialog.filterField(), Qt::Key_Down);
        QTest::keyClick(dialog.filterField(), Qt::Key_Down);   // stays on the last
        // From row 0 the first press leads to row 1, the last of the two matches; the second press
        // neither wraps to the top nor leaves the list.
        QCOMPARE(dialog.list()->currentRow(), 1);
        QSignalSpy chosen(&dialog, &GoToPageDialog::pageChosen);
        QTest::keyClick(dialog.filterField(), Qt::Key_Return);
        QCOMPARE(chosen.size(), 1);
        // The signal carries the route, not the title. Row 1 of the filtered list is the entry
        // with /b.
        QCOMPARE(chosen.at(0).at(0).toString(), QStringLiteral("/b"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void nothingFoundSaysSoAndOpensNothing()
    {
        GoToPageDialog dialog(QList<GoToPageEntry>{{"/c", "برندها"}});
        dialog.show();
        QSignalSpy chosen(&dialog, &GoToPageDialog::pageChosen);
        TestInput::typeText(dialog.filterField(), QStringLiteral("چک"));
        QVERIFY(dialog.shownTitles().isEmpty());
        QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("goToPageEmpty"))->isVisible());
        // With no row to choose, Enter must neither report a page nor close the dialog, so the
        // user can go on typing.
        QTest::keyClick(dialog.filterField(), Qt::Key_Return);
        QCOMPARE(chosen.size(), 0);
        QVERIFY(dialog.isVisible());
        // Emptying the field brings the list back.
        dialog.filterField()->clear();
        QCOMPARE(dialog.shownTitles(), QStringList{kBrands});
    }

    // Ctrl+K, a few letters and Enter open the page over the workspace; "خانه"
    // comes back to the same workspace with its tabs as they were.
    void ctrlKOpensAPageAndHomeComesBack()
    {
        auto w = openWorkspace(ownerUser());
        // A second tab makes the return worth checking: a rebuilt workspace would have only its
        // first tab, and a reset selection would be 0 instead of 1.
        w->shell->openTab(WorkspaceTab(QStringLiteral("دوم"), [] { return new QLabel(QStringLiteral("دوم")); }));
        const QStringList tabs = w->shell->tabTitles();
        QCOMPARE(w->shell->goToPageAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));

        // The key goes to the window and not to the shell, so the shortcut has to work without the
        // shell having been clicked first.
        QTest::keyClick(&w->window, Qt::Key_K, Qt::ControlModifier);
        GoToPageDialog* dialog = nullptr;
        // The assignment is inside the retried condition, so the search is repeated until the
        // dialog exists and is visible.
        QTRY_VERIFY((dialog = w->shell->findChild<GoToPageDialog*>()) && dialog->isVisible());
        TestInput::typeText(dialog->filterField(), QStringLiteral("برند"));
        QCOMPARE(dialog->shownTitles(), QStringList{kBrands});
        QTest::keyClick(dialog->filterField(), Qt::Key_Return);
        QCOMPARE(w->navigator->depth(), 2);
        auto* page = qobject_cast<QLabel*>(w->navigator->top());
        QVERIFY(page);
        QCOMPARE(page->text(), QStringLiteral("brands page"));

        // A page opened from that one, then "خانه".
        w->navigator->pushNamed(QString(RouteName::Support));
        QCOMPARE(w->navigator->depth(), 3);
        // Position 0 is home for both roles. The page it is pressed on lies two levels above the
        // workspace.
        openBottomNavTab(w->navigator->top(), m_app->container(), 0);
        // Depth goes from 3 to 1: both pages are removed, where pushing a new workspace would have
        // given 4.
        QCOMPARE(w->navigator->depth(), 1);
        // A comparison of pointers: it has to be the same shell object, not another one of the
        // same class.
        QCOMPARE(w->navigator->top(), w->shell);
        QCOMPARE(w->shell->tabTitles(), tabs);
        QCOMPARE(w->shell->selectedIndex(), 1);
    }

    void buttonBesideTheTabsOpensTheList()
    {
        auto w = openWorkspace(staffUser({}));
        QPushButton* button = w->shell->goToPageButton();
        QVERIFY(button->isVisible());
        QCOMPARE(button->accessibleName(), GoToPage::title);
        QVERIFY(button->toolTip().contains(QStringLiteral("Ctrl+K")));
        click(button);
        GoToPageDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = w->shell->findChild<GoToPageDialog*>()) && dialog->isVisible());
        // A staff member without keys: the shell's own pages only.
        const QStringList shown = dialog->shownTitles();
        QCOMPARE(QSet<QString>(shown.begin(), shown.end()), QSet<QString>(kShellPages.begin(), kShellPages.end()));
        // One list at a time; Escape closes it and nothing opens.
        w->shell->openGoToPage();
        QCOMPARE(w->shell->findChildren<GoToPageDialog*>().size(), 1);
        // Becomes null when the dialog is destroyed, so the wait below covers its deletion and not
        // just its hiding.
        QPointer<GoToPageDialog> closing(dialog);
        QTest::keyClick(dialog->filterField(), Qt::Key_Escape);
        QTRY_VERIFY(!closing);
        QCOMPARE(w->navigator->depth(), 1);
    }

    // "خانه" on a page with no workspace below opens one.
    void homeWithoutAWorkspaceOpensOne()
    {
        scriptProfile(m_server, ownerUser());
        RouteTable routes = buildAppRouteTable();
        Navigator navigator(&routes);
        QWidget* page = navigator.pushNamed(QString(RouteName::Support));
        // No wait for the profile is needed, since home is at position 0 for a loading user as
        // well.
        openBottomNavTab(page, m_app->container(), 0);
        // There is nothing to go back to, so the workspace is pushed and the support page stays
        // below it.
        QCOMPARE(navigator.depth(), 2);
        QVERIFY(qobject_cast<WorkspaceShell*>(navigator.top()));
    }

    void accountAreaShowsTheName_data()
    {
        QTest::addColumn<QJsonObject>("user");
        QTest::addColumn<QString>("name");
        // The rows give the order of choice: name, business name, phone, then the fallback text.
        // This user has both a name and a business name, and the name wins with its outer spaces
        // trimmed.
        QJsonObject named = ownerUser();
        named.insert(QStringLiteral("name"), QStringLiteral(" مریم رضایی "));
        named.insert(QStringLiteral("businessname"), QStringLiteral("گل‌فروشی یاس"));
        QJsonObject business = ownerUser();
        business.insert(QStringLiteral("businessname"), QStringLiteral("گل‌فروشی یاس"));
        business.insert(QStringLiteral("phone"), QStringLiteral("09121112233"));
        QJsonObject phoneOnly = staffUser({});
        // Two spaces count as no business name at all; otherwise the area would show a blank
        // instead of the phone.
        phoneOnly.insert(QStringLiteral("businessname"), QStringLiteral("  "));
        phoneOnly.insert(QStringLiteral("phone"), QStringLiteral("09121112233"));
        QTest::newRow("its name") << named << "مریم رضایی";
        QTest::newRow("the business name") << business << "گل‌فروشی یاس";
        QTest::newRow("a blank business name: the phone") << phoneOnly << "09121112233";
        QTest::newRow("nothing to show") << ownerUser() << "حساب کاربری";
    }
    void accountAreaShowsTheName()
    {
        QFETCH(QJsonObject, user);
        QFETCH(QString, name);
        scriptProfile(m_server, user);
        WorkspaceSideMenu menu({});
        menu.setAnimated(false);
        AccountArea* account = menu.accountArea();
        QVERIFY(account);
        // Read before the event loop has had a chance to deliver the reply.
        QCOMPARE(account->shownName(), AccountArea::fallbackName);   // while the profile loads
        QTRY_COMPARE_WITH_TIMEOUT(account->shownName(), name, 30000);   // the profile, on a loaded machine
    }

    void accountEntriesOpenTheShellPages_data()
    {
        // The number indexes two lists at once, the entries gathered in the test and kShellPages,
        // so both have to keep the order profile, support, version changes.
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("page");
        QTest::newRow("profile") << 0 << "ProfileScreen";
        QTest::newRow("support") << 1 << "SupportScreen";
        QTest::newRow("version changes") << 2 << "VersionChangesPage";
    }
    void accountEntriesOpenTheShellPages()
    {
        QFETCH(int, entry);
        QFETCH(QString, page);
        auto w = openWorkspace(ownerUser());
        AccountArea* account = w->shell->sideMenu()->accountArea();
        const QList<AccountEntry*> entries{account->profileEntry(), account->supportEntry(),
                                           account->versionChangesEntry()};
        // The entries carry the same titles as in the go-to-page list; a renamed page has to
        // change in both places.
        QCOMPARE(entries[entry]->accessibleName(), kShellPages[entry]);
        click(entries[entry]);
        QCOMPARE(w->navigator->depth(), 2);
        QCOMPARE(pageName(w->navigator->top()), page);
        // Back: the same workspace, its tab still open.
        QVERIFY(w->navigator->pop());
        QCOMPARE(w->navigator->top(), w->shell);
        QCOMPARE(w->shell->count(), 1);
    }

    void accountAreaByKeyboard()
    {
        auto w = openWorkspace(ownerUser());
        AccountEntry* profile = w->shell->sideMenu()->accountArea()->profileEntry();
        // Tab walks the window's controls until it reaches the profile entry.
        for (int presses = 0; presses < 80 && QApplication::focusWidget() != profile; ++presses)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w->window, Qt::Key_Tab);
        // Reached either with the entry focused or after 80 presses. The limit turns an entry that
        // Tab can't reach into a failure here instead of an endless loop.
        QCOMPARE(QApplication::focusWidget(), profile);
        // Return on the focused entry has to do what a click does.
        QTest::keyClick(profile, Qt::Key_Return);
        QTRY_COMPARE(pageName(w->navigator->top()), QStringLiteral("ProfileScreen"));
    }

    void narrowMenuKeepsTheDoorsAsIcons()
    {
        // The profile is scripted but not waited for: the entries are there for every user, and
        // the test reads no name.
        scriptProfile(m_server, ownerUser());
        WorkspaceSideMenu menu({});
        menu.setAnimated(false);
        menu.resize(WorkspaceSideMenu::wideWidth, 700);
        menu.show();
        AccountArea* account = menu.accountArea();
        QVERIFY(account->findChild<QLabel*>(QStringLiteral("accountName"))->isVisible());
        // With animation off, the narrow state can be checked straight after the call.
        menu.toggleCollapsed();
        QVERIFY(account->isNarrow());
        QVERIFY(!account->findChild<QLabel*>(QStringLiteral("accountName"))->isVisible());
        // Each entry has to follow the menu by itself; the area being narrow would not prove that
        // its three entries are.
        for (AccountEntry* entry : {account->profileEntry(), account->supportEntry(), account->versionChangesEntry()}) {
            QVERIFY(entry->isVisible());
            QVERIFY(entry->isNarrow());
            QVERIFY(!entry->toolTip().isEmpty());   // the label, for the icon alone
        }
        // Back to wide: both the area and an entry have to leave the narrow state, so the change
        // isn't one-way.
        menu.toggleCollapsed();
        QVERIFY(!account->isNarrow());
        QVERIFY(!account->profileEntry()->isNarrow());
    }
};

ZORVEL_TEST_MAIN(WorkspaceDoorsTest)
#include "tst_workspace_doors.moc"
