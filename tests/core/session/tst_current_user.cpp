#include "core/session/current_user.h"
#include "core/util/json_format_error.h"
#include "tests/support/net_harness.h"
#include "tests/support/test_main.h"

#include <QJsonDocument>

namespace {
// Text that does not parse gives an empty object and no error, so a typo in a literal would read
// like a user without fields.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}
const QString kProfile = QStringLiteral("/user/profile");
} // namespace

class CurrentUserTest : public QObject {
    Q_OBJECT

private:
    // Started once and kept for the whole class; init() clears its scripts and recorded requests,
    // so requestCount() starts from zero in each test.
    StandinServer m_server;
    std::unique_ptr<NetApp> m_app;

    void signIn(const QString& phone)
    {
        const auto session = m_server.auth().signIn(phone);
        m_app->storeTokens(session.accessToken, session.refreshToken);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }
    void init()
    {
        // A scripted reply that an earlier test left unused would otherwise answer this test's
        // request.
        m_server.clearScripts();
        m_server.clearRequests();
        m_app = std::make_unique<NetApp>(m_server.origin());
    }
    void cleanup() { m_app.reset(); }

    void readsTheUserObject_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("staff");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QString>("id");   // "-" = none
        QTest::newRow("is_staff missing") << QByteArray(R"({"_id": "u1"})") << false << QStringList{} << "u1";
        QTest::newRow("is_staff false") << QByteArray(R"({"is_staff": false})") << false << QStringList{} << "-";
        // The flag must be a JSON true: the text "true" counts as not staff, like a missing flag.
        QTest::newRow("is_staff text") << QByteArray(R"({"is_staff": "true"})") << false << QStringList{} << "-";
        QTest::newRow("staff, empty list") << QByteArray(R"({"is_staff": true, "permissions": []})") << true
                                           << QStringList{} << "-";
        QTest::newRow("staff, no list") << QByteArray(R"({"is_staff": true})") << true << QStringList{} << "-";
        // The number 7 becomes the text "7", and the repeated key collapses because permissions
        // are held in a set.
        QTest::newRow("duplicates and numbers")
            << QByteArray(R"({"is_staff": true, "permissions": ["invoice.browse", "invoice.browse", 7]})") << true
            << QStringList{"7", "invoice.browse"} << "-";
        // A null _id counts as absent, so id is used, and its number 42 becomes the text "42".
        QTest::newRow("_id null, id number") << QByteArray(R"({"_id": null, "id": 42})") << false << QStringList{}
                                             << "42";
        // Numbers of any size read without a cast out of range.
        QTest::newRow("numbers beyond every integer")
            << QByteArray(R"({"is_staff": true, "permissions": [1e300, -1e20, 2147483648, 0.5], "id": 1e300})")
            << true << QStringList{"-1e+20", "0.5", "1e+300", "2147483648"} << "1e+300";
        QTest::newRow("_id wins") << QByteArray(R"({"_id": "a", "id": "b"})") << false << QStringList{} << "a";
    }
    void readsTheUserObject()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, permissions);
        QFETCH(QString, id);
        const CurrentUser user = CurrentUser::fromJson(QJsonDocument::fromJson(json).object());
        // QTEST fetches the expected value from the named column itself, which is why "staff" has
        // no QFETCH above.
        QTEST(user.isStaff, "staff");
        // A set has no fixed order, so the keys are sorted before the comparison. The expected
        // lists must be written in that order too, by character: "-1e+20", "0.5", "1e+300",
        // "2147483648".
        QStringList got(user.permissions.begin(), user.permissions.end());
        got.sort();
        QCOMPARE(got, permissions);
        QCOMPARE(user.id.value_or(QStringLiteral("-")), id);
    }

    // A missing list is accepted as empty (see the "staff, no list" row), but a value of another
    // type must throw and not pass for an empty list.
    void permissionsThatAreNotAListFail()
    {
        QVERIFY_THROWS_EXCEPTION(JsonFormatError,
                                 CurrentUser::fromJson(object(R"({"is_staff": true, "permissions": "invoice.browse"})")));
    }

    // The failing rows are near misses, so that a comparison which folds case, trims blanks or
    // matches prefixes would be caught.
    void keysMatchWholeAndCaseSensitive_data()
    {
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("granted");
        QTest::newRow("exact") << QStringList{"invoice.browse"} << "invoice.browse" << true;
        QTest::newRow("upper case") << QStringList{"INVOICE.BROWSE"} << "invoice.browse" << false;
        QTest::newRow("trailing blank") << QStringList{"invoice.browse "} << "invoice.browse" << false;
        QTest::newRow("prefix") << QStringList{"invoice"} << "invoice.browse" << false;
        QTest::newRow("sibling") << QStringList{"invoice.update"} << "invoice.browse" << false;
    }
    void keysMatchWholeAndCaseSensitive()
    {
        QFETCH(QStringList, held);
        QFETCH(QString, key);
        CurrentUser staff{true, QSet<QString>(held.begin(), held.end()), std::nullopt, {}};
        QTEST(hasPermission(staff, key), "granted");
        // The owner holds no key and is still granted: the list limits staff only. An empty
        // non-staff user therefore means full access, and denyAllUser() has to differ from it.
        CurrentUser owner{false, {}, std::nullopt, {}};
        QVERIFY(hasPermission(owner, key));
        QVERIFY(!hasPermission(denyAllUser(), key));
    }

    // While the profile loads, nothing is permitted, even for the owner; two
    // readers share one request.
    void ownerIsDeniedWhileLoadingThenGranted()
    {
        signIn(StandinAuth::ownerPhone);
        // The delay holds the answer back long enough for the checks below to see the loading
        // state. It must be set before the reads that lead to the request.
        m_server.delayNext(kProfile, 1, std::chrono::milliseconds(200));
        auto& permissions = m_app->container().read(currentPermissionsProvider);
        auto& again = m_app->container().read(currentPermissionsProvider);
        QCOMPARE(&permissions, &again);
        QCOMPARE(permissions.state(), denyAllUser());
        QVERIFY(!hasPermission(permissions.state(), QStringLiteral("invoice.browse")));
        // Awaiting the load lets the reference taken earlier follow it: the same `permissions`
        // object changes from denied to granted without being read again.
        const CurrentUser user = await(m_app->container().read(currentUserProvider).pending().task());
        QVERIFY(!user.isStaff);
        QVERIFY(hasPermission(permissions.state(), QStringLiteral("invoice.browse")));
        QCOMPARE(m_server.requestCount(kProfile), 1);
    }

    void staffGetsItsListAndAFailedLoadDeniesAll()
    {
        signIn(StandinAuth::staffPhone);
        const CurrentUser staff = await(m_app->container().read(currentUserProvider).pending().task());
        QVERIFY(staff.isStaff);
        // A list that is not empty makes the later check meaningful: after the failed load these
        // keys must be gone, not kept from the first load.
        QVERIFY(!staff.permissions.isEmpty());

        // After a new sign-in the profile is fetched again; this time it fails.
        m_server.failNext(kProfile, 1, 500, {{"message", "خطای داخلی سرور"}});
        // The failure is scripted before this call, so the new load meets the 500 whenever it
        // starts.
        m_app->container().invalidate(currentUserProvider);
        auto& permissions = m_app->container().read(currentPermissionsProvider);
        QVERIFY_THROWS_EXCEPTION(ApiError, await(m_app->container().read(currentUserProvider).pending().task()));
        QCOMPARE(permissions.state(), denyAllUser());
        // The error reaches the awaiting caller as an exception and also stays in the provider's
        // state.
        QVERIFY(m_app->container().read(currentUserProvider).state().hasError());
    }

    // The reply reports success, but its data object is empty. That must count as a format error,
    // not as a user with default fields, who would be an owner with full access.
    void answerWithoutUserFails()
    {
        signIn(StandinAuth::ownerPhone);
        m_server.scriptNext(kProfile, 1, StandinReply::json({{"success", true}, {"data", QJsonObject{}}}));
        QVERIFY_THROWS_EXCEPTION(JsonFormatError,
                                 await(m_app->container().read(currentUserProvider).pending().task()));
        QCOMPARE(m_app->container().read(currentPermissionsProvider).state(), denyAllUser());
    }
};

ZORVEL_TEST_MAIN(CurrentUserTest)
#include "tst_current_user.moc"
