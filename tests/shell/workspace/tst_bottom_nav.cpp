// The bottom bar of full-screen pages and its two tap handlers.
#include "shell/app/app_routes.h"
#include "widgets/nav/navigator.h"
#include "core/session/current_user.h"
#include "shell/workspace/app_bottom_nav.h"
#include "shell/support/support_screen.h"
#include "tests/support/page_names.h"
#include "tests/support/net_harness.h"
#include "tests/shell/workspace/workspace_test_util.h"
#include "tests/support/test_main.h"

using namespace WorkspaceTest;

namespace {
// Positions are indices into this list: for an owner, settings is 2 and support is 3.
const QStringList kOwnerItems{QStringLiteral("خانه"), QStringLiteral("ثبت فاکتور"), QStringLiteral("تنظیمات"),
                              QStringLiteral("پشتیبانی")};
// The owner's list without settings, which moves support from 3 to 2. A position therefore has a
// meaning only together with the user it was counted for.
const QStringList kStaffItems{QStringLiteral("خانه"), QStringLiteral("ثبت فاکتور"), QStringLiteral("پشتیبانی")};
} // namespace

// Each test scripts a profile on the server, lets a bar or openBottomNavTab read the user through
// the app, and checks the labels shown or the page that lands on a Navigator. The server runs for
// the whole class, while the NetApp and its container are replaced for each test, so every test
// starts its own profile load.
class BottomNavTest : public QObject {
    Q_OBJECT

private:
    StandinServer m_server;
    std::unique_ptr<NetApp> m_app;
    // A member, so that it outlives the navigators the tests build on the stack from its address.
    RouteTable m_routes = buildAppRouteTable();

    // The response is scripted before the provider is read, because the read starts the load.
    // Returns once the user has data, so code after it sees the final role.
    void loadUser(const QJsonObject& user)
    {
        scriptProfile(m_server, user);
        auto& loaded = m_app->container().read(currentUserProvider);
        QTRY_VERIFY(loaded.state().hasData());
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }
    void init()
    {
        m_server.clearScripts();
        m_app = std::make_unique<NetApp>(m_server.origin());
    }
    void cleanup()
    {
        // Deferred deletions run while the app still exists; the widgets they destroy may have
        // been built on it.
        flushDeletes();
        m_app.reset();
    }

    void itemsFollowTheUser()
    {
        scriptProfile(m_server, ownerUser());
        QList<int> taps;
        // The callback holds a reference to taps, so taps is declared before the bar and destroyed
        // after it.
        AppBottomNav bar(0, [&taps](int position) { taps << position; });
        bar.resize(600, 66);
        bar.show();
        // While the user loads: as for staff.
        QCOMPARE(bar.labels(), kStaffItems);
        // The same bar object changes from three items to four once the reply has been handled,
        // hence the retrying comparison.
        QTRY_COMPARE(bar.labels(), kOwnerItems);
        QCOMPARE(bar.count(), 4);
        click(bar.itemAt(3));
        click(bar.itemAt(0));
        QCOMPARE(taps, (QList<int>{3, 0}));
    }

    void staffGetThreeItems()
    {
        loadUser(staffUser({QStringLiteral("invoice.browse")}));
        AppBottomNav bar(0, {});
        QCOMPARE(bar.labels(), kStaffItems);
        // Three items occupy positions 0 to 2; asking for 3 gives null, not the last item.
        QVERIFY(!bar.itemAt(3));
    }

    // The same position can lead to different pages: 2 is settings for an owner and support for
    // staff. Both roles are also tried one past their last item, at 4 and at 3.
    void openBottomNavTabPushesTheItemsRoute_data()
    {
        QTest::addColumn<bool>("staff");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("opened");   // class of the pushed page; empty: nothing
        QTest::newRow("owner home") << false << 0 << "WorkspaceShell";
        QTest::newRow("owner new invoice") << false << 1 << "stand-in: ایجاد فاکتور";
        QTest::newRow("owner settings") << false << 2 << "stand-in: تنظیمات";
        QTest::newRow("owner support") << false << 3 << "SupportScreen";
        QTest::newRow("owner past the end") << false << 4 << "";
        QTest::newRow("owner negative") << false << -1 << "";
        QTest::newRow("staff new invoice") << true << 1 << "stand-in: ایجاد فاکتور";
        QTest::newRow("staff third is support") << true << 2 << "SupportScreen";
        QTest::newRow("staff past the end") << true << 3 << "";
    }
    void openBottomNavTabPushesTheItemsRoute()
    {
        QFETCH(bool, staff);
        QFETCH(int, position);
        QFETCH(QString, opened);
        loadUser(staff ? staffUser({}) : ownerUser());
        Navigator navigator(&m_routes);
        // A plain page gives the navigator a depth of 1, the baseline for telling a push from no
        // push.
        QWidget* current = navigator.push(new QWidget);
        openBottomNavTab(current, m_app->container(), position);
        // With an unknown position the depth is the whole result, as there is no pushed page to
        // name.
        if (opened.isEmpty()) {
            QCOMPARE(navigator.depth(), 1);
            return;
        }
        // Pushed on top: the current page stays below.
        QCOMPARE(navigator.depth(), 2);
        QVERIFY(navigator.contains(current));
        QCOMPARE(pageName(navigator.top()), opened);
    }

    // A user still loading counts as staff, even one who turns out to be the owner.
    void whileLoadingNoSettings()
    {
        scriptProfile(m_server, ownerUser());
        QCOMPARE(bottomNavRoutes(denyAllUser()),
                 (QStringList{QStringLiteral("/dashboard"), QStringLiteral("/add-invoice"), QStringLiteral("/support")}));
        Navigator navigator(&m_routes);
        QWidget* current = navigator.push(new QWidget);
        // Position 2 tells the two roles apart: the loading user gets support, where a loaded
        // owner would get settings.
        openBottomNavTab(current, m_app->container(), 2);   // starts the profile load
        auto& loaded = m_app->container().read(currentUserProvider);
        // Checked before anything runs the event loop, so the reply can't have been handled yet.
        QVERIFY(loaded.state().isLoading());
        QVERIFY(qobject_cast<SupportScreen*>(navigator.top()));
        QTRY_VERIFY(loaded.state().hasData());
        // Proves that support was chosen because of the loading state and not because the profile
        // was a staff one.
        QVERIFY(!loaded.state().value()->isStaff);
    }

    // A main-menu bar (the expense list's) goes through MainMenuNavigation: the position counts
    // over the items the bar shows.
    void mainMenuNavigationFollowsTheShownItems_data()
    {
        QTest::addColumn<bool>("staff");
        QTest::addColumn<QString>("opened");
        QTest::newRow("owner") << false << "stand-in: تنظیمات";
        QTest::newRow("staff") << true << "SupportScreen";
    }
    void mainMenuNavigationFollowsTheShownItems()
    {
        QFETCH(bool, staff);
        QFETCH(QString, opened);
        // The user is loaded before the expense page is built, so its bar has its final items when
        // it is clicked.
        loadUser(staff ? staffUser({}) : ownerUser());
        Navigator navigator(&m_routes);
        navigator.resize(900, 700);
        navigator.show();
        auto* expenses = navigator.pushNamed(QStringLiteral("/expense"));
        auto* bar = expenses->findChild<AppBottomNav*>();
        QVERIFY(bar);
        QCOMPARE(bar->selectedIndex(), 0);
        // One click position for both rows: the third item is settings among the owner's four and
        // support among the three for staff.
        click(bar->itemAt(2));
        QCOMPARE(navigator.depth(), 2);
        QCOMPARE(pageName(navigator.top()), opened);
    }
};

ZORVEL_TEST_MAIN(BottomNavTest)
#include "tst_bottom_nav.moc"
