/*
 * Runs an HTTP server on httplib and answers each request from queued scripts, registered routes
 * or the generic collections. Every call passes through dispatch(): convert() turns the httplib
 * request into a StandinRequest, the request is logged and its scripts are taken, a scripted delay
 * is waited out, and then one reply is chosen. The server's mutex guards routes, scripts, log and
 * handled keys, and it is held while a handler runs, so handlers run one at a time. A second mutex
 * serves only the delays, so that stop() can wake them. start() binds before it spawns the
 * listening thread, and stop() joins that thread.
 */
#include "tools/standin/standin_server.h"

#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_modules.h"
#include "tools/standin/standin_resources.h"

#include <httplib.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include <condition_variable>
#include <deque>
#include <thread>

namespace {

constexpr char kApiBase[] = "/api/v1";

// "/api/v1/brand" gives "/brand", with its leading slash, and "/api/v1" alone gives "/". The slash
// in the prefix test keeps "/api/v10/x" from being cut. Paths outside the base, such as "/health",
// come back unchanged; scripts and the request log use this form as their key.
QString apiPathOf(const QString& path)
{
    const QString base = QString::fromLatin1(kApiBase);
    if (path == base)
        return QStringLiteral("/");
    if (path.startsWith(base + u'/'))
        return path.mid(base.size());
    return path;
}

// The pattern is tested against the full path, base included, and its groups become the request's
// captures.
struct Route {
    QByteArray method;
    QRegularExpression pattern;
    StandinHandler handler;
};

// The request log keeps the newest requests only, each body cut to a size
// that still shows what was sent: a long-running demo or a test that posts
// large bodies does not grow without bound.
constexpr qsizetype kMaxRecords = 1000;
// Only the logged copy is cut; the handler still gets the whole body.
constexpr qsizetype kMaxRecordedBody = 64 * 1024;

// The API speaks JSON: a body other than a multipart form must parse as JSON,
// whatever type it names.
bool isMalformedJson(const httplib::Request& in, const QByteArray& body)
{
    // Multipart content has been split into form fields by convert(), so there is no JSON to
    // check; an empty body is accepted too.
    if (body.trimmed().isEmpty() || in.is_multipart_form_data())
        return false;
    QJsonParseError error{};
    QJsonDocument::fromJson(body, &error);
    return error.error != QJsonParseError::NoError;
}

// One queued entry, good for `remaining` requests. scriptNext() fills only the reply, delayNext()
// only the delay.
struct Script {
    int remaining = 0;
    std::optional<StandinReply> reply;
    std::optional<std::chrono::milliseconds> delay;
};

} // namespace

struct StandinServer::Impl {
    explicit Impl(StandinServer& owner) : owner(owner) {}

    StandinServer& owner;
    httplib::Server http;
    std::thread thread;
    // Searched in registration order: the first entry that fits both path and method answers.
    std::vector<Route> routes;
    // Replies and delays have separate queues per API path, so one request can take one of each:
    // be held up first and then get a scripted answer.
    std::map<QString, std::deque<Script>> replies;
    std::map<QString, std::deque<Script>> delays;
    QList<StandinRecord> records;
    // Keyed requests already handled: the key, what it was sent with, and
    // the first success answer, given again to every repeat.
    struct Handled {
        QByteArray method;
        QString apiPath;
        StandinReply reply;
    };
    // clearScripts() and clearRequests() leave these entries alone, so a key stays used after
    // either call.
    std::map<QByteArray, Handled> handled;
    std::function<void(const QString&)> logger;

    // Scripted delays wait here; stop() wakes them.
    std::mutex waitMutex;
    std::condition_variable wake;
    // Guarded by waitMutex; start() sets it back so that delays work again after a restart.
    bool stopping = false;

    // Uses up one turn of the oldest script for the path. With a count of 2 the first call leaves
    // 1 and the second removes the entry, so the next script comes to the front. The caller must
    // hold the server's mutex.
    static std::optional<Script> take(std::map<QString, std::deque<Script>>& scripts, const QString& path)
    {
        auto it = scripts.find(path);
        if (it == scripts.end() || it->second.empty())
            return std::nullopt;
        Script& front = it->second.front();
        // Copied first, because pop_front() destroys the entry that `front` refers to.
        Script taken = front;
        if (--front.remaining <= 0)
            it->second.pop_front();
        return taken;
    }

    // `tooLarge` is set for a body over kStandinMaxBodyBytes: it is read to
    // its end (so the connection stays in step) but not kept.
    StandinRequest convert(const httplib::Request& in, const httplib::ContentReader* reader, bool& tooLarge) const
    {
        StandinRequest out;
        out.method = QByteArray::fromStdString(in.method);
        out.path = QString::fromStdString(in.path);
        out.apiPath = apiPathOf(out.path);
        out.target = QByteArray::fromStdString(in.target);
        for (const auto& [name, value] : in.headers)
            out.headers.append({QByteArray::fromStdString(name), QByteArray::fromStdString(value)});
        // httplib fills this only for requests handled without a content reader; otherwise the
        // body is still unread and is collected below.
        out.body = QByteArray::fromStdString(in.body);
        // A declared length over the limit is known before a byte is kept.
        bool lengthKnown = false;
        // A missing or unreadable header leaves lengthKnown false, and the running count below
        // decides alone, as with a chunked body.
        const qint64 declared = QByteArray::fromStdString(in.get_header_value("Content-Length")).toLongLong(&lengthKnown);
        tooLarge = qsizetype(in.body.size()) > kStandinMaxBodyBytes || (lengthKnown && declared > kStandinMaxBodyBytes);
        qsizetype received = 0;
        // Tells whether the piece just received may be kept. Once the limit is passed the flag
        // stays set, so the piece that crosses it and all later ones are dropped.
        const auto counted = [&received, &tooLarge](size_t length) {
            received += qsizetype(length);
            tooLarge = tooLarge || received > kStandinMaxBodyBytes;
            return !tooLarge;
        };
        if (reader && in.is_multipart_form_data()) {
            // Text fields in the order they were sent.
            QList<std::pair<QString, QByteArray>> parts;
            (*reader)(
                [&parts](const httplib::MultipartFormData& part) {
                    // Each part header opens a new entry, and the data callback appends to the
                    // last one, since a part's content may arrive in several pieces.
                    parts.append({QString::fromStdString(part.name), QByteArray()});
                    return true;
                },
                [&parts, &counted](const char* data, size_t length) {
                    if (counted(length) && !parts.isEmpty())
                        parts.last().second.append(data, qsizetype(length));
                    return true;
                });
            if (!tooLarge) {
                for (const auto& [name, value] : parts)
                    out.formFields.append({name, QString::fromUtf8(value)});
            }
        } else if (reader) {
            (*reader)([&out, &counted](const char* data, size_t length) {
                if (counted(length))
                    out.body.append(data, qsizetype(length));
                // Returning false would make httplib abort the read.
                return true;
            });
        }
        // Drops the pieces that were kept before the limit was reached.
        if (tooLarge)
            out.body.clear();
        // Query in received order (httplib keeps a sorted multimap).
        const qsizetype mark = out.target.indexOf('?');
        if (mark >= 0) {
            for (const QByteArray& pair : out.target.mid(mark + 1).split('&')) {
                if (pair.isEmpty())
                    continue;
                const qsizetype eq = pair.indexOf('=');
                const auto decode = [](QByteArray bytes) {
                    // Plus signs become spaces before percent decoding, so an encoded plus
                    // survives: "a%2Bb+c" gives "a+b c".
                    return QUrl::fromPercentEncoding(bytes.replace('+', ' '));
                };
                // Splits at the first "=" only: "x=a=b" gives "x" and "a=b", while a bare "x" gets
                // an empty value.
                out.query.append({decode(eq < 0 ? pair : pair.left(eq)), decode(eq < 0 ? QByteArray() : pair.mid(eq + 1))});
            }
        }
        return out;
    }

    void dispatch(const httplib::Request& in, httplib::Response& res, const httplib::ContentReader* reader)
    {
        // Taken before convert() reads the body, so a slow upload does not shift the logged time.
        const auto received = std::chrono::steady_clock::now();
        bool tooLarge = false;
        StandinRequest request = convert(in, reader, tooLarge);
        std::optional<Script> delay;
        std::optional<Script> scripted;
        {
            std::scoped_lock lock(owner.m_mutex);
            // Makes room for the one about to be added: with 1000 held, one goes and the log is
            // back at 1000.
            if (records.size() >= kMaxRecords)
                records.remove(0, records.size() - kMaxRecords + 1);
            records.append({request.method, request.apiPath, request.target, request.headers,
                            request.body.left(kMaxRecordedBody), request.formFields, received});
            // Scripts are taken under the same lock as the log entry, so concurrent requests use
            // them up in logged order. The lock is released before the wait, which lets other
            // requests go on meanwhile.
            delay = take(delays, request.apiPath);
            scripted = take(replies, request.apiPath);
        }
        if (delay && delay->delay) {
            std::unique_lock lock(waitMutex);
            // Ends early once stopping is set; the request then still gets its normal reply.
            wake.wait_for(lock, *delay->delay, [this] { return stopping; });
        }
        StandinReply reply;
        // The order matters: an oversized body is refused even if a reply was scripted, and that
        // script is used up. A scripted reply comes before the JSON check and bypasses
        // routeOnce(), so it changes no data and is not remembered under an idempotency key.
        if (tooLarge) {
            reply = StandinReply::failure(413, QStringLiteral("حجم درخواست بیش از حد مجاز است"));
        } else if (scripted && scripted->reply) {
            reply = *scripted->reply;
        } else if (isMalformedJson(in, request.body)) {
            reply = StandinReply::failure(400, QStringLiteral("بدنه درخواست نامعتبر است"));
        } else {
            // Held through the whole handler, so looking up a key, running the handler and storing
            // its answer are one step. log() and the collections lock the same mutex again on this
            // thread, which is why it has to be recursive.
            std::scoped_lock lock(owner.m_mutex);
            reply = routeOnce(request);
        }
        res.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            res.set_header(name.toStdString(), value.toStdString());
        res.set_content(reply.body.toStdString(), reply.contentType.toStdString());
        owner.log(QStringLiteral("%1 %2 -> %3").arg(QString::fromLatin1(request.method), request.path).arg(reply.status));
    }

    // The idempotency key of a request that changes something: the
    // "Idempotency-Key" header, else the body's "idempotency_key"; none for
    // a GET or without a key.
    static QByteArray idempotencyKeyOf(const StandinRequest& request)
    {
        if (request.method == "GET")
            return {};
        // The header wins over the body field. A body value that is not a string reads as empty
        // and counts as no key.
        QByteArray key = request.header("Idempotency-Key").trimmed();
        if (key.isEmpty())
            key = request.json().value(QLatin1String("idempotency_key")).toString().toUtf8();
        return key;
    }

    // A keyed request seen before gets the first success answer again and
    // changes nothing; the same key on another request is refused. Only
    // successes are kept, so a refused or failed request may be sent again.
    StandinReply routeOnce(StandinRequest& request)
    {
        const QByteArray key = idempotencyKeyOf(request);
        if (key.isEmpty())
            return route(request);
        const auto seen = handled.find(key);
        if (seen != handled.end()) {
            // Method and path identify the request; the body is not compared, so a repeat with
            // another body also gets the first answer.
            if (seen->second.method != request.method || seen->second.apiPath != request.apiPath)
                return StandinReply::failure(422, QStringLiteral("کلید درخواست پیش‌تر برای درخواست دیگری به کار رفته است"));
            owner.log(QStringLiteral("repeat of %1 answered from the first").arg(QString::fromLatin1(key)));
            return seen->second.reply;
        }
        StandinReply reply = route(request);
        // A 201 is stored and replayed, a 422 is not, so a corrected request may reuse its key.
        if (reply.status >= 200 && reply.status <= 299)
            handled.insert_or_assign(key, Handled{request.method, request.apiPath, reply});
        return reply;
    }

    StandinReply route(StandinRequest& request)
    {
        bool pathKnown = false;
        for (const Route& r : routes) {
            const QRegularExpressionMatch match = r.pattern.match(request.path);
            if (!match.hasMatch())
                continue;
            pathKnown = true;
            // Keeps looking, since a later route may serve the same path with this method;
            // pathKnown remembers the match for the 405 below.
            if (r.method != request.method)
                continue;
            // The first captured text is the whole match, so it is skipped: a pattern ending in
            // "/x/([^/]+)" on "/x/7" leaves just "7".
            request.captures = match.capturedTexts().mid(1);
            return r.handler(request);
        }
        // Anything else under the API base is a generic collection's, except
        // another method on a route's path that is no collection or record.
        const bool underApi = request.path.startsWith(QString::fromLatin1(kApiBase) + u'/');
        if (underApi && (!pathKnown || owner.resources().holds(request.apiPath)))
            return owner.resources().handle(request);
        return pathKnown ? StandinReply::failure(405, QStringLiteral("Method not allowed"))
                         : StandinReply::failure(404, QStringLiteral("مسیر یافت نشد"));
    }
};

StandinServer::StandinServer() : m_impl(std::make_unique<Impl>(*this))
{
    auto& http = m_impl->http;
    // A delayed request occupies its worker while it waits, so the pool needs room to serve
    // others. httplib takes ownership of the queue.
    http.new_task_queue = [] { return new httplib::ThreadPool(32); };
    // Headers and body go out in separate writes; without this the body
    // would wait for the client's delayed acknowledgement.
    http.set_tcp_nodelay(true);
    // An idle kept-alive connection also holds a worker, so it is given up after two seconds.
    http.set_keep_alive_timeout(2);
    // Bodies the handlers read themselves are capped in convert(); this caps
    // the rest (GET) with a margin.
    http.set_payload_max_length(size_t(kStandinMaxBodyBytes) * 2);
    http.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { m_impl->dispatch(req, res, nullptr); });
    const httplib::Server::HandlerWithContentReader withBody =
        [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
            m_impl->dispatch(req, res, &reader);
        };
    http.Post(".*", withBody);
    http.Put(".*", withBody);
    http.Patch(".*", withBody);
    http.Delete(".*", withBody);

    // Registered raw because it lies outside the API base.
    rawRoute("GET", QStringLiteral("/health"),
             [](const StandinRequest&) { return StandinReply::json({{QStringLiteral("success"), true}}); });
    m_auth = &addModule(std::make_unique<StandinAuth>());
    // Must exist before the modules below are installed, as they declare their collections in it.
    m_resources = &addModule(std::make_unique<StandinResources>());
    installStandinModules(*this);
}

StandinServer::~StandinServer()
{
    // Destroying a std::thread that is still joinable would terminate the program.
    stop();
}

void StandinServer::route(const QByteArray& method, const QString& pattern, StandinHandler handler)
{
    rawRoute(method, QString::fromLatin1(kApiBase) + pattern, std::move(handler));
}

void StandinServer::rawRoute(const QByteArray& method, const QString& pattern, StandinHandler handler)
{
    std::scoped_lock lock(m_mutex);
    // Anchored, so the pattern must cover the whole path: "/health" does not match "/health/x".
    m_impl->routes.push_back(
        {method, QRegularExpression(QRegularExpression::anchoredPattern(pattern)), std::move(handler)});
}

bool StandinServer::start(const QString& host, int port)
{
    // On a running server the host and port given are ignored.
    if (isRunning())
        return true;
    auto& http = m_impl->http;
    const std::string address = host.toStdString();
    // Port 0 lets the system choose a free port. Binding happens on the caller's thread, so a
    // failure can be returned from here.
    m_port = port == 0 ? http.bind_to_any_port(address) : (http.bind_to_port(address, port) ? port : -1);
    if (m_port <= 0) {
        m_port = 0;
        return false;
    }
    {
        std::scoped_lock lock(m_impl->waitMutex);
        m_impl->stopping = false;
    }
    // listen_after_bind() blocks until the server is stopped, hence a thread of its own.
    m_impl->thread = std::thread([&http] { http.listen_after_bind(); });
    // stop() only works once the server runs.
    while (!http.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

// Delays are woken before the join, because the listening thread ends only after its workers have
// finished. For the same reason it must not be called from a handler. A second call finds nothing
// left to do.
void StandinServer::stop()
{
    {
        std::scoped_lock lock(m_impl->waitMutex);
        // Set under waitMutex, so a request about to wait either sees the flag or gets the
        // notification.
        m_impl->stopping = true;
    }
    m_impl->wake.notify_all();
    if (m_impl->http.is_running())
        m_impl->http.stop();
    if (m_impl->thread.joinable())
        m_impl->thread.join();
}

bool StandinServer::isRunning() const
{
    return m_impl->http.is_running();
}

QString StandinServer::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void StandinServer::setLogger(std::function<void(const QString&)> logger)
{
    std::scoped_lock lock(m_mutex);
    m_impl->logger = std::move(logger);
}

void StandinServer::log(const QString& line) const
{
    std::scoped_lock lock(m_mutex);
    // Runs with the mutex held: lines arrive one at a time, and a slow logger holds up other
    // requests.
    if (m_impl->logger)
        m_impl->logger(line);
}

void StandinServer::scriptNext(const QString& apiPath, int count, StandinReply reply)
{
    std::scoped_lock lock(m_mutex);
    // Queued behind earlier scripts for the path, which are used up first. The path is given
    // without the API base.
    m_impl->replies[apiPath].push_back({count, std::move(reply), std::nullopt});
}

void StandinServer::failNext(const QString& apiPath, int count, int status, const QJsonObject& body)
{
    scriptNext(apiPath, count, StandinReply::json(status, body));
}

void StandinServer::delayNext(const QString& apiPath, int count, std::chrono::milliseconds delay)
{
    std::scoped_lock lock(m_mutex);
    m_impl->delays[apiPath].push_back({count, std::nullopt, delay});
}

void StandinServer::refuseRefresh(int status, const QString& message)
{
    QJsonObject body{{QStringLiteral("success"), false}};
    if (!message.isEmpty())
        body.insert(QStringLiteral("message"), message);
    // Applies to one refresh only; the next one is answered normally unless more is queued.
    failNext(QStringLiteral("/auth/refresh-token"), 1, status, body);
}

// A request already waiting keeps its delay and reply, since it holds its own copies.
void StandinServer::clearScripts()
{
    std::scoped_lock lock(m_mutex);
    m_impl->replies.clear();
    m_impl->delays.clear();
}

// Gives a copy, oldest first; an empty path selects everything. The comparison is exact and leaves
// out the query string, which is found in the record's target.
QList<StandinRecord> StandinServer::requests(const QString& apiPath) const
{
    std::scoped_lock lock(m_mutex);
    if (apiPath.isEmpty())
        return m_impl->records;
    QList<StandinRecord> matching;
    for (const auto& record : m_impl->records) {
        if (record.apiPath == apiPath)
            matching.append(record);
    }
    return matching;
}

int StandinServer::requestCount(const QString& apiPath) const
{
    // Counts what the log still holds, so the result never exceeds kMaxRecords.
    return int(requests(apiPath).size());
}

void StandinServer::clearRequests()
{
    std::scoped_lock lock(m_mutex);
    m_impl->records.clear();
}
