// The full-screen resource list page against the stand-in: permissions,
// paging, searching, sorting, filters, refreshes, the add button, the card
// actions, export and the bottom menu.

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

using namespace listtest;
using Screen = ResourceListScreen<Gadget>;
using Area = ResourceListView::Area;

namespace {

const QString kQueryPath = QStringLiteral("/gadget");

QString value(const QList<std::pair<QString, QString>>& query, const QString& key)
{
    for (const auto& [name, text] : query) {
        if (name == key)
            return text;
    }
    return QStringLiteral("<none>");
}

QStringList cardLabels(Screen* screen, int index)
{
    QStringList labels;
    if (QWidget* card = screen->dataList()->card(index)) {
        for (QPushButton* button : card->findChildren<QPushButton*>())
            labels << button->text();
    }
    return labels;
}

StandinReply listReply(const QJsonArray& data, const std::optional<QJsonObject>& meta)
{
    QJsonObject body{{QStringLiteral("success"), true}, {QStringLiteral("data"), data}};
    if (meta)
        body.insert(QStringLiteral("meta"), *meta);
    return StandinReply::json(body);
}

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
        QTest::newRow("owner") << 0 << QStringList() << true << true << true
                               << QStringList{"پرداخت", "ویرایش", "حذف"};
        QTest::newRow("staff without keys") << 1 << QStringList() << true << false << false << QStringList();
        QTest::newRow("staff with every key") << 1 << all << true << true << true
                                              << QStringList{"پرداخت", "ویرایش", "حذف"};
        QTest::newRow("staff may only export") << 1 << QStringList{"gadget.export"} << true << false << true
                                               << QStringList();
        QTest::newRow("keys of another entity") << 1 << QStringList{"product.add", "product.update", "product.export"}
                                                << true << false << false << QStringList();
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
        if (user == 1)
            h.useStaff(permissions);
        RowAction<Gadget> pay{.label = QStringLiteral("پرداخت"),
                              .onTap = [](const Gadget&) -> QCoro::Task<void> { co_return; },
                              .permissionKey = QStringLiteral("gadget.pay")};
        auto* screen = h.show(new Screen(gadgetDefinition({.exportable = exportable, .rowActions = {pay}}), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::content));
        QTRY_COMPARE(cardLabels(screen, 0), actions);
        QCOMPARE(screen->addButton()->isVisible(), add);
        QCOMPARE(screen->exportButton()->isVisible(), exports);
        QCOMPARE(cardLabels(screen, 1), actions);
    }

    // Until the permissions arrive nothing is permitted; then the controls appear.
    void controlsAppearWhenThePermissionsArrive()
    {
        ListHarness h;
        h.seedGadgets(2);
        h.delayProfile();
        h.useStaff({QStringLiteral("gadget.add"), QStringLiteral("gadget.update"), QStringLiteral("gadget.export")});
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::content));
        QCOMPARE(screen->dataList()->cardCount(), 2);
        QVERIFY(!screen->addButton()->isVisible());
        QVERIFY(!screen->exportButton()->isVisible());
        QCOMPARE(cardLabels(screen, 0), QStringList());

        QTRY_VERIFY(screen->addButton()->isVisible());
        QVERIFY(screen->exportButton()->isVisible());
        QCOMPARE(cardLabels(screen, 0), QStringList{QStringLiteral("ویرایش")});
    }

    // ---------------------------------------------------------------- layout

    void pageChrome()
    {
        ListHarness h;
        h.seedGadgets(3);
        int taps = -1;
        ResourceScreenOptions<Gadget> options;
        options.showMainMenu = true;
        options.onMainMenuTap = [&taps](int index) { taps = index; };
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
        const QList<QAction*> entries = screen->exportMenu()->actions();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0]->text(), QStringLiteral("خروجی Excel"));
        QCOMPARE(entries[1]->text(), QStringLiteral("خروجی CSV"));
        QCOMPARE(screen->searchField()->placeholderText(), QStringLiteral("جستجو..."));
        QVERIFY(screen->filterBar());
        auto* menu = qobject_cast<AppBottomNav*>(screen->bottomNav());
        QVERIFY(menu);
        QCOMPARE(menu->selectedIndex(), 0);
        QTest::mouseClick(menu->itemAt(1), Qt::LeftButton);
        QCOMPARE(taps, 1);
        // Ten to a page.
        QCOMPARE(value(h.lastListQuery(), QStringLiteral("limit")), QStringLiteral("10"));
    }

    void withoutFiltersOrMenu()
    {
        ListHarness h;
        h.seedGadgets(1);
        auto* screen = h.show(new Screen(gadgetDefinition({.filters = false}), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::content));
        QVERIFY(!screen->filterBar());
        QVERIFY(!screen->bottomNav());
    }

    void menuWithoutHandlerDoesNothing()
    {
        ListHarness h;
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider(), {.showMainMenu = true}));
        auto* menu = qobject_cast<AppBottomNav*>(screen->bottomNav());
        QVERIFY(menu);
        QTest::mouseClick(menu->itemAt(1), Qt::LeftButton);
        QCOMPARE(h.navigator()->top(), screen);
    }

    // The engine takes its main menu from whoever installed a maker; a page
    // that asks for one without a maker shows its list all the same.
    void menuComesFromTheInstalledMaker()
    {
        ListHarness h;
        h.seedGadgets(2);
        QWidget* made = nullptr;
        const auto restore = qScopeGuard([] { installAppBottomNav(); });
        MainMenuBar::setFactory([&made](MainMenuBar::TapCallback onTap, QWidget* parent) -> QWidget* {
            auto* button = new QToolButton(parent);
            QObject::connect(button, &QToolButton::clicked, button, [onTap] { onTap(2); });
            made = button;
            return button;
        });
        int taps = -1;
        ResourceScreenOptions<Gadget> options;
        options.showMainMenu = true;
        options.onMainMenuTap = [&taps](int index) { taps = index; };
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider(), options));
        QCOMPARE(screen->bottomNav(), made);
        QCOMPARE(made->parentWidget(), screen);
        QTest::mouseClick(made, Qt::LeftButton);
        QCOMPARE(taps, 2);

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
        QTest::newRow("page 1 of 0") << 0 << QByteArray(R"({"pages":0})") << true << "صفحه 1 از 0" << false;
        QTest::newRow("no meta") << 3 << QByteArray() << false << "" << false;
        QTest::newRow("empty meta") << 3 << QByteArray("{}") << false << "" << false;
        QTest::newRow("meta without pages") << 3 << QByteArray(R"({"total":3})") << true << "صفحه 1 از 1" << false;
        QTest::newRow("more pages") << 10 << QByteArray(R"({"pages":4})") << true << "صفحه 1 از 4" << true;
    }
    void pager()
    {
        QFETCH(int, rows);
        QFETCH(QByteArray, meta);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        QFETCH(bool, next);
        ListHarness h;
        const std::optional<QJsonObject> metaMap = meta.isEmpty()
            ? std::nullopt
            : std::optional<QJsonObject>(QJsonDocument::fromJson(meta).object());
        h.standin().scriptNext(kQueryPath, 1, listReply(someRows(rows), metaMap));
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::content));
        QCOMPARE(screen->dataList()->cardCount(), rows);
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
        QVERIFY(!screen->pager()->previousButton()->isEnabled());
        QCOMPARE(screen->pager()->nextButton()->isEnabled(), next);
    }

    void pagingForwardAndBack()
    {
        ListHarness h;
        h.seedGadgets(25);
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::content));
        QCOMPARE(screen->pager()->text(), QStringLiteral("صفحه 1 از 3"));
        QTest::mouseClick(screen->pager()->nextButton(), Qt::LeftButton);
        QCOMPARE(screen->listState().page, 2);
        QTRY_COMPARE(screen->pager()->text(), QStringLiteral("صفحه 2 از 3"));
        QCOMPARE(value(h.lastListQuery(), QStringLiteral("page")), QStringLiteral("2"));
        QTest::mouseClick(screen->pager()->nextButton(), Qt::LeftButton);
        QTRY_COMPARE(screen->pager()->text(), QStringLiteral("صفحه 3 از 3"));
        QCOMPARE(screen->dataList()->cardCount(), 5);
        QVERIFY(!screen->pager()->nextButton()->isEnabled());
        // Back to a page already fetched: answered from the cache.
        const int gets = h.standin().requestCount(kQueryPath);
        QTest::mouseClick(screen->pager()->previousButton(), Qt::LeftButton);
        QCOMPARE(screen->pager()->text(), QStringLiteral("صفحه 2 از 3"));
        QCOMPARE(h.standin().requestCount(kQueryPath), gets);
    }

    void loadFailureShowsOnlyTheText()
    {
        ListHarness h;
        h.standin().failNext(kQueryPath, 1, 500, {{QStringLiteral("message"), QStringLiteral("سرور در دسترس نیست")}});
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::error));
        QCOMPARE(screen->errorLabel()->text(), QStringLiteral("خطا: سرور در دسترس نیست"));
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
        h.collection().insert(gadgetJson(QStringLiteral("تازه"), 99));
        h.standin().delayNext(kQueryPath, 1, std::chrono::milliseconds(300));
        const int gets = h.standin().requestCount(kQueryPath);
        screen->operations()->refreshResourceList();
        QCOMPARE(screen->area(), Area::content);
        QCOMPARE(screen->dataList()->cardCount(), 4);
        QTRY_COMPARE(screen->dataList()->cardCount(), 5);
        QCOMPARE(h.standin().requestCount(kQueryPath), gets + 1);

        // Another query without an answer yet shows the progress indicator.
        h.standin().delayNext(kQueryPath, 1, std::chrono::milliseconds(300));
        screen->sortBy(QStringLiteral("price"));
        QCOMPARE(screen->area(), Area::loading);
        QVERIFY(waitForArea(screen, Area::content));
    }

    // ---------------------------------------------------------------- search, sort, filters

    void searchIsSentAsTyped()
    {
        ListHarness h;
        h.seedGadgets(25);
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::content));
        screen->nextPage();
        QVERIFY(waitForArea(screen, Area::content));
        const int gets = h.standin().requestCount(kQueryPath);

        testinput::typeText(screen->searchField(), QStringLiteral("  "));
        QCoreApplication::processEvents();
        QCOMPARE(h.standin().requestCount(kQueryPath), gets); // typing alone sends nothing
        QCOMPARE(screen->listState().page, 2);
        QTest::keyClick(screen->searchField(), Qt::Key_Return);
        QCOMPARE(screen->listState().page, 1);
        QTRY_COMPARE(value(h.lastListQuery(), QStringLiteral("search")), QStringLiteral("  "));
        QCOMPARE(value(h.lastListQuery(), QStringLiteral("page")), QStringLiteral("1"));
        QVERIFY(waitForArea(screen, Area::content));

        // The clear button applies at once.
        screen->nextPage();
        QTest::mouseClick(screen->clearButton(), Qt::LeftButton);
        QCOMPARE(screen->searchField()->text(), QString());
        QCOMPARE(screen->listState().search, QString());
        QCOMPARE(screen->listState().page, 1);
        QVERIFY(waitForArea(screen, Area::content));
        QCOMPARE(screen->dataList()->cardCount(), 10);
        QCOMPARE(screen->currentListQuery(), ListQuery(1, 10, QString(), std::nullopt, true, {}));
    }

    void searchIconDoesNotApply()
    {
        ListHarness h;
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::content));
        screen->searchField()->setText(QStringLiteral("چای"));
        QTest::mouseClick(screen->searchButton(), Qt::LeftButton);
        QCOMPARE(screen->listState().search, QString());
    }

    void sortingFromTheChips()
    {
        ListHarness h;
        h.seedGadgets(25);
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::content));
        screen->nextPage();
        QVERIFY(waitForArea(screen, Area::content));
        const QList<QPushButton*> chips = screen->dataList()->sortChips();
        QCOMPARE(chips.size(), 2); // name and price; the status and note columns are not sortable
        QTest::mouseClick(chips[1], Qt::LeftButton);
        QCOMPARE(screen->listState().page, 1);
        QTRY_COMPARE(value(h.lastListQuery(), QStringLiteral("sort")), QStringLiteral("price"));
        QCOMPARE(value(h.lastListQuery(), QStringLiteral("order")), QStringLiteral("asc"));
        QVERIFY(waitForArea(screen, Area::content));
        QTest::mouseClick(screen->dataList()->sortChips()[1], Qt::LeftButton);
        QTRY_COMPARE(value(h.lastListQuery(), QStringLiteral("order")), QStringLiteral("desc"));
    }

    void filterReturnsToPageOne()
    {
        ListHarness h;
        h.seedGadgets(25);
        h.collection().insert(gadgetJson(QStringLiteral("خاموش"), 5, QStringLiteral("inactive")));
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::content));
        screen->nextPage();
        QVERIFY(waitForArea(screen, Area::content));
        QTest::mouseClick(screen->filterBar()->box(1), Qt::LeftButton);
        QCOMPARE(screen->listState().page, 1);
        QTRY_COMPARE(value(h.lastListQuery(), QStringLiteral("status")), QStringLiteral("inactive"));
        QVERIFY(waitForArea(screen, Area::content));
        QTRY_COMPARE(screen->dataList()->cardCount(), 1);
    }

    // ---------------------------------------------------------------- add

    void addButtonOpensTheCreateForm()
    {
        ListHarness h;
        h.seedGadgets(1);
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::content));
        QTest::mouseClick(screen->addButton(), Qt::LeftButton);
        auto* dialog = shownDialogOf<ResourceFormDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("افزودن کالای آزمایشی"));

        // Saved through the form: the dialog closes and the new record shows.
        testinput::typeText(dialog->form()->slot(QStringLiteral("name"))->lineEdit(), QStringLiteral("قوری"));
        QTest::mouseClick(dialog->form()->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!shownDialogOf<ResourceFormDialog>());
        QTRY_COMPARE(screen->dataList()->cardCount(), 2);
        QVERIFY(h.takeSnacks().isEmpty());
    }

    void onAddReplacesTheForm()
    {
        ListHarness h;
        int calls = 0;
        std::function<void()> engineForm;
        ResourceScreenOptions<Gadget> options;
        options.onAdd = [&](QWidget* context, AppContainer& container, std::function<void()> openCreateDialog) {
            ++calls;
            QVERIFY(context);
            QCOMPARE(&container, &h.container());
            engineForm = openCreateDialog;
        };
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider(), options));
        QVERIFY(waitForArea(screen, Area::content));
        QTest::mouseClick(screen->addButton(), Qt::LeftButton);
        QCOMPARE(calls, 1);
        QVERIFY(!shownDialogOf<ResourceFormDialog>());
        engineForm();
        QVERIFY(shownDialogOf<ResourceFormDialog>());
        shownDialogOf<ResourceFormDialog>()->close();
    }

    void openAddOnStart_data()
    {
        QTest::addColumn<bool>("withOnAdd");
        QTest::newRow("engine form") << false;
        QTest::newRow("engine form despite onAdd") << true;
    }
    void openAddOnStart()
    {
        QFETCH(bool, withOnAdd);
        ListHarness h;
        int calls = 0;
        ResourceScreenOptions<Gadget> options;
        options.openAddOnStart = true;
        if (withOnAdd)
            options.onAdd = [&calls](QWidget*, AppContainer&, std::function<void()>) { ++calls; };
        h.show(new Screen(gadgetDefinition(), gadgetProvider(), options));
        QTRY_VERIFY(shownDialogOf<ResourceFormDialog>());
        QCOMPARE(calls, 0);
        shownDialogOf<ResourceFormDialog>()->close();
    }

    // A refused save with nothing to show under a field tells the server's message.
    void refusedSaveWithoutFieldMessages_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("snack");
        QTest::newRow("empty errors") << QByteArray(R"({"message":"ثبت انجام نشد","errors":{}})") << "ثبت انجام نشد";
        QTest::newRow("errors of no field") << QByteArray(R"({"message":"کد تکراری است","errors":{"sku":["تکراری"]}})")
                                            << "کد تکراری است";
        QTest::newRow("no message either") << QByteArray(R"({"errors":{}})") << "خطا در ذخیره‌سازی";
    }
    void refusedSaveWithoutFieldMessages()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, snack);
        ListHarness h;
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::content));
        QTest::mouseClick(screen->addButton(), Qt::LeftButton);
        auto* dialog = shownDialogOf<ResourceFormDialog>();
        QVERIFY(dialog);
        h.standin().scriptNext(kQueryPath, 1, StandinReply::raw(422, body, "application/json"));
        testinput::typeText(dialog->form()->slot(QStringLiteral("name"))->lineEdit(), QStringLiteral("قوری"));
        QTest::mouseClick(dialog->form()->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!dialog->form()->isSaving());
        QVERIFY(dialog->isVisible());
        QCOMPARE(h.takeSnackTexts(), QStringList{snack});
        dialog->close();
    }

    // ---------------------------------------------------------------- card actions and export

    void deleteFromACard()
    {
        ListHarness h;
        h.seedGadgets(3);
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::content));
        QTest::mouseClick(cardButton(screen->dataList()->card(0), QStringLiteral("حذف")), Qt::LeftButton);
        QVERIFY(answerConfirmation(true));
        QTRY_COMPARE(screen->dataList()->cardCount(), 2);
        QCOMPARE(h.collection().size(), 2);
        QVERIFY(h.takeSnacks().isEmpty());
    }

    void editFromACard()
    {
        ListHarness h;
        h.seedGadgets(2);
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::content));
        QTest::mouseClick(cardButton(screen->dataList()->card(1), QStringLiteral("ویرایش")), Qt::LeftButton);
        ResourceFormDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialogOf<ResourceFormDialog>()));
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("ویرایش کالای آزمایشی"));
        QCOMPARE(dialog->form()->fieldText(QStringLiteral("name")), screen->shownRows().at(1).name);
        dialog->close();
    }

    void exportFromTheMenu_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("chooses");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("snack");
        QTest::newRow("excel") << 0 << true << "کالای آزمایشی.xlsx" << "فایل با موفقیت ذخیره شد";
        QTest::newRow("csv cancelled") << 1 << false << "کالای آزمایشی.csv" << "ذخیره‌سازی لغو شد";
    }
    void exportFromTheMenu()
    {
        QFETCH(int, entry);
        QFETCH(bool, chooses);
        QFETCH(QString, name);
        QFETCH(QString, snack);
        ListHarness h;
        h.seedGadgets(12);
        h.fileSaver().answer = chooses ? std::optional<QString>(QStringLiteral("/tmp/x")) : std::nullopt;
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::content));
        screen->nextPage();
        QVERIFY(waitForArea(screen, Area::content));
        screen->exportMenu()->actions().at(entry)->trigger();
        QTRY_COMPARE(h.fileSaver().calls, 1);
        QCOMPARE(h.fileSaver().lastName, name);
        QTRY_VERIFY(h.snacks()->isShowing());
        QCOMPARE(h.takeSnackTexts(), QStringList{snack});
        const QList<QByteArray> targets = h.targets(QStringLiteral("/gadget/export"));
        QCOMPARE(targets.size(), 1);
        QCOMPARE(targets[0], QByteArray("GET /api/v1/gadget/export?format=") + (entry == 0 ? "excel" : "csv"));
    }
};

ZORVEL_TEST_MAIN(ResourceListScreenTest)
#include "tst_resource_list_screen.moc"
