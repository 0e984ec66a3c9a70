/*
 * Checks a sign-in code before it is sent and picks the message in the interface language. The
 * checks run from empty to length to digits, and the first that fails decides the message.
 */
#include "shell/signin/code_validation.h"

#include <QRegularExpression>

namespace AuthValidatorMessages {
const QHash<QString, QString>& forLanguage(const QString& language)
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A new language needs all three keys, since a missing one would yield an empty
    // message.
    static const QHash<QString, QHash<QString, QString>> tables{
        {QStringLiteral("fa"),
         {{QStringLiteral("codeEmpty"), QStringLiteral("کد تأیید نباید خالی باشد")},
          {QStringLiteral("codeLength"), QStringLiteral("کد تأیید باید ۵ رقم باشد")},
          {QStringLiteral("codeNumeric"), QStringLiteral("کد تأیید فقط باید شامل عدد باشد")}}},
        {QStringLiteral("en"),
         {{QStringLiteral("codeEmpty"), QStringLiteral("Verification code cannot be empty")},
          {QStringLiteral("codeLength"), QStringLiteral("Verification code must be 5 digits")},
          {QStringLiteral("codeNumeric"), QStringLiteral("Verification code must contain only numbers")}}},
        {QStringLiteral("ar"),
         {{QStringLiteral("codeEmpty"), QStringLiteral("لا يمكن أن يكون رمز التحقق فارغاً")},
          {QStringLiteral("codeLength"), QStringLiteral("يجب أن يتكون رمز التحقق من 5 أرقام")},
          {QStringLiteral("codeNumeric"), QStringLiteral("يجب أن يحتوي رمز التحقق على أرقام فقط")}}},
    };
    const auto it = tables.constFind(language);
    // The fallback is dereferenced without a check, so the "fa" entry must stay in the table.
    return it != tables.constEnd() ? *it : *tables.constFind(QStringLiteral("fa"));
}
} // namespace AuthValidatorMessages

std::optional<QString> validateCode(const QString& code, const QString& language)
{
    const auto& messages = AuthValidatorMessages::forLanguage(language);
    if (code.isEmpty())
        return messages.value(QStringLiteral("codeEmpty"));
    // Length comes before content: "12a" is reported as too short, "12a45" as not numeric.
    if (code.size() != signinCodeLength)
        return messages.value(QStringLiteral("codeLength"));
    // The pattern is anchored to the whole code, so one other character fails it. Five Persian
    // digits pass the length check but fail here.
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+")));
    if (!digits.match(code).hasMatch())
        return messages.value(QStringLiteral("codeNumeric"));
    return std::nullopt;
}
