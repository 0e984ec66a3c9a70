// The stock adjustment dialog, the stock history sheet and the attributes
// page against the stand-in: an adjustment in kilograms reaches the product
// list and the history; the server's refusals and any other failure show in
// the dialog, which keeps what was typed; the history pages twenty rows at a
// time; attributes are created, edited, switched off and on, and deleted.
#include "core/net/api_client.h"
#include "products/attributes_page.h"
#include "products/product_actions.h"
#include "products/product_list_hooks.h"
#include "products/product_texts.h"
#include "products/products_panel.h"
#include "products/products_resource.h"
#include "products/stock_adjustment.h"
#include "products/stock_history.h"
#include "products/stock_texts.h"
#include "products/stock_widgets.h"
#include "resources/data_grid_table.h"
#include "tests/products/catalog_harness.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_stock.h"

#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

using namespace CatalogTest;
using TestInput::typeText;
using Area = ResourceListView::Area;

namespace {

// Waits (up to three seconds) for a snack bar with `text` (any text when empty); it is ended.
bool sawSnack(ScreenHarness& h, const QString& text = {})
{
    // 150 looks with 20 ms between them make up the three seconds. qWait() runs the event loop, so
    // replies and timers that raise the bar get their turn between looks.
    for (int i = 0; i < 150; ++i) {
        const QStringList texts = h.takeSnackTexts();
        if (text.isEmpty() ? !texts.isEmpty() : texts.contains(text))
            return true;
        QTest::qWait(20);
    }
    return false;
}

// Runs the offered action labelled `label` on the record at `row` and waits for its task to end.
// Returns false, having run nothing, when the label is not offered or `row` is past the last row;
// callers wrap it in QVERIFY so that a missing action fails the test at once.
bool tapAction(ResourceListPresenter<ProductRecord, ResourcePanelView>* list, const QString& label, int row)
{
    // The rows are read once before anything runs, so the action gets the record as it was shown,
    // even if running it makes the list load again.
    const QList<ProductRecord> rows = list->shownRows();
    for (const auto& action : list->offeredActions()) {
        if (action.label == label && row < rows.size()) {
            await(action.onTap(rows.at(row)));
            return true;
        }
    }
    return false;
}

// Builds a record from the product stored at the time of the call. It is a snapshot: after a stock
// move, a record taken earlier still carries the old stock, so call it again when the figure
// matters.
ProductRecord productNamed(CatalogHarness& h, const QString& name)
{
    return ProductRecord::fromJson(h.storedProduct(name));
}

// Picks the entry with exactly this text, as a user would. An absent label, such as one in a box
// still being filled, gives false and leaves the box unchanged, so wait for the dialog's lists
// before calling this.
bool choose(QComboBox* combo, const QString& label)
{
    const int index = combo->findText(label);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    // setCurrentIndex() reports only the index change; Qt keeps activated() for a pick made by the
    // user. It is emitted by hand so that slots waiting for a user's pick run too.
    Q_EMIT combo->activated(index);
    return true;
}

// Fails every request it sees without reaching the server: a failure that is
// no HTTP error (as a locked key store would give).
class BrokenInterceptor : public ApiInterceptor {
public:
    QCoro::Task<ApiRequest> onRequest(ApiRequest) override
    {
        // The co_return below is not reached, but it makes this function a coroutine: the
        // exception then travels through the returned task to whoever awaits it. Without it the
        // throw would leave directly from the call.
        throw std::runtime_error("secure storage is locked");
        co_return ApiRequest{};
    }
    QCoro::Task<ApiResponse> onError(ApiRequest, ApiError error) override
    {
        // The error is passed on as it came, so this interceptor neither recovers from a failure
        // nor changes its kind.
        throw error;
        co_return ApiResponse{};
    }
};

// Opens the dialog directly, without a products panel. `done`, when given, counts the calls of the
// dialog's callback and must outlive the dialog, since the lambda keeps the bare pointer. The
// dialog deletes itself once closed, so don't use the returned pointer after the event loop has
// run past the closing.
StockAdjustmentDialog* openAdjustment(CatalogHarness& h, const ProductRecord& product, int* done = nullptr,
                                      std::optional<VariantTarget> variant = std::nullopt)
{
    auto* dialog = new StockAdjustmentDialog(h.container(), product, [done] { if (done) ++*done; }, variant, h.window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, unlike exec(), so the test can go on to type and click in the
    // dialog.
    dialog->open();
    return dialog;
}

} // namespace

class StockScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test. QSignalSpy stores signal arguments as QVariants, so the pointer type
    // that invalidated() carries has to be registered before a spy records it.
    void init() { qRegisterMetaType<const void*>(); }

    // The owner takes a quarter kilo off in kilograms from the products
    // panel: the stand-in holds 250 g less, the list is fetched again, and
    // the history shows the movement.
    void adjustmentInKilogramsReachesTheListAndHistory()
    {
        CatalogHarness h(QSize(1024, 700));
        auto* panel = h.show(new ProductsPanel);
        QVERIFY(waitForArea(panel, Area::content));
        panel->applySearch(u"پنیر لیقوان"_qs);
        // Waits until the search has narrowed the grid to one row; only then does row 0 in the
        // calls below surely mean this product.
        QTRY_COMPARE(panel->grid()->rowCount(), 1);
        // The spy is set up before the action runs so that it catches every invalidation the
        // adjustment causes.
        QSignalSpy spy(&h.container(), &AppContainer::invalidated);
        QVERIFY(tapAction(panel, ProductTexts::adjustStockAction, 0));
        auto* dialog = waitForTopLevel<StockAdjustmentDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), u"اصلاح موجودی — پنیر لیقوان"_qs);
        QCOMPARE(dialog->stockLabel()->text(), u"موجودی فعلی: 6.75 کیلوگرم (بر حسب واحد پایه)"_qs);
        // Reasons and units load separately, and both must have arrived: the checks below read the
        // preselected unit and pick a reason by its label.
        QTRY_VERIFY(dialog->reasonsLoaded() && dialog->unitsLoaded());
        QCOMPARE(dialog->unitBox()->currentText(), u"کیلوگرم"_qs);
        QCOMPARE(dialog->deltaField()->captionLabel()->text(), StockTexts::deltaLabelUnit);
        QVERIFY(choose(dialog->reasonBox(), u"خرابی و ضایعات"_qs));
        // Nothing has been typed yet, so this hint about a negative amount follows from the chosen
        // reason alone.
        QCOMPARE(dialog->deltaField()->helperLabel()->text(), StockTexts::deltaHelpNegative);
        // An ASCII minus with Persian digits and the Persian decimal sign; the request below must
        // carry it as the plain number -0.25.
        typeText(dialog->deltaEdit(), u"-۰٫۲۵"_qs);
        // The blanks around the note are deliberate: the request is expected to hold it trimmed.
        dialog->noteEdit()->setPlainText(u"  کیسه پاره شد "_qs);
        h.saveShot(u"stock_adjust_filled"_qs, dialog);
        EngineTest::click(dialog->submitButton());
        {
            // Closing deletes the dialog, so the bare pointer could dangle while the macro polls.
            // QPointer turns null on deletion, and either outcome, gone or merely hidden, counts
            // as closed.
            QPointer<QDialog> guard(dialog);
            QTRY_VERIFY(!guard || !guard->isVisible());
        }
        const auto adjustment = h.standin().requests(adjustmentPath(productNamed(h, u"پنیر لیقوان"_qs).id, std::nullopt)).last();
        // A stock move carries the press's key, so a resent press moves the stock once.
        QCOMPARE(adjustment.header("Idempotency-Key").size(), 32);
        const QJsonObject sent = adjustment.json();
        // The whole object is compared, so an extra key would fail as well. The amount goes out in
        // the chosen unit, -0.25 with "kg", and not as -250 grams.
        QCOMPARE(sent, (QJsonObject{{u"delta"_qs, -0.25}, {u"reason"_qs, u"damage"_qs},
                                    {u"note"_qs, u"کیسه پاره شد"_qs}, {u"unit_key"_qs, u"kg"_qs}}));
        // Stock is held in the base unit: 6.75 kg is 6750 g, and 6750 - 250 = 6500.
        QCOMPARE(h.storedProduct(u"پنیر لیقوان"_qs).value(u"current_stock"_qs).toDouble(), 6500.0);
        // A save may invalidate several providers, so the loop looks through all recorded signals
        // for the product list's. Providers are told apart by address.
        bool listInvalidated = false;
        for (const auto& arguments : spy)
            listInvalidated |= arguments.at(0).value<const void*>() == &productsProvider;
        QVERIFY(listInvalidated);
        // The refetch may end after the dialog has closed, hence the polling. value(0) gives a
        // default record while the list is empty, where at(0) would be out of range.
        QTRY_COMPARE(panel->shownRows().value(0).stockDisplayText(), u"6.5 کیلوگرم"_qs);

        QVERIFY(tapAction(panel, ProductTexts::stockHistoryAction, 0));
        auto* sheet = waitForTopLevel<StockAdjustmentHistory>();
        QVERIFY(sheet);
        QTRY_COMPARE(sheet->shownRows().size(), 1);
        // The loaded rows and the widget's items are checked separately, since item(0) is read
        // below and must exist by then.
        QTRY_VERIFY(sheet->list()->count() == 1);
        QVERIFY(sheet->heading()->text().endsWith(u"پنیر لیقوان"_qs));
        const QString row = sheet->list()->item(0)->data(Qt::AccessibleTextRole).toString();
        // In the product's unit, Persian digits: the owner reads kilograms, not grams.
        QVERIFY2(row.startsWith(u"خرابی و ضایعات  ·  \u200E\u2212۰٫۲۵ کیلوگرم"_qs), qPrintable(row));
        QVERIFY2(row.contains(u"از ۶٫۷۵ کیلوگرم به ۶٫۵ کیلوگرم"_qs), qPrintable(row));
        QVERIFY(row.contains(u"کیسه پاره شد"_qs));
        // One movement fits on the first page, so there is nothing further to fetch.
        QVERIFY(sheet->moreButton()->isHidden());
        h.saveShot(u"stock_history"_qs, sheet);
        sheet->reject();
    }

    // The server's refusal shows its message; the dialog stays with its values.
    void refusalShowsTheServersMessage()
    {
        CatalogHarness h;
        int done = 0;
        auto* dialog = openAdjustment(h, productNamed(h, u"پنیر لیقوان"_qs), &done);
        QTRY_VERIFY(dialog->reasonsLoaded() && dialog->unitsLoaded());
        QVERIFY(choose(dialog->reasonBox(), u"مصرف داخلی"_qs));
        // Seven kilograms are 7000 g against the 6750 g in stock. The form lets the amount
        // through, and it is the server that refuses it, quoting the stock in base units.
        typeText(dialog->deltaEdit(), u"-۷"_qs);
        EngineTest::click(dialog->submitButton());
        QTRY_VERIFY(!dialog->errorLine()->isHidden());
        QCOMPARE(dialog->errorLine()->text(), u"موجودی کافی نیست؛ موجودی فعلی 6750 است"_qs);
        QVERIFY(dialog->isVisible());
        // The busy state must end after a refusal too, otherwise the user could not correct the
        // amount and press again.
        QVERIFY(!dialog->isSaving());
        QVERIFY(dialog->submitButton()->isEnabled());
        QCOMPARE(dialog->deltaEdit()->text(), u"-۷"_qs);
        QCOMPARE(dialog->chosenReason(), u"internal_use"_qs);
        // The callback stands for a completed adjustment, so a refusal must not run it.
        QCOMPARE(done, 0);
        dialog->reject();
    }

    // Mended: a failure that is no HTTP error used to end the busy state in
    // silence; now the dialog says so and keeps what was typed.
    void failureWithoutHttpErrorIsReported()
    {
        CatalogHarness h;
        int done = 0;
        auto* dialog = openAdjustment(h, productNamed(h, u"نمک یددار"_qs), &done);
        QTRY_VERIFY(dialog->reasonsLoaded() && dialog->unitsLoaded());
        QVERIFY(choose(dialog->reasonBox(), u"پیدا شدن کالا"_qs));
        QVERIFY(choose(dialog->unitBox(), u"دوجین"_qs));
        typeText(dialog->deltaEdit(), u"۲"_qs);
        dialog->noteEdit()->setPlainText(u"قفسه پشتی"_qs);
        // Counted before the press and compared afterwards: an unchanged number shows that the
        // failure came before anything reached the server.
        const int before = h.standin().requestCount(adjustmentPath(productNamed(h, u"نمک یددار"_qs).id, std::nullopt));
        // Installed only after reasons and units have loaded. It fails each request it sees, so
        // any earlier the dialog could not fill its boxes.
        h.container().read(apiClientProvider).setInterceptor(std::make_unique<BrokenInterceptor>());
        EngineTest::click(dialog->submitButton());
        QTRY_COMPARE(dialog->errorLine()->text(), StockTexts::adjustFailed);
        QVERIFY(!dialog->isSaving());
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->deltaEdit()->text(), u"۲"_qs);
        QCOMPARE(dialog->noteEdit()->toPlainText(), u"قفسه پشتی"_qs);
        QCOMPARE(dialog->chosenUnit(), u"dozen"_qs);
        QCOMPARE(h.standin().requestCount(adjustmentPath(productNamed(h, u"نمک یددار"_qs).id, std::nullopt)), before);
        QCOMPARE(done, 0);
        dialog->reject();
    }

    // Submitting checks the form first and sends nothing while it is wrong.
    void formIsCheckedOnSubmit()
    {
        CatalogHarness h;
        const ProductRecord salt = productNamed(h, u"نمک یددار"_qs);
        auto* dialog = openAdjustment(h, salt);
        QTRY_VERIFY(dialog->reasonsLoaded());
        // With the form still empty, one press must mark both the reason and the amount; the check
        // does not stop at the first mistake.
        EngineTest::click(dialog->submitButton());
        QCOMPARE(dialog->reasonField()->error(), StockTexts::reasonRequired);
        QCOMPARE(dialog->deltaField()->error(), StockTexts::deltaInvalid);
        QVERIFY(choose(dialog->reasonBox(), u"سایر"_qs));
        // With this reason a note is required, and 1.5 is no whole number. The second press
        // therefore clears the reason's error, changes the amount's error from invalid to not
        // whole, and adds one for the note.
        typeText(dialog->deltaEdit(), u"1.5"_qs);
        EngineTest::click(dialog->submitButton());
        QCOMPARE(dialog->reasonField()->error(), QString());
        QCOMPARE(dialog->deltaField()->error(), StockTexts::deltaWhole);
        QCOMPARE(dialog->noteField()->error(), StockTexts::noteRequired);
        h.saveShot(u"stock_adjust_errors"_qs, dialog);
        // The harness is new in this test, so the count can be compared with zero instead of an
        // earlier value.
        QCOMPARE(h.standin().requestCount(adjustmentPath(salt.id, std::nullopt)), 0);
        dialog->reject();
    }

    // A press while the reasons load says on the dialog's error line that a
    // reason is missing and sends nothing; once loaded, the field says it.
    void pressWhileTheReasonsLoad()
    {
        CatalogHarness h;
        // Set before the dialog opens, because the delay applies to the next request for this
        // path. The 600 ms leave room to type and press while the reasons are still on their way.
        h.standin().delayNext(u"/product/stock-movement-reasons"_qs, 1, std::chrono::milliseconds(600));
        const ProductRecord salt = productNamed(h, u"نمک یددار"_qs);
        auto* dialog = openAdjustment(h, salt);
        // Guards the premise: had the reasons already arrived, the press below would test the
        // ordinary form check instead.
        QVERIFY(!dialog->reasonsLoaded());
        typeText(dialog->deltaEdit(), u"3"_qs);
        EngineTest::click(dialog->submitButton());
        QVERIFY(dialog->errorLine()->isVisible());
        QCOMPARE(dialog->errorLine()->text(), StockTexts::reasonRequired);
        QTRY_VERIFY(dialog->reasonsLoaded());
        // No second press is needed: when the reasons arrive, the message moves from the error
        // line to the reason field, which is visible by then.
        QCOMPARE(dialog->errorLine()->text(), QString());
        QCOMPARE(dialog->reasonField()->error(), StockTexts::reasonRequired);
        QVERIFY(dialog->reasonField()->isVisible());
        QCOMPARE(h.standin().requestCount(adjustmentPath(salt.id, std::nullopt)), 0);
        dialog->reject();
    }

    // Without reasons the form asks for none and the server decides.
    void reasonsThatFailToLoad()
    {
        CatalogHarness h;
        // Only one request fails, and it must be arranged before the dialog opens and asks for the
        // reasons.
        h.standin().failNext(u"/product/stock-movement-reasons"_qs, 1, 500, {{u"message"_qs, u"خطا"_qs}});
        const ProductRecord lighter = productNamed(h, u"فندک"_qs);
        auto* dialog = openAdjustment(h, lighter);
        QTRY_VERIFY(dialog->reasonsError()->isVisible());
        QCOMPARE(dialog->reasonsError()->text(), StockTexts::reasonsFailed);
        QVERIFY(!dialog->reasonField()->isVisible());
        QVERIFY(!dialog->unitField());   // no unit group
        QCOMPARE(dialog->deltaField()->captionLabel()->text(), StockTexts::deltaLabel);
        typeText(dialog->deltaEdit(), u"3"_qs);
        EngineTest::click(dialog->submitButton());
        QTRY_VERIFY(!dialog->errorLine()->text().isEmpty());
        QCOMPARE(dialog->errorLine()->text(), u"دلیل اصلاح موجودی نامعتبر است"_qs);
        const QJsonObject sent = h.standin().requests(adjustmentPath(lighter.id, std::nullopt)).last().json();
        // The reason is sent as an explicit null and not left out, which QJsonObject would count
        // as a difference. Neither a note nor a unit key is sent when there is none.
        QCOMPARE(sent, (QJsonObject{{u"delta"_qs, 3}, {u"reason"_qs, QJsonValue()}}));
        dialog->reject();
    }

    // Twenty rows a page, "بیشتر" while more remain; a variant's sheet keeps
    // only its rows.
    void historyPagesAndNarrows()
    {
        CatalogHarness h;
        const ProductRecord lighter = productNamed(h, u"فندک"_qs);
        // 23 movements make one full page of 20 and a rest of 3. Each post is awaited before the
        // next, so the movements are recorded one at a time.
        for (int i = 1; i <= 23; ++i)
            await(h.net().client().post(adjustmentPath(lighter.id, std::nullopt),
                                        QJsonObject{{u"delta"_qs, i}, {u"reason"_qs, u"found"_qs}}));
        auto* sheet = new StockAdjustmentHistory(h.container(), lighter, std::nullopt, {}, h.window());
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
        QTRY_COMPARE(sheet->received(), 20);
        QTRY_VERIFY(sheet->moreButton()->isVisible());
        QCOMPARE(sheet->total(), 23);
        QCOMPARE(sheet->list()->count(), 20);
        // The sheet may take up at most 80% of the window's height, however many rows it holds;
        // the extra pixel allows for rounding.
        QVERIFY(sheet->height() <= h.window()->height() * 0.8 + 1);
        EngineTest::click(sheet->moreButton());
        QTRY_COMPARE(sheet->received(), 23);
        QTRY_VERIFY(sheet->moreButton()->isHidden());
        // The second page is appended to the first: 20 + 3 = 23 items, not 3.
        QCOMPARE(sheet->list()->count(), 23);
        const auto query = h.lastListQuery(u"/product/"_qs + lighter.id + u"/stock-movements"_qs);
        // `skip` equals the number of rows already received, so the second page starts right after
        // the first.
        QCOMPARE(query, (QList<std::pair<QString, QString>>{{u"limit"_qs, u"20"_qs}, {u"skip"_qs, u"20"_qs}}));
        sheet->reject();

        // A product's variant: rows of other variants are not shown.
        const ProductRecord juice = productNamed(h, u"آبمیوه پرتقال یک لیتری"_qs);
        const QList<QJsonObject> variants = h.standin().module<StandinStock>()->variants(juice.id);
        QVERIFY(variants.size() >= 2);
        // One movement for each of two variants, so that the narrowed sheet has a foreign row to
        // leave out.
        for (int i = 0; i < 2; ++i)
            await(h.net().client().post(adjustmentPath(juice.id, variants[i].value(u"_id"_qs).toString()),
                                        QJsonObject{{u"delta"_qs, 1}, {u"reason"_qs, u"found"_qs}}));
        auto* narrow = new StockAdjustmentHistory(h.container(), juice, variants[1].value(u"_id"_qs).toString(),
                                                  variants[1].value(u"title"_qs).toString(), h.window());
        narrow->setAttribute(Qt::WA_DeleteOnClose);
        narrow->open();
        QTRY_COMPARE(narrow->received(), 2);
        // Both rows were received but one is shown, so the narrowing happens in the sheet after
        // loading. received() counts what the server sent, shownRows() what passed the filter.
        QCOMPARE(narrow->shownRows().size(), 1);
        QVERIFY(narrow->heading()->text().endsWith(u" ("_qs + variants[1].value(u"title"_qs).toString() + u")"_qs));
        narrow->reject();
    }

    // Uses two sheets for the same product, one after the other: the first gets an empty page
    // after a delay, the second a server error.
    void emptyHistoryAndFailedPage()
    {
        CatalogHarness h;
        const ProductRecord lighter = productNamed(h, u"فندک"_qs);
        const QString path = u"/product/"_qs + lighter.id + u"/stock-movements"_qs;
        // Holds the first page back for 300 ms, long enough for the checks below to see the
        // loading state.
        h.standin().delayNext(path, 1, std::chrono::milliseconds(300));
        auto* sheet = new StockAdjustmentHistory(h.container(), lighter, std::nullopt, {}, h.window());
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
        // While the first page loads: only the heading.
        QVERIFY(sheet->isLoading());
        // An empty history must not be claimed before the answer is in, so the label appears only
        // after loading ends.
        QVERIFY(sheet->emptyLabel()->isHidden());
        QVERIFY(sheet->moreButton()->isHidden());
        QTRY_VERIFY(!sheet->isLoading());
        QVERIFY(sheet->emptyLabel()->isVisible());
        QCOMPARE(sheet->emptyLabel()->text(), StockTexts::historyEmpty);
        sheet->reject();

        h.standin().failNext(path, 1, 500, {{u"message"_qs, u"سرور در دسترس نیست"_qs}});
        auto* failed = new StockAdjustmentHistory(h.container(), lighter, std::nullopt, {}, h.window());
        failed->setAttribute(Qt::WA_DeleteOnClose);
        failed->open();
        QTRY_VERIFY(failed->errorLine()->isVisible());
        // The text comes from the body of the failed reply, so the sheet prefers the server's own
        // message here.
        QCOMPARE(failed->errorLine()->text(), u"سرور در دسترس نیست"_qs);
        failed->reject();
    }

    // The attributes page: create with several values at once, edit, switch
    // off and on, delete after confirming.
    void attributesAreManaged()
    {
        CatalogHarness h(QSize(1024, 700));
        auto* page = h.show(new ProductAttributesPage(h.container()));
        QTRY_COMPARE(page->area(), ProductAttributesPage::Area::list);
        QCOMPARE(page->cards().size(), StandinStock::seedAttributes().size());
        h.saveShot(u"attributes_page"_qs);

        EngineTest::click(page->newButton());
        auto* dialog = waitForTopLevel<AttributeDialog>();
        QVERIFY(dialog);
        // Saving with no name is caught in the dialog, which stays open for the steps that follow.
        EngineTest::click(dialog->saveButton());
        QCOMPARE(dialog->errorLine()->text(), StockTexts::attributeNameRequired);
        typeText(dialog->nameEdit(), u"  جنس بدنه "_qs);
        // Both the Persian and the Latin comma separate values. The text splits into five pieces;
        // trimming them, then dropping the blank one and the repeated first value, leaves three.
        typeText(dialog->valueEdit(), u"فلز، چوب,فلز , ،پلاستیک"_qs);
        QTest::keyClick(dialog->valueEdit(), Qt::Key_Return);
        QCOMPARE(dialog->values(), (QStringList{"فلز", "چوب", "پلاستیک"}));
        QVERIFY(dialog->valueEdit()->text().isEmpty());
        // Return in the value field adds the values but must not also press the dialog's save
        // button.
        QVERIFY(dialog->isVisible());
        dialog->removeValue(u"چوب"_qs);
        typeText(dialog->valueEdit(), u"شیشه"_qs);   // still typed when saving
        h.saveShot(u"attribute_dialog"_qs, dialog);
        EngineTest::click(dialog->saveButton());
        QTRY_COMPARE(page->cards().size(), StandinStock::seedAttributes().size() + 1);
        QJsonObject posted;
        // Listing and creating share this path, so the records are filtered by method. If there
        // were several posts, the last would be kept.
        for (const StandinRecord& request : h.standin().requests(u"/attribute"_qs)) {
            if (request.method == "POST")
                posted = request.json();
        }
        // The removed value is absent, and the one still in the edit field was taken in at the
        // end, after the values added earlier.
        QCOMPARE(posted,
                 (QJsonObject{{u"name"_qs, u"جنس بدنه"_qs}, {u"values"_qs, QJsonArray{u"فلز"_qs, u"پلاستیک"_qs, u"شیشه"_qs}}}));

        // Switch the new one off and on again.
        const AttributeRecord created = AttributeRecord::fromJson(h.standin().module<StandinStock>()->attributes().last());
        QToolButton* menu = page->menuButton(created.id);
        QVERIFY(menu);
        // The tests address the card's menu by position: 0 edits, 1 switches off or on, 2 deletes.
        // A change in that order has to be followed here and in the refusal test below.
        QList<QAction*> actions = menu->menu()->actions();
        QCOMPARE(actions.at(1)->text(), StockTexts::deactivate);
        actions.at(1)->trigger();
        // The button is looked up anew at each poll instead of through `menu`, as the card may be
        // rebuilt after the change; the null check covers a moment without it.
        QTRY_VERIFY(page->menuButton(created.id) && page->menuButton(created.id)->menu()->actions().at(1)->text()
                    == StockTexts::activate);
        QVERIFY(page->menuButton(created.id)->parentWidget()->findChild<QLabel*>(u"inactiveChip"_qs));
        page->menuButton(created.id)->menu()->actions().at(1)->trigger();
        QTRY_VERIFY(page->menuButton(created.id) && page->menuButton(created.id)->menu()->actions().at(1)->text()
                    == StockTexts::deactivate);

        // Delete: cancelling sends nothing; confirming removes it.
        const int deletes = h.standin().requestCount(u"/attribute/"_qs + created.id);
        page->menuButton(created.id)->menu()->actions().at(2)->trigger();
        QDialog* confirm = nullptr;
        // The assignment inside the condition is repeated at each poll. Looking for the named
        // button as well makes sure that the dialog found is the confirmation and not some other
        // one.
        QTRY_VERIFY((confirm = EngineTest::findDialog<QDialog>()) && confirm->findChild<QPushButton*>(u"confirmNo"_qs));
        EngineTest::click(confirm->findChild<QPushButton*>(u"confirmNo"_qs));
        // Gives a request sent by mistake time to arrive; without the pause the count could be
        // compared too early and pass.
        QTest::qWait(50);
        QCOMPARE(h.standin().requestCount(QString(u"/attribute/"_qs + created.id)), deletes);
        page->menuButton(created.id)->menu()->actions().at(2)->trigger();
        QTRY_VERIFY((confirm = EngineTest::findDialog<QDialog>()) && confirm->findChild<QPushButton*>(u"confirmYes"_qs));
        EngineTest::click(confirm->findChild<QPushButton*>(u"confirmYes"_qs));
        QVERIFY(sawSnack(h, StockTexts::attributeDeleted));
        QTRY_COMPARE(page->cards().size(), StandinStock::seedAttributes().size());
    }

    // The server refuses to drop a value in use: the dialog shows why and stays open.
    void usedValueCannotBeRemoved()
    {
        CatalogHarness h;
        auto* page = h.show(new ProductAttributesPage(h.container()));
        QTRY_COMPARE(page->area(), ProductAttributesPage::Area::list);
        const AttributeRecord colour = AttributeRecord::fromJson(StandinStock::seedAttributes().first());
        page->menuButton(colour.id)->menu()->actions().at(0)->trigger();
        auto* dialog = waitForTopLevel<AttributeDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->nameEdit()->text(), colour.name);
        // The note is present for an attribute in use, which is the precondition for the refusal
        // tested here.
        QVERIFY(dialog->usedNote());
        // The dialog lets the value go from its own list; only saving brings the server's
        // objection, whose message names the value.
        dialog->removeValue(u"سفید"_qs);
        QVERIFY(!dialog->values().contains(u"سفید"_qs));
        EngineTest::click(dialog->saveButton());
        QTRY_VERIFY(!dialog->errorLine()->text().isEmpty());
        QVERIFY(dialog->errorLine()->text().contains(u"سفید"_qs));
        QVERIFY(dialog->isVisible());
        dialog->reject();
        // Deleting it is refused with a plain snack bar and the list stays.
        h.takeSnackTexts();
        page->menuButton(colour.id)->menu()->actions().at(2)->trigger();
        QDialog* confirm = nullptr;
        QTRY_VERIFY((confirm = EngineTest::findDialog<QDialog>()) && confirm->findChild<QPushButton*>(u"confirmYes"_qs));
        EngineTest::click(confirm->findChild<QPushButton*>(u"confirmYes"_qs));
        // Any text is accepted, which works because earlier snack bars were taken off before the
        // delete; a leftover one would otherwise satisfy this check.
        QVERIFY(sawSnack(h));
        QCOMPARE(page->cards().size(), StandinStock::seedAttributes().size());
    }

    void attributesThatFailToLoad()
    {
        CatalogHarness h;
        // Exactly one request fails, so the page shows its error first and the retry below then
        // succeeds.
        h.standin().failNext(u"/attribute"_qs, 1, 500, {});
        auto* page = h.show(new ProductAttributesPage(h.container()));
        QTRY_COMPARE(page->area(), ProductAttributesPage::Area::error);
        QCOMPARE(page->errorText()->text(), StockTexts::attributesFailed);
        EngineTest::click(page->retryButton());
        QTRY_COMPARE(page->area(), ProductAttributesPage::Area::list);
    }
};

// The class is declared in a source file and uses Q_OBJECT, so its moc output has to be included
// here, after the full definition.
ZORVEL_TEST_MAIN(StockScreensTest)
#include "tst_stock_screens.moc"
