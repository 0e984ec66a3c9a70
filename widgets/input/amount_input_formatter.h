#pragma once

#include "core/util/decimal.h"
#include "core/util/text_edit_value.h"

#include <QValidator>

#include <optional>

class QLineEdit;

// Input formatter of whole-amount fields (prices, payments, discounts, taxes,
// stock numbers). As the user types, the field keeps only digits, groups them
// in threes with "," (groupedNumberFormat) and drops leading zeros.
//
// Standard: Persian and Arabic-Indic digits are read as ASCII digits, and an
// edit that would leave more than 12 digits is refused (the field keeps its
// text and caret). Plain: other digits are dropped like any other character;
// it refuses an edit past 15 digits, the longest whole number the amount type
// holds in full.
//
// The caret stays after the same digit it followed in the typed text, so
// typing or deleting in the middle of a number continues where the user is.
// Deleting a "," alone only moves the caret across it (the grouping returns).
//
// It is a QValidator: attach it to a QLineEdit with attach() or setValidator().
// Every state it produces is Acceptable (so Return still submits an empty
// optional field); a refused edit is Invalid, which makes the field undo it.
class AmountInputFormatter : public QValidator {
    Q_OBJECT
public:
    enum class Mode { Standard, Plain };

    static constexpr int kStandardMaxDigits = Decimal::kMaxInputIntegerDigits;
    static constexpr int kPlainMaxDigits = 15;

    explicit AmountInputFormatter(Mode mode = Mode::Standard, QObject* parent = nullptr);

    // Creates a formatter owned by `field` and installs it as its validator.
    static AmountInputFormatter* attach(QLineEdit* field, Mode mode = Mode::Standard);

    Mode mode() const { return m_mode; }
    bool mapsLocalDigits() const { return m_mode == Mode::Standard; }
    int maxDigits() const { return m_mode == Mode::Standard ? kStandardMaxDigits : kPlainMaxDigits; }

    // The value to show after an edit from `oldValue` to `newValue`: the old
    // value itself when the edit is refused.
    TextEditValue formatEdit(const TextEditValue& oldValue, const TextEditValue& newValue) const;
    // The formatted value, or none when the edit is refused.
    std::optional<TextEditValue> format(const TextEditValue& value) const;

    State validate(QString& input, int& pos) const override;

private:
    Mode m_mode;
};
