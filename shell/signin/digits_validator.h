#pragma once

#include <QValidator>

// Keeps ASCII digits 0-9 only: every other character (Persian and
// Arabic-Indic digits included) is dropped as it is typed, and an edit that
// would leave more than `maxDigits` digits is refused (0: no limit).
class DigitsValidator : public QValidator {
    Q_OBJECT
public:
    explicit DigitsValidator(int maxDigits, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

private:
    int m_maxDigits;
};
