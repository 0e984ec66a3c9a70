#pragma once

#include <QString>

#include <optional>

class AppLocalizations;

// What is wrong with a typed mobile number.
enum class PhoneValidationError {
    empty,
    invalid,
};

// The digits of a typed number in the form that is sent: every character
// that is not an ASCII digit is removed; ten digits beginning with 9 get a
// leading 0; anything else (eleven digits beginning with 0, other lengths,
// the empty text) is returned as it is.
QString normalizePhone(const QString& text);

// `empty` when the text holds no ASCII digit; `invalid` unless its digits are
// exactly ten beginning with 9; otherwise none.
std::optional<PhoneValidationError> validatePhone(const QString& text);

// translate("invalid_phone") for either error; none without an error.
std::optional<QString> phoneValidationText(std::optional<PhoneValidationError> error,
                                           const AppLocalizations& translations);

// The check of the first-start registration field: the trimmed text is ten
// ASCII digits beginning with 9, exactly as typed (no separators, no other
// digit scripts, no leading 0).
bool isTenDigitMobile(const QString& text);
