/*
 * Turns server answers and exceptions into a yes-or-no result or a text that the sign-in screens
 * can show.
 */
#include "shell/signin/signin_answer.h"

#include "core/async/detached.h"
#include "core/net/api_error.h"
#include "core/net/api_request.h"
#include "shell/signin/signin_texts.h"
#include "core/util/json_format_error.h"

#include <QJsonObject>

namespace SigninAnswer {

bool isConfirmed(const ApiResponse& response)
{
    if (!response.body.isObject())
        throw JsonFormatError(ApiTexts::invalidAnswer.toStdString());
    // The comparison includes the JSON type: a "success" of 1 or of the string "true" does not
    // confirm, and neither does status 201.
    return response.status == 200 && response.object().value(QLatin1String("success")) == QJsonValue(true);
}

QString messageOr(const QJsonValue& body, const QString& fallback)
{
    const QString message = jsonText(body.toObject().value(QLatin1String("message")));
    return message.isEmpty() ? fallback : message;
}

QString unexpectedErrorText()
{
    return SigninTexts::unexpectedError + currentExceptionText();
}

} // namespace SigninAnswer
