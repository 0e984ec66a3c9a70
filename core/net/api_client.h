#pragma once

#include "core/net/api_error.h"
#include "core/net/api_options.h"
#include "core/net/api_request.h"
#include "core/state/provider.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <memory>

class QNetworkAccessManager;

// Hooks around every request of a client: the request hook may change the
// request before it is sent; the error hook either answers the caller's call
// with a response or throws the error the caller receives.
class ApiInterceptor {
public:
    virtual ~ApiInterceptor() = default;
    virtual QCoro::Task<ApiRequest> onRequest(ApiRequest request) = 0;
    virtual QCoro::Task<ApiResponse> onError(ApiRequest request, ApiError error) = 0;
};

// An HTTP client of the API server. Paths are relative to the base URL
// ("/invoice" → origin + "/api/v1/invoice"); a full "http(s):" URL is used as
// it is. Every operation completes with the response of a 200 to 299 answer
// or throws ApiError. Any number of requests may be in flight; all run on the
// UI thread's event loop.
class ApiClient : public QObject {
    Q_OBJECT
public:
    explicit ApiClient(ApiClientOptions options, QObject* parent = nullptr);
    ~ApiClient() override;

    const ApiClientOptions& options() const { return m_options; }
    void setInterceptor(std::unique_ptr<ApiInterceptor> interceptor);

    QCoro::Task<ApiResponse> get(QString path, QueryParams query = {}, RequestOptions options = {});
    QCoro::Task<ApiResponse> post(QString path, ApiBody body = {}, RequestOptions options = {});
    QCoro::Task<ApiResponse> put(QString path, ApiBody body = {}, RequestOptions options = {});
    QCoro::Task<ApiResponse> patch(QString path, ApiBody body = {}, RequestOptions options = {});
    QCoro::Task<ApiResponse> del(QString path, QueryParams query = {}, RequestOptions options = {});
    QCoro::Task<ApiResponse> request(QByteArray method, QString path, ApiBody body = {}, QueryParams query = {},
                                     RequestOptions options = {});

    // Builds the request as the operations above do (URL, base and content-type
    // headers, encoded body, time-outs), without sending it.
    ApiRequest prepare(QByteArray method, const QString& path, const ApiBody& body, const QueryParams& query,
                       const RequestOptions& options) const;
    // Sends a prepared request through the hooks.
    QCoro::Task<ApiResponse> send(ApiRequest request);

private:
    ApiClientOptions m_options;
    QNetworkAccessManager* m_network;
    std::unique_ptr<ApiInterceptor> m_interceptor;
};

// The one shared client of the process, with the authentication interceptor.
extern const Provider<ApiClient> apiClientProvider;
