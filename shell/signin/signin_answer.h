#pragma once

#include <QJsonValue>
#include <QString>

struct ApiResponse;

// How the sign-in screens read the answers of the code requests.
namespace SigninAnswer {
// Status exactly 200 and a body whose "success" is JSON true. Throws
// JsonFormatError when the body is not a JSON object.
bool isConfirmed(const ApiResponse& response);
// The body's non-empty "message" (its text form), else `fallback`.
QString messageOr(const QJsonValue& body, const QString& fallback);
// "خطای غیرمنتظره: " and the text of the exception in flight (call inside a catch block).
QString unexpectedErrorText();
} // namespace SigninAnswer
