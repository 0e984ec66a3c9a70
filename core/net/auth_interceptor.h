#pragma once

#include "core/net/api_client.h"

#include <memory>

class TokenRefresher;
class TokenStore;

// True for the sign-in paths, whose 401 is never answered by a token renewal.
bool isAuthPath(const QString& path);

// The main client's authentication: puts the stored bearer token and the
// default headers on every request; when the server refuses the token (401,
// or a body with "code": "TOKEN_INVALID") it renews the token once for all
// requests failing meanwhile and repeats the failed request once; and it
// turns every failure into the one ApiError with a message for the user. It
// never changes the screen.
class AuthInterceptor : public ApiInterceptor {
public:
    AuthInterceptor(ApiClient* client, std::shared_ptr<TokenStore> tokens, std::shared_ptr<TokenRefresher> refresher,
                    HeaderList defaultHeaders);

    QCoro::Task<ApiRequest> onRequest(ApiRequest request) override;
    QCoro::Task<ApiResponse> onError(ApiRequest request, ApiError error) override;

    // Repeats `request` once on `client` with "Authorization: Bearer <token>".
    static QCoro::Task<ApiResponse> retryWithNewToken(ApiClient* client, ApiRequest request, QString token);
    // The failure the caller receives: with the server's response when there
    // was one, else a made-up response {"message": text} with `status`.
    static ApiError rejectWithMessage(const ApiRequest& request, std::optional<int> status, const QString& text,
                                      const ApiError* response = nullptr,
                                      ClientErrorKind kind = ClientErrorKind::BadResponse);

private:
    ApiClient* m_client;
    std::shared_ptr<TokenStore> m_tokens;
    std::shared_ptr<TokenRefresher> m_refresher;
    HeaderList m_defaultHeaders;
};
