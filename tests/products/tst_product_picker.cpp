// The product and variant pickers of the invoice lines: which products are
// suggested for a text, reading the product list, choosing by keyboard and
// by mouse (the record is passed on and the field emptied), a failed load
// shown with a retry, and the variant sheet's states, retry and choices.
#include "products/product_picker.h"
#include "products/variant_picker.h"
#include "resources/suggestion_field.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_input.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_resources.h"
#include "tools/standin/standin_server.h"
#include "tools/standin/standin_stock.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds suggestions from bare names by going through readProductSuggestions, so the matching test
// works on what the real reader produces. The counter is raised before use, so the ids run p1, p2
// and so on in the order of the names.
QList<ProductSuggestion> fixture(const QStringList& names)
{
    QJsonArray list;
    int n = 0;
    for (const QString& name : names)
        list.append(QJsonObject{{QStringLiteral("_id"), QStringLiteral("p%1").arg(++n)}, {QStringLiteral("name"), name}});
    return readProductSuggestions(list);
}

// Turns row numbers into names, so that a failed comparison prints names instead of indexes. The
// rows index into the same list that was matched, and their order is kept, so the order of the
// suggestions is compared too.
QStringList namesOf(const QList<ProductSuggestion>& products, const QList<int>& rows)
{
    QStringList names;
    for (int row : rows)
        names.append(products[row].name);
    return names;
}

// The order and the spaces matter to the rows of suggestions_data: the first five names are the
// answer to an empty text, and exactly five names hold a space. A name added here can change both
// expectations.
const QStringList kNames{u"برنج هاشمی"_qs, u"Basmati Rice"_qs, u"چای"_qs, u"روغن"_qs,
                         u"Green Tea"_qs,  u"شیر"_qs,          u"rice flour"_qs, u"ماست موسیر"_qs};

// A window with a product picker on a page, and what it passed on.
struct PickerHost {
    explicit PickerHost(StandinScreenHarness& h)
    {
        page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(24, 24, 24, 24);
        // The callback captures this, so the host must stay at its address for as long as the
        // picker can report a choice. Copying or moving a host would leave the callback appending
        // to the old one.
        picker = new ProductPicker(ProductPickerTexts::label,
                                   [this](const QJsonObject& product) { chosen.append(product); }, page);
        column->addWidget(picker);
        column->addStretch(1);
        h.navigator()->push(page);
        // The tests check hasFocus() and send keys, and a widget has the focus only in an active
        // window. The pending events are then handled, so a test starts with the page laid out and
        // shown.
        h.window()->activateWindow();
        QCoreApplication::processEvents();
    }
    QLineEdit* line() const { return picker->field()->lineEdit(); }

    QWidget* page = nullptr;
    ProductPicker* picker = nullptr;
    // One entry for each call of the callback, so its size also shows that a choice was reported
    // once and that clearing reported nothing.
    QList<QJsonObject> chosen;
};

// The active variants of a product, as the stand-in keeps them.
QList<QJsonObject> activeVariants(StandinServer& server, const QString& productId)
{
    QList<QJsonObject> active;
    for (const QJsonObject& variant : server.module<StandinStock>()->variants(productId)) {
        // A variant whose status is missing or not a text counts as active, since the default of
        // toString() is "active".
        if (variant.value(u"status").toString(u"active"_qs) == u"active")
            active.append(variant);
    }
    return active;
}

// A seeded product with at least two active variants.
QJsonObject productWithVariants(StandinServer& server)
{
    for (const QJsonObject& product : server.resources().collection(u"/product"_qs).records()) {
        // Two variants are the least the sheet test can use: it moves down one row and chooses the
        // second. The flag is tested first, so products without variants are not looked up at all.
        if (product.value(u"has_variants").toBool()
            && activeVariants(server, product.value(u"_id").toString()).size() >= 2)
            return product;
    }
    // An empty object means that no seeded product fits; callers can tell by isEmpty().
    return {};
}

} // namespace

// The matching and reading tests work on plain data. The others each build their own harness, and
// prepare delayed, failed or scripted replies before the widget or call that will request them.
class ProductPickerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void suggestions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty: the first five") << QString() << kNames.mid(0, 5);
        // A lone space is a search text like any other: it is neither trimmed away nor treated as
        // empty, which would give the first five names, including the one-word چای.
        QTest::newRow("a space: names with a space")
            << u" "_qs << QStringList{u"برنج هاشمی"_qs, u"Basmati Rice"_qs, u"Green Tea"_qs, u"rice flour"_qs, u"ماست موسیر"_qs};
        QTest::newRow("Latin in any case") << u"RICE"_qs << QStringList{u"Basmati Rice"_qs, u"rice flour"_qs};
        QTest::newRow("Persian part of a name") << u"هاش"_qs << QStringList{u"برنج هاشمی"_qs};
        // The text ends in a space and no name holds چای followed by one, so nothing matches. A
        // trimmed text would have found چای.
        QTest::newRow("not trimmed") << u"چای "_qs << QStringList{};
        QTest::newRow("nothing") << u"قهوه"_qs << QStringList{};
    }
    void suggestions()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        const auto products = fixture(kNames);
        // The matcher returns rows, not records; namesOf looks them up in the same list before the
        // comparison.
        QCOMPARE(namesOf(products, matchProductSuggestions(products, text)), expected);
    }

    void readingTheList()
    {
        // Only the first record has a price, so the two together cover a given and a missing
        // sell_price.
        const QJsonArray list{QJsonObject{{u"_id"_qs, u"a"_qs}, {u"name"_qs, u"چای"_qs}, {u"sell_price"_qs, 125000}},
                              QJsonObject{{u"_id"_qs, u"b"_qs}, {u"name"_qs, u"شیر"_qs}}};
        const auto bare = readProductSuggestions(list);
        // The reader takes the list either bare or under "data", and both forms must give the same
        // records.
        const auto wrapped = readProductSuggestions(QJsonObject{{u"data"_qs, list}});
        QCOMPARE(bare.size(), 2);
        QCOMPARE(wrapped.size(), 2);
        QCOMPARE(bare[0].sellPrice, 125000.0);
        // A missing price reads as 0 here, so a suggestion cannot tell "no price" from "free".
        QCOMPARE(bare[1].sellPrice, 0.0);
        // The suggestion keeps the whole JSON record next to the fields read from it, including
        // members the picker itself does not show.
        QCOMPARE(wrapped[0].json, list[0].toObject());
        // An object without "data" is an empty list, not an error.
        QVERIFY(readProductSuggestions(QJsonObject{}).isEmpty());
        // A single bad record fails the whole list: first one without a name, then one whose id is
        // a number.
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 readProductSuggestions(QJsonArray{QJsonObject{{u"_id"_qs, u"a"_qs}}}));
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 readProductSuggestions(QJsonArray{QJsonObject{{u"_id"_qs, 7}, {u"name"_qs, u"x"_qs}}}));
    }

    // Typed and chosen by keyboard alone: the record goes to the caller, the field empties and lets go.
    void chooseByKeyboard()
    {
        StandinScreenHarness h(QSize(1024, 700));
        // The reply is held back for 300 ms so that the loading state can be seen. This has to be
        // set before the host is built, because the loading checks come straight after it.
        h.standin().delayNext(u"/product"_qs, 1, std::chrono::milliseconds(300));
        PickerHost host(h);
        QVERIFY(host.picker->isLoading());
        QVERIFY(!host.line()->isVisible());
        QTRY_VERIFY(!host.picker->isLoading());
        QVERIFY(!host.picker->hasFailed());
        // The product list is requested without a query, so the typed text is matched in the
        // picker and not by the server.
        QVERIFY(!h.standin().requests(u"/product"_qs).last().target.contains('?'));
        host.line()->setFocus();
        // Focus alone opens the list, with nothing typed; the empty text then offers five names,
        // as in suggestions_data.
        QTRY_VERIFY(host.picker->field()->isListOpen());
        QCOMPARE(host.picker->suggestedNames().size(), 5);
        TestInput::typeText(host.line(), u"برنج"_qs);
        QStringList offered = host.picker->suggestedNames();
        // The second suggestion is chosen below, so at least two must be offered.
        QVERIFY(offered.size() >= 2);
        for (const QString& name : std::as_const(offered))
            QVERIFY(name.contains(u"برنج"_qs));
        h.saveShot(u"product_picker"_qs);
        // The first row is already current when the list opens, so one Down leads to the second
        // and Return takes offered[1], not offered[0].
        QTest::keyClick(host.line(), Qt::Key_Down);
        QTest::keyClick(host.line(), Qt::Key_Return);
        QCOMPARE(host.chosen.size(), 1);
        QCOMPARE(host.chosen[0].value(u"name").toString(), offered[1]);
        QVERIFY(host.chosen[0].contains(u"_id"_qs));
        // Either key shows that the full product record was passed on, not just the id and name
        // needed for the suggestion.
        QVERIFY(host.chosen[0].contains(u"unit_group"_qs) || host.chosen[0].contains(u"has_variants"_qs));
        QVERIFY(host.line()->text().isEmpty());
        QVERIFY(!host.line()->hasFocus());
        QVERIFY(!host.picker->field()->isListOpen());
    }

    // A click on a suggestion chooses it; the clear button empties the field and keeps the focus there.
    void chooseByClickAndClear()
    {
        StandinScreenHarness h(QSize(1024, 700));
        PickerHost host(h);
        QTRY_VERIFY(!host.picker->isLoading());
        host.line()->setFocus();
        TestInput::typeText(host.line(), u"چای"_qs);
        QTRY_VERIFY(host.picker->field()->isListOpen());
        QListView* view = host.picker->field()->optionsView();
        // Read before the click, because choosing empties the field and so changes what is
        // suggested.
        const QString first = host.picker->suggestedNames().first();
        // visualRect() gives viewport coordinates and the viewport receives the mouse events, so
        // the click goes there and not to the view itself.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
        QCOMPARE(host.chosen.size(), 1);
        QCOMPARE(host.chosen[0].value(u"name").toString(), first);

        // Choosing gives up the focus, so the field needs it again before more text is typed.
        host.line()->setFocus();
        TestInput::typeText(host.line(), u"xyz"_qs);
        QVERIFY(host.picker->suggestedNames().isEmpty());
        QTest::mouseClick(host.picker->field()->clearButton(), Qt::LeftButton);
        QVERIFY(host.line()->text().isEmpty());
        QVERIFY(host.line()->hasFocus());
        // With the text gone the first five are offered again, and the count of choices is still
        // the one from the click.
        QCOMPARE(host.picker->suggestedNames().size(), 5);
        QCOMPARE(host.chosen.size(), 1);
    }

    // A failed load shows an error line with a retry instead of a progress bar forever.
    void failedLoadOffersRetry()
    {
        StandinScreenHarness h(QSize(1024, 700));
        h.standin().failNext(u"/product"_qs, 1, 500, QJsonObject{{u"message"_qs, u"خطای سرور"_qs}});
        PickerHost host(h);
        QTRY_VERIFY(host.picker->hasFailed());
        QVERIFY(!host.picker->isLoading());
        QVERIFY(host.picker->errorLabel()->isVisible());
        // The picker shows its own text and not the message sent with the error reply.
        QCOMPARE(host.picker->errorLabel()->text(), ProductPickerTexts::loadFailed);
        QVERIFY(host.picker->retryButton()->isVisible());
        h.saveShot(u"product_picker_failed"_qs);
        host.picker->retryButton()->setFocus();
        // A button reacts to Space when the key is released; keyClick sends both press and
        // release.
        QTest::keyClick(host.picker->retryButton(), Qt::Key_Space);
        QTRY_VERIFY(!host.picker->isLoading() && !host.picker->hasFailed());
        QVERIFY(host.line()->isVisible());
        QVERIFY(!host.picker->products().isEmpty());
    }

    // Each scripted reply is used up by the fetch right after it, so every scriptNext has to stay
    // paired with its own fetch.
    void fetchActiveVariantsReads()
    {
        StandinScreenHarness h(QSize(1024, 700));
        const QJsonObject product = productWithVariants(h.standin());
        QVERIFY(!product.isEmpty());
        const QString id = product.value(u"_id").toString();
        const QString path = u"/product/"_qs + id + u"/variants"_qs;
        const auto variants = await(fetchActiveVariants(h.container(), id));
        // The filter on active variants is left to the server: status is the one query item sent.
        QCOMPARE(h.lastListQuery(path), (QList<std::pair<QString, QString>>{{u"status"_qs, u"active"_qs}}));
        QVERIFY(!variants.isEmpty());

        // Unlike the product list, a bare array is not accepted as a list of variants; it reads as
        // empty although it holds one.
        h.standin().scriptNext(path, 1, StandinReply::json(200, QJsonArray{QJsonObject{{u"_id"_qs, u"v"_qs}}}));
        QVERIFY(await(fetchActiveVariants(h.container(), id)).isEmpty());
        h.standin().scriptNext(path, 1, StandinReply::json(QJsonObject{{u"data"_qs, QJsonArray{QJsonObject{
                                                                             {u"_id"_qs, u"v1"_qs},
                                                                             {u"sell_price"_qs, 150000},
                                                                             {u"current_stock"_qs, 2.5}}}}}));
        const auto untitled = await(fetchActiveVariants(h.container(), id));
        QCOMPARE(untitled.size(), 1);
        // A variant may lack a title, which becomes an empty text, whereas a missing id fails the
        // whole fetch, as the last reply shows.
        QCOMPARE(untitled[0].title, QString());
        QCOMPARE(untitled[0].sellPrice, std::optional<double>(150000));
        QCOMPARE(untitled[0].stockText(), u"2.5"_qs);
        h.standin().scriptNext(path, 1, StandinReply::json(QJsonObject{{u"data"_qs, QJsonArray{QJsonObject{
                                                                             {u"title"_qs, u"بی‌شناسه"_qs}}}}}));
        bool failed = false;
        try {
            await(fetchActiveVariants(h.container(), id));
        } catch (const std::exception&) {
            failed = true;
        }
        QVERIFY(failed);
    }

    // The sheet: loading, failed with retry, the list; Return on a row chooses it.
    void variantSheetStatesAndChoice()
    {
        StandinScreenHarness h(QSize(1024, 700));
        const QJsonObject product = productWithVariants(h.standin());
        const QString id = product.value(u"_id").toString();
        const QString path = u"/product/"_qs + id + u"/variants"_qs;
        h.standin().failNext(path, 1, 500);
        // The outer optional tells whether pickVariant has finished, the inner one whether a
        // variant was chosen. Both are needed to tell a sheet still open from one that was
        // dismissed.
        std::optional<std::optional<VariantChoice>> result;
        // The coroutine uses its captures through the lambda object, so run must outlive the task;
        // a lambda called as a temporary would leave them dangling.
        auto run = [&]() -> QCoro::Task<void> {
            result = co_await pickVariant(h.window(), id, product.value(u"name").toString());
        };
        // Runs until pickVariant first waits and then returns, so the test can work the sheet
        // while the task is pending.
        auto task = run();
        VariantPickerSheet* sheet = nullptr;
        // The assignment is repeated on every try until the sheet exists; the extra parentheses
        // mark it as intended.
        QTRY_VERIFY((sheet = h.window()->findChild<VariantPickerSheet*>()));
        QCOMPARE(sheet->heading()->text(), VariantPickerTexts::headingPrefix + product.value(u"name").toString());
        QTRY_COMPARE(sheet->state(), VariantPickerSheet::State::failed);
        QVERIFY(sheet->retryButton()->isVisible());
        h.saveShot(u"variant_sheet_failed"_qs, sheet);
        QTest::keyClick(sheet->retryButton(), Qt::Key_Space);
        // Checked without waiting: the retry must switch to loading within the key press, before
        // the event loop can deliver the reply.
        QCOMPARE(sheet->state(), VariantPickerSheet::State::loading);
        QTRY_COMPARE(sheet->state(), VariantPickerSheet::State::list);
        // The active variants, in the server's order.
        const QList<QJsonObject> active = activeVariants(h.standin(), id);
        QCOMPARE(sheet->list()->count(), active.size());
        QCOMPARE(sheet->variants()[0].id, active[0].value(u"_id").toString());
        QVERIFY(sheet->list()->hasFocus());
        h.saveShot(u"variant_sheet"_qs, sheet);
        // Taken before Return, so that the comparison does not depend on the sheet still being
        // there after the choice.
        const QString secondId = sheet->variants()[1].id;
        QTest::keyClick(sheet->list(), Qt::Key_Down);
        QTest::keyClick(sheet->list(), Qt::Key_Return);
        QTRY_VERIFY(result.has_value());
        QVERIFY(result->has_value());
        QCOMPARE((*result)->id, secondId);
    }

    void variantSheetEmptyAndDismissed()
    {
        StandinScreenHarness h(QSize(1024, 700));
        const QJsonObject product = productWithVariants(h.standin());
        const QString id = product.value(u"_id").toString();
        const QString path = u"/product/"_qs + id + u"/variants"_qs;
        // An empty list under "data" is a successful reply, so the sheet must end in its empty
        // state and not in failed.
        h.standin().scriptNext(path, 1, StandinReply::json(QJsonObject{{u"data"_qs, QJsonArray{}}}));
        std::optional<std::optional<VariantChoice>> result;
        auto run = [&]() -> QCoro::Task<void> { result = co_await pickVariant(h.window(), id, u"شامپو"_qs); };
        auto task = run();
        VariantPickerSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = h.window()->findChild<VariantPickerSheet*>()));
        QTRY_COMPARE(sheet->state(), VariantPickerSheet::State::empty);
        QVERIFY(sheet->findChild<QLabel*>() != nullptr);
        // Looks through all labels for one that carries the text and is visible; finding the text
        // in a hidden label is not enough.
        bool shown = false;
        for (QLabel* label : sheet->findChildren<QLabel*>())
            shown = shown || (label->text() == VariantPickerTexts::empty && label->isVisible());
        QVERIFY(shown);
        QTest::keyClick(sheet, Qt::Key_Escape);
        QTRY_VERIFY(result.has_value());
        // Escape finishes the task without a choice: the outer optional is set and the inner one
        // is empty.
        QVERIFY(!result->has_value());
    }
};

// The test class is declared in this .cpp, so the moc file must be included here, after the class,
// for its slots to be found and linked.
ZORVEL_TEST_MAIN(ProductPickerTest)
#include "tst_product_picker.moc"
