/*
 * Rewrites a whole-number field as grouped digits after an edit. validate() and formatEdit() both
 * rely on format() and differ in how they report a refusal: as Invalid, or as the old value. The
 * caret is carried as a count of digits, because the separators around it come and go.
 */
#include "widgets/input/amount_input_formatter.h"

#include "core/util/digits.h"
#include "core/util/number_format.h"

#include <QLineEdit>

AmountInputFormatter::AmountInputFormatter(Mode mode, QObject* parent)
    : QValidator(parent)
    , m_mode(mode)
{
}

AmountInputFormatter* AmountInputFormatter::attach(QLineEdit* field, Mode mode)
{
    auto* formatter = new AmountInputFormatter(mode, field);
    // setValidator() does not take ownership; the field owns the formatter because it was passed
    // as its parent.
    field->setValidator(formatter);
    return formatter;
}

TextEditValue AmountInputFormatter::formatEdit(const TextEditValue& oldValue, const TextEditValue& newValue) const
{
    return format(newValue).value_or(oldValue);
}

std::optional<TextEditValue> AmountInputFormatter::format(const TextEditValue& value) const
{
    const QString text = mapsLocalDigits() ? normalizeDigits(value.text) : value.text;

    // The ASCII digits, and how many of them stand before the caret.
    QString digits;
    digits.reserve(text.size());
    int digitsBeforeCursor = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
            if (i < value.cursor)
                ++digitsBeforeCursor;
        }
    }
    // A field without digits becomes empty, not "0".
    if (digits.isEmpty())
        return TextEditValue{};
    // Leading zeros count towards the limit, as they are dropped only afterwards. The limit also
    // keeps the number within 64 bits for toLongLong().
    if (digits.size() > maxDigits())
        return std::nullopt;

    // Leading zeros disappear when the digits are read as a number; the caret
    // keeps its place among the digits that remain.
    qsizetype leadingZeros = 0;
    // Stops before the last digit, so "000" still leaves one zero.
    while (leadingZeros < digits.size() - 1 && digits[leadingZeros] == QLatin1Char('0'))
        ++leadingZeros;
    const QString grouped = groupedNumberFormat().format(digits.toLongLong());
    // For "0012345" with the caret after the 3, five digits precede it and two zeros go, so three
    // are kept and the caret lands after the 3 in "12,345".
    const int kept = std::max(0, digitsBeforeCursor - static_cast<int>(leadingZeros));
    return TextEditValue{grouped, TextEditValue::offsetAfter(grouped, kept)};
}

QValidator::State AmountInputFormatter::validate(QString& input, int& pos) const
{
    const std::optional<TextEditValue> result = format(TextEditValue{input, pos});
    if (!result)
        return Invalid;
    input = result->text;
    pos = result->cursor;
    return Acceptable;
}
