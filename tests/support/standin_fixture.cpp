#include "tests/support/standin_fixture.h"

#include "tools/standin/standin_http.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

void useStandinTestCode(StandinServer& server)
{
    server.auth().setCodeGenerator([] { return kStandinTestCode; });
}

StandinAuth::Session signInOn(StandinServer& server, NetApp& app, const QString& phone)
{
    StandinAuth::Session session = server.auth().signIn(phone);
    app.storeTokens(session.accessToken, session.refreshToken);
    return session;
}

StandinFixture::StandinFixture() : StandinFixture(Options{}) {}

StandinFixture::StandinFixture(Options options) : m_options(std::move(options)) {}

StandinFixture::~StandinFixture()
{
    reset();
}

StandinServer& StandinFixture::server()
{
    if (!m_server) {
        m_server = std::make_unique<StandinServer>();
        useStandinTestCode(*m_server);
        if (!m_server->start())
            qFatal("the stand-in server did not start");
    }
    return *m_server;
}

NetApp& StandinFixture::app()
{
    if (!m_app) {
        StandinServer& standin = server();
        m_app = std::make_unique<NetApp>(standin.origin(), m_options.timeout);
        if (m_options.phone)
            signInOn(standin, *m_app, *m_options.phone);
    }
    return *m_app;
}

StandinAuth::Session StandinFixture::signIn(const QString& phone)
{
    // The order in which the two arguments are evaluated does not matter, as app() starts the
    // server itself if needed. On first use the configured phone is signed in before this one's
    // tokens replace it.
    return signInOn(server(), app(), phone);
}

void StandinFixture::resetApp()
{
    m_app.reset();   // NetApp lets its connections close
}

void StandinFixture::reset()
{
    resetApp();
    m_server.reset();
    // Objects released with deleteLater() go now instead of lingering into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void scriptStaffProfile(StandinServer& server, const QStringList& permissions)
{
    const QJsonObject user{{QStringLiteral("_id"), QStringLiteral("staff-1")},
                           {QStringLiteral("phone"), StandinAuth::staffPhone},
                           {QStringLiteral("is_staff"), true},
                           {QStringLiteral("permissions"), QJsonArray::fromStringList(permissions)}};
    server.scriptNext(QStringLiteral("/user/profile"), 1,
                      StandinReply::json(QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("user"), user}}));
}
