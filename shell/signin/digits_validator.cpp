/*
 * Both validators rewrite the edited text in place and accept the result, so the field shows the
 * converted digits at once.
 */
#include "shell/signin/digits_validator.h"

#include "core/util/digits.h"

DigitsValidator::DigitsValidator(int maxDigits, QObject* parent) : QValidator(parent), m_maxDigits(maxDigits) {}

QValidator::State DigitsValidator::validate(QString& input, int& pos) const
{
    QString digits;
    digits.reserve(input.size());
    int cursor = 0;
    for (int i = 0; i < input.size(); ++i) {
        const int value = digitValue(input.at(i).unicode());
        if (value >= 0) {
            digits.append(QChar(u'0' + value));
            // Counts the digits kept left of the caret: "a1b2" with the caret at 3 becomes "12"
            // with the caret at 1.
            if (i < pos)
                ++cursor;
        }
    }
    // Refused before `input` and `pos` are written, so both stay untouched.
    if (m_maxDigits > 0 && digits.size() > m_maxDigits)
        return Invalid;
    input = digits;
    pos = cursor;
    return Acceptable;
}

QValidator::State LocalDigitsValidator::validate(QString& input, int&) const
{
    input = normalizeDigits(input);   // one character for one: the caret keeps its place
    return Acceptable;
}
