/*
 * Checks how serverErrorText turns a failure into one line for the user: a given prefix and, when
 * a usable detail exists, a colon and that detail. For client errors the detail comes from the
 * answer's body first and the kind of error second; for other exceptions it is their own text. The
 * two table-driven tests send each row through twice, once as a plain object and once as a
 * std::exception_ptr, so both ways in must give the same text.
 */
#include "core/util/error_text.h"

#include "tests/support/test_main.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

Q_DECLARE_METATYPE(ClientErrorKind)

namespace {

const QString kPrefix = u"ثبت فاکتور ناموفق بود"_qs;
const QString kUnreachable = kPrefix + u": ارتباط با سرور برقرار نشد"_qs;

// The shape of the HTTP client's error type: an exception that carries the
// client error's details.
struct FakeApiError : std::runtime_error, ClientErrorInfo {
    // what() is set to a text that no row expects, so a result taken from it instead of the
    // ClientErrorInfo part would fail the comparison.
    FakeApiError(ClientErrorInfo info)
        : std::runtime_error("request failed")
        , ClientErrorInfo(std::move(info))
    {
    }
};

QJsonValue body(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class TestErrorText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clientErrors_data()
    {
        QTest::addColumn<ClientErrorKind>("kind");
        QTest::addColumn<int>("status"); // 0: no answer
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<QString>("expected");

        const QJsonValue none;
        QTest::newRow("400 with message") << ClientErrorKind::BadResponse << 400
                                          << body(R"({"message":"موجودی کافی نیست"})")
                                          << kPrefix + u": موجودی کافی نیست"_qs;
        QTest::newRow("422 message among other members") << ClientErrorKind::BadResponse << 422
                                                         << body(R"({"success":false,"message":"نام تکراری است"})")
                                                         << kPrefix + u": نام تکراری است"_qs;
        QTest::newRow("500 without message") << ClientErrorKind::BadResponse << 500 << body(R"({"error":"x"})")
                                             << kPrefix;
        QTest::newRow("message null") << ClientErrorKind::BadResponse << 404 << body(R"({"message":null})")
                                       << kPrefix;
        // A message that is not a text is still shown if it has a value: 42 becomes ": 42", while
        // the null in the row above counts as no message.
        QTest::newRow("message a number") << ClientErrorKind::BadResponse << 409 << body(R"({"message":42})")
                                          << kPrefix + ": 42";
        QTest::newRow("body not an object") << ClientErrorKind::BadResponse << 502
                                            << QJsonValue(QStringLiteral("<html>Bad Gateway</html>")) << kPrefix;
        // Without a body this kind gives the unreachable text, as a row below shows; the server's
        // own message replaces it here.
        QTest::newRow("message wins over the kind") << ClientErrorKind::ReceiveTimeout << 504
                                                    << body(R"({"message":"دیر شد"})") << kPrefix + u": دیر شد"_qs;
        QTest::newRow("connection time-out") << ClientErrorKind::ConnectionTimeout << 0 << none << kUnreachable;
        QTest::newRow("send time-out") << ClientErrorKind::SendTimeout << 0 << none << kUnreachable;
        QTest::newRow("receive time-out") << ClientErrorKind::ReceiveTimeout << 0 << none << kUnreachable;
        QTest::newRow("connection error") << ClientErrorKind::ConnectionError << 0 << none << kUnreachable;
        // From here on there is no answer either, yet the prefix stands alone: of the kinds in
        // this table, just the four above count as an unreachable server.
        QTest::newRow("bad certificate") << ClientErrorKind::BadCertificate << 0 << none << kPrefix;
        QTest::newRow("cancelled") << ClientErrorKind::Cancelled << 0 << none << kPrefix;
        QTest::newRow("unknown") << ClientErrorKind::Unknown << 0 << none << kPrefix;
        QTest::newRow("transform time-out") << ClientErrorKind::TransformTimeout << 0 << none << kPrefix;
    }
    void clientErrors()
    {
        QFETCH(ClientErrorKind, kind);
        QFETCH(int, status);
        QFETCH(QJsonValue, body);
        QFETCH(QString, expected);
        ClientErrorInfo info{kind, status ? std::optional<int>(status) : std::nullopt, body};
        QCOMPARE(serverErrorText(info, kPrefix), expected);
        // The same through a caught exception of the client's error type.
        QCOMPARE(serverErrorText(std::make_exception_ptr(FakeApiError(info)), kPrefix), expected);
    }

    void otherErrors_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("expected");
        QTest::newRow("leading Exception: removed") << "Exception: the file is locked" << kPrefix + ": the file is locked";
        QTest::newRow("only the first one") << "Exception: Exception: twice" << kPrefix + ": Exception: twice";
        // The marker is cut out where it first occurs, not just at the start: "FormatException:
        // bad number" loses "Exception: " and leaves "Formatbad number".
        QTest::newRow("inside the text") << "FormatException: bad number" << kPrefix + ": Formatbad number";
        QTest::newRow("plain text kept") << u"دیسک پر است"_qs << kPrefix + u": دیسک پر است"_qs;
    }
    void otherErrors()
    {
        QFETCH(QString, what);
        QFETCH(QString, expected);
        // toStdString writes UTF-8, so the Persian row passes only if what() is read back as
        // UTF-8.
        const std::runtime_error error(what.toStdString());
        QCOMPARE(serverErrorText(error, kPrefix), expected);
        QCOMPARE(serverErrorText(std::make_exception_ptr(error), kPrefix), expected);
    }

    void exceptionsWithoutText()
    {
        // Rethrowing a null exception_ptr is undefined, so this case must be caught beforehand; a
        // thrown int, below, has no what() to quote.
        QCOMPARE(serverErrorText(std::exception_ptr(), kPrefix), kPrefix);
        QCOMPARE(serverErrorText(std::make_exception_ptr(42), kPrefix), kPrefix);
    }

    void unreachableTextIsTheSharedConstant()
    {
        QCOMPARE(QString::fromUtf16(kServerUnreachableText), u"ارتباط با سرور برقرار نشد"_qs);
    }
};

ZORVEL_TEST_MAIN(TestErrorText)
#include "tst_error_text.moc"
