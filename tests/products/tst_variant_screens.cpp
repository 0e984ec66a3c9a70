// The variants browser and its dialogs against the stand-in: the list with
// its summary and minimum flags; generation from two attributes; an edit of
// the title alone sends stored fractions back unchanged; a purchase in a
// larger unit; an adjustment and the history of one variant; a deletion.
#include "core/util/number_format.h"
#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "products/stock_adjustment.h"
#include "products/stock_history.h"
#include "products/stock_texts.h"
#include "products/stock_widgets.h"
#include "products/unit_selector.h"
#include "products/add_variant_dialog.h"
#include "products/edit_variant_dialog.h"
#include "products/quick_purchase_dialog.h"
#include "products/variant_generator_dialog.h"
#include "products/variants_browser.h"
#include "tests/products/catalog_harness.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_resources.h"
#include "tools/standin/standin_stock.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using namespace CatalogTest;
using TestInput::typeText;

namespace {

// Waits (up to three seconds) for a snack bar with `text` (any text when empty); it is ended.
bool sawSnack(ScreenHarness& h, const QString& text = {})
{
    // The bar is looked for before each wait, so one already up is found without delay. 150 rounds
    // of 20 ms make the three seconds.
    for (int i = 0; i < 150; ++i) {
        const QStringList texts = h.takeSnackTexts();
        // A given text must equal a whole bar text; a part of it is not enough, since
        // QStringList::contains compares entire entries.
        if (text.isEmpty() ? !texts.isEmpty() : texts.contains(text))
            return true;
        // qWait keeps the event loop running, so replies and timers go on while the test waits; a
        // plain sleep would hold up the very bar it waits for.
        QTest::qWait(20);
    }
    return false;
}

ProductRecord productNamed(CatalogHarness& h, const QString& name)
{
    return ProductRecord::fromJson(h.storedProduct(name));
}

// Waits for a top-level widget of type T. The tests check the pointer with QVERIFY before using
// it, so a dialog that fails to open ends the test there instead of crashing it.
template <typename T>
T* waitForDialog()
{
    return waitForTopLevel<T>();
}

// `n` is an index into the seeded attributes and must lie within the list. The tests use 0 for the
// colours, 1 for the sizes and 2 for the scent.
QString attributeId(int n)
{
    return StandinStock::seedAttributes().at(n).value(u"_id"_qs).toString();
}

} // namespace

// Each test builds its own CatalogHarness and follows the same path: look up a product, show its
// browser, wait for the loaded area, act through a dialog, then compare the request sent with what
// the list shows. Loading and saving are asynchronous, hence the QTRY checks before anything that
// depends on a reply.
class VariantScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void browserListsVariants()
    {
        CatalogHarness h(QSize(1024, 700));
        const ProductRecord juice = productNamed(h, u"آبمیوه پرتقال یک لیتری"_qs);
        auto* browser = h.show(new ProductVariantsBrowser(h.container(), juice));
        // The cards exist once the load has ended, so the area is awaited before they are counted.
        QTRY_COMPARE(browser->area(), ProductVariantsBrowser::Area::list);
        const QList<QJsonObject> stored = h.standin().module<StandinStock>()->variants(juice.id);
        QCOMPARE(browser->cards().size(), stored.size());
        // Compared by its start, because the summary goes on with the value of the stock when a
        // variant has a purchase price.
        QVERIFY(browser->summaryLabel()->text().startsWith(formatFaNumber(stored.size()) + u" تنوع · موجودی کل: ۲۴"_qs));
        // The seeded last variant sits at its minimum: flagged.
        QWidget* last = browser->card(stored.last().value(u"_id"_qs).toString());
        QVERIFY(last->findChild<QLabel*>(u"belowMinimum"_qs));
        // The counterpart of the check above: a card over its minimum must not carry the flag, so
        // flagging all cards would fail here.
        QVERIFY(!browser->cards().first()->findChild<QLabel*>(u"belowMinimum"_qs));
        // Other tests pick these actions by position: 1 purchase, 2 adjustment, 3 history, 4
        // deletion. Reordering the menu means changing those indexes.
        QCOMPARE(browser->menuActions(stored.first().value(u"_id"_qs).toString()).size(), 5);
        h.saveShot(u"variants_browser"_qs);
    }

    // Takes one browser through error, retry and empty, which shows that a failed load is not
    // mistaken for a product without variants.
    void emptyProductAndFailedLoad()
    {
        CatalogHarness h;
        const ProductRecord peas = productNamed(h, u"لپه"_qs);
        // Set before the browser is shown, so its first load meets the failure. The count of 1
        // lets the retry through.
        h.standin().failNext(u"/product/"_qs + peas.id + u"/variants"_qs, 1, 500, {{u"message"_qs, u"خطای سرور"_qs}});
        auto* browser = h.show(new ProductVariantsBrowser(h.container(), peas));
        QTRY_COMPARE(browser->area(), ProductVariantsBrowser::Area::error);
        // The server's own message reaches the user, not a general text for status 500.
        QCOMPARE(browser->errorText()->text(), u"خطای سرور"_qs);
        EngineTest::click(browser->retryButton());
        QTRY_COMPARE(browser->area(), ProductVariantsBrowser::Area::empty);
        QVERIFY(browser->summaryLabel()->text().isEmpty());
    }

    // The owner generates the variants of a product from two attributes.
    void generatesFromTwoAttributes()
    {
        CatalogHarness h(QSize(1024, 700));
        const ProductRecord peas = productNamed(h, u"لپه"_qs);
        auto* browser = h.show(new ProductVariantsBrowser(h.container(), peas));
        // The product must start without variants: the later wait for the list area then proves
        // that the browser reloaded after the generation.
        QTRY_COMPARE(browser->area(), ProductVariantsBrowser::Area::empty);
        EngineTest::click(browser->newButton());
        auto* sheet = waitForDialog<NewVariantSheet>();
        QVERIFY(sheet);
        // Both entries read in full: each as tall as its title and hint need.
        const QList<QPushButton*> entries = sheet->findChildren<QPushButton*>();
        QCOMPARE(entries.size(), 2);
        for (QPushButton* entry : entries) {
            // 60 pixels is a floor for title and hint together; the labels are then measured one
            // by one, since a tall entry could still cut one of them off.
            QVERIFY2(entry->height() >= 60, qPrintable(QString::number(entry->height())));
            for (QLabel* label : entry->findChildren<QLabel*>())
                QVERIFY2(label->height() >= label->sizeHint().height(), qPrintable(label->text()));
        }
        h.saveShot(u"variant_new_sheet"_qs);
        EngineTest::click(sheet->generateEntry());
        auto* dialog = waitForDialog<VariantGeneratorDialog>();
        QVERIFY(dialog);
        // The attributes are loaded after the dialog opens. Clicking a chip before this wait would
        // find none.
        QTRY_VERIFY(dialog->allButton(attributeId(0)));
        // With no combination to make, the label carries no number.
        QCOMPARE(dialog->actionButton()->label(), u"ساخت"_qs);
        // Nothing chosen: refused before any request.
        EngineTest::click(dialog->actionButton());
        QTRY_COMPARE(dialog->errorText(), StockTexts::chooseOneValue);
        // Three colours (all but one) and all four sizes.
        EngineTest::click(dialog->chip(attributeId(0), u"سفید"_qs));
        EngineTest::click(dialog->chip(attributeId(0), u"آبی"_qs));
        EngineTest::click(dialog->chip(attributeId(0), u"مشکی"_qs));
        // One colour is still unchosen, so the button goes on offering to select all; it turns to
        // its opposite when the set is complete, as the sizes show next.
        QCOMPARE(dialog->allButton(attributeId(0))->text(), StockTexts::selectAll);
        EngineTest::click(dialog->allButton(attributeId(1)));
        QCOMPARE(dialog->allButton(attributeId(1))->text(), StockTexts::selectNone);
        // Three colours times four sizes make 12. The button, the preview's count and the
        // preview's list must agree on it.
        QCOMPARE(dialog->actionButton()->label(), u"ساخت 12 تنوع"_qs);
        QCOMPARE(dialog->preview()->countLabel()->text(), u"12 تنوع"_qs);
        QCOMPARE(dialog->preview()->list()->count(), 12);
        // The first title pairs the first colour clicked with the first size, so the order of the
        // clicks above matters here.
        QCOMPARE(dialog->preview()->list()->item(0)->text(), u"سفید / S"_qs);
        QVERIFY(!dialog->stockNote());   // no stock of its own
        typeText(dialog->sellPriceEdit(), u"۱۲۵۰۰۰"_qs);
        // Persian digits are rewritten as grouped ASCII digits while typing; the request below
        // must still carry the plain number 125000.
        QCOMPARE(dialog->sellPriceEdit()->text(), u"125,000"_qs);
        h.saveShot(u"variant_generator"_qs, dialog);
        EngineTest::click(dialog->actionButton());
        QVERIFY(sawSnack(h, u"12 تنوع ساخته شد"_qs));
        QTRY_COMPARE(browser->area(), ProductVariantsBrowser::Area::list);
        QTRY_COMPARE(browser->cards().size(), 12);
        const QJsonObject sent = h.standin().requests(u"/product/"_qs + peas.id + u"/variants/generate"_qs).last().json();
        // The whole body is compared, so an extra key fails as well: fields left empty in the
        // dialog are not sent, and the unchosen colour is absent.
        QCOMPARE(sent, (QJsonObject{{u"attributes"_qs,
                                     QJsonArray{QJsonObject{{u"attribute_id"_qs, attributeId(0)},
                                                            {u"values"_qs, QJsonArray{u"سفید"_qs, u"آبی"_qs, u"مشکی"_qs}}},
                                                QJsonObject{{u"attribute_id"_qs, attributeId(1)},
                                                            {u"values"_qs, QJsonArray{u"S"_qs, u"M"_qs, u"L"_qs, u"XL"_qs}}}}},
                                    {u"sell_price"_qs, 125000}}));
    }

    // Mended: editing only the title sends the stored fractions back as they are.
    void editKeepsStoredFractions()
    {
        CatalogHarness h;
        const ProductRecord shampoo = productNamed(h, u"شامپو"_qs);
        StandinCollection& store = h.standin().resources().collection(u"/product/"_qs + shampoo.id + u"/variants"_qs);
        QJsonObject stored = store.records().first();
        stored.insert(u"sell_price"_qs, 12500.5);
        stored.insert(u"min_stock"_qs, 2.75);
        store.replace(stored);
        auto* browser = h.show(new ProductVariantsBrowser(h.container(), shampoo));
        QTRY_COMPARE(browser->area(), ProductVariantsBrowser::Area::list);
        const QString id = stored.value(u"_id"_qs).toString();
        QTest::keyClick(browser->card(id), Qt::Key_Return);   // a tap on the card edits
        auto* dialog = waitForDialog<EditVariantDialog>();
        QVERIFY(dialog);
        // The decimals must show. Were 12500.5 shown as 12,500, the user could not tell what is
        // stored.
        QCOMPARE(dialog->sellPriceEdit()->text(), u"12,500.5"_qs);
        QCOMPARE(dialog->minStockEdit()->text(), u"2.75"_qs);
        // Selecting first makes the typed text replace the old title instead of joining it.
        dialog->titleEdit()->selectAll();
        typeText(dialog->titleEdit(), u"سیب سبز"_qs);
        h.saveShot(u"variant_edit"_qs, dialog);
        EngineTest::click(dialog->actionButton());
        {
            // A closed dialog may be deleted while the test waits. The QPointer then turns null,
            // so the condition never reads a dead object; either outcome counts as closed.
            QPointer<QDialog> guard(dialog);
            QTRY_VERIFY(!guard || !guard->isVisible());
        }
        const QJsonObject sent = h.standin().requests(u"/product/"_qs + shampoo.id + u"/variants/"_qs + id).last().json();
        QCOMPARE(sent.value(u"title"_qs).toString(), u"سیب سبز"_qs);
        QCOMPARE(sent.value(u"sell_price"_qs).toDouble(), 12500.5);
        QCOMPARE(sent.value(u"min_stock"_qs).toDouble(), 2.75);
        QCOMPARE(sent.value(u"status"_qs).toString(), u"active"_qs);
        // Six fields go out even when the title alone was edited: the four compared above, the SKU
        // and the barcode.
        QCOMPARE(sent.size(), 6);
        // The card is looked up again on each try, as a reload may replace it; the null check
        // covers a moment without one.
        QTRY_VERIFY(browser->card(id) && browser->card(id)->accessibleName() == u"سیب سبز"_qs);

        // An edited price keeps its decimals; emptied minimum goes as null; switched off.
        QTest::keyClick(browser->card(id), Qt::Key_Return);
        auto* again = waitForDialog<EditVariantDialog>();
        QVERIFY(again);
        again->sellPriceEdit()->selectAll();
        // Persian digits with the Persian decimal sign, in a field that first showed ASCII:
        // 13000.75 must come out of it.
        typeText(again->sellPriceEdit(), u"۱۳۰۰۰٫۷۵"_qs);
        again->minStockEdit()->clear();
        again->activeSwitch()->click();
        // Read straight from the dialog, without sending, so this second part leaves the stored
        // variant alone.
        const QJsonObject body = again->requestBody();
        QCOMPARE(body.value(u"sell_price"_qs).toDouble(), 13000.75);
        // isNull is false for a missing key, which reads as undefined. So this also proves that
        // the key is sent, with null to clear the minimum.
        QVERIFY(body.value(u"min_stock"_qs).isNull());
        QCOMPARE(body.value(u"status"_qs).toString(), u"inactive"_qs);
        again->reject();
    }

    // Ten of a variant bought in cartons at a new price.
    void quickPurchaseInALargerUnit()
    {
        CatalogHarness h(QSize(1024, 700));
        const ProductRecord tissue = productNamed(h, u"دستمال کاغذی ۱۰۰ برگ"_qs);
        auto* browser = h.show(new ProductVariantsBrowser(h.container(), tissue));
        QTRY_COMPARE(browser->area(), ProductVariantsBrowser::Area::list);
        // Taken before the purchase: the stock expected at the end is worked out from this record.
        const QJsonObject first = h.standin().module<StandinStock>()->variants(tissue.id).first();
        const QString id = first.value(u"_id"_qs).toString();
        browser->menuActions(id).at(1)->trigger();
        auto* dialog = waitForDialog<QuickPurchaseDialog>();
        QVERIFY(dialog);
        // The explicit QString gives both sides of QCOMPARE the same type, even where + yields a
        // string builder.
        QCOMPARE(dialog->titleLabel()->text(), QString(StockTexts::purchaseTitle + first.value(u"title"_qs).toString()));
        QCOMPARE(dialog->priceField()->captionLabel()->text(), StockTexts::pricePerUnit);
        // The units come in after the dialog opens, so the box is awaited before an option is
        // chosen.
        QTRY_VERIFY(dialog->unitSelector()->comboBox()->isVisible());
        QVERIFY(EngineTest::chooseOption(dialog->unitSelector()->comboBox(), u"کارتن ۳۰تایی"_qs));
        QCOMPARE(dialog->unitKey().value_or(QString()), u"carton_30"_qs);
        EngineTest::click(dialog->actionButton());
        // Refused with both amounts empty, and the dialog stays open for the entries that follow.
        QTRY_COMPARE(dialog->errorText(), StockTexts::purchaseInvalid);
        typeText(dialog->quantityEdit(), u"۱۰"_qs);
        typeText(dialog->priceEdit(), u"۹۰۰۰۰"_qs);
        h.saveShot(u"variant_purchase"_qs, dialog);
        EngineTest::click(dialog->actionButton());
        {
            QPointer<QDialog> guard(dialog);
            QTRY_VERIFY(!guard || !guard->isVisible());
        }
        const QString path = u"/product/"_qs + tissue.id + u"/variants/"_qs + id + u"/purchase"_qs;
        // The quantity goes as entered, 10 cartons, with the unit beside it; turning it into 300
        // pieces is the server's part.
        QCOMPARE(h.standin().requests(path).last().json(),
                 (QJsonObject{{u"new_price"_qs, 90000}, {u"qty"_qs, 10}, {u"unit_key"_qs, u"carton_30"_qs}}));
        QVERIFY(sawSnack(h, StockTexts::purchaseDone));
        // Ten cartons of 30 add 300 to the stock held in pieces.
        const double stock = first.value(u"current_stock"_qs).toDouble() + 300;
        QTRY_VERIFY(browser->card(id)
                    && browser->card(id)->findChild<QLabel*>(u"variantSubtitle"_qs)->text().startsWith(
                        StockTexts::stockPart + tissue.quantityText(stock)));
    }

    // A variant's adjustment shows its stock in the base unit and updates the list; its history shows its rows only.
    void adjustAndTraceOneVariant()
    {
        CatalogHarness h;
        const ProductRecord juice = productNamed(h, u"آبمیوه پرتقال یک لیتری"_qs);
        auto* browser = h.show(new ProductVariantsBrowser(h.container(), juice));
        QTRY_COMPARE(browser->area(), ProductVariantsBrowser::Area::list);
        const QJsonObject first = h.standin().module<StandinStock>()->variants(juice.id).first();
        const QString id = first.value(u"_id"_qs).toString();
        browser->menuActions(id).at(2)->trigger();
        auto* dialog = waitForDialog<StockAdjustmentDialog>();
        QVERIFY(dialog);
        QVERIFY(dialog->titleLabel()->text().endsWith(u" ("_qs + first.value(u"title"_qs).toString() + u")"_qs));
        QCOMPARE(dialog->stockLabel()->text(), u"موجودی فعلی: 8.0 عدد (بر حسب واحد پایه)"_qs);
        // Both lists must be in before a reason is picked; on an unfilled box findText would
        // return -1.
        QTRY_VERIFY(dialog->reasonsLoaded() && dialog->unitsLoaded());
        const int index = dialog->reasonBox()->findText(u"نمونه و هدیه"_qs);
        dialog->reasonBox()->setCurrentIndex(index);
        // Setting the index from code does not emit activated, which Qt keeps for a choice by the
        // user, so the test emits it to act as one.
        Q_EMIT dialog->reasonBox()->activated(index);
        typeText(dialog->deltaEdit(), u"-۲"_qs);
        EngineTest::click(dialog->submitButton());
        {
            QPointer<QDialog> guard(dialog);
            QTRY_VERIFY(!guard || !guard->isVisible());
        }
        // 8 minus 2 leaves 6; the card must show it without the browser being opened again.
        QTRY_VERIFY(browser->card(id)
                    && browser->card(id)->findChild<QLabel*>(u"variantSubtitle"_qs)->text().startsWith(
                        StockTexts::stockPart + u"۶"_qs));
        browser->menuActions(id).at(3)->trigger();
        auto* sheet = waitForDialog<StockAdjustmentHistory>();
        QVERIFY(sheet);
        // Exactly one row, the decrease just made. Rows of the product's other variants would
        // raise the count.
        QTRY_COMPARE(sheet->shownRows().size(), 1);
        sheet->reject();
    }

    void deleteAfterConfirming()
    {
        CatalogHarness h;
        const ProductRecord juice = productNamed(h, u"آبمیوه پرتقال یک لیتری"_qs);
        auto* browser = h.show(new ProductVariantsBrowser(h.container(), juice));
        QTRY_COMPARE(browser->area(), ProductVariantsBrowser::Area::list);
        const int before = browser->cards().size();
        // A card's object name is its variant's id, which is what menuActions expects.
        const QString id = browser->cards().first()->objectName();
        browser->menuActions(id).at(4)->trigger();
        QDialog* confirm = nullptr;
        // The dialog is assigned inside the polled condition, so each try looks afresh and the
        // wait ends when the dialog and its confirming button are both there.
        QTRY_VERIFY((confirm = EngineTest::findDialog<QDialog>()) && confirm->findChild<QPushButton*>(u"confirmYes"_qs));
        EngineTest::click(confirm->findChild<QPushButton*>(u"confirmYes"_qs));
        QTRY_COMPARE(browser->cards().size(), before - 1);
        QVERIFY(sawSnack(h, StockTexts::variantDeleted));
    }

    // Adding one variant: a value must be chosen; "—" undoes a choice.
    void addOneVariant()
    {
        CatalogHarness h;
        const ProductRecord shampoo = productNamed(h, u"شامپو"_qs);
        auto* browser = h.show(new ProductVariantsBrowser(h.container(), shampoo));
        QTRY_COMPARE(browser->area(), ProductVariantsBrowser::Area::list);
        const int before = browser->cards().size();
        auto* dialog = new AddVariantDialog(h.container(), shampoo, browser);
        // Opened directly, without the sheet of the new button. The call runs on through the
        // dialog's life, so it is detached and the test can go on to fill the fields.
        runDetached(browser->openVariantDialog(dialog), "test");
        QTRY_VERIFY(dialog->valueBox(attributeId(2)));
        QComboBox* scent = dialog->valueBox(attributeId(2));
        QVERIFY(EngineTest::chooseOption(scent, u"نعنا"_qs));
        // Going back to the empty choice must leave nothing chosen, which the refusal below
        // proves.
        QVERIFY(EngineTest::chooseOption(scent, StockTexts::noValue));
        EngineTest::click(dialog->actionButton());
        QTRY_COMPARE(dialog->errorText(), StockTexts::chooseOneAttribute);
        QVERIFY(EngineTest::chooseOption(scent, u"نعنا"_qs));
        // Spaces alone count as no SKU: the body compared at the end has no such key.
        typeText(dialog->skuEdit(), u"   "_qs);
        typeText(dialog->initialStockEdit(), u"۵"_qs);
        EngineTest::click(dialog->actionButton());
        QTRY_COMPARE(browser->cards().size(), before + 1);
        QJsonObject sent;
        // The list is read from the same path with GET, so the POST is picked out by its method.
        // Were there none, `sent` would stay empty and the comparison would fail.
        for (const StandinRecord& request : h.standin().requests(u"/product/"_qs + shampoo.id + u"/variants"_qs)) {
            if (request.method == "POST")
                sent = request.json();
        }
        QCOMPARE(sent, (QJsonObject{{u"options"_qs, QJsonArray{QJsonObject{{u"attribute_id"_qs, attributeId(2)},
                                                                           {u"value"_qs, u"نعنا"_qs}}}},
                                    {u"initial_stock"_qs, 5}}));
    }
};

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
ZORVEL_TEST_MAIN(VariantScreensTest)
#include "tst_variant_screens.moc"
