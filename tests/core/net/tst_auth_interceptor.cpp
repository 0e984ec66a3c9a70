// Token renewal and the one error type, against the stand-in server.

#include "core/net/api_client.h"
#include "core/net/auth_interceptor.h"
#include "core/net/token_refresher.h"
#include "tests/support/standin_fixture.h"
#include "tests/support/test_main.h"

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(StandinReply)

namespace {
const QString kProfile = QStringLiteral("/user/profile");
const QString kRefresh = QStringLiteral("/auth/refresh-token");
// Not a token the server issued, so a protected path answers it with 401 and that starts the
// renewal.
const QString kStale = QStringLiteral("stale.access.token");
} // namespace

class AuthInterceptorTest : public QObject {
    Q_OBJECT

private:
    StandinServer m_server;
    // Held by pointer so that a test can swap in an app with another time-out, as
    // renewalNotDoneKeepsTheSession() does.
    std::unique_ptr<NetApp> m_app;

    ApiClient& client() { return m_app->client(); }

    // A real session on the server, with a stale access token stored.
    StandinAuth::Session signInWithStaleToken()
    {
        const auto session = m_server.auth().signIn(StandinAuth::ownerPhone);
        // The refresh token stays the real one, so a renewal can succeed unless a test scripts it
        // otherwise.
        m_app->storeTokens(kStale, session.refreshToken);
        return session;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // This route answers without looking at the token, so a request sent with no Authorization
        // header still succeeds and can be inspected.
        m_server.route("GET", QStringLiteral("/test/open"),
                       [](const StandinRequest&) { return StandinReply::json({{"success", true}}); });
        QVERIFY(m_server.start());
    }

    void init()
    {
        m_server.clearScripts();
        m_server.clearRequests();
        m_app = std::make_unique<NetApp>(m_server.origin());
    }

    void cleanup() { m_app.reset(); }

    void bearerOnlyWhenATokenIsStored_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QByteArray>("sent");   // "-" = no header
        QTest::newRow("none") << std::optional<QString>() << QByteArray("-");
        // A stored but empty token counts as no token; otherwise the header would go out as a bare
        // "Bearer ".
        QTest::newRow("empty") << std::optional<QString>(QString()) << QByteArray("-");
        QTest::newRow("token") << std::optional<QString>(QStringLiteral("abc")) << QByteArray("Bearer abc");
    }

    void bearerOnlyWhenATokenIsStored()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(QByteArray, sent);
        m_app->storeTokens(stored, std::nullopt);
        await(client().get(QStringLiteral("/test/open")));
        const StandinRecord record = m_server.requests().last();
        // For the "none" and "empty" rows sent is "-", so the expected value here is false and the
        // value check below is skipped.
        QCOMPARE(record.hasHeader("Authorization"), sent != "-");
        if (sent != "-")
            QCOMPARE(record.header("Authorization"), sent);
        QCOMPARE(record.header("X-App-Version"), QByteArray("2.2.6+1"));
    }

    void threeSimultaneous401sShareOneRefresh()
    {
        signInWithStaleToken();
        // The renewal is slow, so all three failures wait for the same one.
        m_server.delayNext(kRefresh, 1, 300ms);
        // The tasks start running when they are created, so all three requests are under way
        // before the first await. Awaiting them one by one at creation would let the first renewal
        // finish before the second request was sent.
        auto first = client().get(kProfile);
        auto second = client().get(kProfile);
        auto third = client().get(kProfile);
        // Tasks can be moved but not copied, so the loop goes over pointers and moves each task
        // out when it is awaited.
        for (auto* task : {&first, &second, &third}) {
            const ApiResponse response = await(std::move(*task));
            QCOMPARE(response.status, 200);
            QCOMPARE(response.object().value("user").toObject().value("phone").toString(), StandinAuth::ownerPhone);
        }
        QCOMPARE(m_server.requestCount(kRefresh), 1);
        const auto profiles = m_server.requests(kProfile);
        // Three requests with the stale token plus one repeat of each after the renewal: 3 + 3 =
        // 6.
        QCOMPARE(profiles.size(), 6);
        const QByteArray renewed = "Bearer " + m_app->stored("access_token")->toUtf8();
        // Guards the count below: if the stored token were still the stale one, matching on it
        // would not tell a repeat from a first attempt.
        QVERIFY(renewed != "Bearer " + kStale.toUtf8());
        int retried = 0;
        for (const auto& record : profiles)
            retried += record.header("Authorization") == renewed;
        QCOMPARE(retried, 3);
        // The refresh request carries no bearer token, only the identification headers.
        const StandinRecord refresh = m_server.requests(kRefresh).first();
        QVERIFY(!refresh.hasHeader("Authorization"));
        QCOMPARE(refresh.header("X-Device-Model"), QByteArray("Test Desktop 1"));
        // The 16 bytes are the opening brace, the quoted 12-letter name and the colon, so the body
        // has to start with this field.
        QCOMPARE(refresh.body.left(16), QByteArray(R"({"refreshToken":)"));
    }

    void failureWithAnOlderTokenRepeatsWithoutRefresh()
    {
        signInWithStaleToken();
        // The first request fails late, after a second one has renewed the token.
        m_server.delayNext(kProfile, 1, 1500ms);
        auto late = client().get(kProfile);
        // Waits until the server has received the first request, so the delay is spent on it and
        // not on the second one. The 1500 ms must also outlast the second request's whole renewal,
        // or the late 401 would find that renewal still running.
        QTRY_COMPARE(m_server.requestCount(kProfile), 1);
        QCOMPARE(await(client().get(kProfile)).status, 200);
        QCOMPARE(m_server.requestCount(kRefresh), 1);

        // The late 401 belongs to the stale token while storage already holds a newer one, so the
        // request is repeated with that and the refresh count stays at 1.
        QCOMPARE(await(std::move(late)).status, 200);
        QCOMPARE(m_server.requestCount(kRefresh), 1);
        const auto profiles = m_server.requests(kProfile);
        // In order of arrival: the late request, the second request, the second one's repeat, and
        // the late one's repeat, which is why last() must carry the renewed token.
        QCOMPARE(profiles.size(), 4);
        QCOMPARE(profiles.last().header("Authorization"), "Bearer " + m_app->stored("access_token")->toUtf8());
    }

    void repeatedRequestFailingAgainIsFinal_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("server message") << QJsonObject{{"message", "دسترسی شما لغو شده است"}}
                                        << "دسترسی شما لغو شده است";
        QTest::newRow("no message") << QJsonObject{} << ApiTexts::unauthorized;
    }

    void repeatedRequestFailingAgainIsFinal()
    {
        QFETCH(QJsonObject, body);
        QFETCH(QString, message);
        signInOn(m_server, *m_app, StandinAuth::ownerPhone);
        // The session is valid here, so both 401s come from the script: the first starts a
        // renewal, the second meets the repeated request.
        m_server.failNext(kProfile, 2, 401, body);
        const auto error = awaitError(client().get(kProfile));
        QVERIFY(error);
        QCOMPARE(error->status, std::optional<int>(401));
        QCOMPARE(error->message(), message);
        // The server's body is passed on unchanged, even when it is empty and the message had to
        // come from ApiTexts.
        QCOMPARE(error->responseBody(), QJsonValue(body));
        QCOMPARE(m_server.requestCount(kRefresh), 1);
        // The original and one repeat. A third request would mean that a 401 on the repeat starts
        // the cycle again.
        QCOMPARE(m_server.requestCount(kProfile), 2);
    }

    void signInPathsAreNeverRenewed_data()
    {
        QTest::addColumn<QString>("path");
        for (const char* path : {"/auth/send-otp", "/auth/verify-otp", "/auth/login-otp", "/auth/verify-login-otp",
                                 "/auth/login-with-password", "/auth/refresh-token"})
            QTest::newRow(path) << QString::fromLatin1(path);
    }

    void signInPathsAreNeverRenewed()
    {
        QFETCH(QString, path);
        QVERIFY(isAuthPath(path));
        // A usable refresh token is stored, so a renewal would be possible; the count of 0 below
        // then shows that none was tried.
        signInWithStaleToken();
        m_server.failNext(path, 1, 401);
        const auto error = awaitError(client().post(path, QJsonObject{{"phone", "09121234567"}}));
        QVERIFY(error);
        QCOMPARE(error->status, std::optional<int>(401));
        QCOMPARE(error->message(), ApiTexts::unauthorized);
        // When the path under test is the refresh path itself, the posted request is the one
        // counted; for the other paths the count must be 0.
        QCOMPARE(m_server.requestCount(kRefresh), path == kRefresh ? 1 : 0);
        QCOMPARE(m_server.requestCount(path), 1);
    }

    void ordinaryAuthPathsAreRenewed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("logout") << "/auth/logout";
        QTest::newRow("complete-profile") << "/auth/complete-profile";
    }

    void ordinaryAuthPathsAreRenewed()
    {
        QFETCH(QString, path);
        // The /auth/ prefix alone does not exempt a path from renewal.
        QVERIFY(!isAuthPath(path));
        signInWithStaleToken();
        m_server.failNext(path, 1, 401);
        // Scripted answers are used in the order they were queued: the 401 goes to the first
        // attempt and this success to the repeat. Swapped, the first attempt would succeed and no
        // renewal would happen.
        m_server.scriptNext(path, 1, StandinReply::json({{"success", true}}));
        QCOMPARE(await(client().post(path)).status, 200);
        QCOMPARE(m_server.requestCount(kRefresh), 1);
    }

    void tokenInvalidCodeRenews()
    {
        signInOn(m_server, *m_app, StandinAuth::ownerPhone);
        // The access token is valid, so it is the code in the body that makes this 403 count as a
        // token failure.
        m_server.failNext(kProfile, 1, 403, {{"code", "TOKEN_INVALID"}});
        QCOMPARE(await(client().get(kProfile)).status, 200);
        QCOMPARE(m_server.requestCount(kRefresh), 1);

        // A success is a success, whatever its body says.
        m_server.scriptNext(kProfile, 1, StandinReply::json({{"code", "TOKEN_INVALID"}}));
        QCOMPARE(await(client().get(kProfile)).object().value("code").toString(), QStringLiteral("TOKEN_INVALID"));
        // Another 403 is refused as it is.
        m_server.failNext(kProfile, 1, 403, {{"code", "NOT_ALLOWED"}});
        const auto error = awaitError(client().get(kProfile));
        QVERIFY(error);
        QCOMPARE(error->message(), ApiTexts::forbidden);
        // Still the one renewal from the first step; neither the 200 carrying the code nor the 403
        // with another code added to it.
        QCOMPARE(m_server.requestCount(kRefresh), 1);
    }

    void refusedRenewalEndsTheSession_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("serverMessage");
        QTest::addColumn<QString>("message");
        for (const int status : {400, 401, 403}) {
            QTest::addRow("%d with message", status) << status << "نشست شما پایان یافته است"
                                                     << "نشست شما پایان یافته است";
            QTest::addRow("%d without", status) << status << QString() << ApiTexts::sessionExpired;
        }
    }

    void refusedRenewalEndsTheSession()
    {
        QFETCH(int, status);
        QFETCH(QString, serverMessage);
        QFETCH(QString, message);
        signInWithStaleToken();
        // Creates the device id before the failure, so there is a known value to compare once the
        // tokens are gone.
        const QString deviceId = await(m_app->tokens().readOrCreateDeviceId());
        m_server.refuseRefresh(status, serverMessage);
        const auto error = awaitError(client().get(kProfile));
        QVERIFY(error);
        // The caller sees 401 whichever status refused the renewal; a refusal with 403, for
        // example, also arrives as 401.
        QCOMPARE(error->status, std::optional<int>(401));
        QCOMPARE(error->message(), message);
        QCOMPARE(error->responseBody(), QJsonValue(QJsonObject{{"message", message}}));
        // The error has a status and a body, yet both were made by the client from the failed
        // renewal, so it does not count as an answer to the request.
        QVERIFY(!error->serverAnswered());
        QCOMPARE(m_app->stored("access_token"), std::nullopt);
        QCOMPARE(m_app->stored("refresh_token"), std::nullopt);
        // Ending the session removes the two tokens but leaves the device id, so a later sign-in
        // can use the same one.
        QCOMPARE(m_app->stored("device_id"), std::optional<QString>(deviceId));
    }

    void renewalNotDoneKeepsTheSession_data()
    {
        QTest::addColumn<StandinReply>("answer");
        QTest::addColumn<bool>("slow");
        QTest::addColumn<QString>("message");
        QTest::addColumn<ClientErrorKind>("kind");
        const auto bad = ClientErrorKind::BadResponse;
        QTest::newRow("429 with message") << StandinReply::failure(429, "لطفاً صبر کنید") << false << "لطفاً صبر کنید"
                                          << bad;
        QTest::newRow("429 without") << StandinReply::json(429, QJsonObject{}) << false << ApiTexts::tooManyRequests
                                     << bad;
        // A 500 gets the general connection text although its body has a message, unlike the 429
        // above, whose message is shown.
        QTest::newRow("500, message not used") << StandinReply::failure(500, "خرابی") << false
                                               << ApiTexts::connectionFailed << bad;
        QTest::newRow("empty access token") << StandinReply::json({{"success", true}, {"accessToken", ""}}) << false
                                            << ApiTexts::invalidAnswer << bad;
        // The access token is present and success is the string "true", so the row fails on the
        // type of success alone.
        QTest::newRow("success not true") << StandinReply::json({{"success", "true"}, {"accessToken", "x"}}) << false
                                          << ApiTexts::invalidAnswer << bad;
        QTest::newRow("not an object") << StandinReply::json(200, QJsonArray{}) << false << ApiTexts::invalidAnswer
                                       << bad;
        // The empty reply is a placeholder: with slow set, the test delays the refresh path and
        // does not script this answer.
        QTest::newRow("time-out") << StandinReply() << true << ApiTexts::connectionFailed
                                  << ClientErrorKind::ReceiveTimeout;
    }

    void renewalNotDoneKeepsTheSession()
    {
        QFETCH(StandinReply, answer);
        QFETCH(bool, slow);
        QFETCH(QString, message);
        QFETCH(ClientErrorKind, kind);
        // Has to come before the sign-in, because the tokens are stored in the current app. The
        // 400 ms time-out makes the 2 s delay of the slow row run out.
        m_app = std::make_unique<NetApp>(m_server.origin(), 400ms);
        const auto session = signInWithStaleToken();
        if (slow)
            m_server.delayNext(kRefresh, 1, 2s);
        else
            m_server.scriptNext(kRefresh, 1, answer);

        const auto error = awaitError(client().get(kProfile));
        QVERIFY(error);
        // A renewal that failed without being refused shows as 503 in all these rows, even for a
        // 429, which keeps it apart from the 401 that means the session is over.
        QCOMPARE(error->status, std::optional<int>(503));
        QCOMPARE(error->message(), message);
        QCOMPARE(error->kind, kind);
        QCOMPARE(m_app->stored("access_token"), std::optional<QString>(kStale));
        QCOMPARE(m_app->stored("refresh_token"), std::optional<QString>(session.refreshToken));

        // The next failing request starts a new renewal.
        QCOMPARE(await(client().get(kProfile)).status, 200);
        // The failed renewal and the new one. A failure is not remembered, so the same stored
        // refresh token is tried again.
        QCOMPARE(m_server.requestCount(kRefresh), 2);
    }

    void noRefreshTokenMeansSessionExpired()
    {
        m_app->storeTokens(kStale, std::nullopt);
        const auto error = awaitError(client().get(kProfile));
        QVERIFY(error);
        QCOMPARE(error->status, std::optional<int>(401));
        QCOMPARE(error->message(), ApiTexts::sessionExpired);
        // With nothing to send, the renewal fails inside the client and the server is not asked.
        QCOMPARE(m_server.requestCount(kRefresh), 0);
    }

    void refreshersShareOneRequest()
    {
        const auto session = m_server.auth().signIn(StandinAuth::ownerPhone);
        m_app->storeTokens(kStale, session.refreshToken);
        auto& refresher = m_app->container().read(tokenRefresherProvider);
        // Keeps the first renewal in flight long enough for the second call to join it.
        m_server.delayNext(kRefresh, 1, 200ms);
        auto a = refresher.refresh();
        auto b = refresher.refresh();
        QVERIFY(refresher.isRefreshing());
        const QString first = await(std::move(a));
        QCOMPARE(await(std::move(b)), first);
        QCOMPARE(m_app->stored("access_token"), std::optional<QString>(first));
        // The server replaces the refresh token too, so the new one must be stored; the next
        // renewal depends on it.
        QVERIFY(m_app->stored("refresh_token") != std::optional<QString>(session.refreshToken));
        QCOMPARE(m_server.requestCount(kRefresh), 1);
        QVERIFY(!refresher.isRefreshing());
    }

    // Two processes of one user share the keyring. One renews first (the
    // server then refuses the refresh token the other had already sent); the
    // other keeps and uses the renewed tokens instead of deleting them.
    void renewalByAnotherProcessIsKept()
    {
        const auto session = signInWithStaleToken();
        NetApp other(m_server.origin());
        // Both apps now read and write one storage, which stands for the shared keyring. It
        // belongs to m_app, which outlives the local app because it is reset in cleanup().
        other.storage().backing = &m_app->storage();

        // This process's renewal reaches the server first but is handled late.
        m_server.delayNext(kRefresh, 1, 500ms);
        auto request = client().get(kProfile);
        // Makes sure the delay is taken by this app's renewal; otherwise the other app's could
        // arrive first and be the one held back.
        QTRY_COMPARE(m_server.requestCount(kRefresh), 1);
        const QString renewed = await(other.container().read(tokenRefresherProvider).refresh());

        // The delayed renewal is refused, but storage no longer holds the refresh token it sent,
        // so the request goes on with the stored tokens instead of ending the session.
        QCOMPARE(await(std::move(request)).status, 200);
        QCOMPARE(m_server.requestCount(kRefresh), 2);
        QCOMPARE(m_app->stored("access_token"), std::optional<QString>(renewed));
        QVERIFY(m_app->stored("refresh_token").has_value());
        QVERIFY(m_app->stored("refresh_token") != std::optional<QString>(session.refreshToken));
        QCOMPARE(m_server.requests(kProfile).last().header("Authorization"), "Bearer " + renewed.toUtf8());
    }

    // A token read earlier is not used after another process renewed it.
    void tokensRenewedByAnotherProcessAreUsed()
    {
        signInWithStaleToken();
        // Gives the app a chance to keep the stale token in memory, which the request below must
        // not use.
        QCOMPARE(await(m_app->tokens().readAccessToken()), std::optional<QString>(kStale));
        NetApp other(m_server.origin());
        other.storage().backing = &m_app->storage();
        const QString renewed = await(other.container().read(tokenRefresherProvider).refresh());

        QCOMPARE(await(client().get(kProfile)).status, 200);
        QCOMPARE(m_server.requestCount(kRefresh), 1);
        // Looks at the first request, not the last: the renewed token was used at once, without a
        // 401 and a repeat.
        QCOMPARE(m_server.requests(kProfile).first().header("Authorization"), "Bearer " + renewed.toUtf8());
    }

    void transportFailuresKeepTheirKind()
    {
        // Nothing listens on this port, so the connection fails before there is any answer.
        NetApp offline(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        offline.storeTokens(kStale, QStringLiteral("r"));
        const auto error = awaitError(offline.client().get(kProfile));
        QVERIFY(error);
        QCOMPARE(error->kind, ClientErrorKind::ConnectionError);
        // No status at all, unlike a renewal that could not be done, which reports 503.
        QCOMPARE(error->status, std::nullopt);
        QCOMPARE(error->responseBody(), QJsonValue(QJsonObject{{"message", ApiTexts::connectionFailed}}));
        QVERIFY(error->isConnectionFailure());
        // A lost connection says nothing about the session, so the tokens must survive it.
        QCOMPARE(offline.stored("refresh_token"), std::optional<QString>(QStringLiteral("r")));
    }
};


ZORVEL_TEST_MAIN(AuthInterceptorTest)
#include "tst_auth_interceptor.moc"
