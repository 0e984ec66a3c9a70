// The stand-in's generic REST collections over HTTP: paged lists with search,
// sort and filters, create / update / delete, row actions, permissions of
// staff accounts, and CSV / Excel export.

#include "tests/support/standin_fixture.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_resources.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Records named "name" with the given extra fields.
QJsonObject named(const QString& name, const QJsonObject& extra = {})
{
    // Works on a copy of the extra fields and inserts the name last, so the argument wins over a
    // "name" in `extra`.
    QJsonObject record = extra;
    record.insert(QStringLiteral("name"), name);
    return record;
}

// A record without a name gives an empty string instead of being skipped, so the result keeps the
// length of the data and a missing name shows up as a mismatch.
QStringList namesOf(const QJsonArray& data)
{
    QStringList names;
    for (const QJsonValue& record : data)
        names << record.toObject().value(QLatin1String("name")).toString();
    return names;
}

// A small CSV reader: quoted fields with doubled quotes, CRLF or LF lines.
QList<QStringList> parseCsv(const QString& text)
{
    // `quoted` tells whether the scan is inside quotes. `any` tells whether the current line has
    // had a character yet, which decides at the end of the text whether a last row is still open.
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // A doubled quote inside quotes is one literal quote, and the extra step skips its
            // second half. In "Ali, ""Jr""" the last three quotes are read as one literal quote
            // and then the closing one, which gives Ali, "Jr". This test has to come before the
            // one for a single quote, or the first of the pair would end the field.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
            // Commas and line breaks inside quotes are part of the field, so they must not reach
            // the separator checks below.
            continue;
        }
        any = true;
        if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\n') {
            // The line end closes the last field too, as no comma follows it.
            row << field;
            rows << row;
            row.clear();
            field.clear();
            // Without this reset a text that ends in a line break would gain an extra row with one
            // empty field.
            any = false;
        } else if (c != u'\r') {
            // A carriage return outside quotes is dropped, which makes CRLF and LF texts give the
            // same rows.
            field += c;
        }
    }
    // Reached with `any` set when the last line has no line break; its field and row are still
    // unsaved then.
    if (any) {
        row << field;
        rows << row;
    }
    return rows;
}

// Ids of 24 hex digits, the form the server itself gives out (see createUpdateDeleteRoundTrip).
// Tests seed kIdA as the record to work on; kIdB is either a second record or, where it is not
// seeded, an id that is not found.
const QString kIdA = QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaa");
const QString kIdB = QStringLiteral("bbbbbbbbbbbbbbbbbbbbbbbb");

} // namespace

// One server and two signed-in clients, owner and staff, serve the whole class, so records outlive
// a test function and a data row. Tests therefore call fresh() on the collections they change
// before using them. Requests travel over HTTP through the program's own client, and the outcome
// is then often checked a second time in m_server.resources(), which shows what was really stored
// and not just what was answered.
class StandinResourcesTest : public QObject {
    Q_OBJECT

private:
    StandinServer m_server;
    // Two separate containers, so that the owner's and the staff member's tokens do not replace
    // each other.
    std::unique_ptr<NetApp> m_owner;
    std::unique_ptr<NetApp> m_staff;

    // Declares the collection with these options and empties it. Paths are reused with different
    // options, such as /customer in the CSV and Excel tests, so the options of the latest call
    // have to apply. A later collection(path) without options must leave them in place: the hooks
    // test makes such calls between requests and still expects its hooks to run. The reference
    // lets callers chain seed().
    StandinCollection& fresh(const QString& path, StandinCollectionOptions options = {})
    {
        StandinCollection& collection = m_server.resources().collection(path, std::move(options));
        collection.clear();
        return collection;
    }

    // A name other than "staff" gives the owner's client.
    ApiClient& clientOf(const QString& who) { return who == QLatin1String("staff") ? m_staff->client() : m_owner->client(); }

    QJsonObject list(const QString& path, const QueryParams& query = {})
    {
        // A failed request throws out of await(), so callers can take the result as a successful
        // body.
        return await(m_owner->client().get(path, query)).object();
    }

    QStringList listedNames(const QString& path, const QueryParams& query)
    {
        return namesOf(list(path, query).value(QLatin1String("data")).toArray());
    }

    // The status of a request that must fail.
    static int failedStatus(QCoro::Task<ApiResponse>&& task)
    {
        // awaitError() gives no error when the request succeeds. That case, and an error that
        // carries no HTTP status, both become -1, which matches no expected status.
        const std::optional<ApiError> error = awaitError(std::move(task));
        return error && error->status ? *error->status : -1;
    }

    // Sends a request and gives the status it got, failures included.
    int statusOf(ApiClient& client, const QByteArray& method, const QString& path, const ApiBody& body = {})
    {
        // The client reports a refusal by throwing ApiError, so the status comes from the response
        // on success and from the exception otherwise. This lets one table hold accepted and
        // refused rows. Without an HTTP status the result is -1.
        try {
            return await(client.request(method, path, body)).status;
        } catch (const ApiError& error) {
            return error.status.value_or(-1);
        }
    }

    ApiResponse exportBytes(const QString& path, const QueryParams& query)
    {
        RequestOptions options;
        // An export is a file and not JSON, so the body is asked for as raw bytes.
        options.responseType = ResponseType::Bytes;
        return await(m_owner->client().get(path, query, options));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The staff account with the keys these tests need.
        QJsonObject state = m_server.auth().saveState();
        // Qt's JSON containers hand out copies. A change therefore travels back step by step:
        // permissions into the account, the account into the array, the array into the state, and
        // the state into the server.
        QJsonArray accounts = state.value(QLatin1String("accounts")).toArray();
        for (qsizetype i = 0; i < accounts.size(); ++i) {
            QJsonObject account = accounts[i].toObject();
            if (account.value(QLatin1String("phone")).toString() == StandinAuth::staffPhone) {
                account.insert(QStringLiteral("permissions"),
                               QJsonArray{"service.add", "brand.add", "brand.update", "brand.export", "product.add"});
                // `account` is a copy, so without this assignment the new permissions would be
                // lost.
                accounts[i] = account;
            }
        }
        state.insert(QStringLiteral("accounts"), accounts);
        // Done before the sign-ins below, so that both sessions are opened on the edited accounts.
        m_server.auth().restoreState(state);
        // Stops here if the keys did not take, instead of leaving a puzzling 403 for the
        // permission tests.
        QVERIFY(m_server.auth().account(StandinAuth::staffPhone)->permissions.contains("service.add"));

        QVERIFY(m_server.start());
        m_owner = std::make_unique<NetApp>(m_server.origin());
        m_staff = std::make_unique<NetApp>(m_server.origin());
        signInOn(m_server, *m_owner, StandinAuth::ownerPhone);
        signInOn(m_server, *m_staff, StandinAuth::staffPhone);
    }

    void cleanupTestCase()
    {
        // The clients go first, while the server they are connected to is still running.
        m_owner.reset();
        m_staff.reset();
        m_server.stop();
    }

    // --- lists ---

    void paging_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QueryParams>("query");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QJsonObject>("meta");
        // `pages` is the total divided by the limit, rounded up: 25 by 10 gives 3, 20 by 10 gives
        // 2, 25 by 20 gives 2, and an empty collection has 0 pages and not 1.
        const auto meta = [](int page, int limit, int total, int pages) {
            return QJsonObject{{"page", page}, {"limit", limit}, {"total", total}, {"pages", pages}};
        };
        QTest::newRow("empty: no pages") << 0 << QueryParams{{"page", "1"}, {"limit", "10"}} << QStringList{}
                                         << meta(1, 10, 0, 0);
        QTest::newRow("25 by 10, first page")
            << 25 << QueryParams{{"page", "1"}, {"limit", "10"}}
            << QStringList{"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10"} << meta(1, 10, 25, 3);
        QTest::newRow("25 by 10, last page is short") << 25 << QueryParams{{"page", "3"}, {"limit", "10"}}
                                                      << QStringList{"r21", "r22", "r23", "r24", "r25"}
                                                      << meta(3, 10, 25, 3);
        // The page asked for is reported back as it is and not moved to the last one: page 4 of 3
        // is a success with no data.
        QTest::newRow("page past the end") << 25 << QueryParams{{"page", "4"}, {"limit", "10"}} << QStringList{}
                                           << meta(4, 10, 25, 3);
        QTest::newRow("exact fit") << 20 << QueryParams{{"page", "2"}, {"limit", "10"}}
                                   << QStringList{"r11", "r12", "r13", "r14", "r15", "r16", "r17", "r18", "r19", "r20"}
                                   << meta(2, 10, 20, 2);
        QTest::newRow("panel size") << 25 << QueryParams{{"page", "2"}, {"limit", "20"}}
                                    << QStringList{"r21", "r22", "r23", "r24", "r25"} << meta(2, 20, 25, 2);
        QTest::newRow("no paging given: page 1 of 10") << 12 << QueryParams{}
                                                       << QStringList{"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8",
                                                                      "r9", "r10"}
                                                       << meta(1, 10, 12, 2);
        // An unreadable page and a negative limit fall back to the values used when neither is
        // given.
        QTest::newRow("nonsense paging: page 1 of 10") << 3 << QueryParams{{"page", "x"}, {"limit", "-5"}}
                                                       << QStringList{"r1", "r2", "r3"} << meta(1, 10, 3, 1);
    }

    void paging()
    {
        QFETCH(int, count);
        QFETCH(QueryParams, query);
        QFETCH(QStringList, names);
        QFETCH(QJsonObject, meta);
        QList<QJsonObject> records;
        // Names count from 1, so page p of size n starts at r((p-1)*n+1): page 3 by 10 starts at
        // r21. With a count of 0 the loop adds nothing.
        for (int i = 1; i <= count; ++i)
            records << named(QStringLiteral("r%1").arg(i));
        // Lists without a sort keep the order of seeding, which the expected names rely on.
        fresh(QStringLiteral("/paged")).seed(records);

        const QJsonObject body = list(QStringLiteral("/paged"), query);
        QCOMPARE(body.value(QLatin1String("success")), QJsonValue(true));
        QCOMPARE(namesOf(body.value(QLatin1String("data")).toArray()), names);
        QCOMPARE(body.value(QLatin1String("meta")).toObject(), meta);
    }

    // A path no module or collection declares (a mistyped one in the client)
    // fails, whatever the method, and creates nothing.
    void anUndeclaredPathIsNotFound_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("list") << QByteArray("GET") << QStringLiteral("/never/seen/before");
        QTest::newRow("mistyped collection") << QByteArray("GET") << QStringLiteral("/brands");
        // The parent collection exists here, but the last segment is neither a record id nor a
        // declared path.
        QTest::newRow("under a collection") << QByteArray("GET") << QStringLiteral("/brand/not-a-record");
        QTest::newRow("export") << QByteArray("GET") << QStringLiteral("/never-seen/export");
        QTest::newRow("create") << QByteArray("POST") << QStringLiteral("/never/seen/before");
        QTest::newRow("update") << QByteArray("PATCH") << QStringLiteral("/never/seen/before");
    }
    void anUndeclaredPathIsNotFound()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        fresh(QStringLiteral("/brand")).seed({named("یک", {{"_id", kIdA}})});
        // Methods other than GET get a well-formed body, so that the 404 can be put down to the
        // path and not to missing data.
        const std::optional<ApiError> error = awaitError(
            method == "GET" ? m_owner->client().get(path) : m_owner->client().request(method, path, QJsonObject{{"name", "x"}}));
        QVERIFY(error);
        QCOMPARE(error->status, std::optional<int>(404));
        // Catches a lookup that creates the collection it did not find, in which case a second
        // request to the mistyped path would succeed.
        for (const char* never : {"/never/seen/before", "/brands", "/never-seen", "/brand/not-a-record"})
            QVERIFY(!m_server.resources().hasCollection(QString::fromLatin1(never)));
        // The POST and PATCH rows must not end up in the neighbouring collection either.
        QCOMPARE(m_server.resources().collection(QStringLiteral("/brand")).size(), 1);
    }

    void search_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("Persian word") << "کیف" << QStringList{"کیف چرمی", "کیف پول"};
        // The term is matched as one phrase: the first record also contains the first word, but
        // not the two words together.
        QTest::newRow("space inside, as typed") << "کیف پول" << QStringList{"کیف پول"};
        QTest::newRow("outer spaces ignored") << " کفش " << QStringList{"کفش ورزشی"};
        QTest::newRow("case-insensitive") << "LEATHER" << QStringList{"Leather belt"};
        // Digits are compared by value in both scripts. Here Persian 123 finds the code "1234",
        // and in the next row Latin 567 finds a name written with Persian digits.
        QTest::newRow("Persian digits find Latin ones") << "۱۲۳" << QStringList{"کیف پول"};
        QTest::newRow("Latin digits find Persian ones") << "567" << QStringList{"شارژر ۵۶۷"};
        // The word does occur, in the first record's note, but the collection limits the search to
        // name and code.
        QTest::newRow("field outside the search fields") << "انبار" << QStringList{};
        QTest::newRow("nothing matches") << "میز" << QStringList{};
    }

    void search()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, names);
        StandinCollectionOptions options;
        options.searchFields = {QStringLiteral("name"), QStringLiteral("code")};
        fresh(QStringLiteral("/searched"), options)
            .seed({named("کیف چرمی", {{"code", "A-9"}, {"note", "انبار"}}), named("کیف پول", {{"code", "1234"}}),
                   named("کفش ورزشی", {{"code", "B-1"}}), named("Leather belt", {{"code", "C-1"}}),
                   named("شارژر ۵۶۷", {{"code", "D-1"}})});
        QCOMPARE(listedNames(QStringLiteral("/searched"), {{"page", "1"}, {"limit", "10"}, {"search", search}}), names);
    }

    void searchWithoutFieldsCoversEveryText()
    {
        // No search fields are set, so the first search has to find its word in the note and the
        // second in the name. The number in the last record must not get in the way.
        fresh(QStringLiteral("/searched-all"))
            .seed({named("مداد", {{"note", "رنگی"}}), named("خودکار", {{"note", "آبی"}}),
                   named("دفتر", {{"count", 12}})});
        QCOMPARE(listedNames(QStringLiteral("/searched-all"), {{"search", "رنگی"}}), QStringList{"مداد"});
        QCOMPARE(listedNames(QStringLiteral("/searched-all"), {{"search", "دفتر"}}), QStringList{"دفتر"});
    }

    void sort_data()
    {
        QTest::addColumn<QueryParams>("query");
        QTest::addColumn<QStringList>("names");
        // Prices as numbers and as the texts the forms send; text order would
        // put "15000" before "300" and "90" last.
        QTest::newRow("server order") << QueryParams{} << QStringList{"تخته", "بالش", "پتو", "آینه"};
        // By value the order is 90, 300, 1200, 15000, although the 300 is stored as a text.
        QTest::newRow("number ascending") << QueryParams{{"sort", "price"}, {"order", "asc"}}
                                          << QStringList{"بالش", "پتو", "تخته", "آینه"};
        QTest::newRow("number descending") << QueryParams{{"sort", "price"}, {"order", "desc"}}
                                           << QStringList{"آینه", "تخته", "پتو", "بالش"};
        // Persian order: آ ب پ ت (code points would put پ after ت).
        QTest::newRow("text ascending") << QueryParams{{"sort", "name"}, {"order", "asc"}}
                                        << QStringList{"آینه", "بالش", "پتو", "تخته"};
        QTest::newRow("text descending") << QueryParams{{"sort", "name"}, {"order", "desc"}}
                                         << QStringList{"تخته", "پتو", "بالش", "آینه"};
        // Gives the same list as the ascending row above.
        QTest::newRow("no order means ascending") << QueryParams{{"sort", "price"}}
                                                  << QStringList{"بالش", "پتو", "تخته", "آینه"};
        // Two records have no weight. They come before the weights 2 and 3 and keep their seeded
        // order between themselves, so the sort has to be stable.
        QTest::newRow("missing values first") << QueryParams{{"sort", "weight"}, {"order", "asc"}}
                                              << QStringList{"بالش", "آینه", "پتو", "تخته"};
    }

    void sort()
    {
        QFETCH(QueryParams, query);
        QFETCH(QStringList, names);
        // Seeded in an order that matches none of the sorted results, so a sort that is silently
        // ignored fails. One price is a text on purpose.
        fresh(QStringLiteral("/sorted"))
            .seed({named("تخته", {{"price", 1200}, {"weight", 3}}), named("بالش", {{"price", 90}}),
                   named("پتو", {{"price", "300"}, {"weight", 2}}), named("آینه", {{"price", 15000}})});
        QCOMPARE(listedNames(QStringLiteral("/sorted"), query), names);
    }

    void filters_data()
    {
        QTest::addColumn<QString>("dateField");
        QTest::addColumn<QueryParams>("query");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("equality") << "" << QueryParams{{"status", "active"}} << QStringList{"a", "c"};
        // Query values arrive as text, so "500" has to match the stored number 500.
        QTest::newRow("number as text") << "" << QueryParams{{"balance", "500"}} << QStringList{"a"};
        // Strictly above zero: c has a balance of exactly 0 and belongs to neither this row nor
        // the next.
        QTest::newRow("above zero") << "" << QueryParams{{"balance", ">0"}} << QStringList{"a"};
        QTest::newRow("below zero") << "" << QueryParams{{"balance", "<0"}} << QStringList{"b"};
        QTest::newRow("two filters") << "" << QueryParams{{"status", "active"}, {"balance", ">0"}}
                                     << QStringList{"a"};
        // The stored category is an object, and the filter compares its _id. Record c has no
        // category and drops out.
        QTest::newRow("object stands for its id") << "" << QueryParams{{"category", "cat1"}} << QStringList{"a", "b"};
        // None of the records has this field. If the parameter were taken as a filter, the list
        // would be empty.
        QTest::newRow("unknown parameter ignored") << "" << QueryParams{{"colour", "red"}}
                                                   << QStringList{"a", "b", "c"};
        QTest::newRow("empty value ignored") << "" << QueryParams{{"status", ""}} << QStringList{"a", "b", "c"};
        // a was made on 10 March, before the first day asked for.
        QTest::newRow("from a day") << "" << QueryParams{{"from_date", "2024-03-15"}} << QStringList{"b", "c"};
        // b was made at 00:30 on 21 March in Tehran (20 March in UTC).
        QTest::newRow("up to a day, local days") << "" << QueryParams{{"to_date", "2024-03-20"}} << QStringList{"a"};
        // b was made at 21:00 UTC on 20 March, which is 00:30 on 21 March at UTC+3:30, so it
        // counts on the first day of the range. Cut by UTC days, the range would hold c alone.
        QTest::newRow("a month") << "" << QueryParams{{"from_date", "2024-03-21"}, {"to_date", "2024-04-19"}}
                                 << QStringList{"b", "c"};
        // The dates let a and b through and the status then drops a, so both kinds of condition
        // have to apply together.
        QTest::newRow("range and filter")
            << "" << QueryParams{{"from_date", "2024-03-01"}, {"to_date", "2024-03-31"}, {"status", "inactive"}}
            << QStringList{"b"};
        // The text is not an ISO date, so the bound is left out instead of failing the request or
        // emptying the list.
        QTest::newRow("bad day ignored") << "" << QueryParams{{"from_date", "1403/01/01"}}
                                         << QStringList{"a", "b", "c"};
        // Goes by "due", which c alone has, with 2 May. Records without the field are left out of
        // a range, here at its lower bound and in the next row at its upper one.
        QTest::newRow("another date field") << "due" << QueryParams{{"from_date", "2024-05-01"}} << QStringList{"c"};
        QTest::newRow("without that field") << "due" << QueryParams{{"to_date", "2024-12-31"}} << QStringList{"c"};
    }

    void filters()
    {
        QFETCH(QString, dateField);
        QFETCH(QueryParams, query);
        QFETCH(QStringList, names);
        StandinCollectionOptions options;
        options.dateField = dateField;
        fresh(QStringLiteral("/filtered"), options)
            .seed({named("a", {{"status", "active"}, {"balance", 500}, {"category", QJsonObject{{"_id", "cat1"}}},
                               {"created_at", "2024-03-10T08:00:00.000Z"}}),
                   named("b", {{"status", "inactive"}, {"balance", -200}, {"category", QJsonObject{{"_id", "cat1"}}},
                               {"created_at", "2024-03-20T21:00:00.000Z"}}),
                   named("c", {{"status", "active"}, {"balance", 0}, {"due", "2024-05-02"},
                               {"created_at", "2024-04-01T10:00:00.000Z"}})});
        QCOMPARE(listedNames(QStringLiteral("/filtered"), query), names);
    }

    // --- changes ---

    void createUpdateDeleteRoundTrip()
    {
        // The older record shows where a new one is placed in the list, and that deleting the new
        // one leaves others alone.
        fresh(QStringLiteral("/brand")).seed({named("قدیمی", {{"_id", kIdA}})});
        const QRegularExpression objectId(QStringLiteral("^[0-9a-f]{24}$"));

        // The client sends an _id of its own; the server has to discard it and make one, which the
        // pattern check below would catch.
        const ApiResponse created = await(m_owner->client().post(
            QStringLiteral("/brand"), QJsonObject{{"name", "سامسونگ"}, {"_id", "chosen-by-client"}}));
        QCOMPARE(created.status, 201);
        QCOMPARE(created.object().value(QLatin1String("success")), QJsonValue(true));
        const QJsonObject record = created.object().value(QLatin1String("data")).toObject();
        const QString id = record.value(QLatin1String("_id")).toString();
        QVERIFY2(objectId.match(id).hasMatch(), qPrintable(id));
        const QDateTime createdAt =
            QDateTime::fromString(record.value(QLatin1String("created_at")).toString(), Qt::ISODateWithMs);
        QVERIFY(createdAt.isValid());
        QCOMPARE(createdAt.timeSpec(), Qt::UTC);
        // Ten minutes of slack, so the check proves that the time is the present without failing
        // on a slow machine.
        QVERIFY(qAbs(createdAt.secsTo(QDateTime::currentDateTimeUtc())) < 600);
        // Both stamps are equal on a new record.
        QCOMPARE(record.value(QLatin1String("updated_at")), record.value(QLatin1String("created_at")));
        // The newest first.
        QCOMPARE(listedNames(QStringLiteral("/brand"), {{"page", "1"}, {"limit", "10"}}),
                 (QStringList{"سامسونگ", "قدیمی"}));

        // The update tries to change created_at as well. Name and note must be taken, while the id
        // and the creation time stay as they were.
        const ApiResponse updated = await(m_owner->client().put(
            QStringLiteral("/brand/") + id,
            QJsonObject{{"name", "ال‌جی"}, {"note", "تازه"}, {"created_at", "1999-01-01T00:00:00.000Z"}}));
        QCOMPARE(updated.status, 200);
        const QJsonObject changed = updated.object().value(QLatin1String("data")).toObject();
        QCOMPARE(changed.value(QLatin1String("_id")).toString(), id);
        QCOMPARE(changed.value(QLatin1String("name")).toString(), QStringLiteral("ال‌جی"));
        QCOMPARE(changed.value(QLatin1String("note")).toString(), QStringLiteral("تازه"));
        QCOMPARE(changed.value(QLatin1String("created_at")), record.value(QLatin1String("created_at")));
        // The answer has to be the stored record itself, field for field, and the detail request
        // below has to give the same again.
        QCOMPARE(m_server.resources().collection(QStringLiteral("/brand")).find(id), std::optional(changed));
        const ApiResponse detail = await(m_owner->client().get(QStringLiteral("/brand/") + id));
        QCOMPARE(detail.object().value(QLatin1String("data")).toObject(), changed);

        const ApiResponse deleted = await(m_owner->client().del(QStringLiteral("/brand/") + id));
        QCOMPARE(deleted.status, 200);
        QCOMPARE(deleted.object().value(QLatin1String("success")), QJsonValue(true));
        QVERIFY(!deleted.object().value(QLatin1String("message")).toString().isEmpty());
        QCOMPARE(listedNames(QStringLiteral("/brand"), {}), QStringList{"قدیمی"});
        // Deleting twice is an error: the second request finds no record.
        QCOMPARE(failedStatus(m_owner->client().del(QStringLiteral("/brand/") + id)), 404);
    }

    void createInANestedPath()
    {
        // Both paths are declared, one inside the other, so "services" must be read as the nested
        // collection and not as a record id in /appointment.
        fresh(QStringLiteral("/appointment")).seed({named("نوبت", {{"_id", kIdA}})});
        fresh(QStringLiteral("/appointment/services"));
        const ApiResponse created =
            await(m_owner->client().post(QStringLiteral("/appointment/services"), QJsonObject{{"name", "اصلاح"}}));
        QCOMPARE(created.status, 201);
        QCOMPARE(listedNames(QStringLiteral("/appointment/services"), {}), QStringList{"اصلاح"});
        QCOMPARE(listedNames(QStringLiteral("/appointment"), {}), QStringList{"نوبت"});
        const QString id = created.object().value(QLatin1String("data")).toObject().value(QLatin1String("_id")).toString();
        // The delete has to resolve to the nested collection too; the parent's single record is
        // counted afterwards.
        QCOMPARE(await(m_owner->client().del(QStringLiteral("/appointment/services/") + id)).status, 200);
        QCOMPARE(m_server.resources().collection(QStringLiteral("/appointment")).size(), 1);
    }

    void unknownRecord_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("update") << QByteArray("PUT") << "/brand/" + kIdB;
        QTest::newRow("delete") << QByteArray("DELETE") << "/brand/" + kIdB;
        QTest::newRow("row action") << QByteArray("PATCH") << "/brand/" + kIdB + "/status";
        QTest::newRow("collection never used") << QByteArray("PUT") << QStringLiteral("/nothing-here/") + kIdA;
        // Without an id there is no record to delete. The request must not be taken as one to
        // empty the collection, which the size check in unknownRecord() would show.
        QTest::newRow("delete without an id") << QByteArray("DELETE") << QStringLiteral("/brand");
    }

    void unknownRecord()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        // Holds kIdA and not kIdB, so the ids in the table are well formed but absent.
        fresh(QStringLiteral("/brand")).seed({named("یک", {{"_id", kIdA}})});
        const std::optional<ApiError> error =
            awaitError(m_owner->client().request(method, path, QJsonObject{{"name", "x"}}));
        QVERIFY(error);
        QCOMPARE(error->status, std::optional<int>(404));
        QVERIFY(!error->responseBody().toObject().value(QLatin1String("message")).toString().isEmpty());
        QCOMPARE(m_server.resources().collection(QStringLiteral("/brand")).size(), 1);
        // An update of a missing id must not land on the record that does exist.
        QCOMPARE(m_server.resources().collection(QStringLiteral("/brand")).find(kIdA)->value("name").toString(),
                 QStringLiteral("یک"));
    }

    void badBodyIsRefused()
    {
        fresh(QStringLiteral("/brand")).seed({named("یک", {{"_id", kIdA}})});
        // The body is valid JSON but an array, while a record has to be an object.
        QCOMPARE(failedStatus(m_owner->client().post(QStringLiteral("/brand"), QJsonArray{1, 2})), 400);
        QCOMPARE(failedStatus(m_owner->client().put(QStringLiteral("/brand/") + kIdA, QJsonArray{1})), 400);
        QCOMPARE(m_server.resources().collection(QStringLiteral("/brand")).size(), 1);
        QCOMPARE(m_server.resources().collection(QStringLiteral("/brand")).find(kIdA)->value("name").toString(),
                 QStringLiteral("یک"));
    }

    void rowAction_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("collection");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("status");
        // In the rows that send a body, the new status comes from the body and not from the
        // action's name, so "deactivate" and "toggle" need no rule of their own.
        QTest::newRow("status by PATCH") << QByteArray("PATCH") << "/appointment" << "status"
                                         << QJsonObject{{"status", "approved"}} << "approved";
        QTest::newRow("any action by POST") << QByteArray("POST") << "/customer" << "deactivate"
                                            << QJsonObject{{"status", "inactive"}} << "inactive";
        QTest::newRow("PUT merges too") << QByteArray("PUT") << "/bank" << "toggle"
                                        << QJsonObject{{"status", "closed"}} << "closed";
        // Cancelling an expense sets the status without being told. The next row sends the same
        // action to /brand and expects no change of status, so this rule must stay tied to
        // expenses.
        QTest::newRow("expense cancel without a body") << QByteArray("PUT") << "/expense" << "cancel" << QJsonObject{}
                                                       << "canceled";
        QTest::newRow("cancel elsewhere changes nothing by itself") << QByteArray("PUT") << "/brand" << "cancel"
                                                                    << QJsonObject{} << "pending";
    }

    void rowAction()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, collection);
        QFETCH(QString, action);
        QFETCH(QJsonObject, body);
        QFETCH(QString, status);
        // A fixed time in the past makes both outcomes visible: created_at must still equal it
        // after the action, and updated_at must not.
        const QString earlier = QStringLiteral("2024-01-01T00:00:00.000Z");
        // The amount shows that the action merges its body into the record instead of replacing
        // it, and the second record shows that the action reaches just the one named in the path.
        fresh(collection).seed({named("ردیف", {{"_id", kIdA}, {"status", "pending"}, {"amount", 5000},
                                                {"created_at", earlier}, {"updated_at", earlier}}),
                                 named("دیگری", {{"_id", kIdB}, {"status", "pending"}})});
        // An empty object in the table means that no body is sent, which is not the same as
        // sending {}.
        const ApiBody sent = body.isEmpty() ? ApiBody() : ApiBody(body);
        const ApiResponse answer =
            await(m_owner->client().request(method, collection + u'/' + kIdA + u'/' + action, sent));
        QCOMPARE(answer.status, 200);
        const QJsonObject record = answer.object().value(QLatin1String("data")).toObject();
        QCOMPARE(record.value(QLatin1String("status")).toString(), status);
        QCOMPARE(record.value(QLatin1String("amount")).toInt(), 5000);
        QCOMPARE(record.value(QLatin1String("created_at")).toString(), earlier);
        QVERIFY(record.value(QLatin1String("updated_at")).toString() != earlier);
        StandinCollection& held = m_server.resources().collection(collection);
        QCOMPARE(held.find(kIdA), std::optional(record));
        QCOMPARE(held.find(kIdB)->value("status").toString(), QStringLiteral("pending"));
    }

    // --- permissions ---

    void permissions_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        // The staff account holds service.add, brand.add, brand.update,
        // brand.export and product.add.
        QTest::newRow("staff add with the key") << "staff" << QByteArray("POST") << "/brand" << 201;
        QTest::newRow("staff update with the key") << "staff" << QByteArray("PUT") << "/brand/" + kIdA << 200;
        QTest::newRow("staff delete without the key") << "staff" << QByteArray("DELETE") << "/brand/" + kIdA << 403;
        // The answer is 403 and not 404: the key is checked before the record is looked up, so a
        // user without it does not learn which ids exist.
        QTest::newRow("staff delete of an unknown id") << "staff" << QByteArray("DELETE") << "/brand/" + kIdB << 403;
        QTest::newRow("staff export with the key") << "staff" << QByteArray("GET") << "/brand/export?format=csv"
                                                   << 200;
        QTest::newRow("staff export without the key") << "staff" << QByteArray("GET")
                                                      << "/category/export?format=csv" << 403;
        // The staff account has no key for categories, yet may list them; the export of the same
        // collection in the row above is refused.
        QTest::newRow("staff list needs no key") << "staff" << QByteArray("GET") << "/category" << 200;
        // The nested path asks for service.add, which the account holds, and not for a key named
        // after its first segment.
        QTest::newRow("services use the service key") << "staff" << QByteArray("POST") << "/appointment/services"
                                                       << 201;
        // Needs a key that starts with "appointment", which the account lacks.
        QTest::newRow("first segment is the prefix") << "staff" << QByteArray("POST") << "/appointment" << 403;
        // By its path this would need a "catalog" key. The collection's options set the prefix to
        // "product", and product.add is held.
        QTest::newRow("prefix set by the options") << "staff" << QByteArray("POST") << "/catalog/items" << 201;
        QTest::newRow("owner holds every key") << "owner" << QByteArray("DELETE") << "/brand/" + kIdA << 200;
        QTest::newRow("owner export") << "owner" << QByteArray("GET") << "/category/export?format=excel" << 200;
    }

    void permissions()
    {
        QFETCH(QString, who);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        // Set up again for each row, because some rows delete the record or add another one.
        fresh(QStringLiteral("/brand")).seed({named("یک", {{"_id", kIdA}})});
        fresh(QStringLiteral("/category"));
        fresh(QStringLiteral("/appointment"));
        fresh(QStringLiteral("/appointment/services"));
        StandinCollectionOptions options;
        options.permissionPrefix = QStringLiteral("product");
        fresh(QStringLiteral("/catalog/items"), options);

        ApiClient& client = clientOf(who);
        // Only the methods that write carry a body.
        const ApiBody body = method == "GET" || method == "DELETE" ? ApiBody() : ApiBody(QJsonObject{{"name", "تازه"}});
        // An accepted export is not JSON, so it is asked for as bytes instead of going through
        // statusOf(). A refusal arrives as an exception and is compared with the same expected
        // status.
        if (path.contains(QLatin1String("/export"))) {
            RequestOptions bytes;
            bytes.responseType = ResponseType::Bytes;
            try {
                QCOMPARE(await(client.get(path, {}, bytes)).status, status);
            } catch (const ApiError& error) {
                QCOMPARE(error.status, std::optional<int>(status));
            }
        } else {
            QCOMPARE(statusOf(client, method, path, body), status);
        }
        // Being refused is not enough; nothing may have been deleted or created on the way.
        if (status == 403) {
            QCOMPARE(m_server.resources().collection(QStringLiteral("/brand")).size(), 1);
            QCOMPARE(m_server.resources().collection(QStringLiteral("/appointment")).size(), 0);
        }
    }

    void refusalCarriesTheMessage()
    {
        fresh(QStringLiteral("/brand")).seed({named("یک", {{"_id", kIdA}})});
        const std::optional<ApiError> error = awaitError(m_staff->client().del(QStringLiteral("/brand/") + kIdA));
        QVERIFY(error);
        QCOMPARE(error->status, std::optional<int>(403));
        QCOMPARE(error->responseBody().toObject().value(QLatin1String("message")).toString(),
                 QStringLiteral("دسترسی ندارید"));
    }

    void withoutTokenIsUnauthorized_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("list") << QByteArray("GET") << "/brand";
        QTest::newRow("create") << QByteArray("POST") << "/brand";
        QTest::newRow("delete") << QByteArray("DELETE") << "/brand/" + kIdA;
        QTest::newRow("export") << QByteArray("GET") << "/brand/export?format=csv";
    }

    void withoutTokenIsUnauthorized()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        fresh(QStringLiteral("/brand")).seed({named("یک", {{"_id", kIdA}})});
        // A bare network manager, since both NetApp clients are signed in. The request goes out
        // without an Authorization header.
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(m_server.origin() + QStringLiteral("/api/v1") + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        QNetworkReply* reply = network.sendCustomRequest(request, method, QByteArrayLiteral("{\"name\":\"x\"}"));
        // The spy is in place before the event loop runs again, so the signal cannot slip past it.
        // If no reply comes within 10 seconds the test fails instead of hanging.
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(10000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);
        reply->deleteLater();
        // The create and delete rows must leave the one seeded record as it was.
        QCOMPARE(m_server.resources().collection(QStringLiteral("/brand")).size(), 1);
    }

    // --- hooks and routes ---

    void hooksFixUpOrRefuse()
    {
        StandinCollectionOptions options;
        // Returning a reply refuses the save and sends that reply; returning nothing lets the save
        // go on with the record as the hook left it. `existing` is null for a create and points to
        // the stored record for an update.
        options.beforeSave = [](QJsonObject& record, const QJsonObject* existing) -> std::optional<StandinReply> {
            if (record.value(QLatin1String("name")).toString().trimmed().isEmpty())
                return StandinReply::json(422, QJsonObject{{"errors", QJsonObject{{"name", QJsonArray{"نام الزامی است"}}}}});
            // Runs after the name check, and records in the data which of the two cases the hook
            // saw: false after the POST below, true after the PUT.
            record.insert(QStringLiteral("edited"), existing != nullptr);
            return std::nullopt;
        };
        // Works in the same way for a delete, but gets the record as const and can just allow or
        // refuse it.
        options.beforeDelete = [](const QJsonObject& record) -> std::optional<StandinReply> {
            if (record.value(QLatin1String("locked")).toBool())
                return StandinReply::failure(400, QStringLiteral("قفل است"));
            return std::nullopt;
        };
        fresh(QStringLiteral("/hooked"), options).seed({named("قفل", {{"_id", kIdA}, {"locked", true}})});
        ApiClient& client = m_owner->client();

        // The name is a single space. It is trimmed to nothing, so the hook refuses it and the
        // record count stays at 1.
        const std::optional<ApiError> refused = awaitError(client.post(QStringLiteral("/hooked"), QJsonObject{{"name", " "}}));
        QVERIFY(refused);
        QCOMPARE(refused->status, std::optional<int>(422));
        QVERIFY(refused->responseBody().toObject().value(QLatin1String("errors")).toObject().contains("name"));
        QCOMPARE(m_server.resources().collection(QStringLiteral("/hooked")).size(), 1);

        const QJsonObject created =
            await(client.post(QStringLiteral("/hooked"), QJsonObject{{"name", "باز"}})).object().value("data").toObject();
        QCOMPARE(created.value(QLatin1String("edited")), QJsonValue(false));
        const QString id = created.value(QLatin1String("_id")).toString();
        const QJsonObject updated = await(client.put(QStringLiteral("/hooked/") + id, QJsonObject{{"name", "باز ۲"}}))
                                        .object()
                                        .value("data")
                                        .toObject();
        QCOMPARE(updated.value(QLatin1String("edited")), QJsonValue(true));
        // A refused update keeps the earlier name, so the hook has to work on a copy until the
        // save is accepted.
        QCOMPARE(failedStatus(client.put(QStringLiteral("/hooked/") + id, QJsonObject{{"name", ""}})), 422);
        QCOMPARE(m_server.resources().collection(QStringLiteral("/hooked")).find(id)->value("name").toString(),
                 QStringLiteral("باز ۲"));

        // The locked record is refused by the hook and must still be there, while the unlocked one
        // can be deleted.
        QCOMPARE(failedStatus(client.del(QStringLiteral("/hooked/") + kIdA)), 400);
        QVERIFY(m_server.resources().collection(QStringLiteral("/hooked")).find(kIdA));
        QCOMPARE(await(client.del(QStringLiteral("/hooked/") + id)).status, 200);
    }

    void registeredRoutesWin()
    {
        // A registered route comes before the generic collection of the same path. The "own" flag,
        // which a collection's list does not have, shows who answered.
        m_server.route("GET", QStringLiteral("/routed"), [](const StandinRequest&) {
            return StandinReply::json(QJsonObject{{"success", true}, {"own", true}});
        });
        // Without its own route, "summary" would be looked up below the collection and not be
        // found.
        m_server.route("GET", QStringLiteral("/routed/summary"), [](const StandinRequest&) {
            return StandinReply::json(QJsonObject{{"success", true}, {"summary", 3}});
        });
        fresh(QStringLiteral("/routed"));
        QCOMPARE(list(QStringLiteral("/routed")).value(QLatin1String("own")), QJsonValue(true));
        QCOMPARE(list(QStringLiteral("/routed/summary")).value(QLatin1String("summary")).toInt(), 3);
        // A method the routes leave out falls to the collection.
        QCOMPARE(await(m_owner->client().post(QStringLiteral("/routed"), QJsonObject{{"name", "x"}})).status, 201);
        QCOMPARE(m_server.resources().collection(QStringLiteral("/routed")).size(), 1);
    }

    // --- export ---

    void exportCsv_data()
    {
        QTest::addColumn<QueryParams>("query");
        QTest::addColumn<QStringList>("names");
        // Twelve records, two more than the default page of 10, so an export that was cut to one
        // page would show.
        QTest::newRow("everything, in server order, past one page")
            << QueryParams{} << QStringList{"رضا", "Ali, \"Jr\"", "سارا", "رضوان", "مینا", "رضا کریمی", "نگار",
                                            "رضایی", "امید", "سمیرا", "بهرام", "رضا محمدی"};
        // Four names contain the search text. The inactive one with 900 drops out, and the rest
        // come by falling balance: 1000, 250.5, 100. Page 2 by 1 would have left one row if paging
        // applied.
        QTest::newRow("search, sort and filter; paging ignored")
            << QueryParams{{"search", "رضا"}, {"sort", "balance"}, {"order", "desc"}, {"status", "active"},
                           {"page", "2"}, {"limit", "1"}}
            << QStringList{"رضا محمدی", "رضایی", "رضا"};
    }

    void exportCsv()
    {
        QFETCH(QueryParams, query);
        QFETCH(QStringList, names);
        StandinCollectionOptions options;
        options.searchFields = {QStringLiteral("name")};
        // Pairs of heading and field name, in the order of the file's columns.
        options.exportColumns = {{QStringLiteral("نام"), QStringLiteral("name")},
                                 {QStringLiteral("تلفن"), QStringLiteral("phone")},
                                 {QStringLiteral("مانده"), QStringLiteral("balance")}};
        // One name contains both a comma and quotes, to put the escaping of the writer and the
        // unescaping in parseCsv() to the test.
        const QList<std::tuple<QString, QString, double>> people = {
            {"رضا", "active", 100},      {"Ali, \"Jr\"", "active", 5}, {"سارا", "inactive", 7},
            {"رضوان", "active", 1},      {"مینا", "active", 2},        {"رضا کریمی", "inactive", 900},
            {"نگار", "active", 3},       {"رضایی", "active", 250.5},   {"امید", "active", 4},
            {"سمیرا", "active", 6},      {"بهرام", "active", 8},       {"رضا محمدی", "active", 1000}};
        QList<QJsonObject> records;
        for (const auto& [name, status, balance] : people)
            records << named(name, {{"status", status}, {"balance", balance}, {"phone", "09120000000"}});
        fresh(QStringLiteral("/customer"), options).seed(records);

        // The format is part of the path while the other parameters come in `query`, so the client
        // has to join the two into one query string.
        const ApiResponse answer = exportBytes(QStringLiteral("/customer/export?format=csv"), query);
        QVERIFY(answer.header("Content-Type").value_or("").startsWith("text/csv"));
        QVERIFY(answer.header("Content-Disposition").value_or("").contains("filename=\"customer.csv\""));
        // The file starts with the three bytes of the UTF-8 byte order mark, by which spreadsheet
        // programs recognise the encoding. They are cut off before parsing, or they would stick to
        // the first heading.
        QVERIFY(answer.bytes.startsWith("\xEF\xBB\xBF"));
        const QList<QStringList> rows = parseCsv(QString::fromUtf8(answer.bytes.mid(3)));
        QVERIFY(!rows.isEmpty());
        QCOMPARE(rows.first(), (QStringList{"نام", "تلفن", "مانده"}));
        QStringList exported;
        for (const QStringList& row : rows.mid(1)) {
            QCOMPARE(row.size(), 3);
            // The leading zero has to survive, so the phone must be written as text and not as a
            // number.
            QCOMPARE(row[1], QStringLiteral("09120000000"));
            exported << row[0];
        }
        QCOMPARE(exported, names);
        if (names.contains(QStringLiteral("رضایی")))
            QVERIFY(rows.contains(QStringList{"رضایی", "09120000000", "250.5"}));
    }

    void exportWithoutColumnsTakesTheRecordFields()
    {
        // No export columns are set, so the headings come from the fields of the record.
        fresh(QStringLiteral("/plain")).seed({named("یک", {{"_id", kIdA}, {"created_at", "2024-01-01T00:00:00.000Z"},
                                                           {"updated_at", "2024-01-02T00:00:00.000Z"}, {"count", 3}})});
        const ApiResponse answer = exportBytes(QStringLiteral("/plain/export?format=csv"), {});
        const QList<QStringList> rows = parseCsv(QString::fromUtf8(answer.bytes.mid(3)));
        QCOMPARE(rows.size(), 2);
        // Columns are found by heading, because neither their order nor the presence of further
        // ones is fixed here.
        const qsizetype nameColumn = rows[0].indexOf(QStringLiteral("name"));
        const qsizetype countColumn = rows[0].indexOf(QStringLiteral("count"));
        QVERIFY(nameColumn >= 0 && countColumn >= 0);
        QCOMPARE(rows[1][nameColumn], QStringLiteral("یک"));
        QCOMPARE(rows[1][countColumn], QStringLiteral("3"));
    }

    void exportExcel()
    {
        StandinCollectionOptions options;
        options.exportColumns = {{QStringLiteral("نام مشتری"), QStringLiteral("name")},
                                 {QStringLiteral("مانده"), QStringLiteral("balance")}};
        fresh(QStringLiteral("/customer"), options)
            .seed({named("فاطمه", {{"status", "active"}, {"balance", 1200}}),
                   named("حمید", {{"status", "inactive"}, {"balance", 50}})});

        // The status filter applies to this format as well: the checks below expect the active
        // customer and not the other one.
        const ApiResponse answer =
            exportBytes(QStringLiteral("/customer/export?format=excel"), {{"status", "active"}});
        QCOMPARE(answer.header("Content-Type").value_or(""),
                 QByteArray("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"));
        QVERIFY(answer.header("Content-Disposition").value_or("").contains("filename=\"customer.xlsx\""));
        // An .xlsx file is a ZIP archive, and these four bytes open its first entry.
        QVERIFY(answer.bytes.startsWith("PK\x03\x04"));
        QVERIFY(answer.bytes.size() > 1000);
        // ZIP stores the names of its entries uncompressed, so this one can be found in the raw
        // bytes. The contents may be compressed, which is why the checks below use unzip.
        QVERIFY(answer.bytes.contains("xl/worksheets/sheet1.xml"));

        const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
        QVERIFY2(!unzip.isEmpty(), "unzip is missing (scripts/setup installs it)");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("customer.xlsx"));
        {
            // The inner block closes the file, and so flushes it, before unzip opens it by name.
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(answer.bytes);
        }
        // With -p unzip writes the entry to standard output. If it fails or the entry is missing,
        // the result is empty, so each part is first checked for something it must contain and
        // only then for what it must not.
        const auto member = [&](const QString& name) {
            QProcess process;
            process.start(unzip, {QStringLiteral("-p"), file, name});
            process.waitForFinished(30000);
            return process.readAllStandardOutput();
        };
        const QByteArray workbook = member(QStringLiteral("xl/workbook.xml"));
        // The sheet is named after the collection, like the file.
        QVERIFY(workbook.contains("name=\"customer\""));
        const QByteArray sheet = member(QStringLiteral("xl/worksheets/sheet1.xml"));
        QVERIFY(sheet.contains("rightToLeft=\"1\""));
        // The balance is held in the cell as a number, so a spreadsheet can add it up. The texts
        // stand in a shared table, which is read separately below.
        QVERIFY(sheet.contains("<v>1200</v>"));
        QVERIFY(!sheet.contains("<v>50</v>"));
        const QString strings = QString::fromUtf8(member(QStringLiteral("xl/sharedStrings.xml")));
        QVERIFY(strings.contains(QStringLiteral("نام مشتری")));
        QVERIFY(strings.contains(QStringLiteral("فاطمه")));
        QVERIFY(!strings.contains(QStringLiteral("حمید")));
        // A bold font has to be defined in the styles.
        QVERIFY(member(QStringLiteral("xl/styles.xml")).contains("<b/>"));
    }

    void exportNeedsAKnownFormat_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("none") << "/customer/export";
        QTest::newRow("unknown") << "/customer/export?format=pdf";
    }

    void exportNeedsAKnownFormat()
    {
        QFETCH(QString, path);
        // The format is refused before it matters what /customer holds, so the test seeds nothing.
        // There is no default format: leaving it out fails just like an unknown one.
        QCOMPARE(failedStatus(m_owner->client().get(path)), 400);
    }
};

ZORVEL_TEST_MAIN(StandinResourcesTest)
#include "tst_standin_resources.moc"
