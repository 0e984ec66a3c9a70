#pragma once

#include "tests/support/net_harness.h"
#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_server.h"

#include <chrono>
#include <memory>
#include <optional>

// The sign-in code the stand-in sends in tests, so that no test has to read
// it from the console (the zorvel-standin program keeps making up random ones).
inline const QString kStandinTestCode = QStringLiteral("04521");

// Makes `server` send kStandinTestCode from now on.
void useStandinTestCode(StandinServer& server);

// Signs `phone` in on `server` and stores the session's tokens in `app`.
StandinAuth::Session signInOn(StandinServer& server, NetApp& app, const QString& phone = StandinAuth::ownerPhone);

// A stand-in server on a free port and an app container whose client talks to
// it, with a user signed in: the set-up of a test against the stand-in.
//
// Both start on first use, so test functions (and data rows) that never touch
// the server cost nothing. reset() drops both (the next use gets a fresh
// server with fresh seed data); resetApp() keeps the server and its data and
// gives the next use a fresh app container.
// The next profile load (GET "/user/profile") says: a staff member (the
// stand-in's staff phone) holding `permissions`.
void scriptStaffProfile(StandinServer& server, const QStringList& permissions);

class StandinFixture {
public:
    struct Options {
        // Who is signed in when the app starts; nobody when empty.
        std::optional<QString> phone = StandinAuth::ownerPhone;
        // The clients' connect and receive time-outs.
        std::chrono::milliseconds timeout = std::chrono::milliseconds(3000);
    };

    StandinFixture();
    explicit StandinFixture(Options options);
    ~StandinFixture();
    StandinFixture(const StandinFixture&) = delete;
    StandinFixture& operator=(const StandinFixture&) = delete;

    StandinServer& server();
    NetApp& app();
    ApiClient& client() { return app().client(); }
    AppContainer& container() { return app().container(); }

    // Signs `phone` in (in place of whoever was) and gives the session.
    StandinAuth::Session signIn(const QString& phone);

    // Starts both now, for code that finds the app container by itself
    // (AppContainer::instance()) rather than through app().
    void start() { app(); }
    void resetApp();
    void reset();

private:
    Options m_options;
    std::unique_ptr<StandinServer> m_server;
    std::unique_ptr<NetApp> m_app;
};
