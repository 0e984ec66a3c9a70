#pragma once

#include <QJsonValue>
#include <QString>

#include <exception>
#include <optional>

// The kinds of failure of a request of the HTTP client.
enum class ClientErrorKind {
    ConnectionTimeout,
    SendTimeout,
    ReceiveTimeout,
    BadCertificate,
    BadResponse,
    Cancelled,
    ConnectionError,
    Unknown,
    TransformTimeout,
};

// What the user-facing error line needs to know of a failed request. The HTTP
// client's error type derives from it (so serverErrorText recognises it in an
// exception_ptr); tests and callers may build it directly.
struct ClientErrorInfo {
    ClientErrorKind kind = ClientErrorKind::Unknown;
    std::optional<int> status; // when the server answered
    QJsonValue body;           // the decoded body when the server answered, else undefined
};

// "ارتباط با سرور برقرار نشد": the server could not be reached.
inline constexpr char16_t kServerUnreachableText[] = u"ارتباط با سرور برقرار نشد";

// One line for the user about a failed action; `prefix` is the action's own
// failure text. For an error of the HTTP client: the prefix, ": " and the
// body's non-null "message" when the answer holds one; else, for a time-out or
// a connection error, the prefix and ": ارتباط با سرور برقرار نشد"; else the
// prefix alone.
QString serverErrorText(const ClientErrorInfo& error, const QString& prefix);
// For any other error: the prefix, ": " and the error's text with its first
// "Exception: " removed.
QString serverErrorText(const std::exception& error, const QString& prefix);
// For a caught exception: a ClientErrorInfo is handled as above, any other
// std::exception by its text; an exception of another type gives the prefix
// alone. A null pointer gives the prefix alone. Never throws.
QString serverErrorText(const std::exception_ptr& error, const QString& prefix);
