/*
 * Draws one invoice as a clickable card and offers the actions its flags permit. The constructor
 * lays out the header, and the later calls append to the same column, so the rows must be added
 * before the footer to appear above it. The view action is kept in the card, because its button, a
 * click on the card and the keyboard share it; the other actions arrive with the footer.
 */
#include "invoices/invoice_tile_card.h"

#include "core/util/date_format.h"
#include "core/util/digits.h"
#include "core/util/number_format.h"
#include "invoices/invoice_list_logic.h"
#include "invoices/invoice_page_texts.h"
#include "invoices/invoice_tile_controls.h"
#include "resources/engine_icons.h"
#include "resources/resource_list_view_icons.h"
#include "sales/sales_invoice.h"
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

const QColor kTileGrey(0x75, 0x75, 0x75);
const QColor kViewBlue(0x21, 0x96, 0xF3);
const QColor kEditOrange(0xFF, 0x98, 0x00);
const QColor kDeleteRed(0xF4, 0x43, 0x36);

// The name is a bare file name: "eye" loads ":/invoices/icons/eye.svg" and tints it with the
// colour.
QIcon cardIcon(const char* name, const QColor& color)
{
    return tintedSvgIcon(QStringLiteral(":/invoices/icons/") + QLatin1String(name) + QStringLiteral(".svg"), color);
}

// The height covers the line and the space around it: 22 gives a one-pixel line with about 10
// pixels above and below. This matters because the card's column has no spacing of its own.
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

// Plain text format shows characters such as "<" in a name as they are instead of reading them as
// markup. The style argument is a list of declarations without a selector, since the braces are
// added here.
QLabel* tileLabel(const QString& text, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("QLabel { %1 }").arg(style));
    label->setAccessibleName(text);
    return label;
}

} // namespace

// A closed status rules out editing and paying but not deleting. The remaining amount is flagged
// only for a part payment: paid 30 with 70 left shows it, while paid 0 with 100 left, or paid 100
// with 0 left, does not.
InvoiceTileFlags invoiceTileFlags(const QString& paymentStatus, const Decimal& paidAmount,
                                  const Decimal& remainingAmount, bool hasEdit, bool hasDelete, bool hasPay,
                                  bool canPay)
{
    const bool closed = isClosedPaymentStatus(paymentStatus);
    return {.edit = !closed && hasEdit,
            .remove = hasDelete,
            .pay = !closed && canPay && hasPay,
            .remaining = paidAmount > Decimal() && remainingAmount > Decimal()};
}

// The object name also serves as the style sheet's id selector, so it must be usable as one. That
// selector keeps the white background and the focus border on the card and off its children.
InvoiceTileCard::InvoiceTileCard(const QString& objectName, const QString& invoiceNumber,
                                 const QString& paymentStatus, const QString& counterpart, Action onView,
                                 InvoiceTileFlags flags, QWidget* parent)
    : QWidget(parent)
    , m_onView(std::move(onView))
    , m_flags(flags)
{
    setObjectName(objectName);
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QWidget#%1 { background: white; border-radius: 16px; }"
                                 " QWidget#%1:focus { border: 2px solid #2196F3; }")
                      .arg(objectName));
    applyCardDecoration(this);
    const QString number = invoiceDisplayNumber(invoiceNumber);
    setAccessibleName(number + QStringLiteral(" — ") + counterpart);

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 14, 16, 8);
    // With no automatic spacing, each gap in the card is an explicit addSpacing or a divider's
    // height.
    m_column->setSpacing(0);

    // The number and the status chip.
    auto* header = new QHBoxLayout;
    m_number = tileLabel(number, QStringLiteral("font-weight: 700; font-size: 16px; color: #212121;"), this);
    m_number->setObjectName(QStringLiteral("tileNumber"));
    header->addWidget(m_number);
    header->addStretch(1);
    const auto [statusText, statusColor] = invoiceStatusLook(paymentStatus);
    // The chip uses one colour twice: solid for the text and at alpha 38 of 255, about 15%, for
    // the background. For #4CAF50 the background becomes rgba(76, 175, 80, 38).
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
    m_column->addLayout(header);
}

// Appends at the current end of the column, so the order of calls is the order on screen. A gap of
// 0 adds no spacer.
void InvoiceTileCard::addInfoRow(const QIcon& icon, const QString& text, int gap)
{
    if (gap)
        m_column->addSpacing(gap);
    auto* row = new TileInfoRow(icon, text, this);
    m_rows.append(row);
    m_column->addWidget(row);
}

void InvoiceTileCard::addCounterpartAndDate(const QString& counterpart, const QDateTime& createdAt)
{
    m_column->addSpacing(10);
    addInfoRow(lineIconIcon(LineIcon::Person, 16, {kTileGrey}), counterpart, 0);
    // Converting to local time first decides which day is shown: 21:00 UTC is already 00:30 of the
    // next day at UTC+03:30.
    addInfoRow(glyphIcon(Glyph::Calendar, 16, kTileGrey), persianDigits(jalaliLongDate(createdAt.toLocalTime())), 4);
}

// Meant to run once, as the last step of building the card: a second call would append another
// total and another set of buttons. The flags given to the constructor decide which optional parts
// are created.
void InvoiceTileCard::addFooter(const Decimal& total, const Decimal& remaining, const Action& onEdit,
                                const Action& onDelete, const Action& onPay)
{
    // The total and the remaining amount.
    m_column->addWidget(tileDivider(22, this));
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(tileLabel(PT::total, QStringLiteral("color: #757575; font-size: 13px;"), this), 0,
                        Qt::AlignBottom);
    totalRow->addStretch(1);
    auto* totalLabel = tileLabel(formatToman(total),
                                 QStringLiteral("color: rgba(0, 0, 0, 222); font-size: 19px; font-weight: 900;"), this);
    totalLabel->setObjectName(QStringLiteral("tileTotal"));
    totalRow->addWidget(totalLabel, 0, Qt::AlignBottom);
    m_column->addLayout(totalRow);
    // m_remaining is assigned in this branch alone, so code reading it has to allow for a card
    // without the row.
    if (m_flags.remaining) {
        m_column->addSpacing(4);
        auto* row = new QHBoxLayout;
        row->addWidget(tileLabel(PT::remaining, QStringLiteral("color: #757575; font-size: 13px;"), this));
        row->addStretch(1);
        m_remaining = tileLabel(formatToman(remaining),
                                QStringLiteral("color: #EF6C00; font-size: 14px; font-weight: 700;"), this);
        m_remaining->setObjectName(QStringLiteral("tileRemaining"));
        row->addWidget(m_remaining);
        m_column->addLayout(row);
    }

    // The actions.
    m_column->addSpacing(6);
    m_column->addWidget(tileDivider(14, this));
    auto* actions = new QHBoxLayout;
    actions->setSpacing(2);
    // Records the button and places it in one step, so the order in m_actions matches the order in
    // the row. The pay button is added by hand below, after the stretch.
    const auto addAction = [this, actions](QAbstractButton* button) {
        m_actions.append(button);
        actions->addWidget(button);
    };
    addAction(new TileActionButton(cardIcon("eye", kViewBlue), PT::view, kViewBlue, m_onView, this));
    if (m_flags.edit)
        addAction(new TileActionButton(listIcon(ListIcon::edit, kEditOrange), PT::edit, kEditOrange, onEdit, this));
    if (m_flags.remove)
        addAction(new TileActionButton(listIcon(ListIcon::remove, kDeleteRed), PT::remove, kDeleteRed, onDelete, this));
    // The stretch takes up the free width and pushes the pay button to the far end, away from the
    // others.
    actions->addStretch(1);
    if (m_flags.pay) {
        auto* pay = new QPushButton(cardIcon("payment", Qt::white), PT::pay, this);
        pay->setObjectName(QStringLiteral("tilePay"));
        pay->setAccessibleName(PT::pay);
        pay->setCursor(Qt::PointingHandCursor);
        pay->setStyleSheet(QStringLiteral("QPushButton { background: #43A047; color: white; border-radius: 8px;"
                                          " padding: 4px 12px; font-size: 12px; font-weight: 700; }"
                                          " QPushButton:focus { border: 2px solid #1B5E20; }"));
        // onPay is captured by value because the parameter is a reference that may be gone when
        // the click comes. An empty action makes the click do nothing.
        connect(pay, &QPushButton::clicked, this, [onPay] {
            if (onPay)
                onPay();
        });
        m_actions.append(pay);
        actions->addWidget(pay);
    }
    m_column->addLayout(actions);
}

// Gives the texts in the order view, edit, remove, pay, skipping those whose flag is off.
QStringList InvoiceTileCard::actionLabels() const
{
    QStringList labels;
    for (const QAbstractButton* button : m_actions)
        labels.append(button->text());
    return labels;
}

// Finds a button by its exact visible text. The result is null when the flags left that action
// out, so callers must test it.
QAbstractButton* InvoiceTileCard::actionButton(const QString& label) const
{
    for (QAbstractButton* button : m_actions) {
        if (button->text() == label)
            return button;
    }
    return nullptr;
}

// Acts on release inside the card, so pressing and then dragging off before letting go cancels the
// click. The left button and a non-empty view action are also required.
void InvoiceTileCard::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onView)
        m_onView();
}

void InvoiceTileCard::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && m_onView) {
        m_onView();
        // Returning here keeps a handled key from reaching the base class, which would pass it on
        // to the parent. Other keys do take that path.
        return;
    }
    QWidget::keyPressEvent(event);
}
