// The desktop invoice editor against the stand-in: a cashier's sale with
// the keyboard alone (a name, a scanned code, a weighed line, a variant) for
// a walk-in buyer, the stock it moves, editing without changes sending every
// stored value, one invoice for a double press, a failed save keeping every
// line, the quantity steps and a stored line without quantity, the discount
// check and the shipping keys of a new invoice.
#include "core/async/detached.h"
#include "core/session/current_user.h"
#include "core/state/app_container.h"
#include "invoices/invoice_editor_panel.h"
#include "invoices/invoice_line_editing.h"
#include "invoices/invoice_lines_table.h"
#include "invoices/invoice_list_panel.h"
#include "invoices/invoice_quantity_dialog.h"
#include "invoices/invoice_shipping_section.h"
#include "invoices/invoice_texts.h"
#include "money/customer_picker.h"
#include "money/money_form_kit.h"
#include "products/product_picker.h"
#include "products/variant_picker.h"
#include "resources/suggestion_field.h"
#include "resources/toggle_switch.h"
#include "sales/invoices_notifier.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_resources.h"
#include "tools/standin/standin_stock.h"
#include "widgets/common/busy_button.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

namespace T = InvoiceTexts;

namespace {

class EditorHarness : public StandinScreenHarness {
public:
    // The width check of the keyboard sale calculates with this 1024.
    EditorHarness() : StandinScreenHarness(QSize(1024, 700)) {}

    InvoicesNotifier& notifier() { return container().read(InvoicesProvider); }

    // The waits are bounded, and the panel is returned even if one runs out, so a list that never
    // loads shows up as a failed check in the test and not as a hang.
    InvoiceListPanel* showList()
    {
        // The signed-in user is loaded before the panel is built; the wait is at most 300 x 10 ms,
        // three seconds.
        auto& user = container().read(currentUserProvider);
        for (int i = 0; i < 300 && !user.state().hasData(); ++i)
            QTest::qWait(10);
        auto* panel = new InvoiceListPanel(container());
        navigator()->push(panel);
        // Both must settle: the notifier's data may be there while the panel still shows its
        // loading state.
        for (int i = 0; i < 500 && (notifier().state().loading || panel->shown() == InvoiceListPanel::Shown::loading); ++i)
            QTest::qWait(10);
        return panel;
    }

    // The editor of `panel`, its pickers loaded.
    InvoiceEditorPanel* editorOf(InvoiceListPanel* panel)
    {
        // The editor may appear only some turns of the event loop after the press. Null means it
        // didn't within three seconds, so callers check the result before using it.
        InvoiceEditorPanel* editor = nullptr;
        for (int i = 0; i < 300 && !(editor = panel->editor()); ++i)
            QTest::qWait(10);
        if (!editor)
            return nullptr;
        // Names typed before the products have arrived would find no suggestion, so tests get the
        // editor only when both pickers are ready.
        for (int i = 0; i < 500 && (editor->productPicker()->isLoading() || editor->customerPicker()->isLoading()); ++i)
            QTest::qWait(10);
        return editor;
    }

    // Returns a copy of the record as it is now; call it again to see a stock changed by a save.
    // An unknown name gives an empty object, whose stock reads as 0.
    QJsonObject product(const QString& name)
    {
        for (const QJsonObject& p : standin().resources().collection(QStringLiteral("/product")).records()) {
            if (p.value("name").toString() == name)
                return p;
        }
        return {};
    }
    double stockOf(const QString& name) { return product(name).value("current_stock").toDouble(); }

    // Bodies come in the order of the requests. The path is matched by its start, so "/invoice"
    // also takes in longer paths below it; payments are excluded for that reason.
    QList<QJsonObject> bodies(const QString& method, const QString& pathPrefix)
    {
        QList<QJsonObject> out;
        for (const StandinRecord& r : standin().requests()) {
            if (r.method == method.toLatin1() && r.apiPath.startsWith(pathPrefix) && !r.apiPath.contains(u"/payments"))
                out.append(QJsonDocument::fromJson(r.body).object());
        }
        return out;
    }
};

// Looked up at each use, so callers needn't hold a pointer into the editor.
QLineEdit* productLine(InvoiceEditorPanel* editor)
{
    return editor->productPicker()->field()->lineEdit();
}

// Types into the focused product field as a keyboard (or a scanner) would.
void typeProduct(InvoiceEditorPanel* editor, const QString& text)
{
    QLineEdit* line = productLine(editor);
    // Key events sent straight to a widget would work without focus too; this check proves that a
    // real keyboard would have reached the field. A failure leaves only this helper, and the
    // caller runs on.
    QVERIFY(line->hasFocus());
    TestInput::typeText(line, text);
    // The line is added asynchronously after Return, so callers wait for the number of lines and
    // for the focus to come back before they type again.
    QTest::keyClick(line, Qt::Key_Return);
}

} // namespace

// Every test builds its own EditorHarness, so lines, requests and stock changes of one aren't
// carried into the next through a member.
class InvoiceEditorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A walk-in sale of five lines with the keyboard alone: a name, a code
    // typed by a scanner, a weighed line in kg set in the quantity dialog, a
    // variant from the sheet, and a line stepped with "+". Saving sends the
    // lines without prices, the stock of each product falls by what was sold
    // (in its smallest unit) and the history names the invoice.
    void keyboardSaleMovesStock()
    {
        EditorHarness h;
        auto* panel = h.showList();
        // Space presses the focused button, so the sale starts without the mouse.
        QTest::keyClick(panel->addButton(), Qt::Key_Space);
        InvoiceEditorPanel* editor = h.editorOf(panel);
        QVERIFY(editor);
        QVERIFY(!editor->isEditing());
        // The field must take the focus by itself, or the first typed name would go nowhere.
        QTRY_VERIFY(productLine(editor)->hasFocus());

        const QJsonObject salt = h.product(QStringLiteral("نمک یددار"));
        const QJsonObject tea = h.product(QStringLiteral("چای سیاه ایرانی"));
        const QJsonObject dough = h.product(QStringLiteral("دوغ گازدار"));
        const QJsonObject juice = h.product(QStringLiteral("آبمیوه پرتقال یک لیتری"));
        const QJsonObject soda = h.product(QStringLiteral("نوشابه خانواده"));
        // The stocks are taken as numbers before the sale, as the later checks need the
        // difference. Juice has none here because its variant carries the stock.
        const double saltBefore = salt.value("current_stock").toDouble();
        const double teaBefore = tea.value("current_stock").toDouble();
        const double doughBefore = dough.value("current_stock").toDouble();
        const double sodaBefore = soda.value("current_stock").toDouble();

        // 1. By name: the first suggestion.
        typeProduct(editor, QStringLiteral("نمک"));
        QTRY_COMPARE(editor->lines().size(), 1);
        // The focus has to return after each line; this is what lets a cashier go on without
        // touching the mouse.
        QTRY_VERIFY(productLine(editor)->hasFocus());
        // 2. A scanner: the code and Return.
        typeProduct(editor, dough.value("barcode").toString());
        QTRY_COMPARE(editor->lines().size(), 2);
        // The barcode must select exactly this product, not merely add some line.
        QCOMPARE(editor->lines().at(1).productId, dough.value("_id").toString());
        QTRY_VERIFY(productLine(editor)->hasFocus());
        // 3. Weighed: tea in kg, 1.5 typed in the dialog opened from the keyboard.
        typeProduct(editor, QStringLiteral("چای سیاه"));
        QTRY_COMPARE(editor->lines().size(), 3);
        // Tea is sold in kg by default although its stock and price are kept per gram; the factor
        // of 1000 returns in the price and stock checks below.
        QCOMPARE(editor->lines().at(2).unitKey, std::optional<QString>(QStringLiteral("kg")));
        // Rows count from 0, so this is the third line.
        QPushButton* quantity = editor->linesTable()->quantityButton(2);
        quantity->setFocus();
        QTest::keyClick(quantity, Qt::Key_Return);
        InvoiceQuantityDialog* dialog = nullptr;
        // The assignment inside the condition keeps the pointer once the dialog is found; the
        // extra brackets mark it as intended.
        QTRY_VERIFY((dialog = editor->findChild<InvoiceQuantityDialog*>()));
        QTRY_VERIFY(dialog->field()->hasFocus());
        // The typed text must replace the present quantity and not be appended to it.
        dialog->field()->selectAll();
        // Persian digits with a slash as the decimal mark: this reads as 1.5.
        TestInput::typeText(dialog->field(), QStringLiteral("۱/۵"));
        QTest::keyClick(dialog->field(), Qt::Key_Return);
        QTRY_COMPARE(editor->lines().at(2).quantity, *Decimal::fromString(QStringLiteral("1.5")));
        QTRY_VERIFY(productLine(editor)->hasFocus());
        // 4. A variant: the sheet opens, Down and Return choose the second.
        typeProduct(editor, QStringLiteral("آبمیوه"));
        VariantPickerSheet* sheet = nullptr;
        // The sheet is searched for in the whole window, unlike the quantity dialog, which is
        // found under the editor.
        QTRY_VERIFY((sheet = h.window()->findChild<VariantPickerSheet*>()));
        // The variants are loaded after the sheet opens, so keys sent earlier would have no list
        // to act on.
        QTRY_COMPARE(sheet->state(), VariantPickerSheet::State::list);
        // Copied now, with its stock before the sale, because the sheet is gone once a choice is
        // made.
        const VariantChoice second = sheet->variants().at(1);
        // The first variant is the current one at the start, so a single Down reaches the second,
        // index 1.
        QTest::keyClick(sheet->list(), Qt::Key_Down);
        QTest::keyClick(sheet->list(), Qt::Key_Return);
        QTRY_COMPARE(editor->lines().size(), 4);
        QCOMPARE(editor->lines().at(3).variantId, std::optional<QString>(second.id));
        QTRY_VERIFY(productLine(editor)->hasFocus());
        // 5. Soda, then "+" on its quantity: 2.
        typeProduct(editor, QStringLiteral("نوشابه"));
        QTRY_COMPARE(editor->lines().size(), 5);
        QTRY_VERIFY(productLine(editor)->hasFocus());
        editor->linesTable()->quantityButton(4)->setFocus();
        QTest::keyClick(editor->linesTable()->quantityButton(4), Qt::Key_Plus);
        // Compared without waiting: a step with "+" takes effect at once, from 1 to 2.
        QCOMPARE(editor->lines().at(4).quantity, Decimal::fromInteger(2));

        // Prices come from the catalogue in exact decimals: tea is per gram.
        QCOMPARE(editor->lines().at(2).price, *Decimal::fromString(QString::number(tea.value("sell_price").toDouble() * 1000)));
        h.saveShot(QStringLiteral("invoice_editor_five_lines"), editor);
        // Beside the workspace's side menu (220) in a 1024x700 window: the
        // editor's content fits without sideways scrolling.
        auto* scroll = editor->findChild<QScrollArea*>();
        QVERIFY(scroll);
        // 1024 - 220 leaves 804 pixels, less the scroll area's frame on both sides. A wider
        // minimum would force a horizontal scroll bar.
        QVERIFY2(scroll->widget()->minimumSizeHint().width() <= 1024 - 220 - 2 * scroll->frameWidth(),
                 qPrintable(QString::number(scroll->widget()->minimumSizeHint().width())));
        {
            // A second editor at the workspace's width, with lines of its own. The block ends its
            // life before the save, so it can't disturb the first editor's sale.
            InvoiceEditorPanel narrow(h.container(), std::nullopt, {}, {});
            narrow.resize(1024 - 220, 700);
            narrow.show();
            for (const QString& name : {QStringLiteral("چای سیاه ایرانی"), QStringLiteral("آبمیوه پرتقال یک لیتری")})
                runDetached(narrow.addProductToInvoice(h.product(name)), "test");
            QTRY_COMPARE(narrow.lines().size(), 1);   // the variant waits for its sheet
            // The juice opened a sheet that nobody answers. Rejecting it adds no line and clears
            // the window for the save that follows.
            if (auto* sheet = h.window()->findChild<VariantPickerSheet*>())
                sheet->reject();
            QVERIFY(!narrow.findChild<QScrollArea*>()->horizontalScrollBar()->isVisible());
            // A long product name may be shortened, but the column must keep enough width to be
            // readable.
            QVERIFY(narrow.linesTable()->nameLabel(0)->width() >= 120);
            h.saveShot(QStringLiteral("invoice_editor_in_workspace"), &narrow);
        }

        // Save with the keyboard.
        QVERIFY(editor->saveButton()->isEnabled());
        editor->saveButton()->setFocus();
        QTest::keyClick(editor->saveButton(), Qt::Key_Space);
        // The editor closes only after a successful save, so the request log is complete once it
        // is gone.
        QTRY_VERIFY(!panel->editor());
        const QList<QJsonObject> posts = h.bodies(QStringLiteral("POST"), QStringLiteral("/invoice"));
        QCOMPARE(posts.size(), 1);
        const QJsonObject body = posts.first();
        // A missing key would be undefined and not null, so this also proves that customer_id is
        // sent for a walk-in buyer.
        QVERIFY(body.value("customer_id").isNull());
        QCOMPARE(body.value("items").toArray().size(), 5);
        QVERIFY(!body.contains("shipping"));
        for (const QJsonValue& item : body.value("items").toArray())
            QVERIFY(!item.toObject().contains("price"));
        // The whole object is compared: the quantity goes in the line's unit, 1.5 with "kg" and
        // not 1500, and no other key comes along.
        QCOMPARE(body.value("items").toArray().at(2).toObject(),
                 (QJsonObject{{"product_id", tea.value("_id")}, {"quantity", 1.5}, {"unit_key", "kg"}}));

        // The stock of each, in its smallest unit.
        QCOMPARE(h.stockOf(QStringLiteral("نمک یددار")), saltBefore - 1);
        QCOMPARE(h.stockOf(QStringLiteral("دوغ گازدار")), doughBefore - 1);
        // 1.5 kg x 1000 = 1500 g.
        QCOMPARE(h.stockOf(QStringLiteral("چای سیاه ایرانی")), teaBefore - 1500);
        QCOMPARE(h.stockOf(QStringLiteral("نوشابه خانواده")), sodaBefore - 2);
        // The variant's stock is kept apart from the product record, so it is read from the stock
        // module.
        const QList<QJsonObject> variants = h.standin().module<StandinStock>()->variants(juice.value("_id").toString());
        const auto variant = std::find_if(variants.cbegin(), variants.cend(),
                                          [&](const QJsonObject& v) { return v.value("_id").toString() == second.id; });
        QVERIFY(variant != variants.cend());
        // The stock held by the choice dates from before the sale, so one piece less is expected.
        QCOMPARE(variant->value("current_stock").toDouble(), second.currentStock.toDouble() - 1);
        const QList<QJsonObject> moves = h.standin().module<StandinStock>()->movements(tea.value("_id").toString());
        QVERIFY(!moves.isEmpty());
        // The newest movement is the last one.
        QCOMPARE(moves.last().value("reason").toString(), QStringLiteral("sale"));
        // The invoice's number isn't known beforehand, so only the start of the note is compared.
        QVERIFY2(moves.last().value("note").toString().startsWith(QStringLiteral("فاکتور فروش INV-")),
                 qPrintable(moves.last().value("note").toString()));
    }

    // Editing an invoice whose amounts have fractions and saving without a
    // change sends every stored value: customer, discount, tax, every line.
    void editingUnchangedSendsStoredValues()
    {
        EditorHarness h;
        auto* panel = h.showList();
        const QJsonObject salt = h.product(QStringLiteral("نمک یددار"));
        const QJsonObject tea = h.product(QStringLiteral("چای سیاه ایرانی"));
        const QString customer = h.standin().resources().collection(QStringLiteral("/customer")).records().first().value("_id").toString();
        SalesInvoice created;
        // The fractions .5, .25 and .75 are exact in a double, so the comparisons below need no
        // tolerance.
        const QJsonObject request{
            {"customer_id", customer},
            {"discount", 1500.5},
            {"tax", 250.25},
            {"items", QJsonArray{QJsonObject{{"product_id", salt.value("_id")}, {"quantity", 3}},
                                 QJsonObject{{"product_id", tea.value("_id")}, {"quantity", 0.75}, {"unit_key", "kg"}}}}};
        // The coroutine reads its captures from this lambda object, so the lambda has a name and
        // outlives the run; calling a temporary would leave them dangling at the first suspension.
        auto make = [&]() -> QCoro::Task<void> {
            created = co_await InvoiceListController(h.container()).create(request);
        };
        auto task = make();
        // The id stays empty until the answer arrives, so it serves as the signal that the invoice
        // exists.
        QTRY_VERIFY(!created.id.isEmpty());
        // Read after the creation, which has already taken its 0.75 kg; only the edit that follows
        // is measured.
        const double teaBefore = h.stockOf(QStringLiteral("چای سیاه ایرانی"));

        panel->openEditor(created);
        InvoiceEditorPanel* editor = h.editorOf(panel);
        QVERIFY(editor);
        QVERIFY(editor->isEditing());
        // An existing invoice is edited without the shipping section, so there is nothing here
        // that could change its shipping.
        QVERIFY(!editor->shippingSection());
        // The fields show the stored fraction in full; a rounded text would be sent back as a
        // changed amount.
        QCOMPARE(editor->discountField()->text(), QStringLiteral("1500.5"));
        QCOMPARE(editor->taxField()->text(), QStringLiteral("250.25"));
        h.saveShot(QStringLiteral("invoice_editor_edit"), editor);
        // The log is emptied so that the single PATCH counted below belongs to this save.
        h.standin().clearRequests();
        editor->saveButton()->click();
        QTRY_VERIFY(!panel->editor());
        const QList<QJsonObject> patches = h.bodies(QStringLiteral("PATCH"), QStringLiteral("/invoice/"));
        QCOMPARE(patches.size(), 1);
        const QJsonObject body = patches.first();
        QCOMPARE(body.value("customer_id").toString(), customer);
        QCOMPARE(body.value("discount").toDouble(), 1500.5);
        QCOMPARE(body.value("tax").toDouble(), 250.25);
        // Salt was created without a unit; the stored line has "piece", and that is what goes
        // back. Quantities stay in the line's own unit.
        QCOMPARE(body.value("items").toArray(),
                 (QJsonArray{QJsonObject{{"product_id", salt.value("_id")}, {"quantity", 3}, {"unit_key", "piece"}},
                             QJsonObject{{"product_id", tea.value("_id")}, {"quantity", 0.75}, {"unit_key", "kg"}}}));
        QVERIFY(!body.contains("shipping") && !body.contains("delivery_date"));
        // Nothing changed, so the stock did not move.
        QCOMPARE(h.stockOf(QStringLiteral("چای سیاه ایرانی")), teaBefore);

        // Typing a new discount sends what was typed.
        panel->openEditor(created);
        // The first editor has closed, so its pointer must not be used again and a new one is
        // fetched.
        editor = h.editorOf(panel);
        editor->discountField()->edit()->setFocus();
        // Cleared first, or the digits would join the stored 1500.5.
        editor->discountField()->edit()->clear();
        // Persian digits are accepted in the field and arrive in the body as the number 1200.
        TestInput::typeText(editor->discountField()->edit(), QStringLiteral("۱۲۰۰"));
        h.standin().clearRequests();
        editor->saveButton()->click();
        QTRY_VERIFY(!panel->editor());
        QCOMPARE(h.bodies(QStringLiteral("PATCH"), QStringLiteral("/invoice/")).first().value("discount").toDouble(), 1200.0);
    }

    // A double press issues one invoice; a failed save keeps every line and
    // the editor open; the same press sent again after a lost answer reuses
    // its key.
    void oneInvoicePerPressAndFailedSaveKeepsLines()
    {
        EditorHarness h;
        auto* panel = h.showList();
        QTest::keyClick(panel->addButton(), Qt::Key_Space);
        InvoiceEditorPanel* editor = h.editorOf(panel);
        QVERIFY(editor);
        // Adding is a coroutine; it is started here directly, as this test is about saving and not
        // about typing.
        runDetached(editor->addProductToInvoice(h.product(QStringLiteral("نمک یددار"))), "test");
        runDetached(editor->addProductToInvoice(h.product(QStringLiteral("دوغ گازدار"))), "test");
        QTRY_COMPARE(editor->lines().size(), 2);
        // A copy from before the failure, to compare each line and its order afterwards.
        const QList<InvoiceLine> lines = editor->lines();

        // Just one request to the invoices fails, so the next save goes through without a reset.
        h.standin().failNext(QStringLiteral("/invoice"), 1, 500, QJsonObject{{"message", QStringLiteral("خطای سرور")}});
        editor->saveButton()->click();
        // The click sets the busy state before it returns, so this wait can't pass before the save
        // has begun.
        QTRY_VERIFY(!editor->isBusy());
        // The pointer must be the same: the editor stays open and isn't replaced by a new one.
        QCOMPARE(panel->editor(), editor);
        QCOMPARE(editor->lines(), lines);
        // The user sees the general text followed by the message the server gave.
        QVERIFY(h.takeSnackTexts().contains(T::saveFailed + QStringLiteral(": خطای سرور")));
        QVERIFY(editor->saveButton()->isEnabled());

        // Counted from here, so it doesn't matter whether the failed attempt is in the log.
        const int before = int(h.bodies(QStringLiteral("POST"), QStringLiteral("/invoice")).size());
        // The delay holds the first save open long enough for the second press to fall into it.
        h.standin().delayNext(QStringLiteral("/invoice"), 1, std::chrono::milliseconds(400));
        editor->saveButton()->click();
        QVERIFY(editor->isBusy());
        QVERIFY(!editor->saveButton()->isEnabled());
        // A disabled button would swallow a second click, so the save is called directly; it has
        // to refuse by itself while another is running.
        runDetached(editor->saveInvoice(true), "test second press");
        QTRY_VERIFY(!panel->editor());
        // A second request might come late; the pause gives it time to be logged before the count.
        QTest::qWait(100);
        QCOMPARE(h.bodies(QStringLiteral("POST"), QStringLiteral("/invoice")).size(), before + 1);
    }

    // Steps from the keyboard come back exactly; minus stops above zero; a
    // stored line without a quantity is never sent.
    void stepsAndZeroQuantity()
    {
        EditorHarness h;
        auto* panel = h.showList();
        const QJsonObject tea = h.product(QStringLiteral("چای سیاه ایرانی"));
        SalesInvoice stored;
        stored.id = QStringLiteral("x1");
        stored.invoiceNumber = QStringLiteral("INV-1");
        InvoiceLine line;
        line.productId = tea.value("_id").toString();
        line.name = tea.value("name").toString();
        line.unitGroup = QStringLiteral("weight");
        line.unitKey = QStringLiteral("kg");
        line.unitLabel = QStringLiteral("کیلوگرم");
        line.unitFactor = Decimal::fromInteger(1000);
        line.price = Decimal::fromInteger(450000);
        line.quantity = Decimal::fromInteger(1);
        // Copied after the shared fields are set, so the second line differs only in product, name
        // and quantity.
        InvoiceLine empty = line;
        empty.productId = QStringLiteral("p-empty");
        empty.name = QStringLiteral("بی‌مقدار");
        // A default Decimal is zero, which is how a stored line without a quantity appears.
        empty.quantity = Decimal();
        stored.items = {line, empty};
        panel->openEditor(stored);
        InvoiceEditorPanel* editor = h.editorOf(panel);
        QVERIFY(editor);
        QPushButton* quantity = editor->linesTable()->quantityButton(0);
        quantity->setFocus();
        QTest::keyClick(quantity, Qt::Key_Plus);
        // One step for kg is 0.1. The comparison is exact, which binary fractions wouldn't hold
        // over repeated steps.
        QCOMPARE(editor->lines().at(0).quantity, *Decimal::fromString(QStringLiteral("1.1")));
        QTest::keyClick(quantity, Qt::Key_Minus);
        QCOMPARE(editor->lines().at(0).quantity, Decimal::fromInteger(1));
        // From 1, nine steps lead to 0.1; the remaining eleven presses must change nothing, or the
        // line would reach zero.
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(quantity, Qt::Key_Minus);
        QCOMPARE(editor->lines().at(0).quantity, *Decimal::fromString(QStringLiteral("0.1")));
        QVERIFY(!editor->linesTable()->stepDownButton(0)->isEnabled());

        h.standin().clearRequests();
        editor->saveButton()->click();
        // There is no event to wait for when nothing should happen, so a fixed pause gives a wrong
        // request time to show up.
        QTest::qWait(100);
        QCOMPARE(panel->editor(), editor);
        QVERIFY(editor->messageLabel()->isVisible());
        // The message names the line at fault, so the user can find it among many.
        QCOMPARE(editor->messageLabel()->text(), T::zeroQuantity.arg(QStringLiteral("بی‌مقدار")));
        QVERIFY(h.bodies(QStringLiteral("PATCH"), QStringLiteral("/invoice/")).isEmpty());
        // Index 1 is the line without a quantity; without it, saving is possible again.
        editor->removeLine(1);
        QVERIFY(editor->saveButton()->isEnabled());
        // The table follows: one row, then a new line in the row kept from the removed one.
        QCOMPARE(editor->linesTable()->rowCount(), 1);
        // The row's widgets may be kept for reuse, but a row beyond the count must not be
        // reachable from outside.
        QVERIFY(!editor->linesTable()->quantityButton(1));
        const QJsonObject salt = h.product(QStringLiteral("نمک یددار"));
        runDetached(editor->addProductToInvoice(salt), "test");
        QTRY_COMPARE(editor->linesTable()->rowCount(), 2);
        // The reused row must show the new product's name and quantity, with nothing left of the
        // removed line.
        QCOMPARE(editor->linesTable()->nameLabel(1)->text(), salt.value("name").toString());
        QCOMPARE(editor->linesTable()->quantityButton(1)->text(), QStringLiteral("۱"));
        // The kept row was hidden on removal, so it has to be shown again when it is reused.
        QVERIFY(editor->linesTable()->quantityButton(1)->isVisible());
    }

    // The discount check: above the lines' sum blocks saving and turns the
    // total red; an empty or negative field is not a number; the shipping
    // section's switch adds its keys to a new invoice.
    void discountAndShipping()
    {
        EditorHarness h;
        auto* panel = h.showList();
        QTest::keyClick(panel->addButton(), Qt::Key_Space);
        InvoiceEditorPanel* editor = h.editorOf(panel);
        QVERIFY(editor);
        // An invoice without lines can't be saved.
        QVERIFY(!editor->saveButton()->isEnabled());
        runDetached(editor->addProductToInvoice(h.product(QStringLiteral("نمک یددار"))), "test");
        QTRY_COMPARE(editor->lines().size(), 1);
        // A new line has a quantity of 1, so its price is the sum of the lines.
        const Decimal sum = editor->lines().at(0).price;
        editor->discountField()->edit()->setFocus();
        editor->discountField()->edit()->clear();
        TestInput::typeText(editor->discountField()->edit(), sum.toString());
        QCOMPARE(editor->discountField()->text(), sum.toString());
        // A discount equal to the sum is still allowed; the limit itself belongs to the valid
        // range.
        QVERIFY(!editor->discountErrorText());
        editor->discountField()->edit()->clear();
        // One above the sum is the smallest whole amount that must be refused.
        TestInput::typeText(editor->discountField()->edit(), (sum + Decimal::fromInteger(1)).toString());
        QCOMPARE(editor->discountErrorText(), std::optional<QString>(T::discountAboveSubtotal));
        QVERIFY(!editor->saveButton()->isEnabled());
        QVERIFY(!editor->savePrintButton()->isEnabled());
        // The red colour hangs on this dynamic property, so the test reads it and not the painted
        // colour.
        QVERIFY(editor->totalLabel()->property("error").toBool());
        // One more line lifts the sum above the discount.
        runDetached(editor->addProductToInvoice(h.product(QStringLiteral("نمک یددار"))), "test");
        // The sum is now twice the price, and the discount of one price plus 1 fits. The check
        // must run again when the lines change, not only when the field does.
        QTRY_VERIFY(!editor->discountErrorText());
        QVERIFY(editor->saveButton()->isEnabled());

        // Unlike the discount above the sum, an empty tax doesn't disable the button; it is
        // refused on the press, with the error at the field and nothing closed.
        editor->taxField()->edit()->clear();
        editor->saveButton()->click();
        QCOMPARE(editor->taxField()->error(), std::optional<QString>(T::invalidNumber));
        QCOMPARE(panel->editor(), editor);
        editor->taxField()->edit()->setFocus();
        // Zero has to be typed: an empty field isn't read as 0.
        TestInput::typeText(editor->taxField()->edit(), QStringLiteral("0"));

        editor->shippingSection()->toggle()->click();
        // Addresses belong to a customer, so without one the section shows a hint in place of the
        // address tile.
        QVERIFY(editor->shippingSection()->customerHint()->isVisible());
        QVERIFY(!editor->shippingSection()->addressTile()->isVisible());
        // An address chosen for one customer goes when the customer changes.
        editor->setCustomer(QStringLiteral("c1"));
        QVERIFY(editor->shippingSection()->addressTile()->isVisible());
        CustomerAddress address;
        address.id = QStringLiteral("a1");
        address.city = QStringLiteral("شیراز");
        editor->shippingSection()->setAddress(address);
        // currentBody() gives the body a save would send, so the keys can be checked without
        // sending anything.
        QCOMPARE(editor->currentBody().value("shipping").toObject().value("address_id").toString(), QStringLiteral("a1"));
        editor->setCustomer(QStringLiteral("c2"));
        // An address of the former customer must not travel with the new one; the tile falls back
        // to the default address.
        QVERIFY(!editor->currentBody().value("shipping").toObject().contains("address_id"));
        QVERIFY(editor->shippingSection()->addressTile()->text().contains(T::defaultAddress));
        // Back to a walk-in buyer: "c1" and "c2" are made up for the checks above and don't go
        // into the saved invoice.
        editor->setCustomer(std::nullopt);
        editor->shippingSection()->setDeliveryDate(QDate(2026, 12, 20));
        h.saveShot(QStringLiteral("invoice_editor_shipping"), editor);
        const QJsonObject body = editor->currentBody();
        // Switched on with nothing chosen, the section gives an empty object. A missing key would
        // compare equal here as well, so the check of the sent body at the end proves that it is
        // there.
        QCOMPARE(body.value("shipping").toObject(), QJsonObject());
        // The chosen day is sent as a UTC moment. 08:30 UTC is noon at +03:30, so the day is the
        // same on both clocks.
        QCOMPARE(body.value("delivery_date").toString(), QStringLiteral("2026-12-20T08:30:00.000Z"));
        editor->saveButton()->click();
        QTRY_VERIFY(!panel->editor());
        const QJsonObject sent = h.bodies(QStringLiteral("POST"), QStringLiteral("/invoice")).last();
        // The empty object must survive into the request, as its presence is what asks for a
        // shipping.
        QVERIFY(sent.value("shipping").isObject());
    }
};

ZORVEL_TEST_MAIN(InvoiceEditorTest)
#include "tst_invoice_editor.moc"
