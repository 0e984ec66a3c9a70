/*
 * Chooses the user's text for a failed answer and builds the error value that carries it, together
 * with the status, the body and the kind of failure. The text is chosen separately, by
 * apiErrorText(), and handed to the constructor, which stores it as given. The kind alone decides
 * whether a failure counts as a connection failure.
 */
#include "core/net/api_error.h"

#include <QJsonObject>

// The server's own message wins over the status: a 403 with {"message": "x"} gives "x", while a
// 403 with an empty message gives the fixed text.
QString apiErrorText(const QJsonValue& body, std::optional<int> status)
{
    if (body.isObject()) {
        const QJsonValue message = body.toObject().value(QLatin1String("message"));
        if (message.isString() && !message.toString().isEmpty())
            return message.toString();
    }
    // A missing status becomes 0, which matches no case and so takes the default, as 502 does.
    switch (status.value_or(0)) {
    case 400:
        return ApiTexts::badRequest;
    case 401:
        return ApiTexts::unauthorized;
    case 403:
        return ApiTexts::forbidden;
    case 404:
        return ApiTexts::notFound;
    case 408:
        return ApiTexts::requestTimeout;
    case 429:
        return ApiTexts::tooManyRequests;
    case 500:
        return ApiTexts::serverError;
    default:
        return ApiTexts::connectionFailed;
    }
}

// m_what is encoded from the member, as the parameter has been moved from by then; this needs
// m_message to stay declared before m_what. Keeping the bytes here makes the pointer from what()
// valid as long as the error is unchanged.
ApiError::ApiError(ClientErrorKind errorKind, QString message, std::optional<int> responseStatus,
                   QJsonValue responseBody, bool serverAnswered)
    : m_message(std::move(message)),
      m_responseBody(std::move(responseBody)),
      m_serverAnswered(serverAnswered),
      m_what(m_message.toUtf8())
{
    kind = errorKind;
    status = responseStatus;
    if (status)
        body = m_responseBody;
}

// Without a status the inherited body stays unset, so the message object is reached only through
// responseBody().
ApiError ApiError::noAnswer(ClientErrorKind kind, const QString& message)
{
    return ApiError(kind, message, std::nullopt, QJsonObject{{QStringLiteral("message"), message}}, false);
}

bool ApiError::isConnectionFailure() const
{
    // There is no default, so a compiler that checks enum switches can point out a new kind that
    // nobody has sorted yet.
    switch (kind) {
    case ClientErrorKind::ConnectionTimeout:
    case ClientErrorKind::SendTimeout:
    case ClientErrorKind::ReceiveTimeout:
    case ClientErrorKind::ConnectionError:
        return true;
    case ClientErrorKind::BadCertificate:
    case ClientErrorKind::BadResponse:
    case ClientErrorKind::Cancelled:
    case ClientErrorKind::Unknown:
    case ClientErrorKind::TransformTimeout:
        break;
    }
    return false;
}

void ApiError::setRequest(QByteArray method, QString path)
{
    m_method = std::move(method);
    m_path = std::move(path);
}

QString clientErrorKindName(ClientErrorKind kind)
{
    switch (kind) {
    case ClientErrorKind::ConnectionTimeout:
        return QStringLiteral("connection time-out");
    case ClientErrorKind::SendTimeout:
        return QStringLiteral("send time-out");
    case ClientErrorKind::ReceiveTimeout:
        return QStringLiteral("receive time-out");
    case ClientErrorKind::BadCertificate:
        return QStringLiteral("bad certificate");
    case ClientErrorKind::BadResponse:
        return QStringLiteral("bad response");
    case ClientErrorKind::Cancelled:
        return QStringLiteral("cancelled");
    case ClientErrorKind::ConnectionError:
        return QStringLiteral("connection error");
    case ClientErrorKind::Unknown:
        break;
    case ClientErrorKind::TransformTimeout:
        return QStringLiteral("transform time-out");
    }
    // Reached by Unknown and by a value outside the enum.
    return QStringLiteral("unknown");
}
