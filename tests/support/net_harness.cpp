/*
 * Points a test app's API clients at a local address and provides small servers that stay silent,
 * record what they get or cannot be reached. The app's options are replaced while it is being
 * built, before a test can ask it for a client. The servers listen on loopback ports chosen by the
 * system, and those that answer to signals work only while the event loop turns, as it does inside
 * await().
 */
#include "tests/support/net_harness.h"

#include <QTcpSocket>
#include <QUrl>

NetApp::NetApp(const QString& origin, std::chrono::milliseconds timeout)
{
    // Starts from the program's own base options, so everything but the address and the two
    // time-outs stays as the program has it.
    app.container->overrideProvider(apiOptionsProvider, [origin, timeout](AppContainer&) {
        auto options = std::make_shared<ApiClientOptions>(buildApiBaseOptions());
        options->baseUrl = origin + QLatin1String(kApiBasePath);
        options->connectTimeout = timeout;
        options->receiveTimeout = timeout;
        return options;
    });
}

NetApp::~NetApp()
{
    // The container goes first, so that objects it releases with deleteLater() are already queued
    // when the next call deletes them; otherwise they would wait for an event loop.
    app.container.reset();
    // Let the clients' connections close before the server goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void NetApp::storeTokens(const std::optional<QString>& access, const std::optional<QString>& refresh)
{
    // An absent value deletes the stored token instead of leaving it, so one call settles both
    // tokens whatever was there before.
    if (access)
        await(tokens().writeAccessToken(*access));
    else
        await(tokens().deleteAccessToken());
    if (refresh)
        await(tokens().writeRefreshToken(*refresh));
    else
        await(tokens().deleteRefreshToken());
}

int closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Read before close(), because serverPort() gives 0 once the server stops listening.
    const int port = probe.serverPort();
    probe.close();
    return port;
}

SilentServer::SilentServer()
{
    // Clients do connect here, so it is the wait for an answer that runs out, not the connecting.
    // The sockets are children of the server and go with it.
    m_server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            m_sockets.append(socket);   // kept open, never answered
    });
}

CaptureServer::CaptureServer()
{
    m_server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            // One buffer per connection, kept alive by the handler that captures it.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                *buffer += socket->readAll();
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                // The + 2 keeps the line end of the last header and drops the blank line: for "GET
                // / HTTP/1.1\r\nA: 1\r\n\r\n" the mark is at 20 and 22 bytes are kept.
                m_heads.append(buffer->left(end + 2));
                buffer->clear();
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n"
                              "Connection: close\r\n\r\n{}");
                // This closes only after the pending answer is written; abort() would lose it.
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

// A header sent with an empty value gives an empty array, which differs from the nullopt of an
// absent one.
std::optional<QByteArray> CaptureServer::header(const QByteArray& head, const QByteArray& name)
{
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return std::nullopt;
}

UnreachableServer::UnreachableServer()
{
    // The backlog size has to be set before listen() to count. Accepting is paused so that Qt does
    // not take the filler out of the queue.
    m_server.setListenBacklogSize(0);
    m_server.listen(QHostAddress::LocalHost, 0);
    m_server.pauseAccepting();
    // One waiting connection fills the queue; later ones hang in connect.
    m_filler.connectToHost(QHostAddress::LocalHost, m_server.serverPort());
    // The system completes this connection without an accept. A test can rely on the queue being
    // full only when isFull() is true.
    m_full = m_filler.waitForConnected(2000);
}

QList<std::pair<QString, QString>> lastGetQuery(const StandinServer& server, const QString& apiPath)
{
    const QList<StandinRecord> records = server.requests(apiPath);
    // Searched from the newest record back, so a later POST to the same path is passed over.
    for (auto it = records.crbegin(); it != records.crend(); ++it) {
        if (it->method != "GET")
            continue;
        QList<std::pair<QString, QString>> query;
        const qsizetype mark = it->target.indexOf('?');
        if (mark < 0)
            return query;
        for (const QByteArray& pair : it->target.mid(mark + 1).split('&')) {
            const qsizetype eq = pair.indexOf('=');
            // Decoded after the split, so an encoded '&' stays inside its value: "a=1&b=x%26y"
            // gives (a, 1) and (b, x&y). A '+' stays a plus sign.
            query.append({QUrl::fromPercentEncoding(pair.left(eq)), QUrl::fromPercentEncoding(pair.mid(eq + 1))});
        }
        return query;
    }
    return {};
}
