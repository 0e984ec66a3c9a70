/*
 * Shows one invoice in a modal dialog and runs its print, receipt and share actions. The
 * constructor builds everything once: title, scrolled details, message line and buttons. The
 * dialog holds its own copy of the invoice, which the shipping card's callback replaces, so a
 * later A4, A5 or share takes the newest copy. Each button starts a coroutine that may outlive the
 * dialog, hence the QPointer checks after an await. A4, A5 and share report on the message line,
 * while a failed receipt is reported with a snack.
 */
#include "invoices/invoice_view_dialog.h"

#include "core/async/detached.h"
#include "core/state/app_container.h"
#include "core/util/date_format.h"
#include "core/util/number_format.h"
#include "core/util/digits.h"
#include "invoices/invoice_detail_sections.h"
#include "invoices/invoice_detail_texts.h"
#include "printing/invoice_pdf.h"
#include "printing/receipt_printing.h"
#include "sales/invoices_notifier.h"
#include "widgets/feedback/feedback.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace D = DetailTexts;

namespace {

QLabel* viewBoldLabel(const QString& text, QWidget* parent, int size)
{
    auto* label = new QLabel(text, parent);
    // Plain text, so characters that look like markup appear as typed.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(size);
    label->setFont(font);
    return label;
}

} // namespace

InvoiceViewDialog::InvoiceViewDialog(AppContainer& container, SalesInvoice invoice, CurrentUser viewer,
                                     QList<IssuerStaff> staff, RunWhenConnected runWhenConnected, QWidget* parent)
    : QDialog(parent)
    , m_container(container)
    , m_invoice(std::move(invoice))
{
    setObjectName(QStringLiteral("invoiceViewDialog"));
    const QString title = D::invoicePrefix + invoiceDisplayNumber(m_invoice.invoiceNumber);
    setWindowTitle(title);
    setAccessibleName(title);
    setModal(true);
    // The size follows the parent's top-level window. Without a parent the height counts as 700,
    // which gives a dialog of 630 pixels; a window of 800 gives 720.
    const QWidget* window = parent ? parent->window() : nullptr;
    const int height = window ? window->height() : 700;
    setMaximumWidth(640);
    setMaximumHeight(static_cast<int>(height * 0.9));
    resize(640, static_cast<int>(height * 0.9));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Title line.
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(20, 14, 12, 8);
    titleRow->addWidget(viewBoldLabel(title, this, 17));
    const auto [statusLabel, statusColor] = invoiceStatusLook(m_invoice.paymentStatus);
    auto* chip = new QLabel(statusLabel, this);
    chip->setObjectName(QStringLiteral("viewStatusChip"));
    chip->setAccessibleName(statusLabel);
    // The chip's background is its text colour at alpha 31 of 255, about 12 percent.
    chip->setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(%2, %3, %4, 31); border-radius: 10px;"
                                       " padding: 3px 10px; font-weight: 700; font-size: 12px; }")
                            .arg(statusColor.name())
                            .arg(statusColor.red())
                            .arg(statusColor.green())
                            .arg(statusColor.blue()));
    titleRow->addWidget(chip);
    titleRow->addStretch(1);
    auto* close = new QToolButton(this);
    close->setText(QStringLiteral("✕"));
    close->setAutoRaise(true);
    close->setToolTip(D::close);
    close->setAccessibleName(D::close);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    titleRow->addWidget(close);
    outer->addLayout(titleRow);
    outer->addWidget(makeDivider(this));

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 10, 20, 10);
    column->setSpacing(8);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    // A missing name and an empty one are treated alike: both show the walk-in text.
    const QString customer =
        m_invoice.customerName && !m_invoice.customerName->isEmpty() ? *m_invoice.customerName : D::walkIn;
    column->addWidget(makeDetailInfoRow(D::customer, customer, content));
    column->addWidget(makeDetailInfoRow(D::issuedAt, persianDigits(jalaliLongDate(m_invoice.createdAt)), content));
    // A staff viewer's lookup gets an empty staff list, whatever the caller passed. The row is
    // left out when no issuer name comes back.
    if (const std::optional<QString> issuer = IssuerDisplayName(m_invoice, viewer, viewer.isStaff ? QList<IssuerStaff>() : staff))
        column->addWidget(makeDetailInfoRow(D::issuer, *issuer, content));

    // The card's callback holds this guarded pointer instead of `this`, because an answer may
    // arrive after the dialog is destroyed.
    QPointer<InvoiceViewDialog> self(this);
    m_card = new InvoiceShippingCard(m_container, m_invoice, std::move(runWhenConnected),
                                     [self](const SalesInvoice& answered) {
                                         if (!self)
                                             return;
                                         // Printing and sharing read this copy, so they pick up
                                         // the answered invoice. The rows of this dialog are built
                                         // once and are not redrawn here.
                                         self->m_invoice = answered;
                                         self->m_shippingChanged = true;
                                     },
                                     content);
    column->addWidget(m_card);

    for (const InvoiceLine& line : m_invoice.items) {
        const QString amount = lineQuantityText(line) + QStringLiteral(" × ") + formatFaNumber(line.price);
        auto* row = makeDetailInfoRow(lineDisplayName(line), amount, content);
        row->setObjectName(QStringLiteral("viewLineRow"));
        column->addWidget(row);
    }
    column->addWidget(makeDivider(content));
    column->addWidget(makeSummaryRow(D::grandTotal, formatToman(m_invoice.total), {true, 16, std::nullopt}, content));
    // Takes up the spare height, so a short invoice keeps its rows at the top.
    column->addStretch(1);

    // Message line and buttons.
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("viewMessageLine"));
    m_message->setWordWrap(true);
    m_message->setContentsMargins(20, 4, 20, 0);
    m_message->hide();
    outer->addWidget(m_message);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(20, 8, 20, 16);
    buttons->setSpacing(8);
    // The object name picks the rule in the style sheet below, and the icon colour must match it:
    // white on the filled buttons, the primary colour on the outlined ones. Equal stretch gives
    // the buttons equal shares of the row.
    const auto makeButton = [&](const QString& label, const QString& icon, bool filled) {
        auto* button = new QPushButton(invoiceLineIcon(icon, filled ? QColor(Qt::white) : Theme::colors().primary), label, this);
        button->setObjectName(filled ? QStringLiteral("viewFilledButton") : QStringLiteral("viewOutlinedButton"));
        button->setAccessibleName(label);
        button->setMinimumHeight(42);
        buttons->addWidget(button, 1);
        return button;
    };
    m_printA4 = makeButton(D::printA4, QStringLiteral("print"), true);
    m_printA5 = makeButton(D::printA5, QStringLiteral("print"), true);
    m_receipt = makeButton(D::printReceipt, QStringLiteral("receipt"), false);
    m_share = makeButton(D::share, QStringLiteral("share"), false);
    outer->addLayout(buttons);
    // A click handler cannot await, so the task goes to runDetached with a label that tells which
    // action it was.
    connect(m_printA4, &QPushButton::clicked, this,
            [this] { runDetached(print(InvoicePageFormat::a4()), "[InvoiceViewDialog] A4"); });
    connect(m_printA5, &QPushButton::clicked, this,
            [this] { runDetached(print(InvoicePageFormat::a5()), "[InvoiceViewDialog] A5"); });
    connect(m_receipt, &QPushButton::clicked, this, [this] { runDetached(printReceipt(), "[InvoiceViewDialog] receipt"); });
    connect(m_share, &QPushButton::clicked, this, [this] { runDetached(share(), "[InvoiceViewDialog] share"); });

    // The arguments bind by number, not by position: %1 is the primary colour and %2 the surface,
    // though %2 comes first in the text.
    setStyleSheet(QStringLiteral(
        "QDialog#invoiceViewDialog { background: %2; }"
        "QPushButton#viewFilledButton { background: %1; color: white; font-weight: 600; border-radius: 10px; padding: 0 10px; }"
        "QPushButton#viewOutlinedButton { color: %1; border: 1px solid %1; border-radius: 10px; padding: 0 10px; background: white; }")
                      .arg(Theme::colors().primary.name(), Theme::colors().surface.name()));
}

// Tests isHidden rather than isVisible: a message set before the dialog itself is shown is not
// visible yet, but it still counts.
QString InvoiceViewDialog::messageText() const
{
    return m_message->isHidden() ? QString() : m_message->text();
}

// An empty text hides the line, which is how the actions clear an older message before they start.
void InvoiceViewDialog::showMessage(const QString& text, bool failure)
{
    m_message->setText(text);
    m_message->setStyleSheet(failure ? QStringLiteral("QLabel { color: #D32F2F; }") : QStringLiteral("QLabel { color: #455A64; }"));
    m_message->setVisible(!text.isEmpty());
}

// Clears the last message, then waits for the print. Success leaves the line empty; a failure is
// shown only if the dialog still exists, since it can be closed during the wait.
QCoro::Task<void> InvoiceViewDialog::print(InvoicePageFormat format)
{
    QPointer<InvoiceViewDialog> self(this);
    showMessage(QString(), false);
    try {
        co_await printInvoicePdf(m_container, this, m_invoice, format);
    } catch (...) {
        if (self)
            self->showMessage(D::printFailed + currentExceptionText(), true);
    }
}

// Fetches the invoice again by id, so the receipt is printed from the server's present state and
// not from the dialog's copy, which stays as it was. If the dialog is gone once the fetch ends,
// nothing is printed.
QCoro::Task<void> InvoiceViewDialog::printReceipt()
{
    QPointer<InvoiceViewDialog> self(this);
    // Taken before the first await, so the code after it need not reach through `this`.
    AppContainer* container = &m_container;
    try {
        const SalesInvoice fresh = co_await InvoiceListController(*container).fetch(m_invoice.id);
        if (!self)
            co_return;
        // The leading :: is needed: without it the name would find this member function, not the
        // free one.
        co_await ::printReceipt(*container, fresh, self);
    } catch (...) {
        // The dialog may be gone here, so the guarded pointer is passed on, null or not, and the
        // helper's mounted check decides.
        showErrorSnackIfMounted(QPointer<QWidget>(self.data()), D::receiptFailed + currentExceptionText());
    }
}

// Builds and shares the PDF from the dialog's copy. An outcome with an empty notice leaves the
// message line hidden, because showMessage hides it for an empty text.
QCoro::Task<void> InvoiceViewDialog::share()
{
    QPointer<InvoiceViewDialog> self(this);
    showMessage(QString(), false);
    try {
        const ShareOutcome outcome = co_await buildAndShareInvoicePdf(m_container, this, m_invoice);
        // Saved but not opened is a share done: where the file is, and why it did not open.
        if (self)
            self->showMessage(outcome.notice(), false);
    } catch (...) {
        if (self)
            self->showMessage(D::shareFailed + QStringLiteral(": ") + currentExceptionText(), true);
    }
}
