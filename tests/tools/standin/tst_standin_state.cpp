/*
 * Signs in on one demo server, hands its saved auth state to a second one, and checks that the
 * first session's tokens still open the profile there. A second test restores a state with a short
 * secret and expects the owner account to be present.
 */
#include "tests/support/net_harness.h"
#include "tests/support/test_main.h"

// The demo server keeps its sign-in state across restarts, so the program's
// stored session stays valid.
class StandinStateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void restartedServerKnowsTheStoredSession()
    {
        QJsonObject state;
        StandinAuth::Session session;
        {
            StandinServer first;
            QVERIFY(first.start());
            session = first.auth().signIn(StandinAuth::ownerPhone);
            first.stop();
            state = first.auth().saveState();
        }
        StandinServer second;
        // Restored before start, so the very first request already meets the carried-over sign-in
        // state.
        second.auth().restoreState(state);
        QVERIFY(second.start());
        NetApp app(second.origin());
        app.storeTokens(session.accessToken, session.refreshToken);
        const ApiResponse profile = await(app.client().get(QStringLiteral("/user/profile")));
        QCOMPARE(profile.object().value("user").toObject().value("phone").toString(), StandinAuth::ownerPhone);
        // No refresh call means the old access token itself was accepted.
        QCOMPARE(second.requestCount(QStringLiteral("/auth/refresh-token")), 0);
    }

    void stateWithoutSecretIsIgnored()
    {
        StandinServer server;
        server.auth().restoreState(QJsonObject{{"secret", "short"}});
        QVERIFY(server.auth().account(StandinAuth::ownerPhone).has_value());
    }
};

ZORVEL_TEST_MAIN(StandinStateTest)
#include "tst_standin_state.moc"
