#pragma once

#include "core/util/decimal.h"
#include "core/util/text_edit_value.h"

#include <QValidator>

#include <optional>

class QLineEdit;

// Input formatter of quantity fields with up to three decimals. Persian and
// Arabic-Indic digits are read as ASCII digits; ".", "٫" and "/" are all taken
// as the decimal mark ("۸۰/۶" becomes "80.6"); "," is ignored. Anything else
// (letters, spaces, a second decimal mark, "٬", a sign) and a whole part of 13
// or more digits refuse the edit. Decimals past the third are cut.
//
// Grouped: the whole part is regrouped with groupedNumberFormat (leading zeros
// drop). Ungrouped: it is kept as typed, leading zeros included.
//
// The caret stays after the same digit or mark it followed in the typed text.
// A QValidator like AmountInputFormatter: every state it produces is
// Acceptable, a refused edit is Invalid.
class DecimalAmountInputFormatter : public QValidator {
    Q_OBJECT
public:
    enum class Grouping { Grouped, Ungrouped };

    static constexpr int kMaxIntegerDigits = Decimal::kMaxInputIntegerDigits;
    static constexpr int kMaxDecimals = Decimal::kScale;

    explicit DecimalAmountInputFormatter(Grouping grouping = Grouping::Grouped, QObject* parent = nullptr);

    // Creates a formatter owned by `field` and installs it as its validator.
    static DecimalAmountInputFormatter* attach(QLineEdit* field, Grouping grouping = Grouping::Grouped);

    Grouping grouping() const { return m_grouping; }

    // The value to show after an edit from `oldValue` to `newValue`: the old
    // value itself when the edit is refused.
    TextEditValue formatEdit(const TextEditValue& oldValue, const TextEditValue& newValue) const;
    // The formatted value, or none when the edit is refused.
    std::optional<TextEditValue> format(const TextEditValue& value) const;

    State validate(QString& input, int& pos) const override;

private:
    Grouping m_grouping;
};
