// The workspace panel of a resource against the stand-in: its toolbar and
// permissions, the empty state, the pager, the grid's double-click, search
// and filter chips.

#include "core/prefs/shortcut_table.h"
#include "platform/fakes/fake_file_saver.h"
#include "resources/data_grid_table.h"
#include "resources/filter_chip_row.h"
#include "resources/resource_panel.h"
#include "resources/resource_form.h"
#include "resources/resource_field_slot.h"
#include "resources/resource_panel_form_dialog.h"
#include "tests/resources/list_fixture.h"
#include "tests/support/test_main.h"
#include "widgets/common/shortcut_keys.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace ListTest;
using Panel = ResourcePanel<Gadget>;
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

// Double-clicks row `row` of the panel's grid, as the user does.
bool doubleClickRow(Panel* panel, int row)
{
    // True means only that the events were sent; what they caused is for the caller to check. A
    // missing table or model, or a row past the end, gives false, so the caller's QVERIFY stops
    // the test there.
    auto* table = panel->grid()->findChild<QTableView*>();
    if (!table || !table->model() || row >= table->model()->rowCount())
        return false;
    // visualRect answers in viewport coordinates, which is why the events below go to the viewport
    // and not to the table itself. Column 0 stands for the whole row.
    const QRect cell = table->visualRect(table->model()->index(row, 0));
    if (!cell.isValid())
        return false;
    // A click, then the second press and its release.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, cell.center());
    return true;
}

} // namespace

// Each test builds its own ListHarness and the class has no fields, so no test depends on another.
// Within a test the order matters: records, permissions and scripted replies are set up before the
// panel is shown, because showing it starts the first load, and waitForArea then holds the test
// until that load has settled.
class ResourcePanelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toolbar()
    {
        ListHarness h;
        h.seedGadgets(3);
        ResourcePanelOptions<Gadget> options;
        // The factory gets the parent from the panel, so the extra button is created by the panel
        // and not beforehand; the test finds it again through toolbarExtras().
        options.toolbarExtras = {[](QWidget* parent) { return new QPushButton(QStringLiteral("چاپ بارکد"), parent); }};
        auto* panel = h.show(new Panel(gadgetDefinition(), gadgetProvider(), options));
        QVERIFY(waitForArea(panel, Area::content));
        QVERIFY(panel->card()->property("card").toBool());
        QCOMPARE(panel->searchBox()->width(), 280);
        QCOMPARE(panel->searchField()->placeholderText(), QStringLiteral("جستجو..."));
        QCOMPARE(panel->exportExcelButton()->text(), QStringLiteral("خروجی Excel"));
        QCOMPARE(panel->exportCsvButton()->text(), QStringLiteral("خروجی CSV"));
        QCOMPARE(panel->addButton()->text(), QStringLiteral("افزودن کالای آزمایشی"));
        // Search, the export buttons and the feature's controls, in a row
        // that wraps when the panel is narrow; add at the end side.
        QLayout* tools = panel->searchBox()->parentWidget()->layout();
        // QVERIFY returns from the test when it fails, so the calls through this pointer below are
        // never reached with null.
        QVERIFY(tools);
        const int search = tools->indexOf(panel->searchBox());
        const int excel = tools->indexOf(panel->exportExcelButton());
        const int csv = tools->indexOf(panel->exportCsvButton());
        const int extra = tools->indexOf(panel->toolbarExtras().first());
        // indexOf gives -1 for a widget outside the layout. With search fixed at 0 and each index
        // larger than the one before, the chain proves that all four are present as well as in
        // order.
        QVERIFY(search == 0 && search < excel && excel < csv && csv < extra);
        // Here -1 is the wanted answer: the add button is not among the wrapping tools but sits
        // beside their container in the card's first row, so it does not wrap with them.
        QCOMPARE(tools->indexOf(panel->addButton()), -1);
        auto* row = panel->card()->layout()->itemAt(0)->layout();
        QVERIFY(row);
        QVERIFY(row->indexOf(panel->searchBox()->parentWidget()) < row->indexOf(panel->addButton()));
        QVERIFY(panel->chipRow());
        QCOMPARE(panel->grid()->rowCount(), 3);
        // Twenty to a page.
        QCOMPARE(value(h.lastListQuery(), QStringLiteral("limit")), QStringLiteral("20"));
    }

    // The two keys act independently, and one export key governs both the Excel and the CSV
    // button, hence a single "exports" column.
    void permissionGating_data()
    {
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("exports");
        QTest::newRow("no keys") << QStringList() << false << false;
        QTest::newRow("add only") << QStringList{"gadget.add"} << true << false;
        QTest::newRow("export only") << QStringList{"gadget.export"} << false << true;
        QTest::newRow("both") << QStringList{"gadget.add", "gadget.export"} << true << true;
    }
    void permissionGating()
    {
        QFETCH(QStringList, permissions);
        QFETCH(bool, add);
        QFETCH(bool, exports);
        ListHarness h;
        // One record is enough for the list to reach the content area; with none it would settle
        // in the empty area and the wait below would fail.
        h.seedGadgets(1);
        h.useStaff(permissions);
        auto* panel = h.show(new Panel(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(panel, Area::content));
        // The buttons follow the staff profile, which may arrive after the rows.
        QTRY_COMPARE(panel->addButton()->isVisible(), add);
        QTRY_COMPARE(panel->exportExcelButton()->isVisible(), exports);
        QTRY_COMPARE(panel->exportCsvButton()->isVisible(), exports);
        // Without the add button the search field stays at the start.
        QVERIFY(panel->searchBox()->isVisible());
    }

    void emptyPageShowsTheEmptyState()
    {
        ListHarness h;
        // Nothing is seeded, so the first load succeeds with zero rows. That leads to the empty
        // area, not the error area, and the pager goes away with the rows.
        auto* panel = h.show(new Panel(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(panel, Area::empty));
        QCOMPARE(panel->emptyLabel()->text(), QStringLiteral("داده‌ای یافت نشد"));
        QVERIFY(panel->emptyLabel()->isVisible());
        QVERIFY(!panel->pager()->isVisible());
    }

    // The last record of the last page goes: that page is empty; a new search leads back.
    void deletingTheLastRecordOfTheLastPage()
    {
        ListHarness h;
        // At twenty to a page, 21 records make two pages, the second with a single row: deleting
        // that row empties the page while the list still has 20 records.
        h.seedGadgets(21);
        auto* panel = h.show(new Panel(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(panel, Area::content));
        QCOMPARE(panel->pager()->text(), QStringLiteral("صفحه ۱ از ۲"));
        QTest::mouseClick(panel->pager()->nextButton(), Qt::LeftButton);
        // The drop from 20 rows to 1 shows that the second page has arrived; until then
        // shownRows() could still give a record of the first page.
        QTRY_COMPARE(panel->grid()->rowCount(), 1);
        QCOMPARE(panel->pager()->text(), QStringLiteral("صفحه ۲ از ۲"));

        // The deletion is started but not awaited yet, because it first needs the confirmation
        // answered on the next line. Awaiting it here would leave nobody to answer.
        auto running = panel->operations()->deleteRow(panel->shownRows().first());
        QVERIFY(answerConfirmation(true));
        await(std::move(running));
        QVERIFY(waitForArea(panel, Area::empty));
        // The panel does not step back by itself: it stays on page 2 although the remaining 20
        // records would fit on page 1.
        QCOMPARE(panel->listState().page, 2);
        QVERIFY(!panel->pager()->isVisible());

        panel->searchField()->setText(QStringLiteral("کالا"));
        QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
        // Compared without waiting: the click resets the page at once, before the reply to the new
        // search comes in.
        QCOMPARE(panel->listState().page, 1);
        QVERIFY(waitForArea(panel, Area::content));
        // 21 seeded less the one deleted leaves 20, exactly one full page.
        QCOMPARE(panel->grid()->rowCount(), 20);
    }

    void pagerWithoutPages()
    {
        ListHarness h;
        QJsonObject row = gadgetJson(QStringLiteral("تک"), 10);
        row.insert(QStringLiteral("_id"), QStringLiteral("a1"));
        // The scripted reply's meta carries a total but no page count, and the panel must still
        // arrive at page 1 of 1. It has to be in place before the panel is shown, since the first
        // list request consumes it.
        h.standin().scriptNext(QStringLiteral("/gadget"), 1,
                               StandinReply::json(QJsonObject{{QStringLiteral("success"), true},
                                                              {QStringLiteral("data"), QJsonArray{row}},
                                                              {QStringLiteral("meta"), QJsonObject{{QStringLiteral("total"), 1}}}}));
        auto* panel = h.show(new Panel(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(panel, Area::content));
        QVERIFY(panel->pager()->isVisible());
        QCOMPARE(panel->pager()->text(), QStringLiteral("صفحه ۱ از ۱"));
        // On a single page there is nowhere to go in either direction, so both buttons are
        // disabled while the pager itself stays visible.
        QVERIFY(!panel->pager()->nextButton()->isEnabled());
        QVERIFY(!panel->pager()->previousButton()->isEnabled());
    }

    void loadFailureText()
    {
        ListHarness h;
        // The label checked below is a fixed prefix followed by the message from this reply's
        // body, so the text given here must match the one expected there.
        h.standin().failNext(QStringLiteral("/gadget"), 1, 403, {{QStringLiteral("message"), QStringLiteral("دسترسی ندارید")}});
        auto* panel = h.show(new Panel(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(panel, Area::error));
        QCOMPARE(panel->errorLabel()->text(), QStringLiteral("خطا: دسترسی ندارید"));
        // A failed load does not lock the search field, so another query can still be entered from
        // the error state.
        QVERIFY(panel->searchField()->isEnabled());
    }

    // A double-click runs onRowTap, else the row's "ویرایش" when it is offered and visible.
    void doubleClick_data()
    {
        QTest::addColumn<bool>("onRowTap");
        QTest::addColumn<QStringList>("permissions"); // "owner" = every key
        QTest::addColumn<int>("ownEdit"); // 0 none, 1 a definition edit action, 2 one hidden on the row
        QTest::addColumn<QString>("outcome");
        QTest::newRow("owner opens the edit form") << false << QStringList{"owner"} << 0 << "edit";
        QTest::newRow("onRowTap wins") << true << QStringList{"owner"} << 0 << "rowTap";
        QTest::newRow("no update key, no own edit") << false << QStringList() << 0 << "nothing";
        // The definition's own edit action carries no key here, so staff without any permission
        // can still run it; the built-in edit of the row above needs the update key.
        QTest::newRow("own edit without a key") << false << QStringList() << 1 << "edit";
        // An own edit action that is hidden on the row does not fall back to the built-in one:
        // even the owner, who holds every key, gets nothing.
        QTest::newRow("own edit hidden on the row") << false << QStringList{"owner"} << 2 << "nothing";
        QTest::newRow("update key only") << false << QStringList{"gadget.update"} << 0 << "edit";
    }
    void doubleClick()
    {
        QFETCH(bool, onRowTap);
        QFETCH(QStringList, permissions);
        QFETCH(int, ownEdit);
        QFETCH(QString, outcome);
        ListHarness h;
        h.seedGadgets(2);
        // "owner" is a marker of this table and not a real key: it leaves the harness's default
        // user in place instead of switching to a staff profile.
        if (permissions != QStringList{QStringLiteral("owner")})
            h.useStaff(permissions);
        QStringList tapped;
        ResourcePanelOptions<Gadget> options;
        if (onRowTap) {
            options.onRowTap = [&tapped](QWidget* context, AppContainer&, const Gadget& row) {
                // A failing QVERIFY leaves only this lambda, not the test. The name is then not
                // recorded, so the last compare of the test fails too.
                QVERIFY(context);
                tapped << row.name;
            };
        }
        GadgetSetup setup;
        // With 0 the setup keeps its default row actions; 1 and 2 put a single edit action in
        // their place, and 2 also hides it on every row through visibleWhen.
        if (ownEdit > 0) {
            RowAction<Gadget> edit{.id = RowActionId::edit, .label = QStringLiteral("ویرایش")};
            if (ownEdit == 2)
                edit.visibleWhen = [](const Gadget&) { return false; };
            setup.rowActions = {edit};
        }
        auto* panel = h.show(new Panel(gadgetDefinition(setup), gadgetProvider(), options));
        QVERIFY(waitForArea(panel, Area::content));
        QTRY_VERIFY(panel->grid()->rowCount() == 2);
        // Pending layout work gets its turn before the position of the cell is read.
        QCoreApplication::processEvents();
        QVERIFY(doubleClickRow(panel, 1));
        // Queued work runs before the check, which matters most for the "nothing" rows: a dialog
        // that is opened late would otherwise be missed.
        QCoreApplication::processEvents();

        auto* dialog = shownDialogOf<ResourcePanelFormDialog>();
        // The compare works both ways: it fails when an expected form is missing and also when one
        // opens for "rowTap" or "nothing".
        QCOMPARE(dialog != nullptr, outcome == QLatin1String("edit"));
        if (dialog) {
            QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("ویرایش کالای آزمایشی"));
            // The second row was clicked, so a form filled from the first row, or left blank,
            // would fail here.
            QCOMPARE(dialog->form()->fieldText(QStringLiteral("name")), panel->shownRows().at(1).name);
            dialog->close();
        }
        // The whole list is compared, so onRowTap must have run exactly once and with the clicked
        // row, and not at all in the other cases.
        QCOMPARE(tapped, outcome == QLatin1String("rowTap") ? QStringList{panel->shownRows().at(1).name} : QStringList());
    }

    void chipsFilterTheList()
    {
        ListHarness h;
        h.seedGadgets(3);
        // A fourth record with another status gives the filter something to drop: 4 rows before
        // the click, 3 after it.
        h.collection().insert(gadgetJson(QStringLiteral("خاموش"), 5, QStringLiteral("inactive")));
        auto* panel = h.show(new Panel(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(panel, Area::content));
        QCOMPARE(panel->grid()->rowCount(), 4);
        QTest::mouseClick(panel->chipRow()->control(0), Qt::LeftButton);
        // The filter is in the list state as soon as the chip is clicked; the rows follow only
        // when the reply arrives, so they are waited for.
        QCOMPARE(panel->listState().filters.value(QStringLiteral("status")).toString(), QStringLiteral("active"));
        QTRY_COMPARE(panel->grid()->rowCount(), 3);
        // The status is part of the request, so the narrowing is done by the query and not by
        // hiding rows that are already loaded.
        QCOMPARE(value(h.lastListQuery(), QStringLiteral("status")), QStringLiteral("active"));
    }

    void searchAppliesFromTheButtonOrEnter_data()
    {
        QTest::addColumn<bool>("button");
        QTest::newRow("search button") << true;
        QTest::newRow("enter") << false;
    }
    void searchAppliesFromTheButtonOrEnter()
    {
        QFETCH(bool, button);
        ListHarness h;
        h.seedGadgets(12);
        auto* panel = h.show(new Panel(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(panel, Area::content));
        panel->searchField()->setText(QStringLiteral("کالا 1"));
        if (button)
            QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
        else
            QTest::keyClick(panel->searchField(), Qt::Key_Return);
        // Waiting for the query first ensures that the rows counted next can belong to this
        // search. The text must arrive unchanged, with its space and digit.
        QTRY_COMPARE(value(h.lastListQuery(), QStringLiteral("search")), QStringLiteral("کالا 1"));
        QTRY_COMPARE(panel->grid()->rowCount(), 4); // 1, 10, 11, 12
        // Clearing also reloads the list: all 12 records come back, and they fit on one page of
        // 20.
        QTest::mouseClick(panel->clearButton(), Qt::LeftButton);
        QTRY_COMPARE(panel->grid()->rowCount(), 12);
    }

    void rowsStayWhileTheSameQueryReloads()
    {
        ListHarness h;
        h.seedGadgets(2);
        auto* panel = h.show(new Panel(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(panel, Area::content));
        h.collection().insert(gadgetJson(QStringLiteral("تازه"), 99));
        // The reply is held back for 300 ms, so the two plain compares below see the panel in the
        // middle of the reload: still in the content area with the 2 old rows. The third row
        // appears once the reply is in.
        h.standin().delayNext(QStringLiteral("/gadget"), 1, std::chrono::milliseconds(300));
        panel->operations()->refreshResourceList();
        QCOMPARE(panel->area(), Area::content);
        QCOMPARE(panel->grid()->rowCount(), 2);
        QTRY_COMPARE(panel->grid()->rowCount(), 3);
    }

    // The list's keyboard shortcuts (search, refresh, the add form) and the
    // form's (save, close), from the shortcut table; a rebinding takes effect
    // at once.
    void keyboardShortcuts()
    {
        ListHarness h;
        h.seedGadgets(2);
        installDialogShortcuts(h.container());
        auto* panel = h.show(new Panel(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(panel, Area::content));
        // Qt delivers window shortcuts only in the active window, so no key is sent before this
        // one is active.
        QVERIFY(QTest::qWaitForWindowActive(h.window()));
        // The add button depends on permissions that may arrive after the rows. The new-record
        // shortcut is tried only once the button is offered.
        QTRY_VERIFY(panel->addButton()->isVisible());
        // Looks afresh at each call and skips hidden windows, so a form that is closed but not yet
        // deleted counts as gone.
        const auto formDialog = []() -> ResourcePanelFormDialog* {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<ResourcePanelFormDialog*>(widget);
                if (dialog && dialog->isVisible())
                    return dialog;
            }
            return nullptr;
        };

        QTest::keyClick(panel->grid(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(panel->searchField()->hasFocus());
        h.collection().insert(gadgetJson(QStringLiteral("تازه"), 99));
        // The key goes to the search field, which took the focus above, so this also shows that
        // refresh works while a text field is focused.
        QTest::keyClick(panel->searchField(), Qt::Key_F5);
        QTRY_COMPARE(panel->grid()->rowCount(), 3);

        // Ctrl+N opened the form until now. After the rebinding it must do nothing, while
        // Ctrl+Shift+A opens the form without the panel being built again.
        QVERIFY(h.container().read(shortcutsProvider).setShortcut(ShortcutId::newRecord, QStringLiteral("Ctrl+Shift+A")));
        QTest::keyClick(panel->searchField(), Qt::Key_N, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QVERIFY(!formDialog());
        QTest::keyClick(panel->searchField(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(formDialog());
        ResourcePanelFormDialog* dialog = formDialog();
        QLineEdit* name = dialog->form()->slot(QStringLiteral("name"))->lineEdit();
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Typed"));
        // The window manager's part: the dialog is the active window.
        dialog->activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == dialog);
        QVERIFY(dialogSaveButton(dialog));
        QTest::keyClick(name, Qt::Key_S, Qt::ControlModifier);
        // Two seeded, one inserted directly and one saved by the form make 4.
        QTRY_COMPARE(h.collection().records().size(), 4);
        QTRY_VERIFY(!formDialog());
        h.window()->activateWindow();

        // Opened again and closed by its shortcut, rebound too.
        QVERIFY(h.container().read(shortcutsProvider).setShortcut(ShortcutId::closeDialog, QStringLiteral("Ctrl+Q")));
        // The main window must be active again before the list's shortcut is sent, since the
        // closed form had taken the activation.
        QTRY_VERIFY(QApplication::activeWindow() == h.window());
        QTest::keyClick(panel->grid(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(formDialog());
        // The pointer is fetched anew because the earlier one belongs to the form that has already
        // closed.
        dialog = formDialog();
        dialog->activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == dialog);
        QTest::keyClick(dialog->form()->slot(QStringLiteral("name"))->lineEdit(), Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!formDialog());
        // Still 4 records: the close shortcut leaves the form without saving.
        QCOMPARE(h.collection().records().size(), 4);
    }

    void closingWhileARequestRuns()
    {
        ListHarness h;
        h.seedGadgets(2);
        // A page lies beneath the panel, so the pop below has somewhere to return to.
        h.show(ScreenHarness::standInPage(QStringLiteral("/dashboard")));
        // QPointer turns null when the panel is destroyed, which lets the test watch for its
        // deletion without touching a dangling pointer.
        QPointer<Panel> panel = h.show(new Panel(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(panel, Area::content));
        // The export reply takes 200 ms, so the pop right after the click removes the panel while
        // the request is still running.
        h.standin().delayNext(QStringLiteral("/gadget/export"), 1, std::chrono::milliseconds(200));
        QTest::mouseClick(panel->exportCsvButton(), Qt::LeftButton);
        h.navigator()->pop();
        // deleteLater only posts an event. Delivering the deferred deletes here destroys the panel
        // now, ahead of the export reply.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(!panel);
        // Proves that the export really was requested; without this the checks for silence below
        // would also pass if the click had done nothing.
        QTRY_COMPARE(h.standin().requestCount(QStringLiteral("/gadget/export")), 1);
        // 400 ms is twice the reply's delay, so the late answer has had time to arrive. It must
        // then neither save a file nor show a message.
        QTest::qWait(400);
        QCOMPARE(h.fileSaver().calls, 0);
        QVERIFY(h.takeSnacks().isEmpty());
    }
};

ZORVEL_TEST_MAIN(ResourcePanelTest)
#include "tst_resource_panel.moc"
