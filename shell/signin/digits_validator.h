#pragma once

#include <QValidator>

// Keeps digits only, as ASCII 0-9: a Persian or Arabic-Indic digit (typed
// from a Persian keyboard layout or pasted) becomes the ASCII digit of the
// same value, every other character is dropped as it is typed, and an edit
// that would leave more than `maxDigits` digits is refused (0: no limit).
class DigitsValidator : public QValidator {
    Q_OBJECT
public:
    explicit DigitsValidator(int maxDigits, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

private:
    int m_maxDigits;
};

// Leaves every character as typed except Persian and Arabic-Indic digits,
// which become the ASCII digit of the same value (for a field whose checks
// report other characters instead of dropping them).
class LocalDigitsValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;
};
