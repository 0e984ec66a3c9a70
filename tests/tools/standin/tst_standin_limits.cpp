// The stand-in behaves like a server at its edges: bodies over the limit
// (413), a method a known route does not take (405), malformed JSON (400), an
// unknown record id (404), values the client cannot hold (422), and a request
// log that stays bounded.

#include "tests/support/net_harness.h"
#include "tests/support/test_main.h"
#include "tools/standin/standin_resources.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {
const QString kBrand = QStringLiteral("/gadget");
// Both ids have the form of a record id, 24 hex digits. init() seeds a record under kHeld and
// nothing here stores one under kUnknown, so that one is well formed but not found.
const QString kHeld = QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaa");
const QString kUnknown = QStringLiteral("bbbbbbbbbbbbbbbbbbbbbbbb");

struct Answer {
    // Stays -1 until a reply is read. A reply that ends without an HTTP status turns it into 0,
    // since toInt() of an invalid QVariant is 0, and no row expects that.
    int status = -1;
    QJsonObject body;
};
} // namespace

// Sends raw bytes through a plain QNetworkAccessManager, because malformed JSON and an unusual
// content type have to reach the server unchanged. One server runs for the whole class. QtTest
// calls init() before each function and each data row, so a test starts with one record and an
// empty log whatever the row before it did.
class StandinLimitsTest : public QObject {
    Q_OBJECT

private:
    StandinServer m_server;
    QNetworkAccessManager m_network;
    QString m_token;

    // One request as the bytes given, with the owner's token.
    Answer send(const QByteArray& method, const QString& apiPath, const QByteArray& body = {},
                const QByteArray& contentType = "application/json")
    {
        QNetworkRequest request(QUrl(m_server.origin() + QStringLiteral("/api/v1") + apiPath));
        request.setRawHeader("Authorization", "Bearer " + m_token.toLatin1());
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        QNetworkReply* reply = m_network.sendCustomRequest(request, method, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Waiting on a reply that has already finished would hang, as its finished() signal is not
        // sent again.
        if (!reply->isFinished())
            loop.exec();
        Answer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return answer;
    }

    // A plain collection, with no checks of its own.
    StandinCollection& brands() { return m_server.resources().collection(kBrand); }
    QString heldName() { return brands().find(kHeld)->value(QLatin1String("name")).toString(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_token = m_server.auth().signIn(StandinAuth::ownerPhone).accessToken;
    }
    void init()
    {
        brands().clear();
        brands().seed({QJsonObject{{"_id", kHeld}, {"name", "یک"}}});
        m_server.clearRequests();
    }
    void cleanupTestCase() { m_server.stop(); }

    void edges_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<int>("status");
        const QByteArray json = "application/json";
        // The run of x's is as long as the limit by itself, so the 11 bytes of JSON around it
        // carry the body over.
        const QByteArray oversize = "{\"name\":\"" + QByteArray(kStandinMaxBodyBytes, 'x') + "\"}";
        QTest::newRow("body over the limit") << QByteArray("POST") << kBrand << oversize << json << 413;
        QTest::newRow("update over the limit") << QByteArray("PUT") << kBrand + u'/' + kHeld << oversize << json << 413;
        QTest::newRow("sign-in route by GET") << QByteArray("GET") << "/auth/login-with-password" << QByteArray() << json
                                              << 405;
        QTest::newRow("profile by POST") << QByteArray("POST") << "/user/profile" << QByteArray("{}") << json << 405;
        QTest::newRow("unit groups by POST") << QByteArray("POST") << "/product/unit-groups" << QByteArray("{}") << json
                                             << 405;
        QTest::newRow("malformed sign-in") << QByteArray("POST") << "/auth/login-with-password"
                                           << QByteArray("{\"phone\": \"0912") << json << 400;
        // The content type does not claim JSON, yet the body is read as JSON and refused in the
        // same way.
        QTest::newRow("malformed as plain text") << QByteArray("POST") << kBrand << QByteArray("{name: 1}")
                                                 << QByteArray("text/plain") << 400;
        QTest::newRow("malformed update") << QByteArray("PUT") << kBrand + u'/' + kHeld << QByteArray("[1,") << json
                                          << 400;
        QTest::newRow("unknown id") << QByteArray("GET") << kBrand + u'/' + kUnknown << QByteArray() << json << 404;
        // A lookup under an undeclared path must not create a collection as a side effect; edges()
        // checks that at its end.
        QTest::newRow("unknown id of a collection never used")
            << QByteArray("GET") << "/nothing-here/" + kUnknown << QByteArray() << json << 404;
        QTest::newRow("number too large") << QByteArray("POST") << kBrand
                                          << QByteArray(R"({"name": "x", "sell_price": 1e300})") << json << 422;
        // The smallest magnitude refused in this table is 1e15 and the largest taken is
        // 999999999999.999, so the rows place the limit somewhere between the two.
        QTest::newRow("negative number too large") << QByteArray("POST") << kBrand
                                                   << QByteArray(R"({"name": "x", "stock": -1e15})") << json << 422;
        QTest::newRow("nested number too large")
            << QByteArray("POST") << kBrand << QByteArray(R"({"name": "x", "items": [{"q": 1}, {"q": 2e16}]})") << json
            << 422;
        QTest::newRow("update too large") << QByteArray("PUT") << kBrand + u'/' + kHeld
                                          << QByteArray(R"({"name": "x", "sell_price": 1e300})") << json << 422;
        QTest::newRow("row action too large") << QByteArray("PATCH") << kBrand + u'/' + kHeld + "/status"
                                              << QByteArray(R"({"count": 1e20})") << json << 422;
        // What a server takes, for contrast.
        QTest::newRow("largest amount") << QByteArray("POST") << kBrand
                                        << QByteArray(R"({"name": "x", "sell_price": 999999999999.999})") << json << 201;
        QTest::newRow("held id") << QByteArray("GET") << kBrand + u'/' + kHeld << QByteArray() << json << 200;
        QTest::newRow("a collection by POST") << QByteArray("POST") << kBrand << QByteArray(R"({"name": "x"})") << json
                                              << 201;
        // Writes the name already held, because edges() expects the record to have it after
        // accepted requests too.
        QTest::newRow("a record by PUT") << QByteArray("PUT") << kBrand + u'/' + kHeld
                                         << QByteArray(R"({"name": "یک"})") << json << 200;
    }
    void edges()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(int, status);
        const Answer answer = send(method, path, body, contentType);
        QCOMPARE(answer.status, status);
        if (status >= 400) {
            // A missing key would give an undefined value, which differs from false, so the body
            // has to state the failure.
            QCOMPARE(answer.body.value(QLatin1String("success")), QJsonValue(false));
            QVERIFY(!answer.body.value(QLatin1String("message")).toString().isEmpty());
        }
        if (status == 422)
            QVERIFY(!answer.body.value(QLatin1String("errors")).toObject().isEmpty());
        // A refused request stores nothing.
        QCOMPARE(brands().size(), status == 201 ? 2 : 1);
        // A refused PUT must not change the record in part, and a POST must not touch it.
        QCOMPARE(heldName(), QStringLiteral("یک"));
        QVERIFY(!m_server.resources().hasCollection(QStringLiteral("/nothing-here/") + kUnknown));
    }

    void fieldOfAValueOutOfRangeIsNamed()
    {
        const Answer answer = send("POST", kBrand, R"({"name": "x", "items": [{"q": 1}, {"q": 2e16}]})");
        QCOMPARE(answer.status, 422);
        // Keys are dotted paths with array positions from 0: the first item's 1 is in range, the
        // second item's 2e16 is not, which gives items.1.q.
        QVERIFY(answer.body.value(QLatin1String("errors")).toObject().contains(QLatin1String("items.1.q")));
    }

    void requestLogIsBounded()
    {
        // Bodies are kept cut to 64 KiB.
        const QByteArray large = "{\"name\":\"" + QByteArray(200 * 1024, 'y') + "\"}";
        // 200 KiB passes the body limit, so the 201 shows that the cut below is made by the log
        // and not by refusing the request.
        QCOMPARE(send("POST", kBrand, large).status, 201);
        const QList<StandinRecord> posted = m_server.requests(kBrand);
        QCOMPARE(posted.size(), 1);
        // 204811 bytes were sent and the first 65536 of them are kept.
        QCOMPARE(posted.first().body.size(), 64 * 1024);
        QVERIFY(large.startsWith(posted.first().body));
        // The newest 1000 requests are kept, oldest dropped first.
        for (int i = 0; i < 1005; ++i)
            QCOMPARE(send("GET", kBrand + u'/' + kHeld).status, 200);
        // One POST and 1005 GETs make 1006 requests, so the 6 oldest go. The POST is the first of
        // them, which brings the count for the collection path to 0; the GETs went to the record's
        // path and do not count there.
        QCOMPARE(m_server.requests().size(), 1000);
        QCOMPARE(m_server.requestCount(kBrand), 0);
        QCOMPARE(m_server.requests().last().apiPath, kBrand + u'/' + kHeld);
    }
};

ZORVEL_TEST_MAIN(StandinLimitsTest)
#include "tst_standin_limits.moc"
