/*
 * Runs the sign-in, logout and token renewal calls and keeps the tokens they yield in the token
 * store. The code requests return the server's answer and store nothing; the sign-in methods go
 * through signIn, which adds the device fields, posts, and lets saveTokensFromResponse decide the
 * result. A failed request leaves these methods as an exception, whereas logout swallows it and
 * refreshSession turns a RefreshFailure into an absent token.
 */
#include "core/net/session_service.h"

#include "core/i18n/language_notifier.h"
#include "core/net/api_client.h"
#include "core/net/api_error.h"
#include "core/net/token_refresher.h"
#include "core/net/token_store.h"
#include "core/state/app_container.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

const Provider<SessionService> sessionServiceProvider{[](AppContainer& c) {
    // The language is read at each request, so a change applies to the next one.
    std::weak_ptr<LanguageNotifier> language = c.get(selectedLanguageProvider);
    return makeShared<SessionService>(c.get(apiClientProvider), c.get(tokenStoreProvider),
                                      c.get(tokenRefresherProvider), [language] {
                                          // The weak pointer keeps this service from prolonging
                                          // the notifier's life. Once the notifier is gone, the
                                          // empty text makes language() fall back to "fa".
                                          const auto notifier = language.lock();
                                          return notifier ? notifier->state().value_or(QString()) : QString();
                                      });
}};

SessionService::SessionService(std::shared_ptr<ApiClient> client, std::shared_ptr<TokenStore> tokens,
                               std::shared_ptr<TokenRefresher> refresher, std::function<QString()> language,
                               QObject* parent)
    : QObject(parent), m_client(std::move(client)), m_tokens(std::move(tokens)), m_refresher(std::move(refresher)),
      m_language(std::move(language))
{
}

SessionService::~SessionService() = default;

QString SessionService::language() const
{
    const QString code = m_language ? m_language() : QString();
    return code.isEmpty() ? QStringLiteral("fa") : code;
}

QCoro::Task<JsonFields> SessionService::deviceFields()
{
    const auto tokens = m_tokens;
    const QString id = co_await tokens->readOrCreateDeviceId();
    // The default covers only an absent type; a stored empty one is sent as it is.
    const QString type = (co_await tokens->readDeviceType()).value_or(QStringLiteral("desktop"));
    co_return JsonFields{{QStringLiteral("device_id"), id}, {QStringLiteral("device_type"), type}};
}

QCoro::Task<ApiResponse> SessionService::sendCodeRequest(QString path, QString phone)
{
    const auto client = m_client;
    // language() is read before the first co_await, and the rest works on locals, so the request
    // can finish even if the service is destroyed meanwhile.
    JsonFields body{{QStringLiteral("phone"), phone}, {QStringLiteral("language"), language()}};
    body += co_await deviceFields();
    co_return co_await client->post(path, body);
}

QCoro::Task<ApiResponse> SessionService::sendOtp(QString phone)
{
    return sendCodeRequest(QStringLiteral("/auth/send-otp"), phone);
}

QCoro::Task<ApiResponse> SessionService::loginOtp(QString phone)
{
    return sendCodeRequest(QStringLiteral("/auth/login-otp"), phone);
}

QCoro::Task<bool> SessionService::signIn(QString path, JsonFields body)
{
    const QPointer<SessionService> self(this);
    const auto client = m_client;
    body += co_await deviceFields();
    ApiResponse response = co_await client->post(path, body);
    // Saving needs the service's members, so an answer that arrives after the service was
    // destroyed is dropped: no token is stored and the sign-in reports false.
    if (!self)
        co_return false;
    co_return co_await saveTokensFromResponse(std::move(response));
}

QCoro::Task<bool> SessionService::verifyOtp(QString phone, QString code)
{
    return signIn(QStringLiteral("/auth/verify-otp"), {{QStringLiteral("phone"), phone},
                                                        {QStringLiteral("code"), code},
                                                        {QStringLiteral("language"), language()}});
}

QCoro::Task<bool> SessionService::verifyLoginOtp(QString phone, QString code)
{
    return signIn(QStringLiteral("/auth/verify-login-otp"), {{QStringLiteral("phone"), phone},
                                                              {QStringLiteral("code"), code},
                                                              {QStringLiteral("language"), language()}});
}

QCoro::Task<bool> SessionService::loginWithPassword(QString phone, QString password)
{
    // Unlike the two code sign-ins, this body carries no language.
    return signIn(QStringLiteral("/auth/login-with-password"),
                  {{QStringLiteral("phone"), phone}, {QStringLiteral("password"), password}});
}

QCoro::Task<bool> SessionService::saveTokensFromResponse(ApiResponse response)
{
    const auto tokens = m_tokens;
    const QJsonObject body = response.object();
    // An answer with status 200 can still be a refusal, so "success" must be the JSON value true.
    // Both this check and the one for an empty access token come before the first write, so a
    // rejected answer leaves the stored tokens as they were.
    if (response.status != 200 || !response.body.isObject() || body.value(QLatin1String("success")) != QJsonValue(true))
        co_return false;
    const QString access = jsonText(body.value(QLatin1String("accessToken")));
    if (access.isEmpty())
        co_return false;
    const QString refresh = jsonText(body.value(QLatin1String("refreshToken")));
    co_await tokens->writeAccessToken(access);
    // An answer without a refresh token is still a sign-in; the refresh token stored earlier, if
    // there is one, stays in place.
    if (!refresh.isEmpty())
        co_await tokens->writeRefreshToken(refresh);
    co_return true;
}

QCoro::Task<void> SessionService::logout()
{
    const auto tokens = m_tokens;
    const auto client = m_client;
    RequestOptions options;
    options.sendTimeout = m_logoutTimeout;
    options.receiveTimeout = m_logoutTimeout;
    // Collecting the device fields is inside the try as well, so a failure there cannot skip the
    // clearing below.
    try {
        JsonFields body{{QStringLiteral("language"), language()}};
        body += co_await deviceFields();
        co_await client->post(QStringLiteral("/auth/logout"), body, options);
    } catch (...) {
        // Whatever the server does, the session ends on this computer.
    }
    // Must come after the request: AuthInterceptor takes the bearer token from the store, so
    // clearing first would send the logout without it.
    co_await tokens->clear();
}

QCoro::Task<std::optional<QString>> SessionService::readAccessToken()
{
    co_return co_await m_tokens->readAccessToken();
}

QCoro::Task<std::optional<QString>> SessionService::refreshSession()
{
    const auto refresher = m_refresher;
    // An expired session and a renewal that failed for another reason both give nullopt, so the
    // caller cannot tell them apart; other exception types pass through.
    try {
        co_return co_await refresher->refresh();
    } catch (const RefreshFailure&) {
    }
    co_return std::nullopt;
}

// Looks only at the "exp" of the middle part. Whatever cannot be read counts as expired, so false
// means that a readable expiry time lies far enough ahead.
bool SessionService::isTokenExpired(const QString& token, const QDateTime& now)
{
    const QStringList parts = token.split(u'.');
    if (parts.size() != 3)
        return true;
    // Without the abort flag Qt skips characters outside the alphabet and decodes the rest, and a
    // damaged part could pass as a different payload.
    const auto decoded = QByteArray::fromBase64Encoding(
        parts[1].toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return true;
    // Malformed UTF-8 is an error, not a replacement character.
    const QByteArray& bytes = *decoded;
    const QString text = QString::fromUtf8(bytes);
    // Decoding replaces a bad sequence with another character, so encoding the text again then
    // gives different bytes.
    if (text.toUtf8() != bytes)
        return true;
    QJsonParseError error{};
    const QJsonDocument payload = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !payload.isObject())
        return true;
    const QJsonValue exp = payload.object().value(QLatin1String("exp"));
    if (!exp.isDouble())
        return true;
    const double seconds = exp.toDouble();
    constexpr qint64 limit = qint64(1) << 53;
    // toInteger returns its default for a number that is not whole, so 1700000000.5 comes back as
    // limit and is treated as expired. An "exp" of exactly 2^53 is treated the same way.
    const qint64 whole = exp.toInteger(limit);
    if (whole == limit || double(whole) != seconds)
        return true;
    // "exp" is in seconds and the clock in milliseconds. The token counts as expired 30 seconds
    // early: with exp 1000 it is still valid at 970000 ms and expired from 970001 ms on.
    return now.toMSecsSinceEpoch() > (whole - 30) * 1000;
}
