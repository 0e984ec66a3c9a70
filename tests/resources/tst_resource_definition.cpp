/*
 * Covers the plain data side of a resource list: enum names, copied definitions, form values, and
 * the state that holds page, sort, search and filters. That state is turned into a ListQuery,
 * which serves as the key for a cached page fetch, so equal queries share one request. The last
 * test follows this path through the container, with an in-memory page source whose answers wait
 * for a gate. Opening the gate at a chosen moment makes the loading, data and error states
 * observable in turn.
 */
#include "resources/resource_definition.h"
#include "resources/resource_list_provider.h"
#include "resources/resource_list_state.h"
#include "tests/resources/engine_test_support.h"
#include "tests/support/test_app.h"
#include "tests/support/test_main.h"

#include <QCoro/QCoroSignal>
#include <QJsonArray>
#include <QSignalSpy>

#include <stdexcept>

using EngineTest::SampleProduct;

// Checked at compile time: the concept has to accept a real record type and reject an unrelated
// one, or a wrong type would fail later with a less clear error.
static_assert(ResourceRecord<SampleProduct>);
static_assert(!ResourceRecord<QString>);

namespace {

// A stand-in for the server: pages of products answered from memory, held
// back until the gate opens.
struct ProductPages : QObject {
    // Collects the queries in order of arrival, so its size is the number of fetches and its last
    // entry the latest one. A shared page adds nothing to it.
    QList<ListQuery> asked;
    bool fail = false;
};

// QCoro tasks start running at once, so the query is recorded by the time the call returns, while
// the result waits for the gate.
QCoro::Task<PagedResult<SampleProduct>> fetchPage(QPointer<ProductPages> pages, EngineTest::OptionGate* gate,
                                                  ListQuery query)
{
    pages->asked.append(query);
    co_await qCoro(gate, &EngineTest::OptionGate::released);
    // Read after the wait, so a test can choose failure at any time before it releases the gate.
    if (pages->fail)
        throw std::runtime_error("خطای داخلی سرور");
    QJsonArray data;
    for (int i = 0; i < 2; ++i)
        data.append(QJsonObject{{QStringLiteral("_id"), QString::number(query.page() * 10 + i)},
                                {QStringLiteral("name"), QStringLiteral("کالا")}});
    // Goes through fromJson so that the provider receives a page parsed from a server-style body.
    // The ids derive from the page number: page 2 holds "20" and "21".
    co_return PagedResult<SampleProduct>::fromJson(QJsonObject{
        {QStringLiteral("data"), data},
        {QStringLiteral("success"), true},
        {QStringLiteral("meta"), QJsonObject{{QStringLiteral("pages"), 3}}},
    });
}

} // namespace

class ResourceDefinitionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The text is computed while the table is built, so enums of three different types can share
    // one test body.
    void enumerationsPrintTheirTypeAndName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("column currency") << columnTypeText(ColumnType::currency) << "ColumnType.currency";
        QTest::newRow("column text") << columnTypeText(ColumnType::text) << "ColumnType.text";
        QTest::newRow("field searchSelect") << fieldTypeText(FieldType::searchSelect) << "FieldType.searchSelect";
        QTest::newRow("field jalaliDateTime") << fieldTypeText(FieldType::jalaliDateTime) << "FieldType.jalaliDateTime";
        QTest::newRow("field plainText") << fieldTypeText(FieldType::plainText) << "FieldType.plainText";
        QTest::newRow("filter date") << filterTypeText(FilterType::date) << "FilterType.date";
        QTest::newRow("filter number") << filterTypeText(FilterType::number) << "FilterType.number";
    }
    void enumerationsPrintTheirTypeAndName()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // Pins the numeric values of some enumerators. Inserting or reordering enumerators ahead of
    // these shifts them and fails here.
    void fieldTypesKeepTheirPositions()
    {
        QCOMPARE(static_cast<int>(FieldType::text), 0);
        QCOMPARE(static_cast<int>(FieldType::plainText), 3);
        QCOMPARE(static_cast<int>(FieldType::toggle), 7);
        QCOMPARE(static_cast<int>(FieldType::barcode), 9);
        QCOMPARE(static_cast<int>(ColumnType::currency), 2);
    }

    // Changing the copy, even by appending to one of its lists, must not reach the original.
    void aVariantIsACopyWithMembersReplaced()
    {
        const auto original = EngineTest::sampleDefinition(EngineTest::immediateLoader({}));
        auto variant = original;
        variant.exportable = true;
        variant.rowActions.append({.label = QStringLiteral("چاپ")});
        QVERIFY(!original.exportable);
        QVERIFY(original.rowActions.isEmpty());
        QCOMPARE(variant.formFields.size(), original.formFields.size());
        // Only the label was given, so this checks the default method of an action.
        QCOMPARE(variant.rowActions.first().method, QStringLiteral("POST"));
        QVERIFY(original.columns.at(0).sortable);
        // The column holds a function that reads its value from a record, so it can be called here
        // without a table.
        QCOMPARE(original.columns.at(1).value(SampleProduct{.price = 12}).toDouble(), 12.0);
    }

    // A field without a value is sent as an explicit null and not left out, which lets a receiver
    // tell "cleared" from "not mentioned".
    void formValuesBecomeABodyWithNullForNone()
    {
        const FormValues values{{QStringLiteral("name"), QStringLiteral("چای")},
                                {QStringLiteral("category"), std::nullopt}};
        const QJsonObject body = formValuesToJson(values);
        QCOMPARE(body.value(QStringLiteral("name")).toString(), QStringLiteral("چای"));
        QVERIFY(body.value(QStringLiteral("category")).isNull());
        QVERIFY(body.contains(QStringLiteral("category")));
    }

    // An empty row stands for creating and a filled one for editing. Asking for a type other than
    // the stored one gives nothing instead of failing.
    void rowOfACallbackIsTheEditedRecordOrNone()
    {
        const FormRow none;
        QVERIFY(isCreateForm(none));
        QVERIFY(!formRowAs<SampleProduct>(none));
        const FormRow edited = SampleProduct{.id = QStringLiteral("7")};
        QVERIFY(!isCreateForm(edited));
        QCOMPARE(formRowAs<SampleProduct>(edited)->id, QStringLiteral("7"));
        QVERIFY(!formRowAs<QString>(edited));
    }

    // A new key starts ascending and the same key switches between the two directions, with no
    // unsorted step in between.
    void sortingTheSameColumnFlipsAndEverySortReturnsToPageOne()
    {
        ResourceListState state;
        state.page = 4;
        state.sortBy(QStringLiteral("name"));
        QCOMPARE(state.sortKey, std::optional<QString>(QStringLiteral("name")));
        QVERIFY(state.ascending);
        QCOMPARE(state.page, 1);
        // Leaves page 1 first, so that the next sort has something to reset.
        state.nextPage();
        state.sortBy(QStringLiteral("name"));
        QVERIFY(!state.ascending);
        QCOMPARE(state.page, 1);
        state.sortBy(QStringLiteral("name"));
        QVERIFY(state.ascending);
        // Leaves name descending, so the ascending price below shows that the direction is not
        // inherited from the previous column.
        state.sortBy(QStringLiteral("name"));
        state.sortBy(QStringLiteral("price"));
        QCOMPARE(state.sortKey, std::optional<QString>(QStringLiteral("price")));
        QVERIFY(state.ascending);
    }

    // Typing fills searchInput alone; the query text changes when applySearch copies it, spaces
    // included. Clearing empties both and returns to page 1.
    void searchIsAppliedAsTypedAndClearedWithTheBox()
    {
        ResourceListState state;
        state.page = 3;
        state.searchInput = QStringLiteral(" چای ");
        QCOMPARE(state.search, QString());
        state.applySearch();
        QCOMPARE(state.search, QStringLiteral(" چای "));
        QCOMPARE(state.page, 1);
        state.nextPage();
        state.clearSearch();
        QCOMPARE(state.searchInput, QString());
        QCOMPARE(state.search, QString());
        QCOMPARE(state.page, 1);
    }

    // The same state gives different queries for the two presentations because the limit takes
    // part in equality, so their pages are cached separately.
    void theQueryCarriesTheStateAndThePresentationsLimit()
    {
        ResourceListState state;
        state.searchInput = QStringLiteral("قند");
        state.applySearch();
        state.sortBy(QStringLiteral("price"));
        // The second sort on price flips it to descending, the source of order=desc below.
        state.sortBy(QStringLiteral("price"));
        state.replaceFilters(QueryParameters{{QStringLiteral("status"), QStringLiteral("active")}});
        // Has to come after replaceFilters, which returns to page 1; in the other order the query
        // would ask for page 1.
        state.nextPage();
        const ListQuery page = state.currentListQuery(kResourceScreenPageLimit);
        const ListQuery panel = state.currentListQuery(kResourcePanelPageLimit);
        QCOMPARE(page.toQueryString(), QStringLiteral("page=2&limit=10&search=%D9%82%D9%86%D8%AF&sort=price&order=desc&status=active"));
        QCOMPARE(panel.limit(), 20);
        QVERIFY(!(page == panel));
        state.previousPage();
        QCOMPARE(state.currentListQuery(10).page(), 1);
        state.nextPage();
        state.replaceFilters({});
        QCOMPARE(state.page, 1);
    }

    // The lambda refers to pages and gate by reference, so both have to stay alive while the
    // provider can fetch.
    void equalQueriesShareOneFetchedPage()
    {
        TestApp app;
        ProductPages pages;
        EngineTest::OptionGate gate;
        const ResourceListProvider<SampleProduct> provider = makeResourceListProvider<SampleProduct>(
            [&pages, &gate](AppContainer&, ListQuery query) { return fetchPage(&pages, &gate, std::move(query)); });

        ResourceListState state;
        auto first = app.container->get(provider, state.currentListQuery(kResourcePanelPageLimit));
        auto again = app.container->get(provider, state.currentListQuery(kResourcePanelPageLimit));
        // The same object is returned, not merely an equal one, and a single query was recorded.
        QCOMPARE(first.get(), again.get());
        QCOMPARE(pages.asked.size(), 1);
        QVERIFY(first->state().isLoading());

        // Attached before the gate opens, because a change signalled earlier would be missed.
        QSignalSpy changed(first.get(), &Notifier::changed);
        gate.release();
        QTRY_COMPARE(changed.size(), 1);
        QVERIFY(first->state().hasData());
        QCOMPARE(first->state().value()->data().size(), 2);
        QCOMPARE(first->state().value()->meta()->value(QStringLiteral("pages")).toInt(), 3);

        state.nextPage();
        auto second = app.container->get(provider, state.currentListQuery(kResourcePanelPageLimit));
        // first is still held, so the new page number has to produce a separate object beside it.
        QVERIFY(second.get() != first.get());
        QCOMPARE(pages.asked.size(), 2);
        QCOMPARE(pages.asked.last().page(), 2);

        // Invalidated, the same query is fetched again.
        pages.fail = true;
        // Invalidating is done by query. The count of 3 below shows that the next get fetches
        // again although first still holds the old page.
        app.container->invalidate(provider, state.currentListQuery(kResourcePanelPageLimit));
        auto refetched = app.container->get(provider, state.currentListQuery(kResourcePanelPageLimit));
        QCOMPARE(pages.asked.size(), 3);
        gate.release();
        QTRY_VERIFY(refetched->state().hasError());
        // The exception thrown in fetchPage does not reach the caller; its text becomes the
        // message of the error state.
        QCOMPARE(refetched->state().errorMessage(), QStringLiteral("خطای داخلی سرور"));
    }
};

ZORVEL_TEST_MAIN(ResourceDefinitionTest)
#include "tst_resource_definition.moc"
