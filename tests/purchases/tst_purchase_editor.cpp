// The purchase editor of the workspace tab driven against the stand-in: a
// purchase whose goods came raises the stock at once, one on its way only at
// the receipt; one press records one purchase; a recorded purchase keeps its
// stored discount and tax until they are edited; the price fields, the
// discount rule and a refused save that keeps what was entered.
#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "purchases/purchase_editor_entry.h"
#include "purchases/purchase_editor_logic.h"
#include "purchases/purchase_editor_panel.h"
#include "purchases/purchase_invoices_notifier.h"
#include "purchases/purchase_list_panel.h"
#include "purchases/purchase_view_dialog.h"
#include "purchases/purchase_texts.h"
#include "money/money_form_kit.h"
#include "tests/purchases/purchase_screen_support.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_async.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_resources.h"
#include "widgets/common/busy_button.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <cmath>

namespace T = PurchaseEditorTexts;
using namespace std::chrono_literals;

namespace {

// The same path as PurchaseScreens::kPath. Only addPriced is imported from that namespace here; a
// using-directive for all of it would make kPath ambiguous in the test class below.
const QString kPath = QStringLiteral("/purchaseinvoice");

class EditorHarness : public StandinScreenHarness {
public:
    EditorHarness() : StandinScreenHarness(QSize(1024, 700)) {}

    StandinCollection& collection(const QString& path) { return standin().resources().collection(path); }
    // The id must belong to a product in the collection, since the lookup's result is dereferenced
    // without a check.
    double stockOf(const QString& productId) { return collection("/product").find(productId)->value("current_stock").toDouble(); }

    // `count` products without variants, each counted in pieces or without unit.
    QList<QJsonObject> plainProducts(int count)
    {
        // Matches are taken in the collection's order. Piece-counted products let the tests add a
        // line's quantity to the stock as it is, without a unit factor.
        QList<QJsonObject> found;
        for (const QJsonObject& p : collection("/product").records()) {
            const QString group = p.value("unit_group").toString();
            const bool pieces = group.isEmpty()
                || (group == "count" && p.value("base_unit_key").toString() == "piece");
            // A product of group "count" whose base unit is anything but "piece" is skipped too.
            if (p.value("has_variants").toBool() || !pieces)
                continue;
            found.append(p);
            if (found.size() == count)
                break;
        }
        // Aborts the run instead of returning a short list, so callers may index up to count - 1
        // unchecked.
        if (found.size() < count)
            qFatal("not enough plain products in the seed");
        return found;
    }

    PurchaseInvoiceListPanel* showTab()
    {
        // The event loop runs once before the loading flag is first read, then the flag is polled
        // every 10 ms for up to 500 rounds, about 5 seconds. The panel is returned even if the
        // list is still loading by then.
        auto* panel = new PurchaseInvoiceListPanel(container());
        navigator()->push(panel);
        QTest::qWait(1);
        for (int i = 0; i < 500 && container().read(PurchaseInvoicesProvider).state().loading; ++i)
            QTest::qWait(10);
        return panel;
    }

    // The tab's "ثبت فاکتور خرید" pressed: the editor over the list.
    PurchaseInvoiceEditorPanel* newPurchase(PurchaseInvoiceListPanel* panel)
    {
        // Gives null when the button is missing or the click opened no editor, so callers verify
        // the result first. The editor is looked up right after the click, which works only while
        // the click creates it synchronously as a child of the panel.
        auto* button = panel->findChild<QPushButton*>(QStringLiteral("newPurchaseButton"));
        if (!button)
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        return panel->findChild<PurchaseInvoiceEditorPanel*>();
    }
};

using PurchaseScreens::addPriced;

// Replaces the field's content. Without the selection and Backspace the new digits would mix with
// the old ones, such as 300 typed into a tax field that already shows 250.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    TestInput::typeText(edit, text);
}

} // namespace

// Each slot builds its own EditorHarness, opens the tab and works on one editor. A successful save
// destroys the editor, so the tests hold it in a QPointer and take its turning null as the sign
// that the save is finished; after that the raw pointer must not be used. A refused save leaves
// the editor in place.
class PurchaseEditorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Three lines whose goods came: one request, the stock of each product
    // up by its quantity at once, the tab's list back and reloaded.
    void arrivingNowRaisesStock()
    {
        EditorHarness h;
        auto* panel = h.showTab();
        PurchaseInvoiceEditorPanel* editor = h.newPurchase(panel);
        QVERIFY(editor);
        QVERIFY(editor->receiptSection());
        QVERIFY(editor->receivedNowSwitch()->isChecked());
        const QList<QJsonObject> products = h.plainProducts(3);
        // The seed's stock figures are not fixed here, so each product's level is noted before
        // anything is saved and later checks are relative to it.
        QList<double> before;
        for (const QJsonObject& p : products)
            before.append(h.stockOf(p.value("_id").toString()));
        // The first price is typed in Persian digits: the field must turn it into Latin digits
        // with separators, and the line must still hold the plain number 250000.
        const QStringList prices{QStringLiteral("۲۵۰۰۰۰"), QStringLiteral("12000"), QStringLiteral("9900")};
        for (int i = 0; i < 3; ++i)
            QVERIFY(addPriced(editor, products[i], prices[i]));
        QCOMPARE(editor->priceField(0)->text(), QStringLiteral("250,000"));
        QCOMPARE(editor->lines().at(0).price, Decimal::fromInteger(250000));
        // A second line of the first product merges: quantity 2, price kept.
        runDetached(editor->addProductToPurchase(products[0]), "test");
        // The add runs detached, so the merge is awaited rather than read at once. The row count
        // must stay 3 afterwards.
        QTRY_COMPARE(editor->lines().at(0).quantity, Decimal::fromInteger(2));
        QCOMPARE(editor->lines().at(0).price, Decimal::fromInteger(250000));
        QCOMPARE(editor->rowCount(), 3);
        QVERIFY(editor->saveButton()->isEnabled());
        h.saveShot(QStringLiteral("purchase_editor_new"), panel);

        const int stored = int(h.collection(kPath).size());
        // Becomes null when the editor is destroyed, which is how the end of the save is seen.
        QPointer<PurchaseInvoiceEditorPanel> alive(editor);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!alive);
        QCOMPARE(int(h.collection(kPath).size()), stored + 1);
        // The merged first line counts 2, the others 1 each, in the order of products.
        const QList<double> quantities{2, 1, 1};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(h.stockOf(products[i].value("_id").toString()), before[i] + quantities[i]);
        // The new purchase is recognised by its total, 2 × 250,000 + 12,000 + 9,900 = 521,900, so
        // no other record may have that sum.
        QJsonObject created;
        for (const QJsonObject& p : h.collection(kPath).records())
            if (p.value("total").toDouble() == 2 * 250000.0 + 12000 + 9900)
                created = p;
        QCOMPARE(created.value("receipt_status").toString(), QStringLiteral("received"));
        QVERIFY(!created.contains("expected_receipt_date"));
    }

    // Goods expected in three days: nothing moves at the save, everything at
    // the receipt; the day goes as noon local time in UTC.
    void expectedLaterMovesNothingUntilReceived()
    {
        EditorHarness h;
        auto* panel = h.showTab();
        PurchaseInvoiceEditorPanel* editor = h.newPurchase(panel);
        QVERIFY(editor);
        const QList<QJsonObject> products = h.plainProducts(3);
        QList<double> before;
        // Each product becomes a line of quantity 1, which is why the receipt at the end must
        // raise each stock by exactly 1.
        for (const QJsonObject& p : products) {
            before.append(h.stockOf(p.value("_id").toString()));
            QVERIFY(addPriced(editor, p, QStringLiteral("5000")));
        }
        QTest::mouseClick(editor->receivedNowSwitch(), Qt::LeftButton);
        QVERIFY(!editor->receivedNow());
        QVERIFY(editor->arrivalButton()->isVisible());
        QCOMPARE(editor->arrivalButton()->text(), T::pickArrival);
        QVERIFY(!editor->saveButton()->isEnabled());   // the day is needed first
        // The day is set directly on the editor, without going through the picker.
        const QDateTime arrival = arrivalAtNoon(QDate::currentDate().addDays(3));
        editor->setExpectedReceiptDate(arrival);
        QVERIFY(editor->arrivalButton()->text().startsWith(T::arrivalPrefix));
        QVERIFY(editor->saveButton()->isEnabled());
        h.saveShot(QStringLiteral("purchase_editor_later"), panel);

        // Ids known before the save; the record whose id is not among them afterwards is the one
        // just created.
        QSet<QString> seeded;
        for (const QJsonObject& p : h.collection(kPath).records())
            seeded.insert(p.value("_id").toString());
        QPointer<PurchaseInvoiceEditorPanel> alive(editor);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!alive);
        // Keeps the last POST to the purchases path, leaving out the list's own requests.
        QJsonObject sent;
        for (const StandinRecord& r : h.standin().requests(kPath))
            if (r.method == "POST")
                sent = r.json();
        // Compared as text, so the format counts as well as the moment: noon at UTC+3:30 must go
        // out as 08:30:00.000 with a trailing Z.
        QCOMPARE(sent.value("expected_receipt_date").toString(), arrival.toUTC().toString(Qt::ISODateWithMs));
        QJsonObject created;
        for (const QJsonObject& p : h.collection(kPath).records())
            if (!seeded.contains(p.value("_id").toString()))   // seeded purchases may be due the same day
                created = p;
        QCOMPARE(created.value("stock_applied"), QJsonValue(false));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(h.stockOf(products[i].value("_id").toString()), before[i]);

        // The receipt goes through the list's controller, as the editor is already gone. Awaiting
        // it ensures the stock is read only after the answer.
        TestAsync::await(PurchaseInvoiceListController(h.container())
                             .setReceived(created.value("_id").toString(), true, QDateTime::currentDateTime()));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(h.stockOf(products[i].value("_id").toString()), before[i] + 1);
    }

    // Two presses while the first save waits for its answer: one purchase.
    void doublePressRecordsOne()
    {
        EditorHarness h;
        auto* panel = h.showTab();
        PurchaseInvoiceEditorPanel* editor = h.newPurchase(panel);
        QVERIFY(editor);
        const QJsonObject product = h.plainProducts(1).first();
        const double before = h.stockOf(product.value("_id").toString());
        QVERIFY(addPriced(editor, product, QStringLiteral("7000")));
        const int stored = int(h.collection(kPath).size());
        // Set after the tab has loaded its list, so that the delay falls on the save and leaves
        // time for the second press.
        h.standin().delayNext(kPath, 1, 500ms);
        QPointer<PurchaseInvoiceEditorPanel> alive(editor);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        // Checked with no wait in between: the saving state must be set within the click itself,
        // or a quick second press could slip through.
        QVERIFY(editor->isSaving());
        QVERIFY(!editor->saveButton()->isEnabled());
        // The disabled button would swallow a second click, so the method is called directly to
        // test its own guard.
        runDetached(editor->savePurchaseInvoice(), "second press");
        QTRY_VERIFY(!alive);
        // Gives a second request, if one was sent, time to arrive before the purchases are
        // counted.
        QTest::qWait(100);
        QCOMPARE(int(h.collection(kPath).size()), stored + 1);
        QCOMPARE(h.stockOf(product.value("_id").toString()), before + 1);
    }

    // A recorded purchase with fractions: the fields show whole parts, yet
    // the stored amounts go unless the user edits the field.
    void editingKeepsStoredAmounts()
    {
        EditorHarness h;
        auto* panel = h.showTab();
        // Takes the last pending purchase whose stock_applied is not false; a record without the
        // field qualifies too. With its goods already counted, the editor must show no receipt
        // section.
        QJsonObject record;
        for (const QJsonObject& p : h.collection(kPath).records())
            if (p.value("payment_status").toString() == "pending" && p.value("stock_applied") != QJsonValue(false))
                record = p;
        QVERIFY(!record.isEmpty());
        const double subtotal = record.value("subtotal").toDouble();
        // Keeps the discount below the items' total and the new total positive: a subtotal of
        // 10,000 would give 10,000 - 1,500.5 + 250.75 = 8,750.25.
        QVERIFY(subtotal > 2000);
        record.insert("discount", 1500.5);
        record.insert("tax", 250.75);
        record.insert("total", subtotal - 1500.5 + 250.75);
        record.insert("remaining_amount", subtotal - 1500.5 + 250.75);
        h.collection(kPath).replace(record);
        const PurchaseInvoice invoice = PurchaseInvoice::fromJson(record);

        PurchaseInvoiceEditorPanel* editor = showPurchaseEditor(panel, h.container(), invoice);
        QVERIFY(editor);
        QVERIFY(!editor->receiptSection());
        QCOMPARE(editor->saveButton()->label(), T::saveChanges);
        // The fraction is cut, not rounded: 250.75 shows as 250, where rounding would give 251.
        QCOMPARE(editor->discountField()->text(), QStringLiteral("1,500"));
        QCOMPARE(editor->taxField()->text(), QStringLiteral("250"));
        QCOMPARE(editor->currentBody().value("discount").toDouble(), 1500.5);
        QCOMPARE(editor->currentBody().value("tax").toDouble(), 250.75);
        QVERIFY(!editor->currentBody().contains("expected_receipt_date"));

        // Editing is tracked per field: the typed tax replaces 250.75, while the untouched
        // discount still goes out as 1500.5.
        typeInto(editor->taxField()->edit(), QStringLiteral("300"));
        QCOMPARE(editor->currentBody().value("tax").toDouble(), 300.0);
        QCOMPARE(editor->currentBody().value("discount").toDouble(), 1500.5);

        QPointer<PurchaseInvoiceEditorPanel> alive(editor);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!alive);
        const QJsonObject saved = *h.collection(kPath).find(invoice.id);
        QCOMPARE(saved.value("discount").toDouble(), 1500.5);
        QCOMPARE(saved.value("tax").toDouble(), 300.0);
    }

    // The discount may reach the items' total, not pass it; the tax plays no
    // part; removing the last line brings the error back.
    void discountRule()
    {
        EditorHarness h;
        auto* panel = h.showTab();
        PurchaseInvoiceEditorPanel* editor = h.newPurchase(panel);
        QVERIFY(editor);
        QVERIFY(addPriced(editor, h.plainProducts(1).first(), QStringLiteral("100")));
        // The limit itself is allowed: a discount of 100 on one line of 100.
        typeInto(editor->discountField()->edit(), QStringLiteral("100"));
        QVERIFY(!editor->discountErrorText());
        QVERIFY(editor->saveButton()->isEnabled());
        typeInto(editor->discountField()->edit(), QStringLiteral("101"));
        QCOMPARE(editor->discountErrorText().value_or(QString()), T::discountTooHigh);
        QCOMPARE(editor->discountField()->error().value_or(QString()), T::discountTooHigh);
        QVERIFY(!editor->saveButton()->isEnabled());
        // With the tax the purchase would come to far more than 101, yet the error must stay,
        // because only the lines' total of 100 is compared.
        typeInto(editor->taxField()->edit(), QStringLiteral("5000"));
        QVERIFY(editor->discountErrorText());
        // Quantity 2 lifts the lines' total to 200, so the discount of 101 fits again.
        QTest::mouseClick(editor->stepUpButton(0), Qt::LeftButton);
        QVERIFY(!editor->discountErrorText());
        QCOMPARE(editor->lines().at(0).quantity, Decimal::fromInteger(2));
        // With no lines the total is 0, and the 101 still in the field exceeds it.
        QTest::mouseClick(editor->removeButton(0), Qt::LeftButton);
        QCOMPARE(editor->rowCount(), 0);
        QVERIFY(editor->noLinesLabel()->isVisible());
        QVERIFY(editor->discountErrorText());
    }

    // A line without a price or an empty editor says why and sends nothing;
    // a refused save shows the server's message and keeps what was entered.
    void refusedSaves()
    {
        EditorHarness h;
        auto* panel = h.showTab();
        PurchaseInvoiceEditorPanel* editor = h.newPurchase(panel);
        QVERIFY(editor);
        // Calls the save directly, so that the check inside the method is reached whatever the
        // button's state. Exactly one message is expected.
        TestAsync::await(editor->savePurchaseInvoice());
        QCOMPARE(h.takeSnackTexts(), QStringList{T::needLine});
        runDetached(editor->addProductToPurchase(h.plainProducts(1).first()), "test");
        QTRY_COMPARE(editor->rowCount(), 1);
        QVERIFY(!editor->saveButton()->isEnabled());
        TestAsync::await(editor->savePurchaseInvoice());
        QCOMPARE(h.takeSnackTexts(), QStringList{T::needPrices});
        // Counts the stored purchases, not the requests sent; the refused save must leave this
        // number unchanged.
        const int posts = int(h.collection(kPath).size());

        editor->priceField(0)->setFocus();
        // Thirteen digits are typed and the field keeps the first twelve, dropping the final 3.
        TestInput::typeText(editor->priceField(0), QStringLiteral("1234567890123"));
        QCOMPARE(editor->priceField(0)->text(), QStringLiteral("123,456,789,012"));
        editor->setSupplier(QStringLiteral("no-such-supplier"));
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!editor->isSaving());
        QStringList said;   // the failure with the server's own message
        // Taking the messages removes them from the harness, so each try adds its catch to said
        // and none is lost between polls. The inner parentheses keep the comma from splitting the
        // macro's argument.
        QTRY_VERIFY_WITH_TIMEOUT((said += h.takeSnackTexts(), !said.filter(T::saveFailed).isEmpty()), 20000);
        QVERIFY(said.join(u'\n').contains(QStringLiteral("یافت نشد")));
        QCOMPARE(int(h.collection(kPath).size()), posts);
        QCOMPARE(editor->rowCount(), 1);
        QCOMPARE(editor->priceField(0)->text(), QStringLiteral("123,456,789,012"));
        QVERIFY(editor->isVisible());
        // The form must be ready for another attempt, with the button enabled again.
        QVERIFY(editor->saveButton()->isEnabled());
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in this .cpp and
// not in a header.
ZORVEL_TEST_MAIN(PurchaseEditorTest)
#include "tst_purchase_editor.moc"
