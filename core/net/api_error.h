#pragma once

#include "core/util/error_text.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <exception>
#include <optional>

// Texts of failed requests (what the user reads).
namespace ApiTexts {
inline const QString badRequest = QStringLiteral("درخواست نامعتبر");
inline const QString unauthorized = QStringLiteral("دسترسی نامعتبر یا منقضی شده");
inline const QString forbidden = QStringLiteral("اجازه دسترسی ندارید");
inline const QString notFound = QStringLiteral("موردی یافت نشد");
inline const QString requestTimeout = QStringLiteral("پاسخگویی سرور طولانی شد");
inline const QString tooManyRequests = QStringLiteral("تعداد درخواست‌ها زیاد است، کمی بعد تلاش کنید");
inline const QString serverError = QStringLiteral("خطای داخلی سرور");
inline const QString connectionFailed = QStringLiteral("خطای اتصال به سرور");
inline const QString sessionExpired = QStringLiteral("نشست منقضی شد، لطفاً دوباره وارد شوید");
inline const QString invalidAnswer = QStringLiteral("پاسخ نامعتبر از سرور");
// A request that moves money or creates a record got no answer.
inline const QString outcomeUnknown = QStringLiteral("پاسخ سرور نرسید؛ ممکن است ثبت شده باشد");
inline const QString outcomeUnknownNotice = QStringLiteral(
    "پاسخ سرور نرسید و ممکن است این مورد ثبت شده باشد. موجودی‌ها و فهرست‌ها دوباره خوانده شد؛ "
    "اگر ثبت نشده است، دوباره ثبت را بزنید: همان درخواست فرستاده می‌شود و دو بار ثبت نمی‌شود.");
} // namespace ApiTexts

// The body's "message" when the body is an object whose "message" is a
// non-empty text; else the fixed text of the status (400, 401, 403, 404, 408,
// 429, 500), and "خطای اتصال به سرور" for any other status or none.
QString apiErrorText(const QJsonValue& body, std::optional<int> status);

// The one error that callers of the API client receive, thrown from its
// coroutines. It always holds a message for the user and a response:
// - the server answered: its status and its body unchanged (`serverAnswered`);
// - the server never answered (time-out, refused or broken connection, TLS
//   failure): no status, and the response body {"message": text};
// - the session could not be renewed: status 401 or 503 and the body
//   {"message": text}, made up by the client.
// `kind` tells what happened underneath (a time-out, a connection error, or
// BadResponse when an answer came), so callers can tell "offline" from
// "the server said no". The inherited `body` is the response body only when
// the response has a status; `responseBody()` is the body in every case.
class ApiError : public std::exception, public ClientErrorInfo {
public:
    ApiError(ClientErrorKind kind, QString message, std::optional<int> status, QJsonValue responseBody,
             bool serverAnswered);

    // A failure without any answer (no status): the body is {"message": message}.
    static ApiError noAnswer(ClientErrorKind kind, const QString& message);

    const QString& message() const { return m_message; }
    bool serverAnswered() const { return m_serverAnswered; }
    const QJsonValue& responseBody() const { return m_responseBody; }
    // No answer came because of a time-out or a failed connection.
    bool isConnectionFailure() const;

    // The failed request, for diagnostics ("GET /invoice").
    const QByteArray& method() const { return m_method; }
    const QString& path() const { return m_path; }
    void setRequest(QByteArray method, QString path);

    // The message, UTF-8.
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QJsonValue m_responseBody;
    bool m_serverAnswered = false;
    QByteArray m_method;
    QString m_path;
    QByteArray m_what;
};

QString clientErrorKindName(ClientErrorKind kind);
