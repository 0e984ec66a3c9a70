#pragma once

#include "money/money_records.h"

#include <QString>

#include <optional>

class QWidget;

// The copy cells of the bank account list (grid and cards alike): a line with
// the number and a copy button that puts the trimmed number on the clipboard
// and says so in a snack bar for 4 seconds; empty when there is nothing to copy.

// What each copy button puts on the clipboard; none when the cell stays empty.
namespace CopyText {
// The trimmed card number, none when it is empty.
std::optional<QString> card(const BankAccountRecord& account);
// The trimmed shaba, none when it is empty.
std::optional<QString> shaba(const BankAccountRecord& account);
// "شماره کارت: " + card, a line break, "شبا: " + shaba; none unless both are there.
std::optional<QString> both(const BankAccountRecord& account);
} // namespace CopyText

// "شماره کارت: " + number and the copy button, or an empty cell.
QWidget* cardCopyCell(QWidget* context, const BankAccountRecord& account);
// "شبا: " + shaba and the copy button, or an empty cell.
QWidget* shabaCopyCell(QWidget* context, const BankAccountRecord& account);
// "کپی کارت + شبا:" and the copy button, or an empty cell.
QWidget* bothCopyCell(QWidget* context, const BankAccountRecord& account);
