// Keyed requests: one press's key across its retries, the header (and body
// field), the network stack's own resend switched off, and the stand-in
// answering a repeated key with the first answer, through a proxy that
// drops answers.

#include "core/net/api_client.h"
#include "core/net/api_error.h"
#include "core/net/idempotent_send.h"
#include "tests/support/fault_proxy.h"
#include "tests/support/net_harness.h"
#include "tests/support/test_main.h"

#include <QJsonObject>

using namespace std::chrono_literals;

class IdempotentSendTest : public QObject {
    Q_OBJECT

private:
    StandinServer m_server;
    int m_handled = 0;

private Q_SLOTS:
    void initTestCase()
    {
        // Counts what it handled and answers with the count.
        m_server.route("POST", QStringLiteral("/test/count"), [this](const StandinRequest&) {
            return StandinReply::json({{QStringLiteral("handled"), ++m_handled}});
        });
        m_server.route("POST", QStringLiteral("/test/other"), [](const StandinRequest&) {
            return StandinReply::json({{QStringLiteral("success"), true}});
        });
        QVERIFY(m_server.start());
    }

    void init()
    {
        m_server.clearRequests();
        std::scoped_lock lock(m_server.mutex());
        m_handled = 0;
    }

    // Which send of a press gets a new key: the first, one after an answer,
    // one of a changed request; a retry after no answer keeps it.
    void pressKeyLife_data()
    {
        QTest::addColumn<QList<int>>("steps");      // 0: answered, 1: no answer, 2: changed request
        QTest::addColumn<QList<bool>>("sameKey");   // per step: the key of the send after it is the one before
        QTest::newRow("answered") << QList<int>{0} << QList<bool>{false};
        QTest::newRow("no answer") << QList<int>{1} << QList<bool>{true};
        QTest::newRow("no answer twice") << QList<int>{1, 1} << QList<bool>{true, true};
        QTest::newRow("no answer, then answered") << QList<int>{1, 0} << QList<bool>{true, false};
        QTest::newRow("no answer, changed") << QList<int>{1, 2} << QList<bool>{true, false};
    }
    void pressKeyLife()
    {
        QFETCH(QList<int>, steps);
        QFETCH(QList<bool>, sameKey);
        PressKey press;
        QByteArray request = "POST /x\n{\"amount\":1}";
        QByteArray key = press.keyFor(request);
        QCOMPARE(key.size(), 32);
        for (qsizetype i = 0; i < steps.size(); ++i) {
            if (steps[i] == 2) {
                request += " changed";
            } else {
                press.settle(steps[i] == 0);
                QCOMPARE(press.outcomeUnknown(), steps[i] == 1);
            }
            const QByteArray next = press.keyFor(request);
            QCOMPARE(next == key, sameKey[i]);
            press.settle(false);   // the next step starts from a send without answer
            key = next;
        }
    }

    // A fixed key stands for every send, whatever the answers or the values.
    void fixedKeyStays()
    {
        PressKey press(QByteArrayLiteral("row-1-1700000000000000"));
        QCOMPARE(press.keyFor("POST /x\n1"), QByteArrayLiteral("row-1-1700000000000000"));
        press.settle(true);
        QCOMPARE(press.keyFor("POST /x\n2"), QByteArrayLiteral("row-1-1700000000000000"));
        press.settle(false);
        QVERIFY(press.outcomeUnknown());
        QCOMPARE(press.current(), QByteArrayLiteral("row-1-1700000000000000"));
    }

    // A request that another part sends with the press's key: the key is
    // kept after a failure without an answer and dropped after an answer.
    void sendWithKeySettlesThePress()
    {
        auto press = std::make_shared<PressKey>();
        QList<QByteArray> keys;
        const auto failWith = [&keys](std::exception_ptr failure) {
            return [&keys, failure](QByteArray key) -> QCoro::Task<void> {
                keys.append(key);
                if (failure)
                    std::rethrow_exception(failure);
                co_return;
            };
        };
        const auto lost =
            std::make_exception_ptr(ApiError::noAnswer(ClientErrorKind::ReceiveTimeout, QStringLiteral("no answer")));
        QVERIFY(awaitError(sendWithKey(press, "pay 1", failWith(lost))));
        QVERIFY(press->outcomeUnknown());
        await(sendWithKey(press, "pay 1", failWith({})));
        QVERIFY(!press->outcomeUnknown());
        await(sendWithKey(press, "pay 1", failWith({})));
        QCOMPARE(keys.size(), 3);
        QCOMPARE(keys[0], keys[1]);
        QVERIFY(keys[2] != keys[1]);
    }

    // Without a key the network stack sends a POST whose answer was lost a
    // second time by itself (the fault keys answer); with one it goes out
    // once, fails as "no answer", and the retry with the same key gets the
    // first answer while the server handles it once.
    void droppedAnswerIsHandledOnce()
    {
        FaultProxy proxy(m_server.port());
        NetApp app(proxy.origin(), 2000ms);

        proxy.failNext(QStringLiteral("/test/count"), 1, FaultProxy::Fault::dropAnswer);
        const ApiResponse plain = await(app.client().post(QStringLiteral("/test/count"), QJsonObject{}));
        QCOMPARE(plain.object().value("handled").toInt(), 2);   // the stack's own resend

        init();
        auto press = std::make_shared<PressKey>();
        proxy.failNext(QStringLiteral("/test/count"), 1, FaultProxy::Fault::dropAnswer);
        const auto failure = awaitError(sendKeyed(app.client(), press, "POST", QStringLiteral("/test/count"),
                                                  QJsonObject{{QStringLiteral("amount"), 5}}));
        QVERIFY(failure);
        QVERIFY(!failure->serverAnswered());
        QVERIFY(press->outcomeUnknown());
        QCOMPARE(m_server.requestCount(QStringLiteral("/test/count")), 1);
        const ApiResponse again = await(sendKeyed(app.client(), press, "POST", QStringLiteral("/test/count"),
                                                  QJsonObject{{QStringLiteral("amount"), 5}}));
        QCOMPARE(again.object().value("handled").toInt(), 1);
        QVERIFY(!press->outcomeUnknown());
        const QList<StandinRecord> received = m_server.requests(QStringLiteral("/test/count"));
        QCOMPARE(received.size(), 2);
        QCOMPARE(received[0].header("Idempotency-Key"), press->current());
        QCOMPARE(received[1].header("Idempotency-Key"), press->current());
        QCOMPARE(m_handled, 1);
    }

    // The key also in the body where the request carries it there; the same
    // key on another path is refused.
    void keyInBodyAndOnAnotherPath()
    {
        NetApp app(m_server.origin());
        auto press = std::make_shared<PressKey>();
        await(sendKeyed(app.client(), press, "POST", QStringLiteral("/test/count"),
                        QJsonObject{{QStringLiteral("amount"), 5}}, KeyPlacement::headerAndBody));
        const StandinRecord sent = m_server.requests(QStringLiteral("/test/count")).last();
        QCOMPARE(sent.json().value("idempotency_key").toString().toLatin1(), sent.header("Idempotency-Key"));
        QCOMPARE(sent.json().value("amount").toInt(), 5);

        RequestOptions options;
        options.idempotencyKey = sent.header("Idempotency-Key");
        const auto refused = awaitError(app.client().post(QStringLiteral("/test/other"), QJsonObject{}, options));
        QVERIFY(refused);
        QCOMPARE(refused->status, std::optional<int>(422));
        QCOMPARE(m_handled, 1);
    }
};

ZORVEL_TEST_MAIN(IdempotentSendTest)
#include "tst_idempotent_send.moc"
