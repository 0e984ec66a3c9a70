/*
 * Turns the arguments of each operation into a complete ApiRequest and carries it through the
 * interceptor's request hook, the exchange and, when that fails, the interceptor's error hook. The
 * options given at construction supply the base URL, the base headers and any time-out a request
 * leaves unset. Requests share one network manager, whose replies the destructor cancels. The
 * interceptor has to be set before the first request, because without one a request goes out as
 * prepared and its error reaches the caller directly.
 */
#include "core/net/api_client.h"

#include "core/net/auth_interceptor.h"
#include "core/net/http_exchange.h"
#include "core/net/idempotent_send.h"
#include "core/net/token_refresher.h"
#include "core/net/token_store.h"
#include "core/state/app_container.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

const Provider<ApiClient> apiClientProvider{[](AppContainer& c) {
    auto client = makeShared<ApiClient>(c.read(apiOptionsProvider));
    // The interceptor gets a plain pointer because the client owns it; a shared pointer kept there
    // would hold the client alive through its own member.
    client->setInterceptor(std::make_unique<AuthInterceptor>(client.get(), c.get(tokenStoreProvider),
                                                             c.get(tokenRefresherProvider),
                                                             c.read(defaultRequestHeadersProvider)));
    return client;
}};

ApiClient::ApiClient(ApiClientOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_network(new QNetworkAccessManager(this))
{
    prepareNetworkManager(m_network);
}

ApiClient::~ApiClient()
{
    // Requests still on their way end here with a cancel (ApiError of kind
    // Cancelled): the code awaiting them resumes now, while this client and its
    // manager still exist, instead of waiting forever on replies the manager
    // is about to delete (their coroutine frames would never be freed).
    // Code that resumes may send again; those requests end the same way.
    bool aborted = true;
    // Round one cancels what is running and the next one what resumed code has sent since. The
    // limit of eight keeps code that sends again after every cancel from holding the destructor
    // forever.
    for (int round = 0; aborted && round < 8; ++round) {
        aborted = false;
        const auto replies = m_network->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
        for (QNetworkReply* reply : replies) {
            // A finished reply can still be a child of the manager; counting it would keep the
            // rounds going with nothing left to cancel.
            if (reply->isRunning()) {
                reply->abort();
                aborted = true;
            }
        }
    }
}

// Destroys the interceptor held before, so call this while no request is suspended in one of its
// hooks.
void ApiClient::setInterceptor(std::unique_ptr<ApiInterceptor> interceptor)
{
    m_interceptor = std::move(interceptor);
}

// Not a coroutine itself: the request is built before this returns and moves into send() by value,
// so nothing refers to these parameters while the exchange runs.
QCoro::Task<ApiResponse> ApiClient::get(QString path, QueryParams query, RequestOptions options)
{
    return send(prepare("GET", path, {}, query, options));
}

QCoro::Task<ApiResponse> ApiClient::post(QString path, ApiBody body, RequestOptions options)
{
    return send(prepare("POST", path, body, {}, options));
}

QCoro::Task<ApiResponse> ApiClient::put(QString path, ApiBody body, RequestOptions options)
{
    return send(prepare("PUT", path, body, {}, options));
}

QCoro::Task<ApiResponse> ApiClient::patch(QString path, ApiBody body, RequestOptions options)
{
    return send(prepare("PATCH", path, body, {}, options));
}

QCoro::Task<ApiResponse> ApiClient::del(QString path, QueryParams query, RequestOptions options)
{
    return send(prepare("DELETE", path, {}, query, options));
}

QCoro::Task<ApiResponse> ApiClient::request(QByteArray method, QString path, ApiBody body, QueryParams query,
                                            RequestOptions options)
{
    // The other operations pass upper-case names already; here "patch" becomes "PATCH".
    return send(prepare(method.toUpper(), path, body, query, options));
}

ApiRequest ApiClient::prepare(QByteArray method, const QString& path, const ApiBody& body, const QueryParams& query,
                              const RequestOptions& options) const
{
    ApiRequest request;
    request.method = std::move(method);
    request.path = path;
    request.url = buildRequestUrl(m_options.baseUrl, path, query);
    request.headers = m_options.headers;
    const ApiBody::Encoded encoded = body.encode();
    request.payload = encoded.bytes;
    // A form carries its boundary in its content type, whatever the caller named.
    if (body.isForm())
        setHeader(request.headers, "Content-Type", encoded.contentType);
    else if (options.contentType)
        setHeader(request.headers, "Content-Type", *options.contentType);
    // Order decides which value wins, since setHeader() replaces: a header given here overrides a
    // base header of the same name, and the idempotency key set below overrides one given here.
    for (const auto& [name, value] : options.headers)
        setHeader(request.headers, name, value);
    // Time-outs are copied unresolved; send() fills the unset ones, after the request hook has had
    // its chance to change them.
    request.connectTimeout = options.connectTimeout;
    request.sendTimeout = options.sendTimeout;
    request.receiveTimeout = options.receiveTimeout;
    request.responseType = options.responseType;
    if (options.idempotencyKey) {
        setHeader(request.headers, kIdempotencyHeader, *options.idempotencyKey);
        request.sendOnce = true;
    }
    return request;
}

QCoro::Task<ApiResponse> ApiClient::send(ApiRequest request)
{
    if (m_interceptor) {
        // The client can be destroyed while the hook is suspended, so this guard must be tested
        // before any member is touched again.
        const QPointer<ApiClient> self(this);
        request = co_await m_interceptor->onRequest(std::move(request));
        if (!self)
            throw ApiError::noAnswer(ClientErrorKind::Cancelled, ApiTexts::connectionFailed);
    }
    ExchangeTimeouts timeouts;
    timeouts.connect = request.connectTimeout.value_or(m_options.connectTimeout);
    // Unlike the other two, the send time-out may be unset in both places and then stays empty.
    timeouts.send = request.sendTimeout ? request.sendTimeout : m_options.sendTimeout;
    timeouts.receive = request.receiveTimeout.value_or(m_options.receiveTimeout);
    // C++ forbids co_await inside a catch block, so the error is carried out of it before the
    // error hook is awaited.
    std::optional<ApiError> failure;
    try {
        co_return co_await performExchange(m_network, request, timeouts);
    } catch (const ApiError& error) {
        failure = error;
    }
    if (!m_interceptor)
        throw *failure;
    // The hook receives the request as onRequest() left it, and its response, if it returns one,
    // becomes the result of the original call.
    co_return co_await m_interceptor->onError(std::move(request), std::move(*failure));
}
