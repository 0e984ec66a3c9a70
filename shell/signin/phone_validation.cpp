/*
 * Checks mobile numbers and brings them into the form that is sent. normalizePhone and
 * validatePhone first reduce the text to its ASCII digits, while isTenDigitMobile tests the
 * trimmed text as it stands; both checks share one pattern.
 */
#include "shell/signin/phone_validation.h"

#include "core/i18n/app_localizations.h"

#include <QRegularExpression>

namespace {
QString asciiDigitsOf(const QString& text)
{
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return digits;
}

bool isMobileDigits(const QString& digits)
{
    // ASCII digits only: Qt's \d would also take Persian and Arabic-Indic digits.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("9[0-9]{9}")));
    // The anchored pattern has to match the whole text, not a part of it.
    return pattern.match(digits).hasMatch();
}
} // namespace

QString normalizePhone(const QString& text)
{
    const QString digits = asciiDigitsOf(text);
    if (digits.size() == 10 && digits.startsWith(u'9'))
        return u'0' + digits;
    return digits;
}

std::optional<PhoneValidationError> validatePhone(const QString& text)
{
    const QString digits = asciiDigitsOf(text);
    if (digits.isEmpty())
        return PhoneValidationError::empty;
    // Eleven digits such as "09120000000" are invalid here, although normalizePhone returns them
    // unchanged.
    if (!isMobileDigits(digits))
        return PhoneValidationError::invalid;
    return std::nullopt;
}

std::optional<QString> phoneValidationText(std::optional<PhoneValidationError> error,
                                           const AppLocalizations& translations)
{
    if (!error)
        return std::nullopt;
    return translations.translate("invalid_phone");
}

bool isTenDigitMobile(const QString& text)
{
    // "912 000 0000" passes validatePhone, which drops the spaces, and fails here.
    return isMobileDigits(text.trimmed());
}
