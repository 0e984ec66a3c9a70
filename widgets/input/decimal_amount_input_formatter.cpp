/*
 * Rewrites a quantity field as a whole part, at most one decimal mark and a limited fraction.
 * format() scans the text once and gives up at the first character it cannot place; validate() and
 * formatEdit() wrap its result. The caret is carried as a count of digits and marks, which
 * regrouping does not disturb.
 */
#include "widgets/input/decimal_amount_input_formatter.h"

#include "core/util/digits.h"
#include "core/util/number_format.h"

#include <QLineEdit>

DecimalAmountInputFormatter::DecimalAmountInputFormatter(Grouping grouping, QObject* parent)
    : QValidator(parent)
    , m_grouping(grouping)
{
}

DecimalAmountInputFormatter* DecimalAmountInputFormatter::attach(QLineEdit* field, Grouping grouping)
{
    auto* formatter = new DecimalAmountInputFormatter(grouping, field);
    // The validator is not owned through this call but through the parent given above.
    field->setValidator(formatter);
    return formatter;
}

TextEditValue DecimalAmountInputFormatter::formatEdit(const TextEditValue& oldValue,
                                                      const TextEditValue& newValue) const
{
    return format(newValue).value_or(oldValue);
}

std::optional<TextEditValue> DecimalAmountInputFormatter::format(const TextEditValue& value) const
{
    const QString text = normalizeDigits(value.text);

    // Split into whole part and fraction; count the digits and the mark that
    // stand before the caret (the "," marks are dropped and not counted).
    QString whole;
    QString fraction;
    bool hasMark = false;
    int beforeCursor = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char(','))
            continue;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            (hasMark ? fraction : whole) += c;
        } else if (c == QLatin1Char('.') || c == QChar(u'\u066B') || c == QLatin1Char('/')) {
            if (hasMark)
                return std::nullopt;
            hasMark = true;
        } else {
            return std::nullopt;
        }
        // The caret position belongs to the typed text, so this comparison relies on
        // normalizeDigits() keeping the length unchanged. Separators were skipped before reaching
        // it and do not count.
        if (i < value.cursor)
            ++beforeCursor;
    }
    if (whole.size() > kMaxIntegerDigits)
        return std::nullopt;

    // In ungrouped mode the digits are never turned into a number, which is why "007" stays as
    // typed.
    QString wholeText = whole;
    int dropped = 0; // leading zeros that the grouping removes
    // An empty whole part is left alone: ".5" stays ".5", where a conversion would yield a zero in
    // front.
    if (m_grouping == Grouping::Grouped && !whole.isEmpty()) {
        wholeText = groupedNumberFormat().format(whole.toLongLong());
        while (dropped < whole.size() - 1 && whole[dropped] == QLatin1Char('0'))
            ++dropped;
    }
    QString result = wholeText;
    // The mark is kept even with no decimals after it, so "12." survives while the user goes on
    // typing. Extra decimals are cut without rounding: "1.2389" becomes "1.238".
    if (hasMark)
        result += QLatin1Char('.') + fraction.left(kMaxDecimals);

    // For "0012.5" with the caret at the end, six characters precede it and two zeros were
    // dropped, so it stands after the fourth counted character of "12.5".
    const int kept = std::max(0, beforeCursor - dropped);
    return TextEditValue{result, TextEditValue::offsetAfter(result, kept)};
}

QValidator::State DecimalAmountInputFormatter::validate(QString& input, int& pos) const
{
    const std::optional<TextEditValue> result = format(TextEditValue{input, pos});
    if (!result)
        return Invalid;
    input = result->text;
    pos = result->cursor;
    return Acceptable;
}
