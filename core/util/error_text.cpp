/*
 * Builds one line for the user from the caller's prefix and, where one is found, a detail after ":
 * ". The exception_ptr overload rethrows to learn the type, then hands over to one of the other
 * two. For a client error the answer's own message wins over the failure kind; for other
 * exceptions the text of what() is the detail.
 */
#include "core/util/error_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace {

QString separated(const QString& prefix, const QString& detail)
{
    return prefix + QLatin1String(": ") + detail;
}

// The text form of a "message" that is not a text (a number, a flag, a list...).
QString messageText(const QJsonValue& message)
{
    switch (message.type()) {
    case QJsonValue::String:
        return message.toString();
    case QJsonValue::Bool:
        return message.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return QString::number(message.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(message.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(message.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    // serverErrorText filters both of these out before it calls, so the empty result is only a
    // fallback.
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

} // namespace

QString serverErrorText(const ClientErrorInfo& error, const QString& prefix)
{
    if (error.body.isObject()) {
        const QJsonValue message = error.body.toObject().value(QLatin1String("message"));
        // An empty text still counts as a message here: it ends the search before the kind is
        // looked at.
        if (!message.isNull() && !message.isUndefined())
            return separated(prefix, messageText(message));
    }
    switch (error.kind) {
    case ClientErrorKind::ConnectionTimeout:
    case ClientErrorKind::SendTimeout:
    case ClientErrorKind::ReceiveTimeout:
    case ClientErrorKind::ConnectionError:
        return separated(prefix, QString::fromUtf16(kServerUnreachableText));
    case ClientErrorKind::BadCertificate:
    case ClientErrorKind::BadResponse:
    case ClientErrorKind::Cancelled:
    case ClientErrorKind::Unknown:
    case ClientErrorKind::TransformTimeout:
        break;
    }
    return prefix;
}

QString serverErrorText(const std::exception& error, const QString& prefix)
{
    QString text = QString::fromUtf8(error.what());
    const qsizetype at = text.indexOf(QLatin1String("Exception: "));
    // 11 is the length of "Exception: ", so "Exception: no stock" becomes "no stock".
    if (at >= 0)
        text.remove(at, 11);
    return separated(prefix, text);
}

QString serverErrorText(const std::exception_ptr& error, const QString& prefix)
{
    // Rethrowing a null exception_ptr is undefined behaviour, so it has to be ruled out first.
    if (!error)
        return prefix;
    try {
        // The ClientErrorInfo handler must stay first: an error type deriving from both it and
        // std::exception would otherwise be reported by its what() text, and the server's message
        // would be lost.
        std::rethrow_exception(error);
    } catch (const ClientErrorInfo& clientError) {
        return serverErrorText(clientError, prefix);
    } catch (const std::exception& other) {
        return serverErrorText(other, prefix);
    } catch (...) {
    }
    return prefix;
}
