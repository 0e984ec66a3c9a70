/*
 * Builds one sales invoice's card on top of InvoiceTileCard, which gets the number, status,
 * customer and flags first. The constructor then adds rows from top to bottom: customer and date,
 * issuer, shipping, and last the footer with the amounts and actions. An action passed in empty
 * counts as not offered.
 */
#include "invoices/sales_invoice_tile.h"

#include "invoices/invoice_page_texts.h"
#include "widgets/common/glyphs.h"
#include "widgets/common/line_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace PT = InvoicePageTexts;

namespace {

// A missing name and an empty one are treated alike: both show the walk-in text.
QString customerText(const SalesInvoice& invoice)
{
    return invoice.customerName && !invoice.customerName->isEmpty() ? *invoice.customerName : PT::walkIn;
}

} // namespace

// The has* arguments say which callbacks were given, while canPay is the viewer's ability to pay
// and is passed on separately.
SalesTileFlags salesTileFlags(const SalesInvoice& invoice, bool hasEdit, bool hasDelete, bool hasPay, bool canPay)
{
    return invoiceTileFlags(invoice.paymentStatus, invoice.paidAmount, invoice.remainingAmount, hasEdit, hasDelete,
                            hasPay, canPay);
}

// The base is initialised before m_invoice, so it reads the parameter while that is still whole.
// After the move the body must use m_invoice only. Just onView is moved to the base; the other
// actions are needed again for the footer.
SalesInvoiceTile::SalesInvoiceTile(SalesInvoice invoice, Action onView, Action onEdit, Action onDelete, Action onPay,
                                   bool canPay, std::optional<QString> issuerName, QWidget* parent)
    : InvoiceTileCard(QStringLiteral("salesInvoiceTile"), invoice.invoiceNumber, invoice.paymentStatus,
                      customerText(invoice), std::move(onView),
                      salesTileFlags(invoice, bool(onEdit), bool(onDelete), bool(onPay), canPay), parent)
    , m_invoice(std::move(invoice))
{
    // Customer, date, issuer.
    addCounterpartAndDate(customerText(m_invoice), m_invoice.createdAt);
    if (issuerName)
        addInfoRow(lineIconIcon(LineIcon::People, 16, {QColor(0x75, 0x75, 0x75)}), PT::issuerPrefix + *issuerName, 4);

    // Shipping.
    if (m_invoice.shipping) {
        column()->addSpacing(4);
        const QString status = m_invoice.shipping->status;
        const QColor color = shippingStatusColor(status);
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        auto* icon = new QLabel(this);
        icon->setPixmap(glyphPixmap(Glyph::PaperPlane, 16, color));
        icon->setFixedSize(16, 16);
        row->addWidget(icon, 0, Qt::AlignTop);
        // The label and carrier are escaped because the text is shown as rich text: a carrier "A &
        // B" becomes "A &amp; B". `plain` collects the same words without markup for the
        // accessible name.
        const QString label = shippingStatusLabel(builtInShippingOptions(), status);
        QString text = QStringLiteral("<span style=\"color:%1; font-weight:700\">%2</span>")
                           .arg(color.name(), label.toHtmlEscaped());
        QString plain = label;
        if (m_invoice.shipping->carrier && !m_invoice.shipping->carrier->isEmpty()) {
            text += QStringLiteral("<span style=\"color:#757575\"> · %1</span>")
                        .arg(m_invoice.shipping->carrier->toHtmlEscaped());
            plain += QStringLiteral(" · ") + *m_invoice.shipping->carrier;
        }
        m_shipping = new QLabel(text, this);
        m_shipping->setObjectName(QStringLiteral("tileShipping"));
        m_shipping->setTextFormat(Qt::RichText);
        m_shipping->setWordWrap(true);
        // Limits the wrapped text to about two lines: a line spacing of 18 gives 18 * 2 + 4 = 40
        // pixels.
        m_shipping->setMaximumHeight(QFontMetrics(m_shipping->font()).lineSpacing() * 2 + 4);
        m_shipping->setStyleSheet(QStringLiteral("QLabel { font-size: 13px; }"));
        m_shipping->setAccessibleName(plain);
        row->addWidget(m_shipping, 1);
        column()->addLayout(row);
    }

    addFooter(m_invoice.total, m_invoice.remainingAmount, onEdit, onDelete, onPay);
}
