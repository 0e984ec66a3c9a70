/*
 * Shows one purchase in a scrolling dialog and lets the user receive its goods, change the
 * expected date or take the receipt back. The constructor builds the fixed frame once; render
 * fills it from m_invoice and is called again after each receipt action, replacing the whole body
 * instead of patching single labels. A button goes through runAction to runActionTask, which locks
 * the buttons, awaits the chosen action, stores what it gave back and renders again. m_busy allows
 * one action at a time, and m_changed remembers that something was changed while the dialog was
 * open.
 */
#include "purchases/purchase_view_dialog.h"

#include "core/async/detached.h"
#include "core/util/date_format.h"
#include "core/util/digits.h"
#include "core/util/number_format.h"
#include "printing/receipt_printing.h"
#include "purchases/goods_receipt_actions.h"
#include "purchases/purchase_list_logic.h"
#include "purchases/purchase_texts.h"
#include "sales/payment_status.h"
#include "sales/sales_invoice.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace T = PurchaseTexts;

namespace {

// Passed as a plain int through runAction; runActionTask treats a value other than the first two
// as the cancel action.
enum ReceiptButton { receiveAction = 0, dateAction = 1, cancelAction = 2 };

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Names and numbers come from data; as plain text a name such as "<b>x</b>" is shown letter by
    // letter and not read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// A label at the start and its value at the end of one row.
QWidget* labelValueRow(const QString& label, const QString& value, QWidget* parent, bool bold = false)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    auto* name = plainLabel(label, row);
    name->setObjectName(QStringLiteral("purchaseViewLabel"));
    auto* shown = plainLabel(value, row);
    shown->setObjectName(QStringLiteral("purchaseViewValue"));
    // Trailing follows the layout direction, so in a right-to-left window the value sits against
    // the left edge.
    shown->setAlignment(Qt::AlignVCenter | Qt::AlignTrailing);
    // A screen reader that lands on the value alone still hears what it belongs to.
    shown->setAccessibleName(label + QStringLiteral(": ") + value);
    if (bold) {
        QFont font = shown->font();
        font.setBold(true);
        shown->setFont(font);
    }
    layout->addWidget(name);
    layout->addStretch(1);
    layout->addWidget(shown);
    return row;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setObjectName(QStringLiteral("purchaseViewDivider"));
    return line;
}

} // namespace

QLabel* makeStatusBadge(const QString& label, const QColor& color, QWidget* parent, int alpha)
{
    auto* badge = new QLabel(label, parent);
    badge->setObjectName(QStringLiteral("purchaseStatusBadge"));
    badge->setTextFormat(Qt::PlainText);
    badge->setAlignment(Qt::AlignCenter);
    badge->setAccessibleName(label);
    // Each arg call fills the lowest marker still left, so the calls must keep this order. For the
    // colour 0xFF, 0x98, 0x00 the text becomes #ff9800 and the background rgba(255, 152, 0,
    // alpha); the alpha fades only the background.
    badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(%2, %3, %4, %5); border-radius: 10px;"
                                        " padding: 4px 10px; font-weight: 700; font-size: 12px; }")
                             .arg(color.name())
                             .arg(color.red())
                             .arg(color.green())
                             .arg(color.blue())
                             .arg(alpha));
    return badge;
}

PurchaseInvoiceViewDialog::PurchaseInvoiceViewDialog(AppContainer& container, PurchaseInvoice invoice, QWidget* parent)
    : QDialog(parent)
    , m_container(container)
    , m_invoice(std::move(invoice))
{
    setObjectName(QStringLiteral("purchaseViewDialog"));
    setWindowTitle(T::viewTitlePrefix + invoiceDisplayNumber(m_invoice.purchaseInvoiceNumber));
    setAccessibleName(windowTitle());
    setMaximumWidth(600);
    setMinimumWidth(480);
    // Leaves a tenth of the usable height free: 1000 pixels give a limit of 900. Without a screen
    // there is nothing to measure and Qt's own maximum stays.
    if (const QScreen* screen = QApplication::primaryScreen())
        setMaximumHeight(int(screen->availableGeometry().height() * 0.9));
    // The rules find their widgets by object name, so a name changed here has to change where the
    // widget is made, and the other way round.
    setStyleSheet(QStringLiteral("QDialog#purchaseViewDialog { background: white; }"
                                 "QLabel#purchaseViewLabel { color: #616161; }"
                                 "QFrame#purchaseReceiptBox { border: 1px solid #E0E0E0; border-radius: 10px; }"
                                 "QFrame#purchaseTransitNote { background: #FFF3E0; border-radius: 8px; }"
                                 "QLabel#purchaseTransitText { color: #E65100; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // Lets the holder follow the width of the view, so long texts wrap instead of running off to
    // the side.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* holder = new QWidget(scroll);
    m_content = new QVBoxLayout(holder);
    m_content->setContentsMargins(20, 16, 20, 16);
    // Stays the last item, because render inserts the body at index 0; it takes up spare height
    // and keeps the body at the top.
    m_content->addStretch(1);
    scroll->setWidget(holder);
    // Has to come before the resize below, which measures the filled holder.
    render();
    // As tall as the content, up to the limit (then it scrolls).
    resize(560, std::min(maximumHeight(), holder->sizeHint().height() + 4));
}

// Builds the body anew from m_invoice and m_busy alone, so both must be up to date before the
// call.
void PurchaseInvoiceViewDialog::render()
{
    // The old body is hidden at once so that it doesn't show through the new one, but deleted only
    // later: the call can stem from a click on one of its own buttons, whose handler may still be
    // running.
    if (m_body) {
        m_content->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget(m_content->parentWidget());
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_content->insertWidget(0, m_body);
    // These pointed into the old body. Only some are set again below, depending on the invoice, so
    // code that uses them has to test for null.
    m_receive = m_date = m_cancelReceipt = nullptr;
    m_receiptBadge = nullptr;

    // Header: the number, the payment status, close.
    auto* header = new QHBoxLayout;
    auto* title = plainLabel(T::viewTitlePrefix + invoiceDisplayNumber(m_invoice.purchaseInvoiceNumber), m_body);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(18);
    title->setFont(titleFont);
    header->addWidget(title, 1);
    const auto [statusLabel, statusColor] = invoiceStatusLook(m_invoice.paymentStatus);
    header->addWidget(makeStatusBadge(statusLabel, statusColor, m_body));
    auto* close = new QToolButton(m_body);
    close->setText(QStringLiteral("✕"));
    close->setAutoRaise(true);
    close->setToolTip(T::close);
    close->setAccessibleName(T::close);
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
    header->addWidget(close);
    column->addLayout(header);
    column->addWidget(divider(m_body));
    column->addWidget(labelValueRow(T::supplier, supplierText(m_invoice), m_body));
    // Converted to local time before the calendar date is taken: 22:00 UTC is already 01:30 of the
    // next day at +03:30.
    column->addWidget(labelValueRow(T::issuedAt, persianDigits(jalaliLongDate(m_invoice.createdAt.toLocalTime())), m_body));

    if (hasReceiptSection(m_invoice)) {
        auto* box = new QFrame(m_body);
        box->setObjectName(QStringLiteral("purchaseReceiptBox"));
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(12, 10, 12, 10);
        auto* titleRow = new QHBoxLayout;
        auto* sectionTitle = plainLabel(T::receiptSection, box);
        QFont sectionFont = sectionTitle->font();
        sectionFont.setBold(true);
        sectionFont.setPixelSize(15);
        sectionTitle->setFont(sectionFont);
        titleRow->addWidget(sectionTitle, 1);
        // Without a label for the receipt state the section keeps its title and simply has no
        // badge.
        if (const auto label = receiptStatusLabel(m_invoice)) {
            m_receiptBadge = makeStatusBadge(label->first, label->second, box);
            titleRow->addWidget(m_receiptBadge);
        }
        boxColumn->addLayout(titleRow);
        if (m_invoice.expectedReceiptDate)
            boxColumn->addWidget(labelValueRow(
                T::expectedAt, persianDigits(jalaliShortDate(m_invoice.expectedReceiptDate->toLocalTime())), box));
        // The status decides, not the date: a receivedAt on an invoice with another status is not
        // shown.
        const bool received = m_invoice.receiptStatus == QLatin1String("received");
        if (received && m_invoice.receivedAt)
            boxColumn->addWidget(labelValueRow(T::receivedAtLabel,
                                               persianDigits(jalaliLongDate(m_invoice.receivedAt->toLocalTime())), box));
        if (isInTransit(m_invoice)) {
            auto* note = new QFrame(box);
            note->setObjectName(QStringLiteral("purchaseTransitNote"));
            auto* noteRow = new QHBoxLayout(note);
            auto* noteText = plainLabel(QStringLiteral("⚠ ") + T::inTransitNote, note);
            noteText->setObjectName(QStringLiteral("purchaseTransitText"));
            noteRow->addWidget(noteText);
            boxColumn->addWidget(note);
        }
        // A canceled purchase gets no buttons at all, and the three button pointers stay null.
        if (m_invoice.paymentStatus != QLatin1String("canceled")) {
            auto* buttons = new QHBoxLayout;
            // Received goods can only be taken back; otherwise the goods can be received or their
            // expected date changed. The two sets never appear together.
            if (received) {
                m_cancelReceipt = new QPushButton(T::cancelReceipt, box);
                m_cancelReceipt->setObjectName(QStringLiteral("purchaseCancelReceipt"));
                m_cancelReceipt->setProperty("variant", QStringLiteral("text"));
                m_cancelReceipt->setStyleSheet(QStringLiteral("color: #F44336;"));
                m_cancelReceipt->setAccessibleName(T::cancelReceipt);
                buttons->addWidget(m_cancelReceipt);
                buttons->addStretch(1);
                connect(m_cancelReceipt, &QPushButton::clicked, this, [this] { runAction(cancelAction); });
            } else {
                m_receive = new QPushButton(T::receive, box);
                m_receive->setObjectName(QStringLiteral("purchaseReceive"));
                m_receive->setAccessibleName(T::receive);
                m_date = new QPushButton(T::changeDate, box);
                m_date->setObjectName(QStringLiteral("purchaseChangeDate"));
                m_date->setProperty("variant", QStringLiteral("text"));
                m_date->setAccessibleName(T::changeDate);
                buttons->addWidget(m_receive, 1);
                buttons->addWidget(m_date);
                connect(m_receive, &QPushButton::clicked, this, [this] { runAction(receiveAction); });
                connect(m_date, &QPushButton::clicked, this, [this] { runAction(dateAction); });
            }
            // Runs over whichever buttons were made. A push button in a dialog is an auto-default
            // one unless told otherwise, and Enter could then press a stock-moving action.
            for (QPushButton* button : {m_receive, m_date, m_cancelReceipt}) {
                if (button) {
                    button->setAutoDefault(false);
                    // Keeps the buttons locked if the body is rendered while an action is still
                    // running.
                    button->setEnabled(!m_busy);
                }
            }
            boxColumn->addLayout(buttons);
        }
        column->addWidget(box);
    }

    for (const InvoiceLine& line : m_invoice.items) {
        auto* row = new QWidget(m_body);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 4, 0, 4);
        rowLayout->addWidget(plainLabel(lineDisplayName(line), row), 1);
        const QString amount = persianDigits(lineQuantityText(line)) + QStringLiteral(" × ") + formatFaNumber(line.price);
        auto* amountLabel = plainLabel(amount, row);
        // The amount stays on one line; the product name has the stretch and wraps instead.
        amountLabel->setWordWrap(false);
        amountLabel->setAccessibleName(lineDisplayName(line) + QStringLiteral(": ") + amount);
        rowLayout->addWidget(amountLabel);
        column->addWidget(row);
    }
    column->addWidget(divider(m_body));
    column->addWidget(labelValueRow(T::grandTotal, formatToman(m_invoice.total), m_body, true));
}

// A QCoro task starts running at once, so m_busy is set before this returns to the event loop and
// a second click finds it set.
void PurchaseInvoiceViewDialog::runAction(int which)
{
    if (m_busy)
        return;
    runDetached(runActionTask(QPointer<PurchaseInvoiceViewDialog>(this), &m_container, which), "[PurchaseView] receipt");
}

// Works through self and not through the object directly, because the dialog can be closed and
// deleted while the action waits for the user or the server.
QCoro::Task<void> PurchaseInvoiceViewDialog::runActionTask(QPointer<PurchaseInvoiceViewDialog> self,
                                                           AppContainer* container, int which)
{
    // No test of self is needed yet: nothing has been awaited since runAction passed it in.
    self->m_busy = true;
    for (QPushButton* button : {self->m_receive, self->m_date, self->m_cancelReceipt}) {
        if (button)
            button->setEnabled(false);
    }
    // Reported on the panel behind the dialog (the snack bars outlast it).
    QWidget* panel = self->parentWidget() ? self->parentWidget() : self.data();
    // A copy in the coroutine's frame, which the action can go on reading after the dialog and its
    // m_invoice are gone.
    const PurchaseInvoice shown = self->m_invoice;
    ReceiptActionResult result;
    if (which == receiveAction)
        result = co_await confirmGoodsReceipt(panel, *container, shown);
    else if (which == dateAction)
        result = co_await pickExpectedReceiptDate(panel, *container, shown);
    else
        result = co_await cancelGoodsReceipt(panel, *container, shown);
    // The action has finished by itself by now; only the display would be left to update.
    if (!self)
        co_return;
    // Cleared before render, which reads it to enable the new buttons.
    self->m_busy = false;
    // Only ever raised: a date saved first and a receipt abandoned afterwards still count as a
    // change.
    if (result.changed)
        self->m_changed = true;
    // Without a new invoice in the result the previous one stays on show, and render merely brings
    // the buttons back.
    if (result.invoice)
        self->m_invoice = *result.invoice;
    self->render();
}
