// The full-screen resource list page against the stand-in: permissions, the
// page's chrome and bottom menu, the list area, paging and reloads.

#include "widgets/nav/route_not_found_page.h"
#include "widgets/common/page_app_bar.h"
#include "shell/workspace/app_bottom_nav.h"
#include "widgets/common/main_menu_bar.h"
#include "platform/fakes/fake_file_saver.h"
#include "resources/data_list.h"
#include "resources/filter_bar.h"
#include "resources/filter_controls.h"
#include "resources/resource_field_slot.h"
#include "resources/resource_form_dialog.h"
#include "resources/resource_list_screen.h"
#include "resources/save_button.h"
#include "tests/resources/list_fixture.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QToolButton>

using namespace ListTest;
using Screen = ResourceListScreen<Gadget>;
using Area = ResourceListView::Area;

namespace {

// The tests script, delay, fail and count list requests under this path, so it must stay the path
// that the default gadget definition asks for. With another path those hooks would touch nothing
// and the counts would not move.
const QString kQueryPath = QStringLiteral("/gadget");

// Collects the captions of the push buttons anywhere below the card, visible or not. A missing
// card gives an empty list, just as a card without buttons does, so a test that expects an empty
// list should also check that the card exists.
QStringList cardLabels(Screen* screen, int index)
{
    QStringList labels;
    if (QWidget* card = screen->dataList()->card(index)) {
        for (QPushButton* button : card->findChildren<QPushButton*>())
            labels << button->text();
    }
    return labels;
}

// Wraps rows in the success envelope of a list answer. Without a value the "meta" key is left out
// altogether, which keeps "no meta" apart from an empty meta object; the pager cases need both.
StandinReply listReply(const QJsonArray& data, const std::optional<QJsonObject>& meta)
{
    QJsonObject body{{QStringLiteral("success"), true}, {QStringLiteral("data"), data}};
    if (meta)
        body.insert(QStringLiteral("meta"), *meta);
    return StandinReply::json(body);
}

// Builds rows with predictable ids and prices: a count of 3 gives r1, r2 and r3 at 500, 1000 and
// 1500. A count of 0 gives an empty array, as the "page 1 of 0" case needs.
QJsonArray someRows(int count)
{
    QJsonArray rows;
    for (int i = 1; i <= count; ++i) {
        QJsonObject row = gadgetJson(QStringLiteral("ردیف %1").arg(i), 500.0 * i);
        row.insert(QStringLiteral("_id"), QStringLiteral("r%1").arg(i));
        rows.append(row);
    }
    return rows;
}

} // namespace

class ResourceListScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ---------------------------------------------------------------- permissions

    void permissionGating_data()
    {
        QTest::addColumn<int>("user"); // 0 owner, 1 staff with the keys given
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<bool>("exportable");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("exports");
        QTest::addColumn<QStringList>("actions");
        const QStringList all{"gadget.add", "gadget.update", "gadget.delete", "gadget.export", "gadget.pay"};
        // The expected order is part of the rule: the definition's own action comes first, then
        // edit and delete.
        QTest::newRow("owner") << 0 << QStringList() << true << true << true
                               << QStringList{"پرداخت", "ویرایش", "حذف"};
        QTest::newRow("staff without keys") << 1 << QStringList() << true << false << false << QStringList();
        QTest::newRow("staff with every key") << 1 << all << true << true << true
                                              << QStringList{"پرداخت", "ویرایش", "حذف"};
        QTest::newRow("staff may only export") << 1 << QStringList{"gadget.export"} << true << false << true
                                               << QStringList();
        // The same verbs under another entity's prefix grant nothing here, so the outcome equals
        // that of staff without keys.
        QTest::newRow("keys of another entity") << 1 << QStringList{"product.add", "product.update", "product.export"}
                                                << true << false << false << QStringList();
        // An owner needs no keys, so a missing export button here can come only from the
        // definition's exportable flag.
        QTest::newRow("not exportable") << 0 << QStringList() << false << true << false
                                        << QStringList{"پرداخت", "ویرایش", "حذف"};
    }
    void permissionGating()
    {
        QFETCH(int, user);
        QFETCH(QStringList, permissions);
        QFETCH(bool, exportable);
        QFETCH(bool, add);
        QFETCH(bool, exports);
        QFETCH(QStringList, actions);
        ListHarness h;
        h.seedGadgets(2);
        // User 0 leaves the harness as it was created, which is how the owner rows get their
        // rights. Staff keys have to be in place before the screen is shown.
        if (user == 1)
            h.useStaff(permissions);
        // This action carries a full permission key of its own, unlike edit and delete, whose keys
        // are built from the entity's prefix. The handler does nothing because only the caption is
        // looked at.
        RowAction<Gadget> pay{.label = QStringLiteral("پرداخت"),
                              .onTap = [](const Gadget&) -> QCoro::Task<void> { co_return; },
                              .permissionKey = QStringLiteral("gadget.pay")};
        auto* screen = h.show(new Screen(gadgetDefinition({.exportable = exportable, .rowActions = {pay}}), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::content));
        // The list can be there before the permissions are, so the card's buttons are polled. The
        // add and export buttons depend on the same permissions and are then read without waiting.
        QTRY_COMPARE(cardLabels(screen, 0), actions);
        QCOMPARE(screen->addButton()->isVisible(), add);
        QCOMPARE(screen->exportButton()->isVisible(), exports);
        // Permissions hold for the whole list, so the second card must offer what the first one
        // does.
        QCOMPARE(cardLabels(screen, 1), actions);
    }

    // Until the permissions arrive nothing is permitted; then the controls appear.
    void controlsAppearWhenThePermissionsArrive()
    {
        ListHarness h;
        h.seedGadgets(2);
        // Holds back the answer that carries the permissions, so that the list arrives first. It
        // has to be set before the screen is shown, or the request may already have been answered.
        h.delayProfile();
        h.useStaff({QStringLiteral("gadget.add"), QStringLiteral("gadget.update"), QStringLiteral("gadget.export")});
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider()));
        // This wait pins the moment of interest: rows are on the page while the permissions are
        // still on their way.
        QVERIFY(waitForArea(screen, Area::content));
        QCOMPARE(screen->dataList()->cardCount(), 2);
        QVERIFY(!screen->addButton()->isVisible());
        QVERIFY(!screen->exportButton()->isVisible());
        QCOMPARE(cardLabels(screen, 0), QStringList());

        // Only the first control is polled. The export button and the cards are read straight
        // after it, so they must change in the same turn as the add button.
        QTRY_VERIFY(screen->addButton()->isVisible());
        QVERIFY(screen->exportButton()->isVisible());
        // The staff member holds no delete key, so edit stands alone on the card.
        QCOMPARE(cardLabels(screen, 0), QStringList{QStringLiteral("ویرایش")});
    }

    // ---------------------------------------------------------------- layout

    void pageChrome()
    {
        ListHarness h;
        h.seedGadgets(3);
        // Starts at an index no menu item has, so a tap that never arrives cannot pass for a tap
        // on item 0.
        int taps = -1;
        ResourceScreenOptions<Gadget> options;
        options.showMainMenu = true;
        options.onMainMenuTap = [&taps](int index) { taps = index; };
        // Extra app bar controls are given as functions that receive their parent, so the screen
        // decides when each is built and the parent owns it.
        options.appBarActions = {[](QWidget* parent) {
            auto* button = new QToolButton(parent);
            button->setObjectName(QStringLiteral("featureAction"));
            return button;
        }};
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider(), options));
        QVERIFY(waitForArea(screen, Area::content));
        QCOMPARE(screen->appBar()->title(), QStringLiteral("کالای آزمایشی"));
        // The feature's control comes before the export menu.
        auto* row = qobject_cast<QHBoxLayout*>(screen->appBar()->layout());
        QVERIFY(row->indexOf(screen->appBarActions().first()) < row->indexOf(screen->exportButton()));
        // The order counts: callers and users find Excel first and CSV second.
        const QList<QAction*> entries = screen->exportMenu()->actions();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0]->text(), QStringLiteral("خروجی Excel"));
        QCOMPARE(entries[1]->text(), QStringLiteral("خروجی CSV"));
        QCOMPARE(screen->searchField()->placeholderText(), QStringLiteral("جستجو..."));
        QVERIFY(screen->filterBar());
        // The cast succeeds only while the application's own menu maker is installed, which is why
        // the test that replaces the maker puts it back.
        auto* menu = qobject_cast<AppBottomNav*>(screen->bottomNav());
        QVERIFY(menu);
        QCOMPARE(menu->selectedIndex(), 0);
        // Items count from 0, so a click on the second one must report 1 to the handler.
        QTest::mouseClick(menu->itemAt(1), Qt::LeftButton);
        QCOMPARE(taps, 1);
        // Ten to a page.
        QCOMPARE(queryValue(h.lastListQuery(), QStringLiteral("limit")), QStringLiteral("10"));
    }

    void withoutFiltersOrMenu()
    {
        ListHarness h;
        h.seedGadgets(1);
        auto* screen = h.show(new Screen(gadgetDefinition({.filters = false}), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::content));
        // Parts that are switched off are not built at all: the accessors return null rather than
        // a hidden widget, and callers have to check for that.
        QVERIFY(!screen->filterBar());
        QVERIFY(!screen->bottomNav());
    }

    // Without a handler of its own, a tap opens the item's page ("ثبت فاکتور").
    void menuWithoutHandlerOpensTheItemsPage()
    {
        ListHarness h;
        // No rows are seeded and the list is not waited for, since the menu is built together with
        // the page.
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider(), {.showMainMenu = true}));
        auto* menu = qobject_cast<AppBottomNav*>(screen->bottomNav());
        QVERIFY(menu);
        QTest::mouseClick(menu->itemAt(1), Qt::LeftButton);
        // The harness's route table has no such page: the navigator shows its not-found page.
        QTRY_VERIFY(h.navigator()->top() != screen);
        // The type shows that the route was not found, and the text, which is made from the path,
        // shows which route the tap asked for.
        auto* notFound = qobject_cast<RouteNotFoundPage*>(h.navigator()->top());
        QVERIFY(notFound);
        QCOMPARE(notFound->text(), RouteNotFoundPage::textFor(QStringLiteral("/add-invoice")));
    }

    // The engine takes its main menu from whoever installed a maker; a page
    // that asks for one without a maker shows its list all the same.
    void menuComesFromTheInstalledMaker()
    {
        ListHarness h;
        h.seedGadgets(2);
        QWidget* made = nullptr;
        // The maker is shared by the whole process, and the lambda below refers to a local
        // variable. The guard puts the application's maker back on every way out, including the
        // early return of a failed check, so later tests never call a dangling reference.
        const auto restore = qScopeGuard([] { installAppBottomNav(); });
        MainMenuBar::setFactory([&made](MainMenuBar::TapCallback onTap, QWidget* parent) -> QWidget* {
            auto* button = new QToolButton(parent);
            // Reports 2 whatever is clicked, so the handler's value can only have come through
            // this callback.
            QObject::connect(button, &QToolButton::clicked, button, [onTap] { onTap(2); });
            made = button;
            return button;
        });
        int taps = -1;
        ResourceScreenOptions<Gadget> options;
        options.showMainMenu = true;
        options.onMainMenuTap = [&taps](int index) { taps = index; };
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider(), options));
        // The maker runs while the screen is being constructed, so the pointer is already set
        // here. The button's parent is the screen, which therefore deletes it.
        QCOMPARE(screen->bottomNav(), made);
        QCOMPARE(made->parentWidget(), screen);
        QTest::mouseClick(made, Qt::LeftButton);
        QCOMPARE(taps, 2);

        // An empty function means that no maker is installed. The screen then has a null bottom
        // menu although its options ask for one, and the list still has to load.
        MainMenuBar::setFactory({});
        auto* bare = h.show(new Screen(gadgetDefinition(), gadgetProvider(), options));
        QVERIFY(!bare->bottomNav());
        QVERIFY(waitForArea(bare, Area::content));
    }

    // ---------------------------------------------------------------- list area and pager

    void pager_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QByteArray>("meta"); // "" = none
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("next");
        // Zero pages still shows the pager, reading page 1 of 0. It is hidden only when there is
        // no meta or an empty one; meta without "pages" counts as one page.
        QTest::newRow("page 1 of 0") << 0 << QByteArray(R"({"pages":0})") << true << "صفحه ۱ از ۰" << false;
        QTest::newRow("no meta") << 3 << QByteArray() << false << "" << false;
        QTest::newRow("empty meta") << 3 << QByteArray("{}") << false << "" << false;
        QTest::newRow("meta without pages") << 3 << QByteArray(R"({"total":3})") << true << "صفحه ۱ از ۱" << false;
        QTest::newRow("more pages") << 10 << QByteArray(R"({"pages":4})") << true << "صفحه ۱ از ۴" << true;
    }
    void pager()
    {
        QFETCH(int, rows);
        QFETCH(QByteArray, meta);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        QFETCH(bool, next);
        ListHarness h;
        // Empty bytes stand for no meta and must not be parsed, because parsing them would give an
        // empty object and merge this case with the "{}" one.
        const std::optional<QJsonObject> metaMap = meta.isEmpty()
            ? std::nullopt
            : std::optional<QJsonObject>(QJsonDocument::fromJson(meta).object());
        // Scripts the first list request only, so the row count and the meta can disagree freely
        // with what the server's collection holds.
        h.standin().scriptNext(kQueryPath, 1, listReply(someRows(rows), metaMap));
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::content));
        QCOMPARE(screen->dataList()->cardCount(), rows);
        // On the full-screen page an empty list is still the content area; the data list itself
        // shows the empty label.
        if (rows == 0)
            QVERIFY(screen->dataList()->emptyLabel()->isVisible());
        QCOMPARE(screen->pager()->isVisible(), shown);
        if (!shown)
            return;
        QCOMPARE(screen->pager()->text(), text);
        // Shown in a right-to-left isolate, so that it reads from the right in
        // the English interface too.
        const auto* shownText = screen->pager()->findChild<QLabel*>(QStringLiteral("pagerText"));
        QVERIFY(shownText);
        QCOMPARE(shownText->text(), QString(QChar(0x2067) + text + QChar(0x2069)));
        // The screen opens on page 1, so there is nothing to go back to in any of the rows.
        QVERIFY(!screen->pager()->previousButton()->isEnabled());
        QCOMPARE(screen->pager()->nextButton()->isEnabled(), next);
    }

    void pagingForwardAndBack()
    {
        ListHarness h;
        // At ten to a page, 25 rows make three pages holding 10, 10 and 5.
        h.seedGadgets(25);
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::content));
        QCOMPARE(screen->pager()->text(), QStringLiteral("صفحه ۱ از ۳"));
        QTest::mouseClick(screen->pager()->nextButton(), Qt::LeftButton);
        // The page in the list state changes with the click itself, while the pager's text follows
        // only when the answer is in. That is why the first is compared at once and the second is
        // polled.
        QCOMPARE(screen->listState().page, 2);
        QTRY_COMPARE(screen->pager()->text(), QStringLiteral("صفحه ۲ از ۳"));
        QCOMPARE(queryValue(h.lastListQuery(), QStringLiteral("page")), QStringLiteral("2"));
        QTest::mouseClick(screen->pager()->nextButton(), Qt::LeftButton);
        QTRY_COMPARE(screen->pager()->text(), QStringLiteral("صفحه ۳ از ۳"));
        QCOMPARE(screen->dataList()->cardCount(), 5);
        QVERIFY(!screen->pager()->nextButton()->isEnabled());
        // Back to a page already fetched: answered from the cache.
        const int gets = h.standin().requestCount(kQueryPath);
        QTest::mouseClick(screen->pager()->previousButton(), Qt::LeftButton);
        // Compared without polling: a cached page has to be shown within the click, and the
        // unchanged request count shows that the server was not asked.
        QCOMPARE(screen->pager()->text(), QStringLiteral("صفحه ۲ از ۳"));
        QCOMPARE(h.standin().requestCount(kQueryPath), gets);
    }

    void loadFailureShowsOnlyTheText()
    {
        ListHarness h;
        // Fails a single request, so the query typed further down gets an ordinary answer.
        h.standin().failNext(kQueryPath, 1, 500, {{QStringLiteral("message"), QStringLiteral("سرور در دسترس نیست")}});
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::error));
        QCOMPARE(screen->errorLabel()->text(), QStringLiteral("خطا: سرور در دسترس نیست"));
        // Without a list there is nothing to page through, but the search field and the add button
        // stay usable, so the user can get out of the error.
        QVERIFY(!screen->pager()->isVisible());
        QVERIFY(screen->searchField()->isEnabled());
        QVERIFY(screen->addButton()->isVisible());
        // A new query tries again.
        screen->searchField()->setText(QStringLiteral("x"));
        QTest::keyClick(screen->searchField(), Qt::Key_Return);
        QVERIFY(waitForArea(screen, Area::content));
    }

    void rowsStayWhileTheSameQueryReloads()
    {
        ListHarness h;
        h.seedGadgets(4);
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::content));
        // Goes straight into the server's data without telling the screen, so the fifth row can
        // appear only through a new answer.
        h.collection().insert(gadgetJson(QStringLiteral("تازه"), 99));
        // The delay leaves time to look at the page between the request and its answer.
        h.standin().delayNext(kQueryPath, 1, std::chrono::milliseconds(300));
        const int gets = h.standin().requestCount(kQueryPath);
        screen->operations()->refreshResourceList();
        // A reload of the same query keeps the old rows on view: four cards until the answer, then
        // five, for exactly one more request.
        QCOMPARE(screen->area(), Area::content);
        QCOMPARE(screen->dataList()->cardCount(), 4);
        QTRY_COMPARE(screen->dataList()->cardCount(), 5);
        QCOMPARE(h.standin().requestCount(kQueryPath), gets + 1);

        // Another query without an answer yet shows the progress indicator.
        h.standin().delayNext(kQueryPath, 1, std::chrono::milliseconds(300));
        // Sorting makes a different query. The rows on view do not belong to it, so they give way
        // to the progress indicator instead of staying.
        screen->sortBy(QStringLiteral("price"));
        QCOMPARE(screen->area(), Area::loading);
        QVERIFY(waitForArea(screen, Area::content));
    }
};

ZORVEL_TEST_MAIN(ResourceListScreenTest)
#include "tst_resource_list_screen.moc"
