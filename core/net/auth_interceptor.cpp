#include "core/net/auth_interceptor.h"

#include "core/net/token_refresher.h"
#include "core/net/token_store.h"

#include <QJsonObject>
#include <QPointer>

bool isAuthPath(const QString& path)
{
    static const char* const paths[] = {"/auth/send-otp",          "/auth/verify-otp",
                                        "/auth/login-otp",         "/auth/verify-login-otp",
                                        "/auth/login-with-password", "/auth/refresh-token"};
    for (const char* p : paths) {
        if (path.endsWith(QLatin1String(p)))
            return true;
    }
    return false;
}

AuthInterceptor::AuthInterceptor(ApiClient* client, std::shared_ptr<TokenStore> tokens,
                                 std::shared_ptr<TokenRefresher> refresher, HeaderList defaultHeaders)
    : m_client(client), m_tokens(std::move(tokens)), m_refresher(std::move(refresher)),
      m_defaultHeaders(std::move(defaultHeaders))
{
}

QCoro::Task<ApiRequest> AuthInterceptor::onRequest(ApiRequest request)
{
    const HeaderList defaults = m_defaultHeaders;
    const std::optional<QString> token = co_await m_tokens->readAccessToken();
    if (token && !token->isEmpty())
        setHeader(request.headers, "Authorization", "Bearer " + token->toUtf8());
    for (const auto& [name, value] : defaults)
        setHeader(request.headers, name, value);
    co_return request;
}

namespace {

bool isTokenRefused(const ApiError& error)
{
    if (error.status == 401)
        return true;
    const QJsonValue body = error.responseBody();
    return error.serverAnswered() && body.isObject()
        && body.toObject().value(QLatin1String("code")) == QJsonValue(QStringLiteral("TOKEN_INVALID"));
}

} // namespace

QCoro::Task<ApiResponse> AuthInterceptor::onError(ApiRequest request, ApiError error)
{
    if (!isTokenRefused(error) || request.isRetry || isAuthPath(request.path))
        throw rejectWithMessage(request, error.status, apiErrorText(error.responseBody(), error.status), &error);

    // Everything this step needs is held here: the interceptor goes away with
    // its client, which may happen while the renewal runs.
    const auto tokens = m_tokens;
    const auto refresher = m_refresher;
    const QPointer<ApiClient> client(m_client);

    std::optional<RefreshFailure> refreshFailure;
    try {
        const std::optional<QByteArray> sent = headerValue(request.headers, "Authorization");
        const std::optional<QString> stored = co_await tokens->readAccessToken();
        QString token;
        // Renew only when the request failed with the token stored now; a
        // request that failed with an older one repeats with the newer token.
        if (!stored || stored->isEmpty() || sent == "Bearer " + stored->toUtf8())
            token = co_await refresher->refresh();
        else
            token = *stored;
        if (client)
            co_return co_await retryWithNewToken(client, request, token);
    } catch (const RefreshFailure& failure) {
        refreshFailure = failure;
    }
    if (!refreshFailure) // the client is gone: nothing can repeat the request
        throw rejectWithMessage(request, error.status, apiErrorText(error.responseBody(), error.status), &error);
    throw rejectWithMessage(request, refreshFailure->sessionExpired() ? 401 : 503, refreshFailure->message(), nullptr,
                            refreshFailure->kind());
}

QCoro::Task<ApiResponse> AuthInterceptor::retryWithNewToken(ApiClient* client, ApiRequest request, QString token)
{
    setHeader(request.headers, "Authorization", "Bearer " + token.toUtf8());
    request.isRetry = true;
    // It passes the request hook again, which puts the token stored by then
    // on it; its failure passes the error hook as a repeat and is final.
    co_return co_await client->send(std::move(request));
}

ApiError AuthInterceptor::rejectWithMessage(const ApiRequest& request, std::optional<int> status, const QString& text,
                                            const ApiError* response, ClientErrorKind kind)
{
    ApiError error = response
        ? ApiError(response->kind, text, response->status, response->responseBody(), response->serverAnswered())
        : ApiError(kind, text, status, QJsonObject{{QStringLiteral("message"), text}}, false);
    error.setRequest(request.method, request.path);
    return error;
}
