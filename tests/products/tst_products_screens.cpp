// The product, brand and category screens against the stand-in: the
// workspace panel lists, searches and creates a product in kilograms with a
// brand and category; the row actions open their screens; the variants
// dialog refreshes the list when it closes; the attributes entry follows the
// permission; the brand and category pages carry the main menu.
#include "widgets/nav/navigator.h"
#include "shell/workspace/app_bottom_nav.h"
#include "products/brands_screen.h"
#include "products/categories_screen.h"
#include "products/product_large_dialog.h"
#include "products/product_list_hooks.h"
#include "products/stock_adjustment.h"
#include "products/stock_history.h"
#include "products/stock_texts.h"
#include "products/variants_browser.h"
#include "products/product_texts.h"
#include "products/products_panel.h"
#include "products/products_resource.h"
#include "products/products_screen.h"
#include "widgets/common/page_app_bar.h"
#include "resources/data_grid_table.h"
#include "resources/filter_chip_row.h"
#include "resources/resource_field_slot.h"
#include "resources/resource_panel_form_dialog.h"
#include "resources/save_button.h"
#include "tests/products/catalog_harness.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

using namespace CatalogTest;
using Area = ResourceListView::Area;

namespace {

QString value(const QList<std::pair<QString, QString>>& query, const QString& key)
{
    for (const auto& [name, text] : query) {
        if (name == key)
            return text;
    }
    return QStringLiteral("<none>");
}

// Runs a row action as a tap on its button does.
bool tapAction(ResourceListPresenter<ProductRecord, ResourcePanelView>* list, const QString& label, int row)
{
    // The rows are read once, before the action runs, so the index means the list as it was shown
    // at the moment of the tap, even if the action changes the list.
    const QList<ProductRecord> rows = list->shownRows();
    for (const auto& action : list->offeredActions()) {
        // An unknown label and a row past the end both end in false instead of a crash, which is
        // why callers wrap the call in QVERIFY. With one row shown, row 0 passes and row 1 does
        // not.
        if (action.label == label && row < rows.size()) {
            await(action.onTap(rows.at(row)));
            return true;
        }
    }
    return false;
}

// Counts the recorded signals whose first argument is the address of productsProvider. Signals for
// other providers are left out: of three recorded signals with one for the product list, the
// result is 1. The argument can be read back as a const void* because init() registers that type.
int invalidations(const QSignalSpy& spy)
{
    int count = 0;
    for (const QList<QVariant>& arguments : spy) {
        if (arguments.at(0).value<const void*>() == &productsProvider)
            ++count;
    }
    return count;
}

// Looks through the rows on the shown page, not the whole catalogue, and gives the first match by
// exact name. -1 means the name is not on the page, so check it before using it as an index.
int productRow(const ResourcePanel<ProductRecord>* list, const QString& name)
{
    const QList<ProductRecord> rows = list->shownRows();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].name == name)
            return i;
    }
    return -1;
}

} // namespace

class ProductsScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QSignalSpy stores arguments as QVariants by their meta type, and AppContainer::invalidated
    // carries a const void*. Qt Test calls init() before every test function and data row;
    // registering the same type again changes nothing.
    void init() { qRegisterMetaType<const void*>(); }

    // The owner opens the panel, searches, and adds rice in kilograms with a brand and a category.
    void panelListsSearchesAndCreates()
    {
        CatalogHarness h;
        auto* panel = h.show(new ProductsPanel);
        QVERIFY(waitForArea(panel, Area::content));
        // A full page: the grid holds as many rows as the limit sent in the query. The count is
        // meaningful only after the content area is up, since the first load is asynchronous.
        QCOMPARE(panel->grid()->rowCount(), 20);
        QCOMPARE(value(h.lastListQuery(kProductsPath), u"limit"_qs), u"20"_qs);
        QVERIFY(panel->chipRow());
        h.saveShot(u"products_panel"_qs);

        panel->searchField()->setText(u"برنج"_qs);
        QTest::keyClick(panel->searchField(), Qt::Key_Return);
        // Three products match before the new one is added. The search stays applied through the
        // save, so the same grid must show four at the end.
        QTRY_COMPARE(panel->grid()->rowCount(), 3);
        QCOMPARE(value(h.lastListQuery(kProductsPath), u"search"_qs), u"برنج"_qs);

        QTRY_VERIFY(panel->addButton()->isVisible());
        QCOMPARE(panel->addButton()->text(), u"افزودن محصول"_qs);
        EngineTest::click(panel->addButton());
        // The dialog may be deleted when it closes. QPointer turns null then, which lets the wait
        // after the save test it without touching a dead object.
        QPointer<ResourcePanelFormDialog> dialog = waitForTopLevel<ResourcePanelFormDialog>();
        QVERIFY(dialog);
        ResourceForm* form = dialog->form();
        QCOMPARE(dialog->titleLabel()->text(), u"افزودن محصول"_qs);
        QVERIFY(form->slot(u"current_stock"_qs)->isShown());
        // The base unit has no meaning until a unit group is chosen, so its field starts hidden.
        // It is checked again right after the group is picked.
        QVERIFY(!form->slot(u"base_unit_key"_qs)->isShown());

        TestInput::typeText(form->slot(u"name"_qs)->lineEdit(), u"برنج نیم‌دانه"_qs);
        TestInput::typeText(form->slot(u"sell_price"_qs)->lineEdit(), u"95000"_qs);
        TestInput::typeText(form->slot(u"buy_price"_qs)->lineEdit(), u"81000"_qs);
        TestInput::typeText(form->slot(u"current_stock"_qs)->lineEdit(), u"40.5"_qs);
        // The options arrive from the server after the form opens. Choosing before the slot is
        // ready would search a list that is not filled yet; brand and category are waited for in
        // the same way.
        QTRY_COMPARE(form->slot(u"unit_group"_qs)->options(), ResourceFieldSlot::Options::ready);
        QVERIFY(EngineTest::chooseOption(form->slot(u"unit_group"_qs)->comboBox(), u"وزنی"_qs));
        QVERIFY(form->slot(u"base_unit_key"_qs)->isShown());
        QVERIFY(EngineTest::chooseOption(form->slot(u"base_unit_key"_qs)->comboBox(), u"کیلوگرم"_qs));
        QTRY_COMPARE(form->slot(u"brand"_qs)->options(), ResourceFieldSlot::Options::ready);
        QVERIFY(EngineTest::chooseOption(form->slot(u"brand"_qs)->comboBox(), u"دشت طلایی"_qs));
        QTRY_COMPARE(form->slot(u"category"_qs)->options(), ResourceFieldSlot::Options::ready);
        QVERIFY(EngineTest::chooseOption(form->slot(u"category"_qs)->comboBox(), u"برنج و حبوبات"_qs));
        // The field groups the thousands as the price is typed: the keys 95000 leave "95,000" in
        // it. The save has to turn that text back into a number.
        QCOMPARE(form->fieldText(u"sell_price"_qs), u"95,000"_qs);
        h.saveShot(u"product_form"_qs, dialog);

        EngineTest::click(form->saveButton());
        QTRY_VERIFY(!dialog || !dialog->isVisible());   // closed (and deleted)
        const QJsonObject stored = h.storedProduct(u"برنج نیم‌دانه"_qs);
        QCOMPARE(stored.value("unit_group").toString(), u"weight"_qs);
        QCOMPARE(stored.value("base_unit_key").toString(), u"kg"_qs);
        // The form takes amounts per kilogram, the server keeps them per gram. 95000 / 1000 = 95
        // and 81000 / 1000 = 81 for the prices, while the stock goes the other way: 40.5 * 1000 =
        // 40500.
        QCOMPARE(stored.value("sell_price").toDouble(), 95.0);
        QCOMPARE(stored.value("buy_price").toDouble(), 81.0);
        QCOMPARE(stored.value("current_stock").toDouble(), 40500.0);
        // The expected brand and category are read from a product already in the catalogue that
        // has the same two, so the test does not depend on the values the server uses for them.
        // Changing that product's brand or category in the test data breaks this check.
        QCOMPARE(stored.value("brand").toString(), h.storedProduct(u"برنج طارم هاشمی"_qs).value("brand").toString());
        QCOMPARE(stored.value("category").toString(), h.storedProduct(u"برنج طارم هاشمی"_qs).value("category").toString());
        // The list is fetched again and shows it per kilogram.
        QTRY_COMPARE(panel->grid()->rowCount(), 4);
        // The row is looked up by name because the place of a new product depends on the list's
        // order.
        const int row = productRow(panel, u"برنج نیم‌دانه"_qs);
        QVERIFY(row >= 0);
        const ProductRecord created = panel->shownRows().at(row);
        // The way back from grams to kilograms: 40500 / 1000 = 40.5 for the stock and 95 * 1000 =
        // 95000 for the price. The price is compared as decimal text, so no rounding of a double
        // can hide a difference.
        QCOMPARE(created.stockDisplayText(), u"40.5 کیلوگرم"_qs);
        QCOMPARE(created.sellPriceInBaseUnit()->toString(), u"95000"_qs);
        QVERIFY(created.hasUnitHistory);
    }

    // The edit form of a product with unit history locks its group and base unit.
    void editLocksTheUnitsOfAProductWithHistory()
    {
        CatalogHarness h;
        auto* panel = h.show(new ProductsPanel);
        QVERIFY(waitForArea(panel, Area::content));
        // The search leaves a single row, which makes index 0 below certain to be the wanted
        // product.
        panel->applySearch(u"برنج طارم"_qs);
        QTRY_COMPARE(panel->grid()->rowCount(), 1);
        QVERIFY(tapAction(panel, u"ویرایش"_qs, 0));
        auto* dialog = waitForTopLevel<ResourcePanelFormDialog>();
        QVERIFY(dialog);
        ResourceForm* form = dialog->form();
        // The locks and the selected unit are read only after the options are in, because the
        // combo box can show a unit's caption only once it holds that option.
        QTRY_COMPARE(form->slot(u"unit_group"_qs)->options(), ResourceFieldSlot::Options::ready);
        QVERIFY(form->slot(u"unit_group"_qs)->isLocked());
        QVERIFY(form->slot(u"base_unit_key"_qs)->isLocked());
        // The stock field belongs to adding a product; for one that exists, the stock is changed
        // through its own row action instead.
        QVERIFY(!form->slot(u"current_stock"_qs)->isShown());
        QCOMPARE(form->fieldText(u"sell_price"_qs), u"189,000"_qs);
        QCOMPARE(form->slot(u"base_unit_key"_qs)->comboBox()->currentText(), u"کیلوگرم"_qs);
        h.saveShot(u"product_edit_locked"_qs, dialog);
        dialog->close();
    }

    // Closing the variants dialog refreshes every page of the product list.
    void variantsDialogRefreshesTheListWhenItCloses()
    {
        CatalogHarness h;
        auto* panel = h.show(new ProductsPanel);
        QVERIFY(waitForArea(panel, Area::content));
        // The spy and the request count start after the first load, so the signals and fetches of
        // opening the panel are not mistaken for the refresh.
        QSignalSpy spy(&h.container(), &AppContainer::invalidated);
        const int fetches = h.standin().requestCount(kProductsPath);
        QVERIFY(tapAction(panel, ProductTexts::variantsAction, 0));
        auto* dialog = waitForTopLevel<ProductLargeDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->size(), QSize(960, 720));
        auto* view = dialog->findChild<ProductVariantsBrowser*>();
        QVERIFY(view);
        QCOMPARE(view->product().name, panel->shownRows().at(0).name);
        QCOMPARE(dialog->findChild<QLabel*>(u"productLargeDialogTitle"_qs)->text(),
                 QString(StockTexts::variantsOf + panel->shownRows().at(0).name));
        // Still zero while the dialog is open: this ties the single invalidation counted below to
        // the closing, not to the opening.
        QCOMPARE(invalidations(spy), 0);
        h.saveShot(u"product_variants_dialog"_qs, dialog);
        EngineTest::click(dialog->closeButton());
        // Exactly one invalidation, then at least one more request. The invalidation alone would
        // not show that the panel fetches its list again.
        QTRY_COMPARE(invalidations(spy), 1);
        QTRY_VERIFY(h.standin().requestCount(kProductsPath) > fetches);
    }

    void largeDialogSize_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("dialog");
        // The dialog wants 960 by 720 and keeps 48 pixels of the window free in each direction,
        // width and height apart. A window of 1008 by 768 just fits it; at 1000 by 900 the width
        // drops to 1000 - 48 = 952 and the height stays 720; at 1400 by 700 the height drops to
        // 652.
        QTest::newRow("roomy") << QSize(1280, 800) << QSize(960, 720);
        QTest::newRow("exactly enough") << QSize(1008, 768) << QSize(960, 720);
        QTest::newRow("narrow") << QSize(1000, 900) << QSize(952, 720);
        QTest::newRow("low") << QSize(1400, 700) << QSize(960, 652);
        QTest::newRow("small") << QSize(800, 600) << QSize(752, 552);
    }
    void largeDialogSize()
    {
        QFETCH(QSize, window);
        QTEST(ProductLargeDialog::sizeFor(window), "dialog");
    }

    // The stock adjustment and the stock history show the product and its stock per base unit.
    void stockActionsShowTheProduct_data()
    {
        QTest::addColumn<QString>("action");
        // The column holds the action's label, which serves twice: it finds the action in the row
        // and later picks which of the two dialogs to expect.
        QTest::newRow("adjust") << ProductTexts::adjustStockAction;
        QTest::newRow("history") << ProductTexts::stockHistoryAction;
    }
    void stockActionsShowTheProduct()
    {
        QFETCH(QString, action);
        CatalogHarness h;
        auto* panel = h.show(new ProductsPanel);
        QVERIFY(waitForArea(panel, Area::content));
        panel->applySearch(u"پنیر لیقوان"_qs);
        QTRY_COMPARE(panel->grid()->rowCount(), 1);
        QSignalSpy spy(&h.container(), &AppContainer::invalidated);
        QVERIFY(tapAction(panel, action, 0));
        QDialog* dialog = nullptr;
        if (action == ProductTexts::adjustStockAction) {
            auto* adjust = waitForTopLevel<StockAdjustmentDialog>();
            QVERIFY(adjust);
            QCOMPARE(adjust->titleLabel()->text(), u"اصلاح موجودی — پنیر لیقوان"_qs);
            QCOMPARE(adjust->stockLabel()->text(), u"موجودی فعلی: 6.75 کیلوگرم (بر حسب واحد پایه)"_qs);
            dialog = adjust;
        } else {
            auto* history = waitForTopLevel<StockAdjustmentHistory>();
            QVERIFY(history);
            QCOMPARE(history->heading()->text(), QString(StockTexts::historyHeading + u"پنیر لیقوان"_qs));
            dialog = history;
        }
        // Both dialogs are left through reject(), the cancelling way out, so this also covers an
        // adjustment that was opened and given up.
        dialog->reject();
        // Nothing was adjusted: the list stays as it is.
        QCOMPARE(invalidations(spy), 0);
    }

    // The attributes entry follows "product_attribute.browse".
    void attributesEntry_data()
    {
        QTest::addColumn<bool>("panel");
        QTest::addColumn<QStringList>("permissions");   // "owner": the owner
        QTest::addColumn<bool>("shown");
        // Three sets of permissions in two places give six rows. The place is part of the row's
        // name, so a failure says whether the panel or the page is at fault.
        for (const bool panel : {true, false}) {
            const char* where = panel ? "panel" : "page";
            QTest::addRow("%s owner", where) << panel << QStringList{"owner"} << true;
            QTest::addRow("%s staff with the key", where) << panel << QStringList{"product.browse", "product_attribute.browse"} << true;
            QTest::addRow("%s staff without it", where) << panel << QStringList{"product.browse", "product.update"} << false;
        }
    }
    void attributesEntry()
    {
        QFETCH(bool, panel);
        QFETCH(QStringList, permissions);
        QFETCH(bool, shown);
        CatalogHarness h;
        // "owner" is a marker of this table, not a permission: the harness starts as the owner,
        // and only the other rows switch to staff. The switch comes before the list is built, so
        // the list is created under the permissions being tested.
        if (permissions != QStringList{QStringLiteral("owner")})
            h.useStaff(permissions);
        QWidget* button = nullptr;
        QWidget* engines = nullptr;   // the engine's own button in the same bar
        ResourceListView* list = nullptr;
        if (panel) {
            auto* products = h.show(new ProductsPanel);
            list = products;
            button = products->toolbarExtras().value(0);
            engines = products->exportExcelButton();
        } else {
            auto* products = h.show(new ProductsScreen);
            list = products;
            button = products->appBarActions().value(0);
            engines = products->exportButton();
        }
        QVERIFY(waitForArea(list, Area::content));
        // The entry exists even for staff without the permission; it is hidden, not left out.
        // value(0) gives null for an empty list, which stops the test here instead of at a later
        // use.
        QVERIFY(button);
        QTRY_COMPARE(button->isVisible(), shown);
        if (!shown)
            return;
        // The entry is one of the engine's ready-made bar buttons: it looks like
        // the export button beside it and is reachable from the keyboard.
        for (const char* look : {"variant", "toolbarButton", "iconButton"})
            QCOMPARE(button->property(look), engines->property(look));
        // Only the heights are compared, as the width follows each button's own text or icon.
        QCOMPARE(button->sizeHint().height(), engines->sizeHint().height());
        QVERIFY(button->focusPolicy() & Qt::TabFocus);
        if (panel) {
            QCOMPARE(qobject_cast<QPushButton*>(button)->text(), u"ویژگی‌های محصول"_qs);
            EngineTest::click(button);
            auto* dialog = waitForTopLevel<ProductLargeDialog>();
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), u"ویژگی‌های محصول"_qs);
            dialog->close();
        } else {
            // In the page's bar the caption is given by the tooltip and the accessible name, where
            // the panel's button carries it as text. The page also opens the attributes as a
            // pushed page, not as a dialog.
            QCOMPARE(button->toolTip(), u"ویژگی‌های محصول"_qs);
            QCOMPARE(button->accessibleName(), u"ویژگی‌های محصول"_qs);
            EngineTest::click(button);
            QTRY_VERIFY(qobject_cast<PageFrame*>(h.navigator()->top()));
        }
    }

    // The page pushes the variants browser and refreshes nothing when it comes back.
    void pagePushesTheVariantsBrowser()
    {
        CatalogHarness h;
        auto* screen = h.show(new ProductsScreen);
        QVERIFY(waitForArea(screen, Area::content));
        QCOMPARE(screen->appBar()->title(), u"محصول"_qs);
        QVERIFY(!screen->bottomNav());
        h.saveShot(u"products_page"_qs);
        QSignalSpy spy(&h.container(), &AppContainer::invalidated);
        const QList<ProductRecord> rows = screen->shownRows();
        QVERIFY(!rows.isEmpty());
        bool tapped = false;
        // tapAction() takes the presenter of a panel, so the screen's actions are walked here. The
        // flag matters: without it a missing action would leave the loop quietly and the failure
        // would show up later as a wrong page.
        for (const auto& action : screen->offeredActions()) {
            if (action.label == ProductTexts::variantsAction) {
                await(action.onTap(rows.first()));
                tapped = true;
            }
        }
        QVERIFY(tapped);
        auto* page = qobject_cast<PageFrame*>(h.navigator()->top());
        QVERIFY(page);
        QCOMPARE(page->findChild<PageAppBar*>()->title(), QString(StockTexts::variantsOf + rows.first().name));
        QVERIFY(h.navigator()->pop());
        // Lets work queued by the pop run first. An invalidation that came late would otherwise be
        // missed by the zero count below.
        QCoreApplication::processEvents();
        QCOMPARE(h.navigator()->top(), screen);
        QCOMPARE(invalidations(spy), 0);
    }

    // The brand and category pages: their titles, the main menu and its routes.
    void brandAndCategoryPages_data()
    {
        QTest::addColumn<bool>("brands");
        QTest::addColumn<QString>("title");
        QTest::newRow("brands") << true << u"برندها"_qs;
        QTest::newRow("categories") << false << u"دسته بندی"_qs;
    }
    void brandAndCategoryPages()
    {
        QFETCH(bool, brands);
        CatalogHarness h;
        h.routes().add(u"/support"_qs, [](const QVariant&) { return ScreenHarness::standInPage(u"/support"_qs); });
        // The two branches have unrelated pointer types, so both are cast to their common base;
        // the conditional expression would not compile otherwise.
        ResourceScreenView* page = brands ? static_cast<ResourceScreenView*>(h.show(new BrandsScreen))
                                          : static_cast<ResourceScreenView*>(h.show(new CategoriesScreen));
        QVERIFY(waitForArea(page, Area::content));
        QTEST(page->appBar()->title(), "title");
        QVERIFY(!page->filterBar());
        auto* menu = qobject_cast<AppBottomNav*>(page->bottomNav());
        QVERIFY(menu);
        QTRY_COMPARE(menu->count(), 4);
        QCOMPARE(menu->selectedIndex(), 0);
        h.saveShot(brands ? u"brands_page"_qs : u"categories_page"_qs);
        // Index 3 is the last of the four entries. The page itself counts as entry 0, so this tap
        // has to leave it.
        EngineTest::click(menu->itemAt(3));
        QTRY_COMPARE(h.topStandIn(), u"/support"_qs);
    }
};

ZORVEL_TEST_MAIN(ProductsScreensTest)
#include "tst_products_screens.moc"
