/*
 * Trades the stored refresh token for a new access token and separates failures that end the
 * session from those that leave the tokens in place. Callers go through m_flight into
 * refreshOnce(), which reads the token and device fields from the store, posts them, and stores
 * the answer before returning it. When the server refuses the token, the store decides between
 * clearing the session and using tokens renewed elsewhere.
 */
#include "core/net/token_refresher.h"

#include "core/net/api_client.h"
#include "core/net/api_error.h"
#include "core/net/token_store.h"
#include "core/state/app_container.h"

const Provider<TokenRefresher> tokenRefresherProvider{[](AppContainer& c) {
    // The refresh client: the same options as the main client, no interceptor.
    auto client = makeShared<ApiClient>(c.read(apiOptionsProvider));
    return makeShared<TokenRefresher>(c.get(tokenStoreProvider), std::move(client),
                                      c.read(defaultRequestHeadersProvider));
}};

// m_what is built from m_message, not from the parameter, which has been moved from by then; this
// relies on m_message being declared before m_what. Keeping the UTF-8 bytes in the object keeps
// the pointer from what() valid as long as the exception lives.
RefreshFailure::RefreshFailure(bool sessionExpired, QString message, ClientErrorKind kind)
    : m_sessionExpired(sessionExpired), m_message(std::move(message)), m_kind(kind), m_what(m_message.toUtf8())
{
}

TokenRefresher::TokenRefresher(std::shared_ptr<TokenStore> tokens, std::shared_ptr<ApiClient> client,
                               HeaderList defaultHeaders, QObject* parent)
    : QObject(parent), m_tokens(std::move(tokens)), m_client(std::move(client)),
      m_defaultHeaders(std::move(defaultHeaders))
{
}

TokenRefresher::~TokenRefresher() = default;

QCoro::Task<QString> TokenRefresher::refresh()
{
    co_return co_await m_flight.run([this] { return refreshOnce(); });
}

namespace {

QString bodyMessage(const QJsonValue& body)
{
    if (!body.isObject())
        return {};
    const QJsonValue message = body.toObject().value(QLatin1String("message"));
    return message.isString() ? message.toString() : QString();
}

} // namespace

QCoro::Task<QString> TokenRefresher::refreshOnce()
{
    // Keep the token store and the client alive for the whole renewal.
    const auto tokens = m_tokens;
    const auto client = m_client;
    RequestOptions options;
    options.headers = m_defaultHeaders;

    const std::optional<QString> refreshToken = co_await tokens->readRefreshToken();
    // Without a refresh token there is nothing to send, so this ends as an expired session before
    // any request.
    if (!refreshToken || refreshToken->isEmpty())
        throw RefreshFailure(true, ApiTexts::sessionExpired);
    const QString deviceId = co_await tokens->readOrCreateDeviceId();
    const QString deviceType = (co_await tokens->readDeviceType()).value_or(QStringLiteral("desktop"));

    const JsonFields body{{QStringLiteral("refreshToken"), *refreshToken},
                          {QStringLiteral("device_id"), deviceId},
                          {QStringLiteral("device_type"), deviceType}};

    // C++ forbids co_await inside a catch handler, and the refusal path below has to await the
    // store, so the error is copied out first. After the block exactly one of the two is set;
    // exceptions other than ApiError pass straight through.
    std::optional<ApiResponse> response;
    std::optional<ApiError> failure;
    try {
        response = co_await client->post(QStringLiteral("/auth/refresh-token"), body, options);
    } catch (const ApiError& error) {
        failure = error;
    }

    if (response) {
        const QJsonObject answer = response->object();
        // The comparison is strict: a "success" of 1 or "true" as text is refused like a missing
        // one, and the stored tokens stay.
        if (!response->body.isObject() || answer.value(QLatin1String("success")) != QJsonValue(true))
            throw RefreshFailure(false, ApiTexts::invalidAnswer);
        const QString access = jsonText(answer.value(QLatin1String("accessToken")));
        const QString renewed = jsonText(answer.value(QLatin1String("refreshToken")));
        if (access.isEmpty())
            throw RefreshFailure(false, ApiTexts::invalidAnswer);
        // The access token goes first: clearUnlessRenewed() in another process takes a changed
        // refresh token as the sign of a renewal and then reads the access token, so the reverse
        // order could hand it the old one.
        co_await tokens->writeAccessToken(access);
        if (!renewed.isEmpty())
            co_await tokens->writeRefreshToken(renewed);
        co_return access;
    }

    // A failure without a status counts as 0 and falls through to the last throw, as does a 500;
    // both keep the tokens and pass on the kind of failure.
    const int status = failure->status.value_or(0);
    if (status == 400 || status == 401 || status == 403) {
        // Another process of this user may have renewed with the same refresh
        // token first: its new tokens are kept and used.
        if (const std::optional<QString> renewedElsewhere = co_await tokens->clearUnlessRenewed(*refreshToken))
            co_return *renewedElsewhere;
        const QString message = bodyMessage(failure->responseBody());
        throw RefreshFailure(true, message.isEmpty() ? ApiTexts::sessionExpired : message);
    }
    if (status == 429) {
        const QString message = bodyMessage(failure->responseBody());
        throw RefreshFailure(false, message.isEmpty() ? ApiTexts::tooManyRequests : message);
    }
    throw RefreshFailure(false, ApiTexts::connectionFailed, failure->kind);
}
