#pragma once

#include "tools/standin/standin_http.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class StandinServer;
class StandinAuth;
class StandinResources;

// The largest request body the server keeps; a larger one is read to its end,
// dropped, and answered with 413.
inline constexpr qsizetype kStandinMaxBodyBytes = 8 * 1024 * 1024;

using StandinHandler = std::function<StandinReply(const StandinRequest&)>;

// One subsystem's part of the stand-in: its seed data and its routes.
class StandinModule {
public:
    virtual ~StandinModule() = default;
    virtual void install(StandinServer& server) = 0;
};

// The local stand-in of the vendor's API server: cpp-httplib on its own
// threads, in-memory data, every endpoint of the landed subsystems under
// "/api/v1". Tests start it in-process on port 0 and script faults; the
// zorvel-standin executable serves the demo.
//
// Handlers run on the server's threads one at a time, holding `mutex()`;
// anything that touches module data from outside (tests) takes it too (the
// module methods do). It is recursive, so a handler may call them.
class StandinServer {
public:
    StandinServer();
    ~StandinServer();
    StandinServer(const StandinServer&) = delete;
    StandinServer& operator=(const StandinServer&) = delete;

    // --- routes (add them before start) ---
    // `pattern` is a regular expression over the whole path after "/api/v1"
    // (e.g. "/invoice/([^/]+)"); its groups arrive as request captures.
    void route(const QByteArray& method, const QString& pattern, StandinHandler handler);
    // The same for a path outside "/api/v1" (pattern over the whole path).
    void rawRoute(const QByteArray& method, const QString& pattern, StandinHandler handler);

    template <typename M>
    M& addModule(std::unique_ptr<M> module)
    {
        M& ref = *module;
        m_modules.push_back(std::move(module));
        ref.install(*this);
        return ref;
    }
    // The installed module of type M, or null.
    template <typename M>
    M* module() const
    {
        for (const auto& module : m_modules)
            if (auto* found = dynamic_cast<M*>(module.get()))
                return found;
        return nullptr;
    }
    StandinAuth& auth() const { return *m_auth; }
    // Generic REST collections: they answer every path under "/api/v1" that
    // no registered route matches (routes always win).
    StandinResources& resources() const { return *m_resources; }

    // --- running ---
    // Listens on host:port (0 = any free port) on a thread of its own; false
    // when the address cannot be bound.
    bool start(const QString& host = QStringLiteral("127.0.0.1"), int port = 0);
    // Stops listening and ends the server's threads (scripted delays end at once).
    void stop();
    bool isRunning() const;
    int port() const { return m_port; }
    // "http://127.0.0.1:<port>", what ZORVEL_API_ORIGIN takes.
    QString origin() const;

    // Console lines (sign-in codes, one line per request): none by default.
    void setLogger(std::function<void(const QString&)> logger);
    void log(const QString& line) const;

    // --- scripting for tests (paths as after "/api/v1") ---
    // The next `count` requests of `apiPath` get `reply` instead of the route's.
    void scriptNext(const QString& apiPath, int count, StandinReply reply);
    // ... a failure with `status` and `body` ({"message": ...} or anything).
    void failNext(const QString& apiPath, int count, int status, const QJsonObject& body = {});
    // The next `count` requests of `apiPath` are answered only after `delay`.
    void delayNext(const QString& apiPath, int count, std::chrono::milliseconds delay);
    // The next refresh is refused with `status` and (when given) a message.
    void refuseRefresh(int status = 401, const QString& message = {});
    // Removes every script.
    void clearScripts();

    // The requests received (all, or those of one path), oldest first: the
    // newest 1000, each body cut to its first 64 KiB.
    QList<StandinRecord> requests(const QString& apiPath = {}) const;
    int requestCount(const QString& apiPath) const;
    void clearRequests();

    std::recursive_mutex& mutex() const { return m_mutex; }

private:
    struct Impl;
    friend struct Impl;

    std::unique_ptr<Impl> m_impl;
    std::vector<std::unique_ptr<StandinModule>> m_modules;
    StandinAuth* m_auth = nullptr;
    StandinResources* m_resources = nullptr;
    int m_port = 0;
    mutable std::recursive_mutex m_mutex;
};
