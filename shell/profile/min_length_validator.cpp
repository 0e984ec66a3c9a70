/*
 * Counts UTF-16 units after trimming, so " ab " counts as 2 and yields a message while three
 * spaces count as 0 and pass; the field's name is translated separately.
 */
#include "shell/profile/min_length_validator.h"

#include "core/i18n/app_localizations.h"

std::optional<QString> minLengthValidator(const std::optional<QString>& text, const AppLocalizations& translations,
                                          const QString& fieldKey)
{
    if (!text)
        return std::nullopt;
    const qsizetype length = text->trimmed().size();
    if (length == 0 || length >= 3)
        return std::nullopt;
    QString message = translations.translate(QStringLiteral("min_length_3"));
    message.replace(QLatin1String("{{field}}"), translations.translate(fieldKey));
    return message;
}
