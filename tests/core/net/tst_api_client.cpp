// The HTTP client against the stand-in server: URLs, headers, bodies, the
// success rule, failures without an answer and the time limits.

#include "core/net/api_client.h"
#include "core/net/api_options.h"
#include "core/util/error_text.h"
#include "platform/fakes/fake_device_info.h"
#include "tests/support/net_harness.h"
#include "tests/support/test_main.h"

#include <QJsonArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

using namespace std::chrono_literals;

namespace {
// A server that answers every request with the bytes it is given and then
// closes the connection: an answer cut off on the way. With `pause` the head
// (up to the blank line) goes first and the rest after the pause, so the
// client has started reading the body when the connection closes; without
// it the answer and the close arrive together.
class CutOffServer {
public:
    // The lambda's context object is m_server, so it stops being called once the server is
    // destroyed. The answer is kept as raw bytes and sent unparsed, which lets a test break the
    // HTTP framing at any point.
    explicit CutOffServer(QByteArray answer, std::chrono::milliseconds pause = {})
        : m_answer(std::move(answer)), m_pause(pause)
    {
        // Port 0 makes the system pick a free port, which origin() reads back; a fixed number
        // could already be taken.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // One newConnection signal can stand for several waiting connections, so the queue is
            // drained.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request can arrive in pieces, so bytes are gathered until the blank line
                    // that ends the head. Waiting for a body is not needed for the GET requests
                    // sent here.
                    m_request += socket->readAll();
                    if (!m_request.contains("\r\n\r\n"))
                        return;
                    reply(socket);
                });
                // The socket is the sender of this signal, so it is deleted later from the event
                // loop and not inside its own emission.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    // Sends the answer in one or two parts and then closes. An answer without a blank line has no
    // head to send first, so it goes out whole whatever the pause.
    void reply(QTcpSocket* socket)
    {
        const qsizetype headEnd = m_answer.indexOf("\r\n\r\n");
        if (m_pause.count() == 0 || headEnd < 0) {
            socket->write(m_answer);
            // disconnectFromHost() lets pending bytes go out before it closes; abort() would drop
            // them and change what the client sees.
            socket->disconnectFromHost();
            return;
        }
        // The 4 is the length of the blank-line marker, so the head leaves complete. The flush
        // pushes it out now instead of leaving it in the buffer for the event loop.
        socket->write(m_answer.left(headEnd + 4));
        socket->flush();
        // With the socket as context, the timer does nothing if the client has hung up and the
        // socket is already deleted. The rest of the answer is held by the lambda itself.
        QTimer::singleShot(m_pause, socket, [socket, rest = m_answer.mid(headEnd + 4)] {
            socket->write(rest);
            socket->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    QByteArray m_answer;
    std::chrono::milliseconds m_pause;
    QByteArray m_request;
};

// Frames data as one HTTP chunk: size in hex, line end, bytes, line end. Ten bytes get the size
// line "a", 200 would get "c8". Empty data would yield the closing chunk, so pass some bytes when
// more chunks are to follow.
QByteArray chunk(const QByteArray& data)
{
    return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
}
} // namespace

class ApiClientTest : public QObject {
    Q_OBJECT

private:
    StandinServer m_server;
    // Set by init() and dropped by cleanup(), so client() may be called only between the two;
    // outside them it would dereference null.
    std::unique_ptr<NetApp> m_app;

    ApiClient& client() { return m_app->client(); }

private Q_SLOTS:
    // Runs once before the first test. The routes registered here serve the whole run, whereas
    // scripted answers and recorded requests are cleared before each test.
    void initTestCase()
    {
        // A route that answers with what it received.
        m_server.route("GET", QStringLiteral("/test/echo"), [](const StandinRequest& r) {
            QJsonArray query;
            // The query goes back as an array of pairs because a QJsonObject sorts its keys and
            // would hide the order in which the parameters arrived.
            for (const auto& [name, value] : r.query)
                query.append(QJsonArray{name, value});
            return StandinReply::json({{QStringLiteral("success"), true}, {QStringLiteral("query"), query}});
        });
        for (const char* method : {"POST", "PUT", "PATCH", "DELETE"}) {
            m_server.route(method, QStringLiteral("/test/echo"), [](const StandinRequest& r) {
                return StandinReply::json({{QStringLiteral("method"), QString::fromLatin1(r.method)}});
            });
        }
        QVERIFY(m_server.start());
    }

    void init()
    {
        // Leftover scripts would answer the wrong test, and old records would mislead checks that
        // read requests().last().
        m_server.clearScripts();
        m_server.clearRequests();
        m_app = std::make_unique<NetApp>(m_server.origin());
    }

    void cleanup() { m_app.reset(); }

    void requestUrl_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QueryParams>("query");
        QTest::addColumn<QString>("url");
        const QString base = QStringLiteral("https://api.example.test/api/v1");
        QTest::newRow("relative") << base << "/invoice" << QueryParams{} << base + "/invoice";
        // Runs of slashes shrink to one, but the slash at the end stays: "//invoice//12/" becomes
        // "/invoice/12/".
        QTest::newRow("double slashes collapse") << base << "//invoice//12/" << QueryParams{}
                                                 << base + "/invoice/12/";
        QTest::newRow("base ending in a slash") << base + "/" << "/invoice" << QueryParams{} << base + "/invoice";
        // With a full URL the base is ignored and the double slash in the path is kept, unlike in
        // the row on relative paths above.
        QTest::newRow("full URL as it is") << base << "https://other.test//a" << QueryParams{}
                                           << "https://other.test//a";
        QTest::newRow("query after ?") << base << "/customer" << QueryParams{{"page", "1"}, {"limit", "10"}}
                                       << base + "/customer?page=1&limit=10";
        // The path already has a "?", so further parameters are joined with "&". The space in "a
        // b" becomes %20, not a plus sign.
        QTest::newRow("query after &") << base << "/x/export?format=csv" << QueryParams{{"search", "a b"}}
                                       << base + "/x/export?format=csv&search=a%20b";
        // Characters with a meaning in a query must be escaped inside a value: "+" gives %2B, "&"
        // gives %26 and "=" gives %3D. Left bare, the "&" would split the value into two
        // parameters. Persian text goes as its UTF-8 bytes.
        QTest::newRow("encoded values") << base << "/p" << QueryParams{{"search", "کیف+۱&=x"}}
                                        << base + "/p?search=%DA%A9%DB%8C%D9%81%2B%DB%B1%26%3Dx";
    }

    void requestUrl()
    {
        QFETCH(QString, base);
        QFETCH(QString, path);
        QFETCH(QueryParams, query);
        QFETCH(QString, url);
        QCOMPARE(buildRequestUrl(base, path, query), url);
    }

    void queryReachesServerInOrder()
    {
        // The names are not in alphabetical order, so any sorting on the way would show. The
        // space, plus sign, "<" and Persian letters must survive encoding and decoding unchanged.
        const QueryParams query{{"page", "2"}, {"search", "a b+c"}, {"status", "<0"}, {"name", "علی"}};
        const ApiResponse response = await(client().get(QStringLiteral("/test/echo"), query));
        QJsonArray expected;
        for (const auto& [name, value] : query)
            expected.append(QJsonArray{name, value});
        QCOMPARE(response.object().value("query").toArray(), expected);
    }

    void asciiHeaderValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("plain") << "Debian GNU/Linux 12 (bookworm)" << 100 << "Debian GNU/Linux 12 (bookworm)";
        // The accented letter, the tab and the Persian word go first, which leaves spaces at both
        // ends for the trim. Trimming first would leave the space that stood before the Persian
        // word.
        QTest::newRow("non-ASCII removed, then trimmed") << "  Débian\t12 ویندوز " << 100 << "Dbian12";
        QTest::newRow("only non-ASCII") << "ویندوز" << 100 << "";
        QTest::newRow("cut after cleaning") << QString(150, u'x') << 100 << QString(100, u'x');
        // The limit counts characters of the joined text, so the first 30 end inside "tag" and the
        // build number after the plus sign is lost.
        QTest::newRow("version cut at 30") << "2.2.6-really-long-prerelease-tag+1" << 30
                                           << "2.2.6-really-long-prerelease-t";
    }

    void asciiHeaderValue()
    {
        QFETCH(QString, text);
        QFETCH(int, max);
        QFETCH(QString, cleaned);
        // The leading :: is needed: inside this class the plain name means the test method, which
        // hides the free function.
        QCOMPARE(::asciiHeaderValue(text, max), cleaned);
    }

    void identificationHeaders_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QByteArray>("versionHeader");   // "-" = absent
        QTest::addColumn<QByteArray>("modelHeader");
        QTest::newRow("usual") << "2.2.6" << "1" << "Debian GNU/Linux 12" << QByteArray("2.2.6+1")
                               << QByteArray("Debian GNU/Linux 12");
        // The plus sign is sent even without a build, so the header reads "2.2.6+".
        QTest::newRow("no build") << "2.2.6" << "" << "Fedora" << QByteArray("2.2.6+") << QByteArray("Fedora");
        // A model that cleans down to nothing still sends its header with an empty value; only a
        // model that was empty from the start leaves the header out, as the last row shows.
        QTest::newRow("model of only non-ASCII is sent empty") << "2.2.6" << "1" << "ویندوز"
                                                               << QByteArray("2.2.6+1") << QByteArray("");
        QTest::newRow("long model cut at 100") << "2.2.6" << "1" << QString(150, u'm') << QByteArray("2.2.6+1")
                                               << QByteArray(100, 'm');
        // Forty nines plus "+1" make 42 characters; the cut at 30 leaves nines alone and drops the
        // build.
        QTest::newRow("long version cut at 30") << QString(40, u'9') << "1" << "OS" << QByteArray(30, '9')
                                                << QByteArray("OS");
        QTest::newRow("nothing known") << "" << "" << "" << QByteArray("-") << QByteArray("-");
    }

    void identificationHeaders()
    {
        QFETCH(QString, version);
        QFETCH(QString, build);
        QFETCH(QString, model);
        QFETCH(QByteArray, versionHeader);
        QFETCH(QByteArray, modelHeader);
        CaptureServer capture;
        NetApp app(capture.origin());
        // The device values must be in place before the request, as the headers are checked on the
        // one request made here.
        app.app.fakes.deviceInfo->version = version;
        app.app.fakes.deviceInfo->build = build;
        app.app.fakes.deviceInfo->model = model;

        await(app.client().get(QStringLiteral("/test/echo")));
        QCOMPARE(capture.heads().size(), 1);
        const QByteArray head = capture.heads().first();
        // Turns the "-" of the table into "no such header". An empty array stays a present header
        // with an empty value, so the two cases compare as different.
        const auto expect = [](const QByteArray& value) {
            return value == "-" ? std::nullopt : std::optional<QByteArray>(value);
        };
        QCOMPARE(CaptureServer::header(head, "X-App-Version"), expect(versionHeader));
        QCOMPARE(CaptureServer::header(head, "X-Device-Model"), expect(modelHeader));
        QCOMPARE(CaptureServer::header(head, "Content-Type"), std::optional<QByteArray>("application/json"));
    }

    void bodies()
    {
        // JsonFields must write the fields in the given order, which the exact byte comparison
        // checks; a QJsonObject would put "a" first. A null field is sent as null, not left out.
        await(client().post(QStringLiteral("/test/echo"),
                            JsonFields{{"phone", "0912"}, {"language", "fa"}, {"a", QJsonValue::Null}}));
        QCOMPARE(m_server.requests().last().body, QByteArray(R"({"phone":"0912","language":"fa","a":null})"));

        await(client().patch(QStringLiteral("/test/echo"), QJsonObject{{"note", QJsonValue::Null}}));
        QCOMPARE(m_server.requests().last().body, QByteArray(R"({"note":null})"));
        QCOMPARE(m_server.requests().last().method, QByteArray("PATCH"));

        RequestOptions form;
        // The option names the type without a boundary. The header that arrives must carry one, or
        // the server could not split the body into the fields compared below.
        form.contentType = "multipart/form-data";
        await(client().put(QStringLiteral("/test/echo"), MultipartForm{{{"job", "آرایشگری"}, {"refer_code", "A1"}}},
                           form));
        const StandinRecord put = m_server.requests().last();
        QVERIFY(put.header("Content-Type").startsWith("multipart/form-data; boundary="));
        const QList<std::pair<QString, QString>> fields{{"job", "آرایشگری"}, {"refer_code", "A1"}};
        QCOMPARE(put.formFields, fields);

        // The echo route returns the method it saw, which proves that del() sent a DELETE.
        const ApiResponse deleted = await(client().del(QStringLiteral("/test/echo")));
        QCOMPARE(deleted.object().value("method").toString(), QStringLiteral("DELETE"));
    }

    void successRule_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("success");
        QTest::newRow("200") << 200 << true;
        QTest::newRow("201") << 201 << true;
        QTest::newRow("204") << 204 << true;
        // 304 is not an error on the server's side, yet it lies outside the 2xx range and so must
        // end as a failure.
        QTest::newRow("304") << 304 << false;
        QTest::newRow("404") << 404 << false;
        QTest::newRow("500") << 500 << false;
    }

    void successRule()
    {
        QFETCH(int, status);
        QFETCH(bool, success);
        // HTTP allows no body with 204 and 304, so they are scripted empty, and the client must
        // then report the body as JSON null.
        const QByteArray body = status == 204 || status == 304 ? QByteArray() : QByteArray(R"({"message":"پیام","n":1})");
        m_server.scriptNext(QStringLiteral("/test/echo"), 1, StandinReply::raw(status, body, "application/json"));
        if (success) {
            const ApiResponse response = await(client().get(QStringLiteral("/test/echo")));
            QCOMPARE(response.status, status);
            // Bodies are compared as decoded JSON, so spacing and key order in the bytes do not
            // matter.
            QCOMPARE(response.body, body.isEmpty() ? QJsonValue(QJsonValue::Null) : decodeJsonBody(body));
            return;
        }
        const auto error = awaitError(client().get(QStringLiteral("/test/echo")));
        QVERIFY(error);
        QCOMPARE(error->status, std::optional<int>(status));
        QVERIFY(error->serverAnswered());
        // A failing status is told apart from a broken connection by its kind and by
        // serverAnswered(), and the decoded body stays readable on the error.
        QCOMPARE(error->kind, ClientErrorKind::BadResponse);
        QCOMPARE(error->responseBody(), body.isEmpty() ? QJsonValue(QJsonValue::Null) : decodeJsonBody(body));
    }

    void errorText_data()
    {
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<int>("status");   // 0 = none
        QTest::addColumn<QString>("text");
        const QJsonValue none;
        // A non-empty text in "message" beats the fixed text for its status: 400 here shows the
        // server's own words, while the next row, without a body, falls back to badRequest.
        QTest::newRow("server message wins") << QJsonValue(QJsonObject{{"message", "موجودی کافی نیست"}}) << 400
                                             << "موجودی کافی نیست";
        QTest::newRow("400") << none << 400 << ApiTexts::badRequest;
        QTest::newRow("401") << none << 401 << ApiTexts::unauthorized;
        QTest::newRow("403") << none << 403 << ApiTexts::forbidden;
        QTest::newRow("404") << none << 404 << ApiTexts::notFound;
        QTest::newRow("408") << none << 408 << ApiTexts::requestTimeout;
        QTest::newRow("429") << none << 429 << ApiTexts::tooManyRequests;
        // An empty message counts as none, so the text comes from the status. The number 5 in the
        // row after is passed over in the same way.
        QTest::newRow("500 with empty message") << QJsonValue(QJsonObject{{"message", ""}}) << 500
                                                << ApiTexts::serverError;
        QTest::newRow("message not a text") << QJsonValue(QJsonObject{{"message", 5}}) << 404 << ApiTexts::notFound;
        // A 502 shares its text with the case without any status, not with 500.
        QTest::newRow("502") << none << 502 << ApiTexts::connectionFailed;
        QTest::newRow("no status") << none << 0 << ApiTexts::connectionFailed;
    }

    void errorText()
    {
        QFETCH(QJsonValue, body);
        QFETCH(int, status);
        QFETCH(QString, text);
        QCOMPARE(apiErrorText(body, status ? std::optional<int>(status) : std::nullopt), text);
    }

    void serverFailureKeepsBody()
    {
        // The empty message selects the fixed text for message(), but responseBody() must still
        // return the server's object untouched, so that callers can read details such as "errors".
        const QJsonObject body{{"success", false}, {"message", ""}, {"errors", QJsonObject{{"name", "تکراری"}}}};
        m_server.failNext(QStringLiteral("/test/echo"), 1, 500, body);
        const auto error = awaitError(client().get(QStringLiteral("/test/echo")));
        QVERIFY(error);
        QCOMPARE(error->message(), ApiTexts::serverError);
        QCOMPARE(error->responseBody(), QJsonValue(body));
        QCOMPARE(error->body, QJsonValue(body));
    }

    void notJsonAnswers()
    {
        // A 200 whose body is not JSON is still a success; the text becomes a JSON string value.
        m_server.scriptNext(QStringLiteral("/test/echo"), 1, StandinReply::raw(200, "<html>ok</html>", "text/html"));
        QCOMPARE(await(client().get(QStringLiteral("/test/echo"))).body, QJsonValue(QStringLiteral("<html>ok</html>")));

        m_server.scriptNext(QStringLiteral("/test/echo"), 1, StandinReply::raw(200, "a;b\n1;2", "text/csv"));
        RequestOptions bytes;
        // With Bytes the body is handed over undecoded, which a file such as a CSV export needs.
        bytes.responseType = ResponseType::Bytes;
        const ApiResponse raw = await(client().get(QStringLiteral("/test/echo"), {}, bytes));
        QCOMPARE(raw.bytes, QByteArray("a;b\n1;2"));
        QCOMPARE(raw.header("content-type"), std::optional<QByteArray>("text/csv"));
    }

    void refusedConnection()
    {
        NetApp app(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        const auto error = awaitError(app.client().get(QStringLiteral("/user/profile")));
        QVERIFY(error);
        QCOMPARE(error->kind, ClientErrorKind::ConnectionError);
        QCOMPARE(error->status, std::nullopt);
        QVERIFY(!error->serverAnswered());
        QCOMPARE(error->message(), ApiTexts::connectionFailed);
        // Without an answer there is no body, so responseBody() builds an object holding the error
        // text. Code that looks up "message" then works for both sorts of failure.
        QCOMPARE(error->responseBody(), QJsonValue(QJsonObject{{"message", ApiTexts::connectionFailed}}));
        // Screens that name the failure see a connection problem.
        QCOMPARE(serverErrorText(std::make_exception_ptr(*error), QStringLiteral("خطا در انتقال")),
                 QStringLiteral("خطا در انتقال: ارتباط با سرور برقرار نشد"));
    }

    void silentServerTimesOut()
    {
        SilentServer silent;
        // The same 300 ms value also bounds connecting. Here the connection comes about and the
        // answer does not, so the kind must be ReceiveTimeout; a connection that never completes
        // gives ConnectionTimeout instead.
        NetApp app(silent.origin(), 300ms);
        const auto error = awaitError(app.client().get(QStringLiteral("/user/profile")));
        QVERIFY(error);
        QCOMPARE(error->kind, ClientErrorKind::ReceiveTimeout);
        QCOMPARE(error->status, std::nullopt);
        QCOMPARE(error->message(), ApiTexts::connectionFailed);
    }

    void slowAnswerTimesOut()
    {
        NetApp app(m_server.origin(), 300ms);
        // The delay is ten times the limit, so a slow machine cannot blur which of the two comes
        // first.
        m_server.delayNext(QStringLiteral("/test/echo"), 1, 3s);
        const auto error = awaitError(app.client().get(QStringLiteral("/test/echo")));
        QVERIFY(error);
        QCOMPARE(error->kind, ClientErrorKind::ReceiveTimeout);
        // A per-request limit replaces the client's.
        m_server.delayNext(QStringLiteral("/test/echo"), 1, 500ms);
        // The 500 ms delay lies above the client's 300 ms and far below the 10 s set here, so
        // status 200 proves which limit applied.
        RequestOptions patient;
        patient.receiveTimeout = 10s;
        QCOMPARE(await(app.client().get(QStringLiteral("/test/echo"), {}, patient)).status, 200);
    }

    void connectionThatNeverCompletesTimesOut()
    {
        UnreachableServer unreachable;
        // The test depends on the system leaving a new connection hanging once the accept queue is
        // full. Where the queue cannot be filled, the result would mean nothing, so the test is
        // skipped.
        if (!unreachable.isFull())
            QSKIP("could not fill the accept queue here");
        NetApp app(unreachable.origin(), 300ms);
        const auto error = awaitError(app.client().get(QStringLiteral("/user/profile")));
        QVERIFY(error);
        QCOMPARE(error->kind, ClientErrorKind::ConnectionTimeout);
        QVERIFY(!error->serverAnswered());
    }

    // An answer that breaks off fails as a connection problem, never as a
    // success with part of a body (or with a body read as empty).
    void cutOffAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        // The text stops in the middle of an object, so it is not valid JSON by itself.
        const QByteArray json = R"({"success":true,"data":[{"_id":"a1","name":"one"},{"_id":"a2")";
        const QByteArray chunked = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";
        QTest::newRow("body shorter than its length")
            << "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 400\r\n\r\n" + json;
        // Plain text has no syntax that could expose the cut, so only the mismatch with the
        // announced 400 bytes can.
        QTest::newRow("plain body shorter than its length")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/csv\r\nContent-Length: 400\r\n\r\na;b\n1;2\n");
        // The size line announces 200 bytes but only 32 follow.
        QTest::newRow("chunked, cut inside a chunk")
            << chunked + chunk(R"({"success":true,"data":[)") + QByteArray::number(200, 16) + "\r\n"
                   + R"({"_id":"a1","name":"one"},{"_id")";
        // The cut falls exactly between two chunks, so what arrived is well framed. The missing
        // zero-size chunk is the one sign that the body is incomplete.
        QTest::newRow("chunked, cut after a whole chunk") << chunked + chunk(json);
        // A lone "1" without a line end is an unfinished size: it could have become 1, 1a or
        // longer.
        QTest::newRow("chunked, cut inside a chunk's size line") << chunked + chunk(json.left(20)) + "1";
        QTest::newRow("chunked, cut before the first chunk") << chunked + "1";
        // This row and the next hold no blank line, so reply() sends them at once and both pauses
        // take the same path.
        QTest::newRow("headers cut off") << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: applic");
        QTest::newRow("nothing at all") << QByteArray();
    }
    void cutOffAnswer()
    {
        QFETCH(QByteArray, answer);
        // The network stack takes two different paths depending on whether
        // the close comes with the last bytes or after them: both are tried.
        for (const auto pause : {0ms, 50ms}) {
            // Each pause gets its own server and client, so no kept connection carries over. The 2
            // s limit is far above the 50 ms pause, which keeps a timeout from being the cause of
            // the failure.
            CutOffServer server(answer, pause);
            NetApp app(server.origin(), 2s);
            const auto error = awaitError(app.client().get(QStringLiteral("/product")));
            QVERIFY2(error, pause.count() ? "head first" : "all at once");
            QCOMPARE(error->kind, ClientErrorKind::ConnectionError);
            // Most rows deliver a "200 OK" line before the break, yet the error must not carry
            // that status, or callers would take the server to have answered.
            QCOMPARE(error->status, std::nullopt);
            QVERIFY(!error->serverAnswered());
            QCOMPARE(error->message(), ApiTexts::connectionFailed);
        }
    }

    // The counterpart: a chunked answer that arrives whole is a success, also
    // when the server closes the connection right after it.
    void chunkedAnswerInFull()
    {
        const QByteArray json = R"({"success":true,"data":[{"_id":"a1","name":"one"}]})";
        for (const auto pause : {0ms, 50ms}) {
            // The 51 bytes of JSON travel as chunks of 10 and 41, with size lines "a" and "29",
            // and the zero-size chunk ends the body. The first cut falls inside the text, so the
            // client has to join the parts before decoding.
            CutOffServer server("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"
                                    + chunk(json.left(10)) + chunk(json.mid(10)) + "0\r\n\r\n",
                                pause);
            NetApp app(server.origin(), 2s);
            const ApiResponse response = await(app.client().get(QStringLiteral("/product")));
            // The size lines must be gone from the bytes. They are filled in for a JSON answer
            // too, not just when Bytes is asked for.
            QCOMPARE(response.bytes, json);
            QCOMPARE(response.object().value("data").toArray().size(), 1);
        }
    }

    // A request still on its way when its client goes away (a test ending, a
    // container torn down) ends at once with a cancel: the code awaiting it
    // resumes, so no coroutine frame is left waiting for ever (the leak check
    // of the sanitizer run would report it), and nothing touches the client
    // after it is gone (the address check would report that).
    void requestInFlightWhenClientGoes_data()
    {
        QTest::addColumn<bool>("sent");
        QTest::newRow("waiting for the answer") << true;
        QTest::newRow("just started") << false;
    }
    void requestInFlightWhenClientGoes()
    {
        QFETCH(bool, sent);
        SilentServer silent;
        // The server never answers and the limit is 10 s, so within this test the request can end
        // only because the client is destroyed.
        auto app = std::make_unique<NetApp>(silent.origin(), 10s);
        struct Outcome {
            bool done = false;
            std::optional<ApiError> error;
        };
        // Shared ownership lets the coroutine write its result even if a failed check has already
        // made the test return.
        auto outcome = std::make_shared<Outcome>();
        // The lambda captures nothing: parameters are copied into the coroutine frame, while
        // captures would stay in the lambda object. The client is a plain reference, so it must
        // not be used after the co_await, when it may be gone.
        const auto awaiting = [](ApiClient& client, std::shared_ptr<Outcome> outcome) -> QCoro::Task<void> {
            try {
                co_await client.get(QStringLiteral("/product"));
            } catch (const ApiError& error) {
                outcome->error = error;
            }
            // Set after the try block, so both a normal end and an ApiError count as finished. Any
            // other exception would skip it and the test would fail.
            outcome->done = true;
        };
        QCoro::Task<void> task = awaiting(app->client(), outcome);
        if (sent)
            QTest::qWait(300);
        QVERIFY(!outcome->done);
        app.reset();
        if (sent)
            QVERIFY(outcome->done); // at once, while the client was going away
        // A request that has just started may need a turn of the event loop before it ends, so
        // this check waits, unlike the stricter one above.
        QTRY_VERIFY(outcome->done);
        QVERIFY(outcome->error);
        QCOMPARE(outcome->error->kind, ClientErrorKind::Cancelled);
        QCOMPARE(outcome->error->status, std::nullopt);
        QVERIFY(!outcome->error->serverAnswered());
    }

    void redirectsStayOnTheOrigin()
    {
        // Same origin: followed, the token still sent.
        m_app->storeTokens(QStringLiteral("t1"), std::nullopt);
        StandinReply moved = StandinReply::raw(302, {});
        // The Location is a path on the same server. It includes the /api/v1 prefix, which route
        // and script names leave out.
        moved.headers = {{"Location", "/api/v1/test/echo?moved=1"}};
        // Two answers each time: the network stack may send a request again
        // on a fresh connection when a kept-alive one turns out closed.
        m_server.scriptNext(QStringLiteral("/test/old"), 2, moved);
        QCOMPARE(await(client().get(QStringLiteral("/test/old"))).status, 200);
        // Usually one of the two scripted answers is left over. It has to go, or the next request
        // would get the old redirect and succeed.
        m_server.clearScripts();
        QCOMPARE(m_server.requests(QStringLiteral("/test/echo")).last().header("Authorization"),
                 QByteArray("Bearer t1"));

        // Another origin: not followed, nothing reaches it.
        StandinServer other;
        QVERIFY(other.start());
        // The second server shares the host but has its own port, which is enough to make it
        // another origin.
        moved.headers = {{"Location", (other.origin() + "/api/v1/test/echo").toLatin1()}};
        m_server.scriptNext(QStringLiteral("/test/old"), 2, moved);
        const auto error = awaitError(client().get(QStringLiteral("/test/old")));
        QVERIFY(error);
        // The redirect that was not followed surfaces as a failure with its own status, 302. The
        // empty request list then shows that the token did not reach the other server either.
        QCOMPARE(error->status, std::optional<int>(302));
        QCOMPARE(other.requests().size(), 0);
    }
};

ZORVEL_TEST_MAIN(ApiClientTest)
#include "tst_api_client.moc"
