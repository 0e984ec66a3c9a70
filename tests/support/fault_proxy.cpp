/*
 * Relays each HTTP request from a client to the server and spoils the ones a test has picked.
 * Bytes from a client socket gather in a buffer of its own until a whole request is there; the
 * request then takes the oldest fault queued for its path and goes out on a new socket. The
 * server's answer is likewise collected whole before it is passed back or thrown away. All of this
 * runs on signals and timers, so the event loop has to turn, and a fault has to be queued before
 * its request has fully arrived.
 */
#include "tests/support/fault_proxy.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace {

const QByteArray kHeadEnd = "\r\n\r\n";

// The value of Content-Length in a request or answer head, 0 when absent.
qsizetype contentLength(const QByteArray& head)
{
    // Splitting at '\n' leaves a '\r' at the end of each line; trimmed() takes it off before the
    // number is read.
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            return line.mid(colon + 1).trimmed().toLongLong();
    }
    return 0;
}

// The path after "/api/v1" of a request line, without the query.
QString apiPathOf(const QByteArray& head)
{
    // For "GET /api/v1/items?page=2 HTTP/1.1" the second word is "/api/v1/items?page=2" and the
    // result is "/items". A path outside "/api/v1" comes back whole.
    const QList<QByteArray> words = head.left(head.indexOf('\r')).split(' ');
    if (words.size() < 2)
        return {};
    QString path = QString::fromLatin1(words.at(1));
    path = path.left(path.indexOf(u'?') < 0 ? path.size() : path.indexOf(u'?'));
    const QString base = QStringLiteral("/api/v1");
    return path.startsWith(base) ? path.mid(base.size()) : path;
}

} // namespace

// What is kept for one client socket. The buffer carries an unfinished request from one readyRead
// to the next.
struct FaultProxy::Connection {
    QPointer<QTcpSocket> socket;
    QByteArray buffer;
};

FaultProxy::FaultProxy(int upstreamPort, QObject* parent) : QObject(parent), m_upstreamPort(upstreamPort)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FaultProxy::accept);
    // No port is given, so the system picks a free one, which origin() then reports.
    if (!m_server.listen(QHostAddress::LocalHost))
        qFatal("the fault proxy could not listen");
}

FaultProxy::~FaultProxy() = default;

QString FaultProxy::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void FaultProxy::failNext(const QString& apiPath, int count, Fault fault)
{
    // Faults are added behind those already queued for the path, so several calls can script a
    // sequence, one entry per request.
    for (int i = 0; i < count; ++i)
        m_faults[apiPath].push_back(fault);
}

FaultProxy::Fault FaultProxy::take(const QString& apiPath)
{
    // find() is used because operator[] would add an entry for every path requested. A used-up
    // queue stays in the hash, hence the second test.
    auto it = m_faults.find(apiPath);
    if (it == m_faults.end() || it->empty())
        return Fault::none;
    const Fault fault = it->front();
    it->pop_front();
    ++m_applied;
    return fault;
}

void FaultProxy::accept()
{
    // One newConnection signal can stand for several waiting clients, so the queue is drained.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        auto* connection = new Connection{socket, {}};
        connect(socket, &QTcpSocket::readyRead, this, [this, connection] { readFrom(connection); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The connection is freed with its socket, not at the disconnect, because readyRead
        // handlers hold the bare pointer for as long as the socket exists.
        connect(socket, &QObject::destroyed, this, [connection] { delete connection; });
    }
}

void FaultProxy::readFrom(Connection* connection)
{
    if (!connection->socket)
        return;
    connection->buffer += connection->socket->readAll();
    // Every complete request in the buffer, in order.
    for (;;) {
        const qsizetype headEnd = connection->buffer.indexOf(kHeadEnd);
        if (headEnd < 0)
            return;
        const QByteArray head = connection->buffer.left(headEnd + kHeadEnd.size());
        const qsizetype length = contentLength(head);
        // With a head of 120 bytes and a Content-Length of 40, a buffer of 150 waits for more,
        // while one of 200 yields a request of 160 and leaves 40 for the next round.
        if (connection->buffer.size() < head.size() + length)
            return;
        const QByteArray body = connection->buffer.mid(head.size(), length);
        connection->buffer.remove(0, head.size() + length);
        handle(connection, head, body, apiPathOf(head));
    }
}

void FaultProxy::handle(Connection* connection, QByteArray head, QByteArray body, const QString& apiPath)
{
    const Fault fault = take(apiPath);
    QPointer<QTcpSocket> client = connection->socket;
    const QByteArray request = head + body;
    // Counted before the fault is chosen, so a delayed request is pending during its wait too;
    // finish() in forward() counts it down.
    ++m_pending;
    switch (fault) {
    case Fault::none:
    case Fault::dropAnswer:
        forward(client, request, fault, -1);
        break;
    case Fault::cutBody:
        // A head of 120 bytes with a body of 41 is cut at 140.
        forward(client, request, fault, head.size() + body.size() / 2);
        break;
    case Fault::delay:
        // The delay is over by the time forward() runs, so it gets Fault::none. The guarded
        // pointer is null by then if the client's socket was deleted, and the request still goes
        // to the server.
        QTimer::singleShot(m_delay, this, [this, client, request] { forward(client, request, Fault::none, -1); });
        break;
    }
}

void FaultProxy::forward(QTcpSocket* clientSocket, QByteArray request, Fault fault, qsizetype cutAt)
{
    QPointer<QTcpSocket> client(clientSocket);
    auto* upstream = new QTcpSocket(this);
    // Shared because the handlers below run after forward() has returned.
    auto answer = std::make_shared<QByteArray>();
    auto done = std::make_shared<bool>(false);
    // Ends the request exactly once. An answer, an error and the cut's timer can each get here,
    // and a second pass would lower m_pending twice; the flag is set before abort() so that
    // signals it causes find it already set.
    const auto finish = [this, upstream, done] {
        if (*done)
            return;
        *done = true;
        --m_pending;
        upstream->abort();
        upstream->deleteLater();
    };
    connect(upstream, &QTcpSocket::connected, this, [this, upstream, request, cutAt, client, finish] {
        if (cutAt < 0) {
            upstream->write(request);
            return;
        }
        // Part of the body goes out, then both ends see the connection break.
        upstream->write(request.left(cutAt));
        // abort() discards unsent bytes, so the part is pushed out first and the break comes 50 ms
        // later.
        upstream->flush();
        QTimer::singleShot(50, this, [client, finish] {
            if (client)
                client->abort();
            finish();
        });
    });
    connect(upstream, &QTcpSocket::readyRead, this, [upstream, answer, client, fault, finish] {
        *answer += upstream->readAll();
        const qsizetype headEnd = answer->indexOf(kHeadEnd);
        if (headEnd < 0)
            return;
        const QByteArray head = answer->left(headEnd + kHeadEnd.size());
        // The end of an answer is known only from its Content-Length; until that many bytes are
        // in, nothing reaches the client.
        if (answer->size() < head.size() + contentLength(head))
            return;
        if (client) {
            if (fault == Fault::dropAnswer)
                client->abort();
            else
                client->write(*answer);
        }
        finish();
    });
    connect(upstream, &QTcpSocket::errorOccurred, this, [client, finish](QAbstractSocket::SocketError) {
        // The server went away before a whole answer: so does the client's.
        if (client)
            client->abort();
        finish();
    });
    upstream->connectToHost(QHostAddress::LocalHost, quint16(m_upstreamPort));
}
