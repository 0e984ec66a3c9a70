/*
 * Asks for a new quantity of one invoice line and hands it back through a coroutine.
 * askLineQuantity opens the dialog and waits for it to finish; meanwhile the buttons and the
 * Return key end in confirm or reject. confirm parses the typed text into m_value before closing,
 * so the coroutine can read the result from the dialog while it still exists.
 */
#include "invoices/invoice_quantity_dialog.h"

#include "invoices/invoice_line_editing.h"
#include "invoices/invoice_texts.h"
#include "widgets/common/dialog_await.h"
#include "widgets/input/decimal_amount_input_formatter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace T = InvoiceTexts;

// Whether decimals are allowed is settled once from the line and then steers the title, the
// placeholder and the parsing, so the three agree.
InvoiceQuantityDialog::InvoiceQuantityDialog(const InvoiceLine& line, QWidget* parent)
    : QDialog(parent), m_allowDecimal(isDecimalLine(line))
{
    setObjectName(QStringLiteral("invoiceQuantityDialog"));
    // A missing or empty unit label falls back to the general word, so the brackets in the title
    // are not left empty: a label "kg" gives "مقدار (kg)".
    const QString unit = line.unitLabel && !line.unitLabel->isEmpty() ? *line.unitLabel : T::unitWord;
    const QString title = m_allowDecimal ? T::quantityTitlePrefix + unit + u')' : T::countTitle;
    setWindowTitle(title);
    setAccessibleName(title);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 14);
    column->setSpacing(14);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setTextFormat(Qt::PlainText);
    column->addWidget(heading);

    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("invoiceQuantityField"));
    m_field->setFixedWidth(220);
    m_field->setAccessibleName(title);
    m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    if (m_allowDecimal)
        m_field->setPlaceholderText(T::quantityHint);
    DecimalAmountInputFormatter::attach(m_field);
    m_field->setText(formatQuantity(line.quantity));
    // With the old quantity selected, the first typed digit replaces it.
    m_field->selectAll();
    column->addWidget(m_field, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(T::no, this);
    m_cancel->setAccessibleName(T::no);
    // QDialog makes its push buttons auto-default, and Return in the field would then click one as
    // well as emit returnPressed. Turning this off on both leaves Return to confirm.
    m_cancel->setAutoDefault(false);
    m_confirm = new QPushButton(T::confirm, this);
    m_confirm->setAccessibleName(T::confirm);
    m_confirm->setAutoDefault(false);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &InvoiceQuantityDialog::confirm);
    connect(m_field, &QLineEdit::returnPressed, this, &InvoiceQuantityDialog::confirm);
    m_field->setFocus();
}

void InvoiceQuantityDialog::confirm()
{
    // A text the parser refuses closes the dialog without a value.
    m_value = parseDecimalInput(m_field->text(), m_allowDecimal);
    if (m_value)
        accept();
    else
        reject();
}

QCoro::Task<std::optional<Decimal>> askLineQuantity(QWidget* parent, InvoiceLine line)
{
    // Deleted here once read (or with the parent when that goes first).
    QPointer<InvoiceQuantityDialog> dialog = new InvoiceQuantityDialog(line, parent);
    // open() returns at once and shows the dialog window-modal, so the event loop keeps running
    // while the coroutine waits.
    dialog->open();
    dialog->field()->setFocus();
    const std::optional<int> result = co_await dialogFinished(dialog);
    if (!dialog)
        co_return std::nullopt;
    // A wait that ends without a result counts as a cancel. The value is copied out before the
    // dialog is scheduled for deletion.
    const std::optional<Decimal> value = result && *result == QDialog::Accepted ? dialog->value() : std::nullopt;
    dialog->deleteLater();
    co_return value;
}
