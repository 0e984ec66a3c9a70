// The full-screen resource list page against the stand-in: searching,
// sorting and filters, the add button and its form, the card actions and
// export.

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
#include "resources/resource_list_view_texts.h"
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

// The list is read from this path and new records are sent to it, so request counts and scripted
// replies for it concern both.
const QString kQueryPath = QStringLiteral("/gadget");

} // namespace

// Each test shows a screen of its own against a fresh harness and waits for the content area
// before acting, because rows arrive asynchronously. State such as the page number changes at once
// on a click, while the request and the new rows are polled for.
class ResourceListActionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ---------------------------------------------------------------- search, sort, filters

    void searchIsSentAsTyped()
    {
        ListHarness h;
        h.seedGadgets(25);
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::content));
        // Moves to page 2 so that the return to page 1 can be seen when the search is applied.
        screen->nextPage();
        QVERIFY(waitForArea(screen, Area::content));
        // The baseline for showing that typing sends nothing; it is taken after the second page
        // has loaded, so that request is already counted.
        const int gets = h.standin().requestCount(kQueryPath);

        // Two spaces, to show that the search text is not trimmed on its way to the server.
        TestInput::typeText(screen->searchField(), QStringLiteral("  "));
        // Gives a request posted by the typing a chance to go out before the count is compared.
        QCoreApplication::processEvents();
        QCOMPARE(h.standin().requestCount(kQueryPath), gets); // typing alone sends nothing
        QCOMPARE(screen->listState().page, 2);
        // Return applies the search. The page is reset within the key press, but the request
        // follows later, so the query is waited for.
        QTest::keyClick(screen->searchField(), Qt::Key_Return);
        QCOMPARE(screen->listState().page, 1);
        QTRY_COMPARE(queryValue(h.lastListQuery(), QStringLiteral("search")), QStringLiteral("  "));
        QCOMPARE(queryValue(h.lastListQuery(), QStringLiteral("page")), QStringLiteral("1"));
        QVERIFY(waitForArea(screen, Area::content));

        // The clear button applies at once.
        screen->nextPage();
        QTest::mouseClick(screen->clearButton(), Qt::LeftButton);
        QCOMPARE(screen->searchField()->text(), QString());
        QCOMPARE(screen->listState().search, QString());
        QCOMPARE(screen->listState().page, 1);
        QVERIFY(waitForArea(screen, Area::content));
        // 25 records were seeded and a page holds 10, so the first page is full again once the
        // search is gone.
        QCOMPARE(screen->dataList()->cardCount(), 10);
        // Compares the whole query, so leftover search text, sorting or filters would show up here
        // as well.
        QCOMPARE(screen->currentListQuery(), ListQuery(1, 10, QString(), std::nullopt, true, {}));
    }

    // Clicking the icon beside the search field leaves the applied search empty, although the
    // field holds text. Return is what applies it.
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
        // Sorting starts from page 2, since a new order has to return the list to its first page.
        screen->nextPage();
        QVERIFY(waitForArea(screen, Area::content));
        const QList<QPushButton*> chips = screen->dataList()->sortChips();
        QCOMPARE(chips.size(), 2); // name and price; the status and note columns are not sortable
        // The second chip is the price. The first click on it sorts ascending, and another click
        // on the same chip turns the order to descending.
        QTest::mouseClick(chips[1], Qt::LeftButton);
        QCOMPARE(screen->listState().page, 1);
        QTRY_COMPARE(queryValue(h.lastListQuery(), QStringLiteral("sort")), QStringLiteral("price"));
        QCOMPARE(queryValue(h.lastListQuery(), QStringLiteral("order")), QStringLiteral("asc"));
        QVERIFY(waitForArea(screen, Area::content));
        // The chips are fetched again because the list has reloaded since the first click and may
        // have rebuilt them.
        QTest::mouseClick(screen->dataList()->sortChips()[1], Qt::LeftButton);
        QTRY_COMPARE(queryValue(h.lastListQuery(), QStringLiteral("order")), QStringLiteral("desc"));
    }

    void filterReturnsToPageOne()
    {
        ListHarness h;
        h.seedGadgets(25);
        // The one inactive record among 26, so the filter's effect can be read from the card
        // count.
        h.collection().insert(gadgetJson(QStringLiteral("خاموش"), 5, QStringLiteral("inactive")));
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::content));
        screen->nextPage();
        QVERIFY(waitForArea(screen, Area::content));
        // Ticking this box sends status=inactive. The page must go back to 1 with it: the single
        // match has no second page, and staying on page 2 would show nothing.
        QTest::mouseClick(screen->filterBar()->box(1), Qt::LeftButton);
        QCOMPARE(screen->listState().page, 1);
        QTRY_COMPARE(queryValue(h.lastListQuery(), QStringLiteral("status")), QStringLiteral("inactive"));
        QVERIFY(waitForArea(screen, Area::content));
        QTRY_COMPARE(screen->dataList()->cardCount(), 1);
    }

    // ---------------------------------------------------------------- add

    void addButtonOpensTheCreateForm()
    {
        ListHarness h;
        // One record to begin with, so the saved one brings the list to two cards.
        h.seedGadgets(1);
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::content));
        QTest::mouseClick(screen->addButton(), Qt::LeftButton);
        auto* dialog = shownDialogOf<ResourceFormDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("افزودن کالای آزمایشی"));

        // Saved through the form: the dialog closes, the owner is told and the new record shows.
        TestInput::typeText(dialog->form()->slot(QStringLiteral("name"))->lineEdit(), QStringLiteral("قوری"));
        QTest::mouseClick(dialog->form()->saveButton(), Qt::LeftButton);
        // The dialog closes by itself after an accepted save. The list then reloads, which is why
        // the card count is polled separately.
        QTRY_VERIFY(!shownDialogOf<ResourceFormDialog>());
        QTRY_COMPARE(screen->dataList()->cardCount(), 2);
        const auto snacks = h.takeSnacks();
        // Exactly one snack: the form and the screen must not both announce the new record.
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(snacks.first().text, ResourceListTexts::created);
    }

    // With onAdd set, the add button calls it and opens nothing. The callback is handed a function
    // that opens the usual form, which it may call whenever it likes; here that happens after the
    // click is over.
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
            // Stored and not called, so the check below can tell that no form opened on its own.
            engineForm = openCreateDialog;
        };
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider(), options));
        QVERIFY(waitForArea(screen, Area::content));
        QTest::mouseClick(screen->addButton(), Qt::LeftButton);
        QCOMPARE(calls, 1);
        QVERIFY(!shownDialogOf<ResourceFormDialog>());
        // Runs after onAdd has returned, so the opener must not rely on anything that lived just
        // for that call.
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
    // The option opens the built-in form as soon as the screen starts. It goes past onAdd, which
    // replaces the form for the button alone, so its call count stays at zero in both rows.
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
        // The form may open some time after the screen is shown, so it is waited for.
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
        // The errors name a key the form has no field for, so nothing could be shown under a field
        // and the message is used in its place.
        QTest::newRow("errors of no field") << QByteArray(R"({"message":"کد تکراری است","errors":{"sku":["تکراری"]}})")
                                            << "کد تکراری است";
        // With neither a message nor field errors, a fixed text is shown so that the refusal is
        // not silent.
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
        // Scripted after the list has loaded, because the list reads from the same path and could
        // otherwise use up the reply meant for the save.
        h.standin().scriptNext(kQueryPath, 1, StandinReply::raw(422, body, "application/json"));
        TestInput::typeText(dialog->form()->slot(QStringLiteral("name"))->lineEdit(), QStringLiteral("قوری"));
        QTest::mouseClick(dialog->form()->saveButton(), Qt::LeftButton);
        // The dialog stays open after a refusal, so the end of the save is seen from the form and
        // not from the dialog closing.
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
        // The card's buttons come with the user's permissions, which may load after the rows.
        QPushButton* remove = nullptr;
        // The assignment runs again on each poll, so the pointer is set by the time the wait
        // succeeds. The extra parentheses mark it as intended.
        QTRY_VERIFY((remove = cardButton(screen->dataList()->card(0), QStringLiteral("حذف"))));
        QTest::mouseClick(remove, Qt::LeftButton);
        // Deleting asks first; the record goes after the question is answered with yes.
        QVERIFY(answerConfirmation(true));
        QTRY_COMPARE(screen->dataList()->cardCount(), 2);
        // The record is gone from the server's collection too, not just from the shown cards.
        QCOMPARE(h.collection().size(), 2);
        // A delete shows no snack, unlike a create, which shows one.
        QVERIFY(h.takeSnacks().isEmpty());
    }

    void editFromACard()
    {
        ListHarness h;
        h.seedGadgets(2);
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::content));
        QPushButton* edit = nullptr;
        QTRY_VERIFY((edit = cardButton(screen->dataList()->card(1), QStringLiteral("ویرایش"))));
        QTest::mouseClick(edit, Qt::LeftButton);
        ResourceFormDialog* dialog = nullptr;
        // The edit form need not be open when the click returns, so it is polled for.
        QTRY_VERIFY((dialog = shownDialogOf<ResourceFormDialog>()));
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("ویرایش کالای آزمایشی"));
        // The card and the shown row share the index 1, so this proves that the form was opened
        // for the clicked record and filled from it.
        QCOMPARE(dialog->form()->fieldText(QStringLiteral("name")), screen->shownRows().at(1).name);
        dialog->close();
    }

    // Entry is the position in the export menu, and chooses tells whether the user picks a place
    // for the file or cancels.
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
        // The saver's answer must be set before the export starts; no value stands for a cancelled
        // save dialog.
        h.fileSaver().answer = chooses ? std::optional<QString>(QStringLiteral("/tmp/x")) : std::nullopt;
        auto* screen = h.show(new Screen(gadgetDefinition(), gadgetProvider()));
        QVERIFY(waitForArea(screen, Area::content));
        // With 12 records and 10 to a page, this shows page 2. The export request checked below
        // must not carry that page number.
        screen->nextPage();
        QVERIFY(waitForArea(screen, Area::content));
        // Triggers the action directly, so the menu need not be opened.
        screen->exportMenu()->actions().at(entry)->trigger();
        // The saver is asked once in both rows, since cancelling is an answer it gives and not a
        // step that is skipped.
        QTRY_COMPARE(h.fileSaver().calls, 1);
        QCOMPARE(h.fileSaver().lastName, name);
        QTRY_VERIFY(h.snacks()->isShowing());
        QCOMPARE(h.takeSnackTexts(), QStringList{snack});
        const QList<QByteArray> targets = h.targets(QStringLiteral("/gadget/export"));
        QCOMPARE(targets.size(), 1);
        // Format is the sole parameter, so the export is not tied to the page on screen. The
        // cancelled row expects its request as well.
        QCOMPARE(targets[0], QByteArray("GET /api/v1/gadget/export?format=") + (entry == 0 ? "excel" : "csv"));
    }
};

// The moc file included below is needed because the test class, with its Q_OBJECT macro, is
// declared in a source file and not in a header.
ZORVEL_TEST_MAIN(ResourceListActionsTest)
#include "tst_resource_list_actions.moc"
