// The workspace side menu: which groups a user sees, what their items open,
// and the narrow/wide and open/closed states.
#include "core/session/current_user.h"
#include "shell/workspace/menu_group_tile.h"
#include "tests/support/page_names.h"
#include "shell/app/feature_registry.h"
#include "shell/workspace/workspace_menu.h"
#include "shell/workspace/placeholder_page.h"

#include <QLabel>
#include <QScopeGuard>
#include "shell/workspace/workspace_menu.h"
#include "shell/workspace/workspace_shell.h"
#include "shell/workspace/workspace_side_menu.h"
#include "tests/support/net_harness.h"
#include "tests/shell/workspace/workspace_test_util.h"
#include "tests/support/test_main.h"

#include <QToolButton>

using namespace WorkspaceTest;

namespace {

// The order is part of the expectation, and the tests address groups by these zero-based indices:
// 2 is customers, 3 is products and 13 is settings.
const QStringList kAllGroups{
    QStringLiteral("داشبورد"), QStringLiteral("فاکتورها"),   QStringLiteral("مشتریان"),     QStringLiteral("محصولات"),
    QStringLiteral("صندوق‌ها"), QStringLiteral("بانک ها"),    QStringLiteral("خرج ها"),      QStringLiteral("چک ها"),
    QStringLiteral("گزارشات"), QStringLiteral("فاکتور خرید"), QStringLiteral("نوبت ها"),     QStringLiteral("تقویم"),
    QStringLiteral("کارمندان"), QStringLiteral("تنظیمات")};

// The labels of the groups the menu shows, in order, read from the widgets.
QStringList shownLabels(const WorkspaceSideMenu& menu)
{
    QStringList labels;
    // Tiles of groups the user may not see are expected to exist but be hidden, so they are
    // filtered out here. isHidden() looks at the tile's own flag, so the result doesn't depend on
    // whether the menu itself is on screen.
    for (auto* tile : menu.findChildren<MenuGroupTile*>())
        if (!tile->isHidden())
            labels << tile->header()->text();
    return labels;
}

} // namespace

// Most tests get a menu from menuFor, which waits for the profile, and then read the tiles or
// click them. The tests about loading and failure build the menu themselves, since they need to
// see it before or without a loaded user. The remaining ones look at the static group list or at a
// whole WorkspaceShell. Groups are addressed by index throughout, so reordering the menu affects
// many of the tests.
class SideMenuTest : public QObject {
    Q_OBJECT

private:
    StandinServer m_server;
    std::unique_ptr<NetApp> m_app;

    // A menu for `user` whose profile has arrived; taps are collected in `opened`.
    std::unique_ptr<WorkspaceSideMenu> menuFor(const QJsonObject& user, QList<WorkspaceTab>* opened = nullptr)
    {
        // Scripted before the menu exists, so that whatever first asks for the profile gets this
        // user.
        scriptProfile(m_server, user);
        // The lambda keeps the raw pointer for as long as the menu lives, so a caller that passes
        // a list must declare it before the menu. With null, taps are dropped.
        auto menu = std::make_unique<WorkspaceSideMenu>([opened](const WorkspaceTab& tab) {
            if (opened)
                opened->append(tab);
        });
        // Without animation a toggle reaches its final width at once, and tests can compare widths
        // right after a click.
        menu->setAnimated(false);
        menu->resize(220, 900);
        menu->show();
        auto& loaded = m_app->container().read(currentUserProvider);
        // QTRY_VERIFY contains a plain return, which would not compile in a function returning a
        // pointer; the lambda gives it a void function to return from. The wait ends on data and
        // on an error alike.
        [&] { QTRY_VERIFY(!loaded.state().isLoading()); }();
        return menu;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }
    void init()
    {
        // The server is shared by all tests, so responses left over from the previous one are
        // dropped before the new app can ask for anything.
        m_server.clearScripts();
        m_app = std::make_unique<NetApp>(m_server.origin());
    }
    void cleanup()
    {
        // Widgets waiting for deletion go first, while the app they were built under is still
        // there.
        flushDeletes();
        m_app.reset();
    }

    void ownerSeesTheFourteenGroupsInOrder()
    {
        auto menu = menuFor(ownerUser());
        QCOMPARE(shownLabels(*menu), kAllGroups);
        // The menu's own list of shown groups has to agree with the count of visible tiles, which
        // the line above read from the widgets.
        QCOMPARE(menu->shownGroups().size(), 14);
    }

    // The expected lists are in menu order, whatever the order of the keys. Settings needs no key
    // and therefore ends every list.
    void staffSeeWhatTheirKeysAllow_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("groups");
        const QString settings = QStringLiteral("تنظیمات");
        QTest::newRow("no keys") << QStringList{} << QStringList{settings};
        QTest::newRow("invoices and staff")
            << QStringList{QStringLiteral("invoice.browse"), QStringLiteral("staff.browse")}
            << QStringList{QStringLiteral("فاکتورها"), QStringLiteral("کارمندان"), settings};
        QTest::newRow("calendar key")
            << QStringList{QStringLiteral("callender.browse")} << QStringList{QStringLiteral("تقویم"), settings};
        // Keys are compared exactly: another spelling, a capital letter, a trailing space or a
        // missing suffix each fail to open the calendar group.
        QTest::newRow("other calendar keys")
            << QStringList{QStringLiteral("calendar.browse"), QStringLiteral("Callender.browse"),
                           QStringLiteral("callender.browse "), QStringLiteral("callender")}
            << QStringList{settings};
        // Six keys open six groups, and settings makes seven. The other seven, such as the
        // dashboard and the banks, stay hidden from staff even with all of these keys.
        QTest::newRow("every staff key")
            << QStringList{QStringLiteral("staff.browse"), QStringLiteral("callender.browse"),
                           QStringLiteral("appointment.browse"), QStringLiteral("product.browse"),
                           QStringLiteral("customer.browse"), QStringLiteral("invoice.browse")}
            << QStringList{QStringLiteral("فاکتورها"), QStringLiteral("مشتریان"), QStringLiteral("محصولات"),
                           QStringLiteral("نوبت ها"), QStringLiteral("تقویم"), QStringLiteral("کارمندان"), settings};
        // Neither the bare prefix, nor another action on the same subject, nor capitals stand in
        // for invoice.browse.
        QTest::newRow("related keys grant nothing")
            << QStringList{QStringLiteral("invoice"), QStringLiteral("invoice.update"), QStringLiteral("INVOICE.BROWSE")}
            << QStringList{settings};
    }
    void staffSeeWhatTheirKeysAllow()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, groups);
        auto menu = menuFor(staffUser(keys));
        QCOMPARE(shownLabels(*menu), groups);
    }

    // While the profile loads only the settings group shows; the rest follows its arrival.
    void groupsFollowTheProfileArrival()
    {
        // Built by hand because menuFor returns only after the load, when the state checked first
        // would already be over.
        scriptProfile(m_server, ownerUser());
        WorkspaceSideMenu menu({});
        menu.show();
        QCOMPARE(shownLabels(menu), QStringList{QStringLiteral("تنظیمات")});
        // The same menu fills up by itself, with no call from the test after the profile arrives.
        QTRY_COMPARE(shownLabels(menu), kAllGroups);
    }

    void failedProfileShowsOnlySettings()
    {
        m_server.failNext(kProfile, 1, 500);
        WorkspaceSideMenu menu({});
        menu.show();
        auto& loaded = m_app->container().read(currentUserProvider);
        // Waiting for the error matters: the loading menu also shows just settings, so an earlier
        // check would pass without testing the failure.
        QTRY_VERIFY(loaded.state().hasError());
        QCOMPARE(shownLabels(menu), QStringList{QStringLiteral("تنظیمات")});
    }

    // Each item opens its own tab title and a new instance of its page.
    void itemsOpenTheirPanels_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("itemLabel");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("page");
        // A row's place in the table is the index of its group, as the counter below numbers them
        // from 0: customers gets 2 and settings gets 13. A new or moved group needs its row at the
        // same place.
        const struct {
            const char* item;
            const char* title;
            const char* page;
        } rows[] = {
            {"نمای کلی", "داشبورد", "stand-in: داشبورد"},
            {"لیست فاکتورها", "فاکتورها", "stand-in: فاکتورها"},
            {"لیست مشتریان", "مشتریان", "stand-in: مشتریان"},
            {"لیست محصولات", "محصولات", "stand-in: محصولات"},
            {"لیست صندوق‌ها", "صندوق‌ها", "stand-in: صندوق‌ها"},
            {"لیست بانک ها", "بانک ها", "stand-in: بانک ها"},
            {"لیست خرج ها", "خرج ها", "stand-in: خرج ها"},
            {"لیست چک ها", "چک ها", "stand-in: چک ها"},
            {"لیست گزارشات", "گزارشات", "stand-in: گزارشات"},
            {"لیست فاکتور خرید", "فاکتور خرید", "stand-in: فاکتور خرید"},
            {"لیست نوبت ها", "نوبت ها", "stand-in: نوبت ها"},
            {"تقویم", "تقویم", "stand-in: تقویم"},
            {"لیست کارمندان", "کارمندان", "stand-in: کارمندان"},
            {"تنظیمات", "تنظیمات", "stand-in: تنظیمات"},
        };
        int group = 0;
        for (const auto& row : rows) {
            // The item text also serves as the name of the data row, so it has to stay unique
            // within the table.
            QTest::newRow(row.item) << group++ << QString::fromUtf8(row.item) << QString::fromUtf8(row.title)
                                    << QString::fromUtf8(row.page);
        }
    }
    void itemsOpenTheirPanels()
    {
        QFETCH(int, group);
        QFETCH(QString, itemLabel);
        QFETCH(QString, title);
        QFETCH(QString, page);
        QList<WorkspaceTab> opened;
        // Declared before the menu, whose callback points at it.
        auto menu = menuFor(ownerUser(), &opened);
        auto* tile = menu->tile(group);
        QCOMPARE(tile->item()->text(), itemLabel);
        // The item of a closed group is not visible and can't be clicked, so the header has to
        // open the group first.
        click(tile->header());
        QVERIFY(tile->item()->isVisible());
        click(tile->item());
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].title(), title);
        // The pages come without a parent, so the test owns them. Both are kept alive at once: had
        // the first been deleted, the second could have been given the same address and the
        // comparison below would mean nothing.
        std::unique_ptr<QWidget> first(opened[0].createPage());
        std::unique_ptr<QWidget> second(opened[0].createPage());
        QCOMPARE(pageName(first.get()), page);
        QVERIFY(first.get() != second.get());
    }

    // A feature's registered panel replaces the group's stand-in; the group is
    // found by its id, whatever its label.
    void registeredPanelReplacesTheStandIn()
    {
        FeatureRegistry::instance().setWorkspacePanel(MenuId::Customers, [] {
            auto* page = new QLabel;
            page->setObjectName(QStringLiteral("registeredCustomers"));
            return page;
        });
        // A failing QCOMPARE returns from the function at once; the guard clears the registry on
        // that path too.
        const auto restore = qScopeGuard([] { FeatureRegistry::instance().clear(); });
        // Read straight from the static list, so neither a menu nor a loaded user takes part.
        const WorkspaceMenuGroup& group = WorkspaceMenu::groups().at(2);
        QCOMPARE(group.id, QStringLiteral("customers"));
        std::unique_ptr<QWidget> page(group.tab().createPage());
        QCOMPARE(page->objectName(), QStringLiteral("registeredCustomers"));
        std::unique_ptr<QWidget> other(WorkspaceMenu::groups().at(3).tab().createPage());
        QVERIFY(qobject_cast<PlaceholderPage*>(other.get()));
    }

    // Two taps on "لیست مشتریان" in the workspace: two tabs, the second selected.
    void twoTapsOpenTwoTabs()
    {
        scriptProfile(m_server, ownerUser());
        WorkspaceShell shell;
        shell.resize(1200, 800);
        shell.show();
        // The first tab depends on the profile; clicking before it is there could change the order
        // of the tabs compared below.
        QTRY_COMPARE(shell.count(), 1);   // the dashboard
        auto* menu = shell.sideMenu();
        menu->setAnimated(false);
        auto* customers = menu->tile(2);
        click(customers->header());
        click(customers->item());
        click(customers->item());
        QCOMPARE(shell.tabTitles(), (QStringList{QStringLiteral("داشبورد"), QStringLiteral("مشتریان"),
                                                 QStringLiteral("مشتریان")}));
        // Tabs are counted from 0: the dashboard is 0, the two customer tabs are 1 and 2.
        QCOMPARE(shell.selectedIndex(), 2);
        QCOMPARE(pageName(shell.currentPage()), QStringLiteral("stand-in: مشتریان"));
    }

    // Whether a group is open and whether its item is visible are two separate facts: the item
    // shows only when the group is open and the menu is wide. The test takes two groups through
    // narrow and wide to keep the two apart.
    void openFlagsSurviveNarrowing()
    {
        auto menu = menuFor(ownerUser());
        QCOMPARE(menu->width(), WorkspaceSideMenu::wideWidth);
        for (int group = 0; group < 14; ++group)
            QVERIFY(!menu->isGroupOpen(group));   // every group starts closed

        auto* customers = menu->tile(2);
        auto* products = menu->tile(3);
        click(customers->header());
        QVERIFY(menu->isGroupOpen(2));
        QVERIFY(customers->item()->isVisible());

        click(menu->toggleButton());
        QVERIFY(menu->isCollapsed());
        QCOMPARE(menu->width(), WorkspaceSideMenu::narrowWidth);
        QVERIFY(!customers->item()->isVisible());   // items hide while narrow
        QVERIFY(customers->header()->isNarrow());
        QVERIFY(menu->isGroupOpen(2));

        // A header tapped while narrow flips its flag all the same.
        click(products->header());
        // Customers was opened while wide and products while narrow; both flags are now set,
        // though neither item is visible.
        QVERIFY(menu->isGroupOpen(3));
        QVERIFY(!products->item()->isVisible());

        // Widening needs no further header taps: both items return from their flags alone,
        // including the one opened while narrow.
        click(menu->toggleButton());
        QCOMPARE(menu->width(), WorkspaceSideMenu::wideWidth);
        QVERIFY(customers->item()->isVisible());
        QVERIFY(products->item()->isVisible());

        click(customers->header());
        QVERIFY(!menu->isGroupOpen(2));
        QVERIFY(!customers->item()->isVisible());
        // The tile shrinks when its layout is next processed, not within the click, so the height
        // is polled.
        QTRY_COMPARE(customers->height(), customers->header()->height());   // a hidden item takes no space
    }

    // The only test here that runs with animation, which menuFor switched off while the menu was
    // being set up.
    void widthAnimatesToItsTarget()
    {
        auto menu = menuFor(ownerUser());
        menu->setAnimated(true);
        menu->toggleCollapsed();
        // The target changes within the call, while the width itself is still on its way; that is
        // why only the width is waited for.
        QCOMPARE(menu->targetWidth(), WorkspaceSideMenu::narrowWidth);
        QTRY_COMPARE(menu->width(), WorkspaceSideMenu::narrowWidth);
        // Toggled again from the narrow end, so the animation is also seen running in the widening
        // direction.
        menu->toggleCollapsed();
        QTRY_COMPARE(menu->width(), WorkspaceSideMenu::wideWidth);
    }

    // Groups 2 and 10, 3 and 13, 11 and 12 share an icon; every other icon is the group's own.
    void iconsDifferExceptThePairs()
    {
        const auto& groups = WorkspaceMenu::groups();
        // Zero-based, unlike the numbers in the comment above: {1, 9} stands for groups 2 and 10.
        // The smaller index comes first in each pair, because the loops below look pairs up with i
        // < j and would not find {9, 1}.
        const QList<QPair<int, int>> shared{{1, 9}, {2, 12}, {10, 11}};
        for (int i = 0; i < groups.size(); ++i) {
            for (int j = i + 1; j < groups.size(); ++j) {
                const bool pair = shared.contains({i, j});
                // The check works both ways: a listed pair with different icons fails, and so does
                // an unlisted pair with the same icon. The message names the two labels.
                QVERIFY2((groups[i].icon == groups[j].icon) == pair,
                         qPrintable(QStringLiteral("%1 / %2").arg(groups[i].label, groups[j].label)));
            }
        }
    }
};

ZORVEL_TEST_MAIN(SideMenuTest)
#include "tst_side_menu.moc"
