// Sign-in, tokens, logout and profile completion against the stand-in server.

#include "core/i18n/language_notifier.h"
#include "core/net/complete_profile_notifier.h"
#include "core/net/session_service.h"
#include "tests/support/standin_fixture.h"
#include "tests/support/test_main.h"

#include <QJsonDocument>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(BusinessProfile)
Q_DECLARE_METATYPE(StandinReply)

namespace {

const QString kPhone = QStringLiteral("09351234567");

QString token(const QByteArray& payload, int parts = 3)
{
    const auto encode = [](const QByteArray& bytes) {
        return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    QStringList list{encode(R"({"alg":"HS256","typ":"JWT"})"), encode(payload), QStringLiteral("c2ln")};
    while (list.size() > parts)
        list.removeLast();
    while (list.size() < parts)
        list.append(QStringLiteral("eA"));
    return list.join(u'.');
}

QByteArray expClaim(const QString& exp)
{
    return R"({"sub":"u1","exp":)" + exp.toLatin1() + "}";
}

} // namespace

class SessionServiceTest : public QObject {
    Q_OBJECT

private:
    StandinServer m_server;
    std::unique_ptr<NetApp> m_app;

    SessionService& session() { return m_app->container().read(sessionServiceProvider); }

private Q_SLOTS:
    void initTestCase()
    {
        useStandinTestCode(m_server);
        QVERIFY(m_server.start());
    }

    void init()
    {
        m_server.clearScripts();
        m_server.clearRequests();
        m_app = std::make_unique<NetApp>(m_server.origin());
    }

    void cleanup() { m_app.reset(); }

    void tokenExpiry_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("expired");
        const qint64 now = 1'760'000'000;
        const auto at = [now](qint64 offset) { return QString::number(now + offset); };
        QTest::newRow("100 s left") << token(expClaim(at(100))) << false;
        QTest::newRow("31 s left") << token(expClaim(at(31))) << false;
        QTest::newRow("30 s left") << token(expClaim(at(30))) << false;
        QTest::newRow("29 s left") << token(expClaim(at(29))) << true;
        QTest::newRow("20 s left") << token(expClaim(at(20))) << true;
        QTest::newRow("past") << token(expClaim(at(-5))) << true;
        QTest::newRow("exp a real number") << token(expClaim(at(100) + ".5")) << true;
        QTest::newRow("exp a text") << token(expClaim('"' + at(100) + '"')) << true;
        QTest::newRow("no exp") << token(R"({"sub":"u1"})") << true;
        QTest::newRow("payload a list") << token("[1,2]") << true;
        QTest::newRow("payload not JSON") << token("exp=1") << true;
        QTest::newRow("payload not UTF-8") << token("{\"exp\":" + at(100).toLatin1() + ",\"n\":\"\xff\"}") << true;
        QTest::newRow("payload not base64url") << QStringLiteral("a.%%%.c") << true;
        QTest::newRow("two parts") << token(expClaim(at(100)), 2) << true;
        QTest::newRow("four parts") << token(expClaim(at(100)), 4) << true;
        QTest::newRow("empty") << QString() << true;
        // Base64url letters "-" and "_" and missing padding are fine.
        QTest::newRow("url alphabet") << token(R"({"exp":)" + at(100).toLatin1() + R"(,"k":"??>>"})") << false;
    }

    void tokenExpiry()
    {
        QFETCH(QString, token);
        QFETCH(bool, expired);
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1'760'000'000, Qt::UTC);
        QCOMPARE(SessionService::isTokenExpired(token, now), expired);
    }

    void serverTokensAreJwtShaped()
    {
        const auto fresh = m_server.auth().signIn(kPhone);
        QVERIFY(!SessionService::isTokenExpired(fresh.accessToken));
        const QString stale = m_server.auth().makeAccessToken("s", "u", QDateTime::currentSecsSinceEpoch() + 10);
        QVERIFY(SessionService::isTokenExpired(stale));
    }

    void saveTokensFromResponse_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("refresh");   // stored afterwards
        const QJsonObject good{{"success", true}, {"accessToken", "acc"}, {"refreshToken", "ref"}};
        QTest::newRow("both tokens") << 200 << QJsonValue(good) << true << "ref";
        QJsonObject noRefresh = good;
        noRefresh["refreshToken"] = "";
        QTest::newRow("empty refresh keeps the old") << 200 << QJsonValue(noRefresh) << true << "old";
        noRefresh.remove("refreshToken");
        QTest::newRow("missing refresh keeps the old") << 200 << QJsonValue(noRefresh) << true << "old";
        QTest::newRow("201") << 201 << QJsonValue(good) << false << "old";
        QJsonObject textSuccess = good;
        textSuccess["success"] = "true";
        QTest::newRow("success as text") << 200 << QJsonValue(textSuccess) << false << "old";
        QJsonObject emptyAccess = good;
        emptyAccess["accessToken"] = "";
        QTest::newRow("empty access") << 200 << QJsonValue(emptyAccess) << false << "old";
        QTest::newRow("not an object") << 200 << QJsonValue(QJsonArray{good}) << false << "old";
    }

    void saveTokensFromResponse()
    {
        QFETCH(int, status);
        QFETCH(QJsonValue, body);
        QFETCH(bool, saved);
        QFETCH(QString, refresh);
        m_app->storeTokens(QStringLiteral("prev"), QStringLiteral("old"));
        ApiResponse response;
        response.status = status;
        response.body = body;
        QCOMPARE(await(session().saveTokensFromResponse(response)), saved);
        QCOMPARE(m_app->stored("access_token"), std::optional<QString>(saved ? "acc" : "prev"));
        QCOMPARE(m_app->stored("refresh_token"), std::optional<QString>(refresh));
    }

    void signInBodiesInOrder()
    {
        const QString id = await(m_app->tokens().readOrCreateDeviceId());
        await(session().sendOtp(kPhone));
        QCOMPARE(m_server.requests("/auth/send-otp").last().body,
                 (R"({"phone":")" + kPhone + R"(","language":"fa","device_id":")" + id + R"(","device_type":"desktop"})")
                     .toUtf8());
        await(session().loginOtp(kPhone));
        QCOMPARE(m_server.requests("/auth/login-otp").last().body, m_server.requests("/auth/send-otp").last().body);
        await(session().verifyOtp(kPhone, kStandinTestCode));
        QCOMPARE(m_server.requests("/auth/verify-otp").last().body,
                 (R"({"phone":")" + kPhone + R"(","code":"04521","language":"fa","device_id":")" + id
                  + R"(","device_type":"desktop"})")
                     .toUtf8());
        await(session().loginWithPassword(StandinAuth::ownerPhone, QStringLiteral(" x ")));
        QCOMPARE(m_server.requests("/auth/login-with-password").last().body,
                 (R"({"phone":")" + StandinAuth::ownerPhone + R"(","password":" x ","device_id":")" + id
                  + R"(","device_type":"desktop"})")
                     .toUtf8());
    }

    void languageFollowsTheChoice()
    {
        auto& language = m_app->container().read(selectedLanguageProvider);
        QCOMPARE(session().language(), QStringLiteral("fa"));
        QVERIFY(language.setLanguage(QStringLiteral("en")));
        await(session().sendOtp(kPhone));
        QCOMPARE(m_server.requests("/auth/send-otp").last().json().value("language").toString(), QStringLiteral("en"));
    }

    void registrationByCode()
    {
        const ApiResponse sent = await(session().sendOtp(kPhone));
        QCOMPARE(sent.object().value("success"), QJsonValue(true));
        QCOMPARE(m_server.auth().lastCode(kPhone), std::optional<QString>(kStandinTestCode));

        QVERIFY(!await(session().verifyOtp(kPhone, QStringLiteral("11111"))));
        QCOMPARE(m_app->stored("access_token"), std::nullopt);

        QVERIFY(await(session().verifyOtp(kPhone, kStandinTestCode)));
        const auto access = await(session().readAccessToken());
        QVERIFY(access && !SessionService::isTokenExpired(*access));
        QVERIFY(m_app->stored("refresh_token"));
        const ApiResponse profile = await(m_app->client().get(QStringLiteral("/user/profile")));
        QCOMPARE(profile.object().value("user").toObject().value("phone").toString(), kPhone);
    }

    void loginByPasswordAndCode()
    {
        QVERIFY(!await(session().loginWithPassword(StandinAuth::staffPhone, QStringLiteral("wrong"))));
        QVERIFY(await(session().loginWithPassword(StandinAuth::staffPhone.mid(1), StandinAuth::demoPassword)));
        const ApiResponse profile = await(m_app->client().get(QStringLiteral("/user/profile")));
        QCOMPARE(profile.object().value("user").toObject().value("is_staff"), QJsonValue(true));

        await(session().loginOtp(StandinAuth::ownerPhone));
        QVERIFY(await(session().verifyLoginOtp(StandinAuth::ownerPhone, kStandinTestCode)));
    }

    void signInFailuresReachTheCaller()
    {
        m_server.failNext("/auth/verify-otp", 1, 500, {{"message", "سرویس پیامک در دسترس نیست"}});
        const auto error = awaitError(session().verifyOtp(kPhone, kStandinTestCode));
        QVERIFY(error);
        QCOMPARE(error->message(), QStringLiteral("سرویس پیامک در دسترس نیست"));
        QCOMPARE(m_app->stored("access_token"), std::nullopt);
    }

    void refreshSession()
    {
        const auto signedIn = signInOn(m_server, *m_app, kPhone);
        const auto renewed = await(session().refreshSession());
        QVERIFY(renewed && *renewed != signedIn.accessToken);
        m_server.refuseRefresh(401);
        QCOMPARE(await(session().refreshSession()), std::nullopt);
        QCOMPARE(m_app->stored("access_token"), std::nullopt);
    }

    void logoutEndsTheSession()
    {
        const auto signedIn = signInOn(m_server, *m_app, kPhone);
        const QString id = await(m_app->tokens().readOrCreateDeviceId());
        await(session().logout());
        const StandinRecord sent = m_server.requests("/auth/logout").last();
        QCOMPARE(sent.body, (R"({"language":"fa","device_id":")" + id + R"(","device_type":"desktop"})").toUtf8());
        QCOMPARE(sent.header("Authorization"), "Bearer " + signedIn.accessToken.toUtf8());
        QCOMPARE(m_app->stored("access_token"), std::nullopt);
        QCOMPARE(m_app->stored("refresh_token"), std::nullopt);
        QCOMPARE(m_app->stored("device_id"), std::optional<QString>(id));
        // The server ended it too.
        m_app->storeTokens(signedIn.accessToken, std::nullopt);
        QCOMPARE(awaitError(m_app->client().get(QStringLiteral("/user/profile")))->status, std::optional<int>(401));
    }

    void logoutWithoutServer_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("refused") << false;
        QTest::newRow("never answers") << true;
    }

    void logoutWithoutServer()
    {
        QFETCH(bool, silent);
        SilentServer silentServer;
        NetApp app(silent ? silentServer.origin() : QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        app.storeTokens(QStringLiteral("a"), QStringLiteral("r"));
        auto& service = app.container().read(sessionServiceProvider);
        service.setLogoutTimeout(300ms);
        await(service.logout());
        QCOMPARE(app.stored("access_token"), std::nullopt);
        QCOMPARE(app.stored("refresh_token"), std::nullopt);
    }

    void logoutReportsOnlyStorageFailures()
    {
        m_app->storeTokens(QStringLiteral("a"), QStringLiteral("r"));
        m_server.failNext("/auth/logout", 1, 500);
        m_app->storage().failWrites = true;
        QVERIFY_THROWS_EXCEPTION(SecureStorageError, await(session().logout()));
    }

    void completeProfileSendsPresentFields_data()
    {
        QTest::addColumn<BusinessProfile>("profile");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("only a job") << BusinessProfile{std::nullopt, QStringLiteral("آرایشگاه"), QString()}
                                    << QStringList{"job=آرایشگاه"};
        QTest::newRow("all") << BusinessProfile{"گل‌فروشی رز", "گل", "R12"}
                             << QStringList{"businessname=گل‌فروشی رز", "job=گل", "refer_code=R12"};
        QTest::newRow("nothing") << BusinessProfile{} << QStringList{};
    }

    void completeProfileSendsPresentFields()
    {
        QFETCH(BusinessProfile, profile);
        QFETCH(QStringList, fields);
        signInOn(m_server, *m_app, kPhone);
        auto& notifier = m_app->container().read(completeProfileProvider);
        QVERIFY(notifier.state().hasData());
        QCOMPARE(*notifier.state().value(), QString());

        QList<bool> sawLoading;
        connect(&notifier, &Notifier::changed, this, [&] { sawLoading.append(notifier.state().isLoading()); });
        await(notifier.completeProfile(profile));
        QCOMPARE(sawLoading, (QList<bool>{true, false}));
        QVERIFY(notifier.state().hasData());
        QCOMPARE(*notifier.state().value(), ProfileTexts::saved);

        QStringList sent;
        // A copy: a range over a member of the temporary list would outlive it.
        const StandinRecord last = m_server.requests("/auth/complete-profile").last();
        for (const auto& [name, value] : last.formFields)
            sent.append(name + u'=' + value);
        QCOMPARE(sent, fields);
    }

    void completeProfileOutcomes_data()
    {
        QTest::addColumn<StandinReply>("answer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");
        QTest::newRow("saved with message") << StandinReply::json({{"success", true}, {"message", "ذخیره شد"}}) << true
                                            << "ذخیره شد";
        QTest::newRow("saved without message") << StandinReply::json({{"success", true}}) << true << ProfileTexts::saved;
        QTest::newRow("201") << StandinReply::json(201, QJsonObject{{"success", true}}) << false
                             << ProfileTexts::saveFailed;
        QTest::newRow("not saved, message") << StandinReply::json({{"success", false}, {"message", "نام تکراری است"}})
                                            << false << "نام تکراری است";
        QTest::newRow("refused with message") << StandinReply::failure(422, "نام کسب‌وکار لازم است") << false
                                              << "نام کسب‌وکار لازم است";
        QTest::newRow("refused without") << StandinReply::json(500, QJsonObject{}) << false
                                         << ProfileTexts::connectionFailed;
    }

    void completeProfileOutcomes()
    {
        QFETCH(StandinReply, answer);
        QFETCH(bool, ok);
        QFETCH(QString, text);
        signInOn(m_server, *m_app, kPhone);
        m_server.scriptNext("/auth/complete-profile", 1, answer);
        auto& notifier = m_app->container().read(completeProfileProvider);
        await(notifier.completeProfile({QStringLiteral("x"), std::nullopt, std::nullopt}));
        QCOMPARE(notifier.state().hasData(), ok);
        QCOMPARE(ok ? *notifier.state().value() : notifier.state().errorMessage(), text);
    }

    void completeProfileWithoutConnection()
    {
        NetApp offline(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        auto& notifier = offline.container().read(completeProfileProvider);
        await(notifier.completeProfile({QStringLiteral("x"), std::nullopt, std::nullopt}));
        QVERIFY(notifier.state().hasError());
        QCOMPARE(notifier.state().errorMessage(), ApiTexts::connectionFailed);
    }
};


ZORVEL_TEST_MAIN(SessionServiceTest)
#include "tst_session_service.moc"
