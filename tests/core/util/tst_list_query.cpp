/*
 * Checks two types around list requests. ListQuery holds page, limit, search, sort and filters,
 * writes them as a query string or a typed parameter list, and serves as a hash key, so its
 * equality and hash must agree. PagedResult reads the answer: a success flag, a list of records
 * and optional meta data, each record going through a reader function. Item is a small record
 * whose reader throws, so that the tests can see a bad record fail the whole page.
 */
#include "core/util/decimal.h"
#include "core/util/list_query.h"
#include "core/util/paged_result.h"

#include "tests/support/test_main.h"

#include <QJsonDocument>

Q_DECLARE_METATYPE(ListQuery)

namespace {

// sort is optional because an absent sort and an empty one are different queries; ascending
// reaches the query string only when a sort is given.
ListQuery query(int page, int limit, const QString& search = {}, std::optional<QString> sort = std::nullopt,
                bool ascending = true, QueryParameters filters = {})
{
    return ListQuery(page, limit, search, std::move(sort), ascending, std::move(filters));
}

// A strict record: "_id" must be a text.
struct Item {
    QString id;
    QString name;

    static Item fromJson(const QJsonObject& json)
    {
        // Only _id is strict: a missing name is read as an empty text, so a row can fail on _id
        // alone.
        if (!json.value(QLatin1String("_id")).isString())
            throw JsonFormatError("item without _id");
        return {json.value(QLatin1String("_id")).toString(), json.value(QLatin1String("name")).toString()};
    }
    friend bool operator==(const Item&, const Item&) = default;
};

QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class TestListQuery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void queryString_data()
    {
        QTest::addColumn<ListQuery>("query");
        QTest::addColumn<QString>("expected");
        QTest::newRow("page and limit only") << query(2, 10) << "page=2&limit=10";
        QTest::newRow("search with a space, sort descending")
            << query(1, 20, "a b", "name", false) << "page=1&limit=20&search=a%20b&sort=name&order=desc";
        QTest::newRow("sort ascending") << query(1, 20, {}, "created_at", true)
                                        << "page=1&limit=20&sort=created_at&order=asc";
        QTest::newRow("direction without sort adds nothing") << query(3, 10, {}, std::nullopt, false)
                                                             << "page=3&limit=10";
        // An empty search is left out, but a single space still counts as a search.
        QTest::newRow("white space is not trimmed") << query(1, 10, " ") << "page=1&limit=10&search=%20";
        QTest::newRow("persian search as UTF-8") << query(1, 10, u"کیف"_qs)
                                                 << "page=1&limit=10&search=%DA%A9%DB%8C%D9%81";
        // The marks kept are those that JavaScript's encodeURIComponent keeps. & and = in
        // particular must be encoded, or the search text would break up into parameters of its
        // own.
        QTest::newRow("unreserved marks stay, the rest is encoded")
            << query(1, 10, "a-_.!~*'()&=+/?#%") << "page=1&limit=10&search=a-_.!~*'()%26%3D%2B%2F%3F%23%25";
        QTest::newRow("filters last, in their own order")
            << query(1, 10, {}, std::nullopt, true,
                     {{"status", "paid"}, {"from_date", "2025-03-21"}, {"to_date", "2025-04-20"}})
            << "page=1&limit=10&status=paid&from_date=2025-03-21&to_date=2025-04-20";
        // A filter overrides a built-in parameter of the same name, so 3 replaces the page 1; it
        // keeps the first place, and only kind is appended.
        QTest::newRow("a filter named page replaces it in place")
            << query(1, 10, "x", std::nullopt, true, {{"kind", "a"}, {"page", 3}})
            << "page=3&limit=10&search=x&kind=a";
        // A whole double loses its fraction, 3.0 giving 3, and 1500 thousandths give the decimal
        // 1.5.
        QTest::newRow("filter values: numbers and flags")
            << query(1, 10, {}, std::nullopt, true,
                     {{"active", true}, {"min", 2.5}, {"max", 3.0}, {"amount", QVariant::fromValue(Decimal::fromMillis(1500))}})
            << "page=1&limit=10&active=true&min=2.5&max=3&amount=1.5";
        // The brackets in the key stay, while the space in the value becomes %20; the caller
        // answers for the key's characters.
        QTest::newRow("keys are written as they stand")
            << query(1, 10, {}, std::nullopt, true, {{"filter[type]", "a b"}})
            << "page=1&limit=10&filter[type]=a%20b";
    }
    void queryString()
    {
        QFETCH(ListQuery, query);
        QFETCH(QString, expected);
        QCOMPARE(query.toQueryString(), expected);
    }

    void queryParametersKeepTypesAndOrder()
    {
        const QueryParameters p = query(2, 20, "x", "name", true, {{"status", "open"}}).toQueryParameters();
        QCOMPARE(p.keys(), QStringList({"page", "limit", "search", "sort", "order", "status"}));
        QCOMPARE(p.value("page").metaType(), QMetaType::fromType<int>());
        QCOMPARE(p.value("page").toInt(), 2);
        QCOMPARE(p.value("order").toString(), "asc");
        QVERIFY(!p.value("missing").isValid());
    }

    void equalityAndHash()
    {
        const ListQuery a = query(1, 10, "x", "name", true, {{"status", "paid"}, {"from_date", "2025-03-21"}});
        const ListQuery sameInOtherOrder = query(1, 10, "x", "name", true, {{"from_date", "2025-03-21"}, {"status", "paid"}});
        // The order of filters shows in the query string but must not count for equality.
        QVERIFY(a == sameInOtherOrder);
        QCOMPARE(qHash(a), qHash(sameInOtherOrder));
        // QHash passes a seed of its own, so the hash has to ignore filter order under another
        // seed as well.
        QCOMPARE(qHash(a, 7), qHash(sameInOtherOrder, 7));

        // Each of the next seven queries differs from a in one point, so a field forgotten in the
        // comparison fails on its own line.
        QVERIFY(a != query(1, 10, "x", "name", false, {{"status", "paid"}, {"from_date", "2025-03-21"}}));
        QVERIFY(a != query(2, 10, "x", "name", true, {{"status", "paid"}, {"from_date", "2025-03-21"}}));
        QVERIFY(a != query(1, 20, "x", "name", true, {{"status", "paid"}, {"from_date", "2025-03-21"}}));
        QVERIFY(a != query(1, 10, "y", "name", true, {{"status", "paid"}, {"from_date", "2025-03-21"}}));
        QVERIFY(a != query(1, 10, "x", "price", true, {{"status", "paid"}, {"from_date", "2025-03-21"}}));
        QVERIFY(a != query(1, 10, "x", "name", true, {{"status", "paid"}}));
        QVERIFY(a != query(1, 10, "x", "name", true, {{"status", "open"}, {"from_date", "2025-03-21"}}));
        // No sort and an empty sort field are different queries.
        QVERIFY(query(1, 10) != query(1, 10, {}, QString()));
        QVERIFY(query(1, 10) == query(1, 10));
    }

    void filterValuesCompareByContent()
    {
        // The same number in another type is the same filter; a text is not a number.
        const ListQuery whole = query(1, 10, {}, std::nullopt, true, {{"min", 3}});
        const ListQuery asDouble = query(1, 10, {}, std::nullopt, true, {{"min", 3.0}});
        const ListQuery asLong = query(1, 10, {}, std::nullopt, true, {{"min", qint64(3)}});
        const ListQuery asText = query(1, 10, {}, std::nullopt, true, {{"min", "3"}});
        const ListQuery asFlag = query(1, 10, {}, std::nullopt, true, {{"min", true}});
        const ListQuery one = query(1, 10, {}, std::nullopt, true, {{"min", 1}});
        QVERIFY(whole == asDouble);
        QVERIFY(whole == asLong);
        // Equal queries must have equal hashes, so the hash cannot depend on whether 3 is stored
        // as int, double or qint64.
        QCOMPARE(qHash(whole), qHash(asDouble));
        QCOMPARE(qHash(whole), qHash(asLong));
        QVERIFY(whole != asText);
        // QVariant can convert true to 1, so a comparison by conversion would mix up the two.
        QVERIFY(asFlag != one);
    }

    void servesAsAHashKey()
    {
        QHash<ListQuery, int> cache;
        cache.insert(query(1, 10, {}, std::nullopt, true, {{"a", 1}, {"b", 2}}), 1);
        // Equal to the first key despite the other order, so this replaces the value 1 with 2
        // instead of adding an entry.
        cache.insert(query(1, 10, {}, std::nullopt, true, {{"b", 2}, {"a", 1}}), 2);
        cache.insert(query(2, 10), 3);
        QCOMPARE(cache.size(), 2);
        QCOMPARE(cache.value(query(1, 10, {}, std::nullopt, true, {{"a", 1}, {"b", 2}})), 2);
    }

    void pagedResultReadsAPage()
    {
        const auto page = PagedResult<Item>::fromJson(object(R"({
            "success": true,
            "data": [{"_id": "b2", "name": "دوم"}, {"_id": "a1", "name": "اول"}],
            "meta": {"pages": 4, "total": 37}})"));
        // The records keep the server's order; sorting by id would put a1 first.
        QCOMPARE(page.data(), QList<Item>({{"b2", u"دوم"_qs}, {"a1", u"اول"_qs}}));
        QVERIFY(page.success());
        QVERIFY(page.meta().has_value());
        QCOMPARE(page.meta()->value("pages").toInt(), 4);
    }

    void pagedResultWithoutMeta_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("meta null, empty page") << QByteArray(R"({"success": true, "data": [], "meta": null})");
        // success may be false without an exception; it only has to be a flag.
        QTest::newRow("meta absent") << QByteArray(R"({"success": false, "data": []})");
    }
    void pagedResultWithoutMeta()
    {
        QFETCH(QByteArray, json);
        const auto page = PagedResult<Item>::fromJson(QJsonDocument::fromJson(json).object());
        QVERIFY(page.data().isEmpty());
        QVERIFY(!page.meta().has_value());
    }

    void pagedResultWithItsOwnReader()
    {
        int calls = 0;
        // The reader passed here takes the place of the record type's own fromJson, which QString
        // lacks.
        const auto page = PagedResult<QString>::fromJson(
            object(R"({"success": true, "data": [{"n": "x"}, {"n": "y"}]})"), [&](const QJsonObject& o) {
                ++calls;
                return o.value("n").toString();
            });
        QCOMPARE(page.data(), QStringList({"x", "y"}));
        QCOMPARE(calls, 2);
    }

    void pagedResultIsStrict_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("data missing") << QByteArray(R"({"success": true})");
        QTest::newRow("data null") << QByteArray(R"({"success": true, "data": null})");
        QTest::newRow("data an object") << QByteArray(R"({"success": true, "data": {"_id": "a"}})");
        QTest::newRow("element not an object") << QByteArray(R"({"success": true, "data": [{"_id": "a"}, 5]})");
        // The first record is good, yet the page fails as a whole: no shortened list is returned.
        QTest::newRow("record cannot be read") << QByteArray(R"({"success": true, "data": [{"_id": "a"}, {"name": "x"}]})");
        QTest::newRow("success missing") << QByteArray(R"({"data": []})");
        QTest::newRow("success a text") << QByteArray(R"({"success": "true", "data": []})");
        // A null or absent meta is accepted in the test above, but a list or a number is refused.
        QTest::newRow("meta a list") << QByteArray(R"({"success": true, "data": [], "meta": []})");
        QTest::newRow("meta a number") << QByteArray(R"({"success": true, "data": [], "meta": 3})");
    }
    void pagedResultIsStrict()
    {
        QFETCH(QByteArray, json);
        const QJsonObject body = QJsonDocument::fromJson(json).object();
        // The body is parsed beforehand, so the exception can come only from fromJson.
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, PagedResult<Item>::fromJson(body));
    }
};

ZORVEL_TEST_MAIN(TestListQuery)
#include "tst_list_query.moc"
