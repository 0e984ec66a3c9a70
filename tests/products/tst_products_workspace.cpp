// The owner's day with the catalogue, in the workspace against the stand-in:
// open "محصولات" from the side menu, search, sort, filter, page, add a product
// in kilograms with a brand and a category, edit it, delete it, export the
// list to Excel.
#include "products/products_feature.h"
#include "shell/app/feature_registry.h"
#include "shell/workspace/menu_group_tile.h"
#include "shell/workspace/workspace_shell.h"
#include "shell/workspace/workspace_side_menu.h"
#include "platform/fakes/fake_file_saver.h"
#include "products/products_panel.h"
#include "products/products_resource.h"
#include "resources/data_grid_table.h"
#include "resources/filter_chip_row.h"
#include "resources/resource_list_view_texts.h"
#include "resources/resource_field_slot.h"
#include "resources/resource_panel_form_dialog.h"
#include "resources/save_button.h"
#include "resources/data_grid_view.h"
#include "widgets/common/bidi_text.h"
#include "tests/products/catalog_harness.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QPushButton>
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

// Starts the row's action the way its button does (the confirmation, if any, follows).
QCoro::Task<void> startAction(ProductsPanel* panel, const QString& label, const QString& name)
{
    const QList<ProductRecord> rows = panel->shownRows();
    for (const ProductRecord& row : rows) {
        // Rows are matched by name, not by position, since sorting, searching and saving move them
        // about.
        if (row.name != name)
            continue;
        for (const auto& action : panel->offeredActions()) {
            // This is a plain function, not a coroutine: it hands over the action's own task
            // without waiting for it. The caller runs that task detached and stays free to fill in
            // the form or answer the question the action puts up.
            if (action.label == label)
                return action.onTap(row);
        }
    }
    // There is no task to return here, so a wrong label or a name not on the shown page aborts the
    // whole test program, not just the current test.
    qFatal("no action %s on %s", qPrintable(label), qPrintable(name));
}

// Presses yes or no in the confirmation once it is on screen. It looks up to 200 times with 10 ms
// between, about two seconds, and gives false if no such dialog appears, so a missing question
// fails the test instead of hanging it.
bool answer(bool yes)
{
    for (int i = 0; i < 200; ++i) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || top->objectName() != QLatin1String("resourceConfirmDialog"))
                continue;
            auto* button = top->findChild<QPushButton*>(yes ? QStringLiteral("confirmYes") : QStringLiteral("confirmNo"));
            if (!button)
                return false;
            // Returns straight after the click: the click may close and delete the dialog, and the
            // list of top-level widgets being walked could then hold a dead pointer.
            EngineTest::click(button);
            return true;
        }
        // qWait keeps the event loop running, which the detached action needs in order to show its
        // dialog at all.
        QTest::qWait(10);
    }
    return false;
}

} // namespace

class ProductsWorkspaceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before all tests. The workspace shell opens the products page through what is
    // registered here; the tests that show the panel directly do not go through the side menu.
    void initTestCase() { registerProductsFeature(FeatureRegistry::instance()); }

    // A save drops every cached page of the list, not only the query on screen:
    // the product saved while a search was shown is there once the search is cleared.
    void savedProductShowsAfterClearingTheSearch()
    {
        CatalogHarness h(QSize(1366, 800));
        auto* panel = h.show(new ProductsPanel);
        QVERIFY(waitForArea(panel, Area::content));
        QCOMPARE(panel->grid()->rowCount(), 20);

        panel->searchField()->setText(u"زعفران"_qs);
        QTest::keyClick(panel->searchField(), Qt::Key_Return);
        // One match, and the product added next does not contain the searched word. It therefore
        // cannot appear in this result and has to come from the list without a search.
        QTRY_COMPARE(panel->grid()->rowCount(), 1);

        EngineTest::click(panel->addButton());
        QPointer<ResourcePanelFormDialog> dialog = waitForTopLevel<ResourcePanelFormDialog>();
        QVERIFY(dialog);
        ResourceForm* form = dialog->form();
        TestInput::typeText(form->slot(u"name"_qs)->lineEdit(), u"گلاب دو آتشه"_qs);
        TestInput::typeText(form->slot(u"sell_price"_qs)->lineEdit(), u"90000"_qs);
        // The count covers the requests to the products path, list fetches among them, and is
        // taken before the click so that the save is measured from a known start.
        const qsizetype postsBefore = h.standin().requests(kProductsPath).size();
        EngineTest::click(form->saveButton());
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QVERIFY(!h.storedProduct(u"گلاب دو آتشه"_qs).isEmpty());
        QVERIFY(h.standin().requests(kProductsPath).size() > postsBefore);

        // A new starting point after the save, so that the save's own request does not count
        // towards the fetch expected from clearing the search.
        const qsizetype before = h.standin().requests(kProductsPath).size();
        EngineTest::click(panel->clearButton());
        QTRY_VERIFY(h.standin().requests(kProductsPath).size() > before);   // fetched, not the cached page
        QCOMPARE(value(h.lastListQuery(kProductsPath), u"search"_qs), u"<none>"_qs);
        // The new product comes first in the default order. value(0) gives an empty record while
        // the list has no rows, so the polling goes on instead of failing an index check. The page
        // still holds 20 rows, the new one included.
        QTRY_COMPARE(panel->shownRows().value(0).name, u"گلاب دو آتشه"_qs);
        QCOMPARE(panel->grid()->rowCount(), 20);
    }

    // A page whose load failed is not kept: the list opened again fetches it anew.
    void failedLoadIsFetchedAgainWhenTheListOpensAgain()
    {
        CatalogHarness h(QSize(1366, 800));
        h.standin().failNext(kProductsPath, 1, 504, {{QStringLiteral("message"), QStringLiteral("دیر شد")}});
        // Popping the page may delete the panel, hence the QPointer.
        QPointer<ProductsPanel> first = h.show(new ProductsPanel);
        QVERIFY(waitForArea(first, Area::error));
        // Counted after the error is shown, so the check below does not depend on how many
        // requests the failed load took.
        const qsizetype failed = h.standin().requests(kProductsPath).size();
        h.navigator()->pop();
        QCoreApplication::processEvents();

        auto* again = h.show(new ProductsPanel);
        QVERIFY(waitForArea(again, Area::content));
        // Exactly one more request. None would mean the failed page was reused, two would mean the
        // list was loaded twice on opening.
        QCOMPARE(h.standin().requests(kProductsPath).size(), failed + 1);
        QCOMPARE(again->grid()->rowCount(), 20);
    }

    // One long test because the steps build on each other: searching, filtering and paging each
    // put the list back as it was before the next step, and the product added later is the one
    // that is edited and deleted. The first failed check ends the run through all that follows.
    void ownersDayWithTheCatalogue()
    {
        CatalogHarness h(QSize(1366, 800));
        auto* shell = h.show(new WorkspaceShell);
        QTRY_COMPARE(shell->count(), 1);
        WorkspaceSideMenu* menu = shell->sideMenu();
        // Without the animation the group opens at once, so the click on its item does not land on
        // a row that is still moving.
        menu->setAnimated(false);
        MenuGroupTile* products = menu->tile(3);
        QTRY_VERIFY(products->isVisible());
        EngineTest::click(products->header());
        // The tile is taken by its position in the menu. This text confirms that position 3 is the
        // products group, and fails here if the menu's order changes.
        QCOMPARE(products->item()->text(), u"لیست محصولات"_qs);
        EngineTest::click(products->item());
        QCOMPARE(shell->tabTitles().last(), u"محصولات"_qs);
        auto* panel = qobject_cast<ProductsPanel*>(shell->currentPage());
        QVERIFY(panel);
        QVERIFY(waitForArea(panel, Area::content));
        QCOMPARE(panel->grid()->rowCount(), 20);
        h.saveShot(u"workspace_products"_qs);

        // Search.
        panel->searchField()->setText(u"روغن"_qs);
        QTest::keyClick(panel->searchField(), Qt::Key_Return);
        QTRY_COMPARE(panel->grid()->rowCount(), 4);
        EngineTest::click(panel->clearButton());
        QTRY_COMPARE(panel->grid()->rowCount(), 20);

        // Sort by the sell price, then the other way.
        Q_EMIT panel->grid()->sortRequested(u"sell_price"_qs);
        // The grid's signal is sent directly instead of clicking a column title. The first request
        // for a column sorts upwards, the second for the same column turns it round, so afterwards
        // it is the order that is waited for and not the sort key.
        QTRY_COMPARE(value(h.lastListQuery(kProductsPath), u"sort"_qs), u"sell_price"_qs);
        QCOMPARE(value(h.lastListQuery(kProductsPath), u"order"_qs), u"asc"_qs);
        // The server sorts by the price per smallest unit: 28 a millilitre first.
        QTRY_COMPARE(panel->shownRows().value(0).name, u"مایع ظرفشویی فله"_qs);
        Q_EMIT panel->grid()->sortRequested(u"sell_price"_qs);
        QTRY_COMPARE(value(h.lastListQuery(kProductsPath), u"order"_qs), u"desc"_qs);

        // Filter: the inactive ones.
        EngineTest::click(panel->chipRow()->control(1));
        QTRY_COMPARE(panel->grid()->rowCount(), 2);
        QCOMPARE(value(h.lastListQuery(kProductsPath), u"status"_qs), u"inactive"_qs);
        // The same chip pressed again takes the filter off, and all 20 rows of the page return.
        EngineTest::click(panel->chipRow()->control(1));
        QTRY_COMPARE(panel->grid()->rowCount(), 20);

        // What the owner reads in the list: every stock in Persian digits,
        // in the product's unit (the price column is grouped the same way).
        auto* view = panel->grid()->findChild<DataGridView*>();
        QVERIFY(view);
        QVERIFY(view->model()->rowCount() > 0);
        static const QRegularExpression latinDigit(QStringLiteral("[0-9]"));
        static const QRegularExpression persianDigit(QStringLiteral("[۰-۹]"));
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            for (const int column : {1, 2}) {
                const QString shown = withoutDirectionMarks(view->model()->index(row, column).data().toString());
                // Only the price in column 1 may be without digits; a stock in column 2 must have
                // some. A price such as "۲۵۰٬۰۰۰" passes, "250,000" fails for its Latin digits,
                // and a text with no digit of either kind is skipped.
                if (column == 1 && !shown.contains(latinDigit) && !shown.contains(persianDigit))
                    continue;   // no price
                QVERIFY2(!shown.contains(latinDigit) && shown.contains(persianDigit), qPrintable(shown));
            }
        }

        // Page.
        QCOMPARE(panel->pager()->text(), u"صفحه ۱ از ۴"_qs);
        // Four pages of 20 rows mean a catalogue of 61 to 80 products. The pager speaks in Persian
        // digits, while the query sent to the server keeps the Latin "2".
        EngineTest::click(panel->pager()->nextButton());
        QTRY_COMPARE(value(h.lastListQuery(kProductsPath), u"page"_qs), u"2"_qs);
        QTRY_COMPARE(panel->pager()->text(), u"صفحه ۲ از ۴"_qs);
        EngineTest::click(panel->pager()->previousButton());
        QTRY_COMPARE(panel->pager()->text(), u"صفحه ۱ از ۴"_qs);

        // Add honey in kilograms with a brand and a category.
        EngineTest::click(panel->addButton());
        QPointer<ResourcePanelFormDialog> dialog = waitForTopLevel<ResourcePanelFormDialog>();
        QVERIFY(dialog);
        ResourceForm* form = dialog->form();
        TestInput::typeText(form->slot(u"name"_qs)->lineEdit(), u"عسل کنار"_qs);
        TestInput::typeText(form->slot(u"sell_price"_qs)->lineEdit(), u"620000"_qs);
        TestInput::typeText(form->slot(u"current_stock"_qs)->lineEdit(), u"12.5"_qs);
        QTRY_COMPARE(form->slot(u"unit_group"_qs)->options(), ResourceFieldSlot::Options::ready);
        QVERIFY(EngineTest::chooseOption(form->slot(u"unit_group"_qs)->comboBox(), u"وزنی"_qs));
        // The unit group comes first: the choice of base units depends on it.
        QVERIFY(EngineTest::chooseOption(form->slot(u"base_unit_key"_qs)->comboBox(), u"کیلوگرم"_qs));
        QTRY_COMPARE(form->slot(u"brand"_qs)->options(), ResourceFieldSlot::Options::ready);
        QVERIFY(EngineTest::chooseOption(form->slot(u"brand"_qs)->comboBox(), u"نیک‌آوا"_qs));
        QTRY_COMPARE(form->slot(u"category"_qs)->options(), ResourceFieldSlot::Options::ready);
        QVERIFY(EngineTest::chooseOption(form->slot(u"category"_qs)->comboBox(), u"خشکبار"_qs));
        EngineTest::click(form->saveButton());
        QTRY_VERIFY(!dialog || !dialog->isVisible());   // closed (and deleted)
        QJsonObject stored = h.storedProduct(u"عسل کنار"_qs);
        // Entered per kilogram, stored per gram: 620000 / 1000 = 620 for the price and 12.5 * 1000
        // = 12500 for the stock.
        QCOMPARE(stored.value("sell_price").toDouble(), 620.0);
        QCOMPARE(stored.value("current_stock").toDouble(), 12500.0);
        QVERIFY(!stored.value("brand").toString().isEmpty());
        QVERIFY(!stored.value("category").toString().isEmpty());

        // Find it and edit its price.
        panel->searchField()->setText(u"عسل"_qs);
        QTest::keyClick(panel->searchField(), Qt::Key_Return);
        // The catalogue has another honey besides the new one, so the action below has to pick its
        // row by name.
        QTRY_COMPARE(panel->grid()->rowCount(), 2);
        runDetached(startAction(panel, u"ویرایش"_qs, u"عسل کنار"_qs), "test");
        dialog = waitForTopLevel<ResourcePanelFormDialog>();
        QVERIFY(dialog);
        form = dialog->form();
        QCOMPARE(form->fieldText(u"sell_price"_qs), u"620,000"_qs);
        QTRY_COMPARE(form->slot(u"unit_group"_qs)->options(), ResourceFieldSlot::Options::ready);
        // Created with stock: the units are fixed now.
        QVERIFY(form->slot(u"unit_group"_qs)->isLocked());
        QLineEdit* price = form->slot(u"sell_price"_qs)->lineEdit();
        // The field opens filled with "620,000". It is emptied first, because typed digits would
        // otherwise be added to the old price.
        price->selectAll();
        QTest::keyClick(price, Qt::Key_Delete);
        TestInput::typeText(price, u"650000"_qs);
        EngineTest::click(form->saveButton());
        QTRY_VERIFY(!dialog || !dialog->isVisible());   // closed (and deleted)
        stored = h.storedProduct(u"عسل کنار"_qs);
        QCOMPARE(stored.value("sell_price").toDouble(), 650.0);
        // The edit form sends a new price only in effect: the stock must come through the save
        // unchanged.
        QCOMPARE(stored.value("current_stock").toDouble(), 12500.0);
        // The lambda is called anew at each poll, so it reads the rows after the list has been
        // refreshed. While the row is missing or still has the old price it gives false and the
        // wait goes on. The price is 650 * 1000 = 650000 per kilogram.
        QTRY_VERIFY([&] {
            for (const ProductRecord& row : panel->shownRows()) {
                if (row.name == u"عسل کنار"_qs)
                    return row.sellPriceInBaseUnit() == Decimal::fromInteger(650000);
            }
            return false;
        }());

        // Delete it.
        runDetached(startAction(panel, u"حذف"_qs, u"عسل کنار"_qs), "test");
        QVERIFY(answer(true));
        // The server is checked before the grid: the product is gone from the store first, then
        // the list drops from two rows to one, the other honey.
        QTRY_VERIFY(h.storedProduct(u"عسل کنار"_qs).isEmpty());
        QTRY_COMPARE(panel->grid()->rowCount(), 1);

        // Export the list to Excel.
        FakeFileSaver& saver = *h.net().app.fakes.fileSaver;
        // The search for honey is still applied after the deletion; clearing it brings back the
        // full list before the export.
        EngineTest::click(panel->clearButton());
        QTRY_COMPARE(panel->grid()->rowCount(), 20);
        QVERIFY(panel->exportExcelButton()->isVisible());
        EngineTest::click(panel->exportExcelButton());
        QTRY_COMPARE(saver.calls, 1);
        QCOMPARE(saver.lastName, u"محصول.xlsx"_qs);
        // An .xlsx file is a ZIP archive, and those begin with the letters PK. This tells a real
        // workbook from an empty or plain text file without unpacking it.
        QVERIFY(saver.lastBytes.startsWith("PK"));
        // The notice follows the saving, so the event loop gets a moment before the notices are
        // taken, once and without polling.
        QTest::qWait(50);
        QVERIFY(h.takeSnackTexts().contains(ResourceListTexts::fileSaved));
    }
};

ZORVEL_TEST_MAIN(ProductsWorkspaceTest)
#include "tst_products_workspace.moc"
