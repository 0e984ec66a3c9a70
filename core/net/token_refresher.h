#pragma once

#include "core/async/single_flight.h"
#include "core/net/api_request.h"
#include "core/state/provider.h"
#include "core/util/error_text.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>

class ApiClient;
class TokenStore;

// A renewal of the access token failed. `sessionExpired`: the server refused
// the refresh token (or none was stored) and both tokens are cleared; else the
// renewal could not be done and the tokens are kept. `kind` is the failure
// underneath (a time-out, a connection error, or BadResponse).
class RefreshFailure : public std::exception {
public:
    RefreshFailure(bool sessionExpired, QString message, ClientErrorKind kind = ClientErrorKind::BadResponse);

    bool sessionExpired() const { return m_sessionExpired; }
    const QString& message() const { return m_message; }
    ClientErrorKind kind() const { return m_kind; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    bool m_sessionExpired;
    QString m_message;
    ClientErrorKind m_kind;
    QByteArray m_what;
};

// Renews the access token with the stored refresh token through its own
// client (no interceptor, no Authorization header). At most one renewal runs
// at a time: callers that ask meanwhile share its result.
class TokenRefresher : public QObject {
    Q_OBJECT
public:
    TokenRefresher(std::shared_ptr<TokenStore> tokens, std::shared_ptr<ApiClient> client, HeaderList defaultHeaders,
                   QObject* parent = nullptr);
    ~TokenRefresher() override;

    // The new access token (stored), or throws RefreshFailure. Storage
    // failures go on unchanged.
    QCoro::Task<QString> refresh();

    bool isRefreshing() const { return m_flight.isRunning(); }

private:
    QCoro::Task<QString> refreshOnce();

    std::shared_ptr<TokenStore> m_tokens;
    std::shared_ptr<ApiClient> m_client;
    HeaderList m_defaultHeaders;
    SingleFlight<QString> m_flight;
};

extern const Provider<TokenRefresher> tokenRefresherProvider;
