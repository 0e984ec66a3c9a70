/*
 * Builds the small cells that show a bank account's card number, its shaba or both, each with a
 * button that copies the text. The CopyText functions decide what may be copied, and the cell
 * functions build on them, so a cell has a button exactly when there is text for it. The text is
 * fixed when the cell is made: a changed account needs a new cell.
 */
#include "money/copy_cells.h"

#include "money/money_icons.h"
#include "money/money_texts.h"
#include "widgets/feedback/feedback.h"
#include "widgets/theme/theme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

namespace {

// Absent, empty and blank texts all become none, so callers test one condition. For example "
// 6037 " gives "6037", and "   " gives none.
std::optional<QString> trimmedOrNone(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// A real but empty widget keeps the cell functions from returning null, so a caller can place the
// result without a test.
QWidget* emptyCell(QWidget* context)
{
    auto* cell = new QWidget(context);
    cell->setObjectName(QStringLiteral("emptyCopyCell"));
    return cell;
}

// A line of text and a copy button that puts `copied` on the clipboard and shows `snack`.
QWidget* copyCell(QWidget* context, const QString& text, const QString& copied, const QString& buttonName,
                  const QString& snack)
{
    auto* cell = new QWidget(context);
    cell->setObjectName(QStringLiteral("copyCell"));
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* label = new QLabel(text, cell);
    // Plain text keeps Qt from reading markup in the account's data as rich text, which a label's
    // automatic format could do.
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("copyCellText"));
    // A narrow grid column breaks the line before the number instead of cutting it.
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Theme::setLook(label, QStringLiteral("small"));
    auto* button = new QToolButton(cell);
    button->setObjectName(QStringLiteral("copyButton"));
    button->setIcon(moneyIcon(MoneyIcon::Copy));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(buttonName);
    button->setAccessibleName(buttonName);
    button->setFocusPolicy(Qt::StrongFocus);
    // The cell can be moved to another parent and outlive `context`. The guarded pointer is then
    // null and the message goes to the button's own window. The button is also the connection's
    // context object, so the raw `button` captured by the lambda is not used after its
    // destruction.
    QPointer<QWidget> screen(context);
    QObject::connect(button, &QToolButton::clicked, button, [screen, copied, snack, button] {
        QGuiApplication::clipboard()->setText(copied);
        showSnackMessage(screen ? screen.data() : button->window(), snack);
    });
    row->addWidget(label, 1);
    row->addWidget(button, 0, Qt::AlignVCenter);
    return cell;
}

} // namespace

namespace CopyText {

std::optional<QString> card(const BankAccountRecord& account)
{
    return trimmedOrNone(account.cardNumber);
}

std::optional<QString> shaba(const BankAccountRecord& account)
{
    return trimmedOrNone(account.shaba);
}

std::optional<QString> both(const BankAccountRecord& account)
{
    const auto cardNumber = card(account);
    const auto shabaNumber = shaba(account);
    // One missing number empties the whole result: a card number without a shaba gives none here,
    // although `card` alone still returns it.
    if (!cardNumber || !shabaNumber)
        return std::nullopt;
    return MoneyTexts::cardCellPrefix + *cardNumber + u'\n' + MoneyTexts::shabaCellPrefix + *shabaNumber;
}

} // namespace CopyText

QWidget* cardCopyCell(QWidget* context, const BankAccountRecord& account)
{
    const auto number = CopyText::card(account);
    if (!number)
        return emptyCell(context);
    return copyCell(context, MoneyTexts::cardCellPrefix + *number, *number, MoneyTexts::copyCardName,
                    MoneyTexts::cardCopied);
}

QWidget* shabaCopyCell(QWidget* context, const BankAccountRecord& account)
{
    const auto number = CopyText::shaba(account);
    if (!number)
        return emptyCell(context);
    return copyCell(context, MoneyTexts::shabaCellPrefix + *number, *number, MoneyTexts::copyShabaName,
                    MoneyTexts::shabaCopied);
}

// Unlike the other two cells, this one shows a fixed label, not the numbers; the two-line text
// goes to the clipboard alone.
QWidget* bothCopyCell(QWidget* context, const BankAccountRecord& account)
{
    const auto text = CopyText::both(account);
    if (!text)
        return emptyCell(context);
    return copyCell(context, MoneyTexts::copyBothLabel, *text, MoneyTexts::copyBothName, MoneyTexts::bothCopied);
}
