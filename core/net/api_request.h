#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>
#include <utility>
#include <variant>

// Query parameters in the order they are sent; values are texts (numbers as
// their decimal text).
using QueryParams = QList<std::pair<QString, QString>>;

// A JSON object whose keys are sent in the order given (QJsonObject sorts them).
using JsonFields = QList<std::pair<QString, QJsonValue>>;

// Request or response headers in order; names are compared without case.
using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

std::optional<QByteArray> headerValue(const HeaderList& headers, QByteArrayView name);
// Replaces the first header of that name (dropping any others) or appends it.
void setHeader(HeaderList& headers, const QByteArray& name, const QByteArray& value);
void removeHeader(HeaderList& headers, QByteArrayView name);

// A multipart/form-data body of text fields, in order.
struct MultipartForm {
    QList<std::pair<QString, QString>> fields;
    bool operator==(const MultipartForm&) const = default;
};

// A request body: none, JSON (object, array or ordered fields) or a multipart form.
class ApiBody {
public:
    ApiBody() = default;
    ApiBody(QJsonObject object) : m_value(QJsonValue(std::move(object))) {}
    ApiBody(QJsonArray array) : m_value(QJsonValue(std::move(array))) {}
    ApiBody(QJsonValue value) : m_value(std::move(value)) {}
    ApiBody(JsonFields fields) : m_value(std::move(fields)) {}
    ApiBody(MultipartForm form) : m_value(std::move(form)) {}

    bool isEmpty() const { return std::holds_alternative<std::monostate>(m_value); }
    bool isForm() const { return std::holds_alternative<MultipartForm>(m_value); }
    // The same body with `name` set to `value` when it is a JSON object (or
    // ordered fields, where a new name goes last); any other body unchanged.
    ApiBody withField(const QString& name, const QJsonValue& value) const;

    // The bytes to send and their content type ("application/json", or
    // "multipart/form-data; boundary=..."); empty bytes for no body.
    struct Encoded {
        QByteArray bytes;
        QByteArray contentType;
    };
    Encoded encode() const;

private:
    std::variant<std::monostate, QJsonValue, JsonFields, MultipartForm> m_value;
};

// What the answer's body is decoded into.
enum class ResponseType {
    Json,    // a JSON value (object or list); an empty body is null
    Bytes,   // the raw bytes only
};

// Options of one request; unset fields take the client's.
struct RequestOptions {
    HeaderList headers;
    std::optional<QByteArray> contentType;
    std::optional<std::chrono::milliseconds> connectTimeout;
    std::optional<std::chrono::milliseconds> sendTimeout;
    std::optional<std::chrono::milliseconds> receiveTimeout;
    ResponseType responseType = ResponseType::Json;
    // The key of a request that moves money or creates a record: sent as the
    // "Idempotency-Key" header, and the request goes out once (the network
    // stack never resends it by itself; core/net/idempotent_send.h).
    std::optional<QByteArray> idempotencyKey;
};

// Options that send `idempotencyKey` (none when it is empty).
inline RequestOptions keyedOptions(const QString& idempotencyKey)
{
    RequestOptions options;
    if (!idempotencyKey.isEmpty())
        options.idempotencyKey = idempotencyKey.toLatin1();
    return options;
}

// A request as the client sends it (after the body has been encoded).
struct ApiRequest {
    QByteArray method;
    QString path;            // as the caller gave it ("/invoice" or a full URL)
    QString url;             // the full URL, query included
    HeaderList headers;
    QByteArray payload;
    std::optional<std::chrono::milliseconds> connectTimeout;
    std::optional<std::chrono::milliseconds> sendTimeout;
    std::optional<std::chrono::milliseconds> receiveTimeout;
    ResponseType responseType = ResponseType::Json;
    bool isRetry = false;    // a repeat after a token renewal (never repeated again)
    bool sendOnce = false;   // never resent by the network stack (a keyed request)
};

// An answer with a status of 200 to 299.
struct ApiResponse {
    int status = 0;
    HeaderList headers;
    QJsonValue body;   // decoded JSON; null when empty; the text itself when it is not JSON
    QByteArray bytes;  // the body as received

    QJsonObject object() const { return body.toObject(); }
    std::optional<QByteArray> header(QByteArrayView name) const { return headerValue(headers, name); }
};

// Decodes an answer body: null when empty, the JSON value, or the text itself
// when it is not JSON.
QJsonValue decodeJsonBody(const QByteArray& bytes);

// The text form of a JSON value as the sign-in answers are read: a text as it
// is, null or absent as "", a number or flag as its JSON text.
QString jsonText(const QJsonValue& value);

// Request URL: a path beginning with "http:" or "https:" is used as it is;
// any other is appended to `baseUrl`, and runs of "/" after the scheme's "://"
// are collapsed to one. Query parameters are percent-encoded and appended
// after "?" (or "&" when the URL already holds a "?").
QString buildRequestUrl(const QString& baseUrl, const QString& path, const QueryParams& query);
