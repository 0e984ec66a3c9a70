// The request state holders of the sign-in pages, against the stand-in server.

#include "core/session/current_user.h"
#include "shell/signin/code_verify_notifier.h"
#include "shell/signin/first_start_code_notifier.h"
#include "shell/signin/login_notifiers.h"
#include "shell/signin/register_code_notifier.h"
#include "tests/support/standin_fixture.h"
#include "tests/support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

using namespace std::chrono_literals;

// Drives the request notifiers behind the sign-in pages through real HTTP calls to a local server
// and compares what they show, send and store. The server starts once and serves the whole run,
// while init() builds a new NetApp for each test, so tokens and notifier states don't carry over.
// A test reads a notifier from the container, may attach a StateLog, awaits the call, then checks
// the state, the body the server received and the stored token. Answers the server wouldn't give
// by itself are scripted before the call. The metatype declaration lets a StandinReply be a column
// in the data tables.
Q_DECLARE_METATYPE(StandinReply)

namespace {
const QString kNewPhone = QStringLiteral("09351234567");
// The colon and the trailing space are part of the prefix, because expected texts are built by
// appending the message directly to it.
const QString kUnexpected = QStringLiteral("خطای غیرمنتظره: ");

// The states a notifier passes through, in order, as "loading", "data:<text>" or "error:<text>".
class StateLog {
public:
    // Records changes from construction on and not the state already present, so a log has to be
    // created before the call it watches.
    explicit StateLog(AsyncTextNotifier* notifier)
    {
        QObject::connect(notifier, &Notifier::changed, &m_context, [this, notifier] {
            const AsyncText& s = notifier->state();
            // Loading is tested first, then data, and whatever remains is logged as an error. A
            // missing value and an empty text both become "data:".
            entries << (s.isLoading() ? QStringLiteral("loading")
                        : s.hasData() ? QStringLiteral("data:") + s.value().value_or(QString())
                                      : QStringLiteral("error:") + s.errorMessage());
        });
    }
    QStringList entries;

private:
    // Receiver of the connection: when the log goes, the connection goes with it, so a notifier
    // that outlives the log can't write into it. Declared after entries, it is destroyed before
    // them.
    QObject m_context;
};
} // namespace

class SigninNotifiersTest : public QObject {
    Q_OBJECT

private:
    StandinServer m_server;
    std::unique_ptr<NetApp> m_app;

    AppContainer& container() { return m_app->container(); }
    // Gives an empty object when nothing reached the path, so a comparison fails cleanly instead
    // of last() being called on an empty list.
    QJsonObject lastBody(const QString& path) const
    {
        const auto requests = m_server.requests(path);
        return requests.isEmpty() ? QJsonObject() : requests.last().json();
    }
    // A staff member's session, so that the current user loads; a new
    // sign-in replaces its token and invalidates the user.
    QString signInStaff()
    {
        // The returned token is the baseline: callers compare it with the stored token to see
        // whether a later sign-in replaced it. Waiting for the user to load keeps that load from
        // overlapping the steps under test.
        const auto session = signInOn(m_server, *m_app, StandinAuth::staffPhone);
        auto& user = container().read(currentUserProvider);
        await(user.pending().task());
        return session.accessToken;
    }
    // Counts invalidations of the current user from now on.
    std::shared_ptr<int> countUserInvalidations()
    {
        // Shared with the lambda because the connection lasts as long as the container, which
        // cleanup() destroys only after the test's own locals are gone.
        auto count = std::make_shared<int>(0);
        connect(&container(), &AppContainer::invalidated, &container(), [count](const void* provider) {
            // Providers are told apart by address, so invalidations of others are not counted.
            if (provider == &currentUserProvider)
                ++*count;
        });
        return count;
    }
    QStringList lastBodyKeys(const QString& path) const
    {
        // In the order sent (QJsonObject sorts its keys).
        const auto requests = m_server.requests(path);
        QStringList keys;
        if (requests.isEmpty())
            return keys;
        const QByteArray body = requests.last().body;
        // Matches a quoted name of lowercase letters and underscores followed by a colon. In
        // {"phone":"0935","language":"ar"} it finds phone and language; the values are followed by
        // a comma or a brace and are passed over. Keys with digits or capitals would be missed,
        // and nested keys would be listed too.
        QRegularExpression key(QStringLiteral("\"([a-z_]+)\"\\s*:"));
        for (auto it = key.globalMatch(QString::fromUtf8(body)); it.hasNext();)
            keys << it.next().captured(1);
        return keys;
    }

private Q_SLOTS:
    void initTestCase()
    {
        useStandinTestCode(m_server);
        QVERIFY(m_server.start());
    }
    void init()
    {
        // Drops scripted answers that an earlier test left unused, and its recorded requests, so
        // that lastBody() and the request counts cover the current test only.
        m_server.clearScripts();
        m_server.clearRequests();
        m_app = std::make_unique<NetApp>(m_server.origin());
    }
    void cleanup() { m_app.reset(); }

    // --- registration code ---

    void registerCodeSentGivesData()
    {
        auto& notifier = container().read(registerCodeProvider);
        StateLog log(&notifier);
        await(notifier.requestCode(kNewPhone));
        // A sent code carries no text to show, hence the empty part after "data:".
        QCOMPARE(log.entries, (QStringList{"loading", "data:"}));
        const QJsonObject body = lastBody("/auth/send-otp");
        QCOMPARE(body.value("phone").toString(), kNewPhone);
        // The call passes only the phone; the language and the device id are added on the way to
        // the server.
        QCOMPARE(body.value("language").toString(), QStringLiteral("fa"));
        QVERIFY(body.contains("device_id"));
        QCOMPARE(m_server.auth().lastCode(kNewPhone), kStandinTestCode);
    }

    // Only status 200 with a boolean true counts as sent: the text "true" and a 201 both fail. An
    // answer that arrives but doesn't count shows its own message, or the fixed registration text
    // if it has none. Failures raised by the client, such as a 429 or a body that isn't an object,
    // get the kUnexpected prefix.
    void registerCodeFailuresGiveTheirText_data()
    {
        QTest::addColumn<StandinReply>("answer");
        QTest::addColumn<QString>("text");
        QTest::newRow("not sent, message") << StandinReply::json({{"success", false}, {"message", "سقف ارسال پر شده"}})
                                           << "سقف ارسال پر شده";
        QTest::newRow("not sent, no message") << StandinReply::json({{"success", false}}) << "خطا در ثبت‌نام";
        QTest::newRow("200 without success") << StandinReply::json({{"message", "بعداً"}}) << "بعداً";
        QTest::newRow("success as text") << StandinReply::json({{"success", "true"}}) << "خطا در ثبت‌نام";
        QTest::newRow("201 is not 200") << StandinReply::json(201, QJsonObject{{"success", true}}) << "خطا در ثبت‌نام";
        QTest::newRow("refused by the client") << StandinReply::failure(429, "لطفاً کمی صبر کنید")
                                               << QString(kUnexpected + "لطفاً کمی صبر کنید");
        QTest::newRow("not an object") << StandinReply::json(200, QJsonArray{1, 2})
                                       << QString(kUnexpected + "پاسخ نامعتبر از سرور");
    }
    void registerCodeFailuresGiveTheirText()
    {
        QFETCH(StandinReply, answer);
        m_server.scriptNext("/auth/send-otp", 1, answer);
        auto& notifier = container().read(registerCodeProvider);
        await(notifier.requestCode(kNewPhone));
        QVERIFY(notifier.state().hasError());
        // QTEST fetches the expected value from the "text" column itself, so no QFETCH is needed
        // for it.
        QTEST(notifier.state().errorMessage(), "text");
    }

    // --- first-start code ---

    void firstStartSendsPhoneAndLanguageOnly()
    {
        auto& notifier = container().read(firstStartCodeProvider);
        await(notifier.requestCode(kNewPhone, QStringLiteral("ar")));
        QVERIFY(notifier.state().hasData());
        // The raw key list checks the order, and the object comparison below it checks the values.
        // Both would fail on an extra key such as the device_id that the registration request
        // carries.
        QCOMPARE(lastBodyKeys("/auth/send-otp"), (QStringList{"phone", "language"}));
        QCOMPARE(lastBody("/auth/send-otp"), (QJsonObject{{"phone", kNewPhone}, {"language", "ar"}}));
    }

    // Unlike the registration notifier, this one shows a refusal's message without the kUnexpected
    // prefix. A 500 without a message falls back to the connection text, and a 200 with success
    // false to the registration text.
    void firstStartFailuresGiveTheServersMessage_data()
    {
        QTest::addColumn<StandinReply>("answer");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused with message") << StandinReply::failure(400, "شماره موبایل نامعتبر است")
                                              << "شماره موبایل نامعتبر است";
        QTest::newRow("refused without message") << StandinReply::json(500, QJsonObject{}) << "خطا در اتصال به سرور";
        QTest::newRow("not sent") << StandinReply::json({{"success", false}}) << "خطا در ثبت‌نام";
    }
    void firstStartFailuresGiveTheServersMessage()
    {
        QFETCH(StandinReply, answer);
        m_server.scriptNext("/auth/send-otp", 1, answer);
        auto& notifier = container().read(firstStartCodeProvider);
        await(notifier.requestCode(kNewPhone, QStringLiteral("fa")));
        QVERIFY(notifier.state().hasError());
        QTEST(notifier.state().errorMessage(), "text");
    }

    void firstStartWithoutServerShowsTheClientsMessage()
    {
        // A separate app with its own container, so m_app and the running server play no part in
        // this test.
        NetApp offline(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        auto& notifier = offline.container().read(firstStartCodeProvider);
        await(notifier.requestCode(kNewPhone, QStringLiteral("fa")));
        QVERIFY(notifier.state().hasError());
        // The client's own text for a failed connection, not "unexpected".
        QVERIFY(!notifier.state().errorMessage().isEmpty());
        QVERIFY(!notifier.state().errorMessage().startsWith(kUnexpected));
    }

    // --- code verification ---

    void registrationCodeStoresTheSessionAndRefetchesTheUser()
    {
        // The order matters: the staff user is loaded before counting starts, so that only the
        // verification's invalidation is counted, and the code is requested before it is verified
        // so that the server has one for this number.
        const QString staffToken = signInStaff();
        const auto invalidations = countUserInvalidations();
        await(container().read(registerCodeProvider).requestCode(kNewPhone));
        auto& notifier = container().read(registerVerifyProvider);
        StateLog log(&notifier);
        await(notifier.verify(kStandinTestCode, kNewPhone));
        QCOMPARE(log.entries, (QStringList{"loading", "data:"}));
        // If no token were stored, value_or would yield staffToken and the check would fail, so
        // both a missing and an unchanged token are caught.
        QVERIFY(m_app->stored(QStringLiteral("access_token")).value_or(staffToken) != staffToken);
        QCOMPARE(*invalidations, 1);
        QCOMPARE(lastBody("/auth/verify-otp").value("code").toString(), kStandinTestCode);
    }

    void refusedCodesGiveTheVariantsText_data()
    {
        QTest::addColumn<bool>("login");
        QTest::addColumn<QString>("text");
        QTest::newRow("login") << true << "کد ورود اشتباه یا منقضی شده";
        QTest::newRow("registration") << false << "کد تأیید اشتباه است";
    }
    void refusedCodesGiveTheVariantsText()
    {
        QFETCH(bool, login);
        // The two providers give different notifier types, so one branch is cast to the common
        // base to give the conditional a single reference type.
        CodeVerifyNotifier& notifier = login ? static_cast<CodeVerifyNotifier&>(container().read(loginVerifyProvider))
                                             : container().read(registerVerifyProvider);
        // All digits, so it passes the format check that stops "12a45" in
        // aMalformedCodeIsNotSent().
        await(notifier.verify(QStringLiteral("99999"), QStringLiteral("09120000001")));
        QVERIFY(notifier.state().hasError());
        QTEST(notifier.state().errorMessage(), "text");
        QVERIFY(!m_app->stored(QStringLiteral("access_token")).has_value());
    }

    void aMalformedCodeIsNotSent()
    {
        auto& notifier = container().read(loginVerifyProvider);
        await(notifier.verify(QStringLiteral("12a45"), QStringLiteral("09120000001")));
        // The format error arrives through the same state as a server refusal, though no request
        // is made.
        QCOMPARE(notifier.state().errorMessage(), QStringLiteral("کد تأیید فقط باید شامل عدد باشد"));
        QCOMPARE(m_server.requestCount("/auth/verify-login-otp"), 0);
    }

    // A server failure keeps its own message behind the prefix, whereas a refused code gives the
    // variant's fixed text.
    void aFailedVerificationIsUnexpected()
    {
        m_server.failNext("/auth/verify-login-otp", 1, 500, {{"message", "سرویس در دسترس نیست"}});
        auto& notifier = container().read(loginVerifyProvider);
        await(notifier.verify(kStandinTestCode, QStringLiteral("09120000001")));
        QCOMPARE(notifier.state().errorMessage(), QString(kUnexpected + "سرویس در دسترس نیست"));
    }

    void aResendDuringVerificationIsNotAVerification()
    {
        // The code is refused, slowly; a resend completes in the meantime.
        m_server.delayNext("/auth/verify-otp", 1, 600ms);
        auto& notifier = container().read(registerVerifyProvider);
        StateLog verification(&notifier);
        StateLog resend(notifier.resendState());
        // Started but not awaited: the task is kept so that the resend below runs while this
        // answer is still delayed.
        auto verifying = notifier.verify(QStringLiteral("11111"), kNewPhone);
        await(notifier.resend(kNewPhone));
        QCOMPARE(resend.entries, (QStringList{"loading", "data:"}));
        // Has to be checked before the verification is awaited. A resend that wrote into the main
        // state would have added a "data:" entry here.
        QCOMPARE(verification.entries, QStringList{"loading"});
        // Tasks are move-only. Awaiting this one lets the verification finish while the notifier
        // and both logs still exist.
        await(std::move(verifying));
        QCOMPARE(verification.entries, (QStringList{"loading", "error:کد تأیید اشتباه است"}));
        QVERIFY(!m_app->stored(QStringLiteral("access_token")).has_value());
    }

    void aFailedResendReportsApart()
    {
        m_server.failNext("/auth/login-otp", 1, 500, {{"message", "سرویس پیامک خاموش است"}});
        auto& notifier = container().read(loginVerifyProvider);
        StateLog verification(&notifier);
        await(notifier.resend(QStringLiteral("09120000001")));
        QCOMPARE(notifier.resendState()->state().errorMessage(),
                 QStringLiteral("ارسال مجدد ناموفق بود: سرویس پیامک خاموش است"));
        // Not even "loading" reaches the main state; the whole resend shows in resendState(), with
        // its own error prefix.
        QVERIFY(verification.entries.isEmpty());
        QCOMPARE(m_server.requestCount("/auth/login-otp"), 1);
    }

    // --- login ---

    void loginCodeRequest_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("entry");
        QTest::newRow("owner") << "09120000001" << "data:کد ورود ارسال شد";
        // No answer is scripted for this number: the server itself refuses it, and that refusal
        // takes the prefixed path.
        QTest::newRow("unknown number") << "09390000000" << QString("error:" + kUnexpected + "کاربری با این شماره ثبت نشده است");
    }
    void loginCodeRequest()
    {
        QFETCH(QString, phone);
        auto& notifier = container().read(otpLoginProvider);
        StateLog log(&notifier);
        await(notifier.requestLoginCode(phone));
        // Two entries mean one loading state and one result, with nothing in between; only the
        // result's text differs by row.
        QCOMPARE(log.entries.size(), 2);
        QTEST(log.entries.last(), "entry");
        QCOMPARE(lastBody("/auth/login-otp").value("phone").toString(), phone);
    }

    void loginCodeNotSentWithoutMessage()
    {
        m_server.scriptNext("/auth/login-otp", 1, StandinReply::json({{"success", false}}));
        auto& notifier = container().read(otpLoginProvider);
        await(notifier.requestLoginCode(QStringLiteral("09120000001")));
        QCOMPARE(notifier.state().errorMessage(), QStringLiteral("خطا در ورود با OTP"));
    }

    // The ten-digit row signs in although the number goes out without its leading zero. Trimming "
    // 123456 " would give the right password, so its refusal shows that the spaces are kept. A
    // password of spaces alone is still sent, not stopped beforehand.
    void passwordLogin_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("entry");
        QTest::newRow("eleven digits") << "09120000001" << "123456" << "data:ورود موفقیت‌آمیز ✅";
        QTest::newRow("ten digits") << "9120000001" << "123456" << "data:ورود موفقیت‌آمیز ✅";
        QTest::newRow("wrong password") << "09120000001" << "654321" << "error:شماره یا رمز عبور اشتباه است";
        QTest::newRow("spaces are part of it") << "09120000001" << " 123456 " << "error:شماره یا رمز عبور اشتباه است";
        QTest::newRow("only spaces") << "09120000001" << "   " << "error:شماره یا رمز عبور اشتباه است";
    }
    void passwordLogin()
    {
        QFETCH(QString, phone);
        QFETCH(QString, password);
        QFETCH(QString, entry);
        // Starting from an existing session lets the failing rows show that a refused login leaves
        // the old token and the loaded user alone.
        const QString staffToken = signInStaff();
        const auto invalidations = countUserInvalidations();
        auto& notifier = container().read(passwordLoginProvider);
        StateLog log(&notifier);
        await(notifier.login(phone, password));
        QCOMPARE(log.entries, (QStringList{"loading", entry}));
        // Sent exactly as given.
        QCOMPARE(lastBody("/auth/login-with-password").value("phone").toString(), phone);
        QCOMPARE(lastBody("/auth/login-with-password").value("password").toString(), password);
        // The expected outcome follows from the row's prefix: "data:" rows need a changed token
        // and one invalidation, "error:" rows the same token and none.
        const bool signedIn = entry.startsWith(QLatin1String("data:"));
        QCOMPARE(m_app->stored(QStringLiteral("access_token")) != staffToken, signedIn);
        QCOMPARE(*invalidations, signedIn ? 1 : 0);
    }
};

// The moc include after this is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
ZORVEL_TEST_MAIN(SigninNotifiersTest)
#include "tst_signin_notifiers.moc"
