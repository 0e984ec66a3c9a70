#pragma once

#include "core/net/api_request.h"
#include "core/state/provider.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class ApiClient;
class TokenRefresher;
class TokenStore;

// The sign-in requests of the API and the session's tokens: code by phone
// (registration and login), login by password, storage of the tokens after a
// successful sign-in, renewal at start-up and logout. Screens decide what to
// show. UI thread only.
class SessionService : public QObject {
    Q_OBJECT
public:
    // `language` gives the selected interface language, or "" when none is
    // chosen ("fa" is sent then); it is read at each request.
    SessionService(std::shared_ptr<ApiClient> client, std::shared_ptr<TokenStore> tokens,
                   std::shared_ptr<TokenRefresher> refresher, std::function<QString()> language,
                   QObject* parent = nullptr);
    ~SessionService() override;

    // The language code sent with the sign-in requests.
    QString language() const;

    // POST /auth/send-otp and /auth/login-otp: the server's response; a
    // failure throws ApiError.
    QCoro::Task<ApiResponse> sendOtp(QString phone);
    QCoro::Task<ApiResponse> loginOtp(QString phone);
    // POST /auth/verify-otp, /auth/verify-login-otp, /auth/login-with-password:
    // true when the answer held a session (then stored); a non-2xx answer or
    // no answer throws ApiError.
    QCoro::Task<bool> verifyOtp(QString phone, QString code);
    QCoro::Task<bool> verifyLoginOtp(QString phone, QString code);
    QCoro::Task<bool> loginWithPassword(QString phone, QString password);
    // POST /auth/logout (its outcome ignored), then both tokens are deleted.
    // Only a storage failure is reported.
    QCoro::Task<void> logout();

    QCoro::Task<std::optional<QString>> readAccessToken();
    // A new access token, or none when the renewal failed.
    QCoro::Task<std::optional<QString>> refreshSession();
    // Stores the tokens of a sign-in answer: true only for status 200, an
    // object body with "success" true and a non-empty "accessToken"; the
    // "refreshToken" is stored only when it is not empty.
    QCoro::Task<bool> saveTokensFromResponse(ApiResponse response);
    // {"device_id": ..., "device_type": ... or "desktop"}.
    QCoro::Task<JsonFields> deviceFields();

    // A token is expired unless it has three dot-separated parts whose middle
    // one is base64url JSON holding an integer "exp" more than 30 s after `now`.
    static bool isTokenExpired(const QString& token, const QDateTime& now = QDateTime::currentDateTimeUtc());

    // Logout's send and receive time-outs (5 s); tests shorten them.
    void setLogoutTimeout(std::chrono::milliseconds timeout) { m_logoutTimeout = timeout; }

private:
    QCoro::Task<ApiResponse> sendCodeRequest(QString path, QString phone);
    QCoro::Task<bool> signIn(QString path, JsonFields body);

    std::shared_ptr<ApiClient> m_client;
    std::shared_ptr<TokenStore> m_tokens;
    std::shared_ptr<TokenRefresher> m_refresher;
    std::function<QString()> m_language;
    std::chrono::milliseconds m_logoutTimeout{5000};
};

extern const Provider<SessionService> sessionServiceProvider;
