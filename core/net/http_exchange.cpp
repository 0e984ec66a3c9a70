#include "core/net/http_exchange.h"

#include <QCoro/QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Watches the phases of one reply and aborts it when a phase takes too long.
class ExchangeWatch : public QObject {
public:
    ExchangeWatch(QNetworkReply* reply, const ExchangeTimeouts& timeouts) : QObject(reply), m_reply(reply)
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { expire(); });
        m_sendTimeout = timeouts.send;
        m_receiveTimeout = timeouts.receive;
        startPhase(ClientErrorKind::ConnectionTimeout, timeouts.connect);

        // Connected: a secure channel is up, or the body has started to go out.
        connect(reply, &QNetworkReply::encrypted, this, [this] { connected(); });
        connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
            if (sent > 0)
                connected();
        });
        connect(reply, &QNetworkReply::requestSent, this, [this] { waitForAnswer(); });
        // Each part of the answer starts the receive time again.
        const auto received = [this] { waitForAnswer(); };
        connect(reply, &QNetworkReply::metaDataChanged, this, received);
        connect(reply, &QNetworkReply::downloadProgress, this, received);
    }

    std::optional<ClientErrorKind> expired() const { return m_expired; }

private:
    void startPhase(ClientErrorKind phase, std::chrono::milliseconds limit)
    {
        m_phase = phase;
        m_timer.start(limit);
    }
    void connected()
    {
        if (m_phase != ClientErrorKind::ConnectionTimeout)
            return;
        if (m_sendTimeout)
            startPhase(ClientErrorKind::SendTimeout, *m_sendTimeout);
        else
            waitForAnswer();
    }
    void waitForAnswer() { startPhase(ClientErrorKind::ReceiveTimeout, m_receiveTimeout); }
    void expire()
    {
        if (!m_reply || m_reply->isFinished())
            return;
        m_expired = m_phase;
        m_reply->abort();
    }

    QPointer<QNetworkReply> m_reply;
    QTimer m_timer;
    ClientErrorKind m_phase = ClientErrorKind::ConnectionTimeout;
    std::optional<std::chrono::milliseconds> m_sendTimeout;
    std::chrono::milliseconds m_receiveTimeout{0};
    std::optional<ClientErrorKind> m_expired;
};

// A request body that can be read once and never rewound. Given to the
// network stack unbuffered, it makes the stack fail the request
// (ContentReSendError) where it would otherwise send it again by itself on a
// new connection after the old one closed before an answer: for a keyed
// request the caller decides about a retry, with the same key.
class OnceBody : public QIODevice {
public:
    OnceBody(QByteArray bytes, QObject* parent) : QIODevice(parent), m_bytes(std::move(bytes))
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return m_bytes.size() - m_pos + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 count = std::min(maxSize, qint64(m_bytes.size()) - m_pos);
        if (count <= 0)
            return m_pos >= m_bytes.size() ? -1 : 0;
        std::memcpy(data, m_bytes.constData() + m_pos, size_t(count));
        m_pos += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_pos = 0;
};

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

ClientErrorKind kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::TimeoutError:
        return ClientErrorKind::ConnectionTimeout;
    case QNetworkReply::SslHandshakeFailedError:
        return ClientErrorKind::BadCertificate;
    case QNetworkReply::OperationCanceledError:
        return ClientErrorKind::Cancelled;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ContentReSendError: // the connection closed before an answer
        return ClientErrorKind::ConnectionError;
    default:
        return ClientErrorKind::Unknown;
    }
}

// Network-level errors (no complete HTTP answer) are numbered below 100.
bool isTransportError(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && error < 100;
}

bool isJsonType(const QByteArray& contentType)
{
    const qsizetype end = contentType.indexOf(';');
    const QByteArray type = (end < 0 ? contentType : contentType.left(end)).trimmed().toLower();
    return type == "application/json" || type.endsWith("+json");
}

// Whether a success answer lost part of its body on the way. When the server
// closes the connection early, the network stack may report the reply as
// finished without an error: with a Content-Length it stops short of it, and
// a chunked body simply ends without its last chunk. The length shows the
// first; for the second the body itself does, as a JSON answer that does not
// parse or is empty (a JSON body that cannot be read is never a success
// either).
bool isCutOff(const QNetworkReply& reply, const QByteArray& method, int status, const QByteArray& body)
{
    if (method == "HEAD" || status == 204 || status == 304)
        return false;
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    bool hasLength = false;
    const qint64 length = reply.rawHeader("Content-Length").trimmed().toLongLong(&hasLength);
    // A compressed body arrives unpacked, longer than the length it was sent with.
    if (hasLength && (encoding.isEmpty() || encoding == "identity") && body.size() < length)
        return true;
    if (!isJsonType(reply.header(QNetworkRequest::ContentTypeHeader).toByteArray()))
        return false;
    // An empty chunked body ends with its last (empty) chunk at once; one that
    // broke off before its first chunk looks the same when it ends.
    if (body.trimmed().isEmpty())
        return reply.rawHeader("Transfer-Encoding").toLower().contains("chunked");
    // Wrapped, as any JSON value may stand alone.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson("[" + body + "]", &error);
    return error.error != QJsonParseError::NoError || doc.array().size() != 1;
}

QNetworkReply* sendRequest(QNetworkAccessManager* manager, QNetworkRequest request, const QByteArray& method,
                           const QByteArray& payload, bool once)
{
    if (once && method != "GET") {
        // Unbuffered and not rewindable: the stack cannot send it twice. The
        // body must state its length, as a sequential body cannot tell it.
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        request.setAttribute(QNetworkRequest::HttpPipeliningAllowedAttribute, false);
        request.setHeader(QNetworkRequest::ContentLengthHeader, qint64(payload.size()));
        auto* body = new OnceBody(payload, nullptr);
        QNetworkReply* reply = manager->sendCustomRequest(request, method, body);
        body->setParent(reply);
        return reply;
    }
    if (method == "GET")
        return manager->get(request);
    if (method == "POST")
        return manager->post(request, payload);
    if (method == "PUT")
        return manager->put(request, payload);
    if (method == "DELETE" && payload.isEmpty())
        return manager->deleteResource(request);
    return manager->sendCustomRequest(request, method, payload);
}

} // namespace

void prepareNetworkManager(QNetworkAccessManager* manager)
{
    // An Authorization header must never leave the API's origin.
    manager->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

QCoro::Task<ApiResponse> performExchange(QNetworkAccessManager* manager, ApiRequest request,
                                         ExchangeTimeouts timeouts)
{
    QNetworkRequest networkRequest(QUrl(request.url, QUrl::TolerantMode));
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value.isNull() ? QByteArray("") : value);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    networkRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(
        sendRequest(manager, networkRequest, request.method, request.payload, request.sendOnce));
    const auto* watch = new ExchangeWatch(reply.get(), timeouts);
    co_await reply.get();

    const auto fail = [&](ApiError error) {
        error.setRequest(request.method, request.path);
        return error;
    };
    if (const auto expired = watch->expired())
        throw fail(ApiError::noAnswer(*expired, ApiTexts::connectionFailed));

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError networkError = reply->error();
    if (!statusAttribute.isValid())
        throw fail(ApiError::noAnswer(kindOf(networkError), ApiTexts::connectionFailed));

    const int status = statusAttribute.toInt();
    const bool success = status >= 200 && status <= 299;
    if (success && isTransportError(networkError)) // the answer broke off
        throw fail(ApiError::noAnswer(kindOf(networkError), ApiTexts::connectionFailed));

    ApiResponse response;
    response.status = status;
    for (const auto& [name, value] : reply->rawHeaderPairs())
        response.headers.append({name, value});
    response.bytes = reply->readAll();
    if (success && isCutOff(*reply, request.method, status, response.bytes))
        throw fail(ApiError::noAnswer(ClientErrorKind::ConnectionError, ApiTexts::connectionFailed));
    if (!success) {
        const QJsonValue body = decodeJsonBody(response.bytes);
        throw fail(ApiError(ClientErrorKind::BadResponse, apiErrorText(body, status), status, body, true));
    }
    if (request.responseType == ResponseType::Json)
        response.body = decodeJsonBody(response.bytes);
    co_return response;
}
