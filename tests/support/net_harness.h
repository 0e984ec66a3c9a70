#pragma once

#include "core/net/api_client.h"
#include "core/net/api_options.h"
#include "core/net/token_store.h"
#include "platform/fakes/fake_secure_storage.h"
#include "tests/support/test_app.h"
#include "tests/support/test_async.h"
#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_server.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QTcpServer>
#include <QtTest>

#include <functional>
#include <memory>

// Runs a task to its end in a nested event loop (tests only) and gives its
// result or rethrows its failure.
template <typename T>
T await(QCoro::Task<T>&& task)
{
    return TestAsync::await(std::move(task));
}

// The ApiError a task ends with; fails the test when it succeeds or throws
// something else.
template <typename T>
std::optional<ApiError> awaitError(QCoro::Task<T>&& task)
{
    try {
        await(std::move(task));
    } catch (const ApiError& error) {
        return error;
    } catch (const std::exception& other) {
        qWarning() << "unexpected exception:" << other.what();
        return std::nullopt;
    }
    qWarning() << "the request succeeded";
    return std::nullopt;
}

// A fresh app container over fake platform services whose API clients talk
// to `origin` with short time-outs.
struct NetApp {
    explicit NetApp(const QString& origin, std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
    ~NetApp();

    AppContainer& container() { return *app.container; }
    ApiClient& client() { return app.container->read(apiClientProvider); }
    TokenStore& tokens() { return app.container->read(tokenStoreProvider); }
    FakeSecureStorage& storage() { return *app.fakes.secureStorage; }

    void storeTokens(const std::optional<QString>& access, const std::optional<QString>& refresh);
    std::optional<QString> stored(const QString& key)
    {
        const auto it = storage().values.constFind(key);
        return it == storage().values.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }

    TestApp app;
};

// A local port that refuses connections.
int closedPort();

// The decoded query of the last GET of `apiPath` the stand-in received, in order.
QList<std::pair<QString, QString>> lastGetQuery(const StandinServer& server, const QString& apiPath);

// A server that accepts connections and never answers.
class SilentServer {
public:
    SilentServer();
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
    QList<QTcpSocket*> m_sockets;
};

// A server that keeps the head of each request exactly as it arrived and
// answers 200 {}. (The stand-in's HTTP library drops headers with empty values.)
class CaptureServer {
public:
    CaptureServer();
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    const QList<QByteArray>& heads() const { return m_heads; }
    // A header of a request head as sent; nothing when absent.
    static std::optional<QByteArray> header(const QByteArray& head, const QByteArray& name);

private:
    QTcpServer m_server;
    QList<QByteArray> m_heads;
};

// A server whose accept queue is full: connecting to it never completes.
class UnreachableServer {
public:
    UnreachableServer();
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    bool isFull() const { return m_full; }

private:
    QTcpServer m_server;
    QTcpSocket m_filler;
    bool m_full = false;
};
