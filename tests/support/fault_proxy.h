#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <chrono>
#include <deque>

class QTcpSocket;

// An HTTP/1.1 proxy on loopback between the program's client and a server
// (the stand-in), that breaks chosen requests the way a bad network does:
// - dropAnswer: the request reaches the server, which handles it; its answer
//   is thrown away and the client's connection closed;
// - cutBody: the headers and half of the body reach the server, then both
//   connections are closed (the server never handles it);
// - delay: the request reaches the server only after the delay (10 s unless
//   set), also when the client gave up waiting meanwhile.
// Everything else passes unchanged. Each request goes to the server on a
// connection of its own.
class FaultProxy : public QObject {
    Q_OBJECT
public:
    enum class Fault { none, dropAnswer, cutBody, delay };

    // `upstreamPort`: the server's port on 127.0.0.1.
    explicit FaultProxy(int upstreamPort, QObject* parent = nullptr);
    ~FaultProxy() override;

    // "http://127.0.0.1:<port>": where the client is pointed.
    QString origin() const;
    // The next `count` requests of `apiPath` (the path after "/api/v1",
    // without the query) get `fault`.
    void failNext(const QString& apiPath, int count, Fault fault);
    void setDelay(std::chrono::milliseconds delay) { m_delay = delay; }
    // Requests received whose forwarding has not ended (a delayed one waits).
    int pending() const { return m_pending; }
    // Faults applied so far.
    int faultsApplied() const { return m_applied; }

private:
    struct Connection;
    void accept();
    void readFrom(Connection* connection);
    void handle(Connection* connection, QByteArray head, QByteArray body, const QString& apiPath);
    void forward(QTcpSocket* client, QByteArray request, Fault fault, qsizetype cutAt);
    Fault take(const QString& apiPath);

    QTcpServer m_server;
    int m_upstreamPort;
    std::chrono::milliseconds m_delay{10000};
    QHash<QString, std::deque<Fault>> m_faults;
    int m_pending = 0;
    int m_applied = 0;
};
