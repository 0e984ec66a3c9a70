#pragma once

#include <QString>

#include <optional>

class AppLocalizations;

// The check of the business detail fields: nothing to say for an absent or
// blank text or one of at least 3 characters once trimmed; for 1 or 2
// characters the translated "min_length_3" with every "{{field}}" replaced by
// the translation of `fieldKey`.
std::optional<QString> minLengthValidator(const std::optional<QString>& text, const AppLocalizations& translations,
                                          const QString& fieldKey);
