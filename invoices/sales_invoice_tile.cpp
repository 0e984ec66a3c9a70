#include "invoices/sales_invoice_tile.h"

#include "core/util/date_format.h"
#include "core/util/digits.h"
#include "core/util/number_format.h"
#include "invoices/invoice_list_logic.h"
#include "invoices/invoice_page_texts.h"
#include "invoices/invoice_tile_controls.h"
#include "resources/engine_icons.h"
#include "resources/resource_list_view_icons.h"
#include "widgets/common/glyphs.h"
#include "widgets/common/line_icons.h"
#include "widgets/feedback/feedback.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace PT = InvoicePageTexts;

namespace {

const QColor kGrey600(0x75, 0x75, 0x75);
const QColor kViewBlue(0x21, 0x96, 0xF3);
const QColor kEditOrange(0xFF, 0x98, 0x00);
const QColor kDeleteRed(0xF4, 0x43, 0x36);

QIcon tileIcon(const char* name, const QColor& color)
{
    return tintedSvgIcon(QStringLiteral(":/invoices/icons/") + QLatin1String(name) + QStringLiteral(".svg"), color);
}

QFrame* tileDivider(int height, QWidget* parent)
{
    auto* holder = new QFrame(parent);
    holder->setFixedHeight(height);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    auto* line = new QFrame(holder);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #EEEEEE;"));
    column->addWidget(line, 0, Qt::AlignVCenter);
    return holder;
}

QLabel* tileLabel(const QString& text, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("QLabel { %1 }").arg(style));
    label->setAccessibleName(text);
    return label;
}

} // namespace

SalesTileFlags salesTileFlags(const SalesInvoice& invoice, bool hasEdit, bool hasDelete, bool hasPay, bool canPay)
{
    const bool closed = isInvoiceClosed(invoice);
    return {.edit = !closed && hasEdit,
            .remove = hasDelete,
            .pay = !closed && canPay && hasPay,
            .remaining = invoice.paidAmount > Decimal() && invoice.remainingAmount > Decimal()};
}

SalesInvoiceTile::SalesInvoiceTile(SalesInvoice invoice, Action onView, Action onEdit, Action onDelete, Action onPay,
                                   bool canPay, std::optional<QString> issuerName, QWidget* parent)
    : QWidget(parent)
    , m_invoice(std::move(invoice))
    , m_onView(std::move(onView))
    , m_flags(salesTileFlags(m_invoice, bool(onEdit), bool(onDelete), bool(onPay), canPay))
{
    setObjectName(QStringLiteral("salesInvoiceTile"));
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QWidget#salesInvoiceTile { background: white; border-radius: 16px; }"
                                 " QWidget#salesInvoiceTile:focus { border: 2px solid #2196F3; }"));
    applyCardDecoration(this);
    const QString number = invoiceDisplayNumber(m_invoice.invoiceNumber);
    const QString customer = m_invoice.customerName && !m_invoice.customerName->isEmpty() ? *m_invoice.customerName
                                                                                          : PT::walkIn;
    setAccessibleName(number + QStringLiteral(" — ") + customer);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 8);
    column->setSpacing(0);

    // 1. Number and status chip.
    auto* header = new QHBoxLayout;
    m_number = tileLabel(number, QStringLiteral("font-weight: 700; font-size: 16px; color: #212121;"), this);
    m_number->setObjectName(QStringLiteral("tileNumber"));
    header->addWidget(m_number);
    header->addStretch(1);
    const auto [statusText, statusColor] = invoiceStatusLook(m_invoice.paymentStatus);
    m_status = tileLabel(statusText,
                           QStringLiteral("color: %1; background: rgba(%2, %3, %4, 38); border-radius: 12px;"
                                          " padding: 4px 10px; font-weight: 700; font-size: 12px;")
                               .arg(statusColor.name())
                               .arg(statusColor.red())
                               .arg(statusColor.green())
                               .arg(statusColor.blue()),
                           this);
    m_status->setObjectName(QStringLiteral("tileStatus"));
    header->addWidget(m_status);
    column->addLayout(header);

    // 2-4. Customer, date, issuer.
    column->addSpacing(10);
    const auto addRow = [this, column](const QIcon& icon, const QString& text, int gap) {
        if (gap)
            column->addSpacing(gap);
        auto* row = new TileInfoRow(icon, text, this);
        m_rows.append(row);
        column->addWidget(row);
    };
    addRow(lineIconIcon(LineIcon::Person, 16, {kGrey600}), customer, 0);
    addRow(glyphIcon(Glyph::Calendar, 16, kGrey600), persianDigits(jalaliLongDate(m_invoice.createdAt.toLocalTime())), 4);
    if (issuerName)
        addRow(lineIconIcon(LineIcon::People, 16, {kGrey600}), PT::issuerPrefix + *issuerName, 4);

    // 5. Shipping.
    if (m_invoice.shipping) {
        column->addSpacing(4);
        const QString status = m_invoice.shipping->status;
        const QColor color = shippingStatusColor(status);
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        auto* icon = new QLabel(this);
        icon->setPixmap(glyphPixmap(Glyph::PaperPlane, 16, color));
        icon->setFixedSize(16, 16);
        row->addWidget(icon, 0, Qt::AlignTop);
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
        m_shipping->setMaximumHeight(QFontMetrics(m_shipping->font()).lineSpacing() * 2 + 4);
        m_shipping->setStyleSheet(QStringLiteral("QLabel { font-size: 13px; }"));
        m_shipping->setAccessibleName(plain);
        row->addWidget(m_shipping, 1);
        column->addLayout(row);
    }

    // 6-8. Total and remaining.
    column->addWidget(tileDivider(22, this));
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(tileLabel(PT::total, QStringLiteral("color: #757575; font-size: 13px;"), this), 0,
                        Qt::AlignBottom);
    totalRow->addStretch(1);
    auto* total = tileLabel(formatToman(m_invoice.total),
                              QStringLiteral("color: rgba(0, 0, 0, 222); font-size: 19px; font-weight: 900;"), this);
    total->setObjectName(QStringLiteral("tileTotal"));
    totalRow->addWidget(total, 0, Qt::AlignBottom);
    column->addLayout(totalRow);
    if (m_flags.remaining) {
        column->addSpacing(4);
        auto* row = new QHBoxLayout;
        row->addWidget(tileLabel(PT::remaining, QStringLiteral("color: #757575; font-size: 13px;"), this));
        row->addStretch(1);
        m_remaining = tileLabel(formatToman(m_invoice.remainingAmount),
                                  QStringLiteral("color: #EF6C00; font-size: 14px; font-weight: 700;"), this);
        m_remaining->setObjectName(QStringLiteral("tileRemaining"));
        row->addWidget(m_remaining);
        column->addLayout(row);
    }

    // 9-10. The actions.
    column->addSpacing(6);
    column->addWidget(tileDivider(14, this));
    auto* actions = new QHBoxLayout;
    actions->setSpacing(2);
    const auto addAction = [this, actions](QAbstractButton* button) {
        m_actions.append(button);
        actions->addWidget(button);
    };
    addAction(new TileActionButton(tileIcon("eye", kViewBlue), PT::view, kViewBlue, m_onView, this));
    if (m_flags.edit)
        addAction(new TileActionButton(listIcon(ListIcon::edit, kEditOrange), PT::edit, kEditOrange, onEdit, this));
    if (m_flags.remove)
        addAction(new TileActionButton(listIcon(ListIcon::remove, kDeleteRed), PT::remove, kDeleteRed, onDelete, this));
    actions->addStretch(1);
    if (m_flags.pay) {
        auto* pay = new QPushButton(tileIcon("payment", Qt::white), PT::pay, this);
        pay->setObjectName(QStringLiteral("tilePay"));
        pay->setAccessibleName(PT::pay);
        pay->setCursor(Qt::PointingHandCursor);
        pay->setStyleSheet(QStringLiteral("QPushButton { background: #43A047; color: white; border-radius: 8px;"
                                          " padding: 4px 12px; font-size: 12px; font-weight: 700; }"
                                          " QPushButton:focus { border: 2px solid #1B5E20; }"));
        connect(pay, &QPushButton::clicked, this, [onPay] {
            if (onPay)
                onPay();
        });
        m_actions.append(pay);
        actions->addWidget(pay);
    }
    column->addLayout(actions);
}

QStringList SalesInvoiceTile::actionLabels() const
{
    QStringList labels;
    for (const QAbstractButton* button : m_actions)
        labels.append(button->text());
    return labels;
}

QAbstractButton* SalesInvoiceTile::actionButton(const QString& label) const
{
    for (QAbstractButton* button : m_actions) {
        if (button->text() == label)
            return button;
    }
    return nullptr;
}

void SalesInvoiceTile::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onView)
        m_onView();
}

void SalesInvoiceTile::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && m_onView) {
        m_onView();
        return;
    }
    QWidget::keyPressEvent(event);
}
