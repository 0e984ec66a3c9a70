#pragma once

#include <QHash>
#include <QString>

#include <optional>

// Messages of the sign-in code check, by interface language ("fa", "en",
// "ar") and message key ("codeEmpty", "codeLength", "codeNumeric").
namespace AuthValidatorMessages {
// The table of a language; the Persian one for a language without its own.
const QHash<QString, QString>& forLanguage(const QString& language);
} // namespace AuthValidatorMessages

// The number of digits of a sign-in code.
inline constexpr int signinCodeLength = 5;

// The message for a code that cannot be sent, in the given interface
// language: empty, not five characters, or not only ASCII digits; none for a
// code of five ASCII digits.
std::optional<QString> validateCode(const QString& code, const QString& language);
