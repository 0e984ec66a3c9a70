/*
 * Turns invoice values into read-only Qt widgets for a detail page: the scrolling frame, the cards
 * and the rows inside them. What to show is decided in plain functions (invoiceTotalsRows,
 * paidShare, paymentMethodLabel), and the card constructors only render their answers. A page
 * first calls buildDetailPageFrame and then adds cards to the column it returns. The cards keep
 * neither the invoice nor a link to it: a constructor reads its argument once and leaves finished
 * text behind, so changed data needs new cards.
 */
#include "invoices/invoice_detail_sections.h"

#include "core/util/date_format.h"
#include "core/util/number_format.h"
#include "core/util/digits.h"
#include "invoices/invoice_detail_texts.h"
#include "invoices/invoice_line_editing.h"
#include "printing/receipt_printing.h"
#include "sales/payment_status.h"
#include "resources/engine_icons.h"
#include "widgets/common/page_app_bar.h"
#include "widgets/common/progress_ring.h"
#include "widgets/feedback/feedback.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace D = DetailTexts;

namespace {


// The format is fixed to plain text because names come from records, and Qt's automatic detection
// would render a value such as "<b>x</b>" as markup. Without a colour the palette is left alone,
// so the label follows its parent.
QLabel* sectionLabel(const QString& text, QWidget* parent, int weight, int size, const std::optional<QColor>& color)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setPixelSize(size);
    label->setFont(font);
    if (color) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, *color);
        label->setPalette(palette);
    }
    return label;
}

// A label at the start and a value at the end of one line.
QWidget* sectionPairRow(QLabel* label, QLabel* value, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 3, 0, 3);
    layout->setSpacing(12);
    value->setWordWrap(true);
    // Trailing follows the layout direction, so in a right-to-left window the value ends at the
    // left edge.
    value->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    layout->addWidget(label, 0, Qt::AlignTop);
    // The value takes all the spare width and wraps inside it, while the label keeps its natural
    // width.
    layout->addWidget(value, 1);
    label->setParent(row);
    value->setParent(row);
    row->setAccessibleName(label->text() + QStringLiteral(": ") + value->text());
    return row;
}

} // namespace

// `name` is the bare file name, without folder or suffix: "list" is read from
// ":/invoices/icons/list.svg" in the Qt resources.
QIcon invoiceLineIcon(const QString& name, const QColor& color)
{
    return tintedSvgIcon(QStringLiteral(":/invoices/icons/") + name + QStringLiteral(".svg"), color);
}

QFrame* makeDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    // With the border off, the background filling the one-pixel height is what shows as the line.
    line->setStyleSheet(QStringLiteral("QFrame { background: #E0E0E0; border: none; }"));
    return line;
}

DetailSectionCard::DetailSectionCard(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("detailSectionCard"));
    // The selector names the object, so the white background and the rounded corners stay on the
    // card. A plain QFrame rule would also reach its dividers and labels, since QLabel is a
    // QFrame.
    setStyleSheet(QStringLiteral("QFrame#detailSectionCard { background: white; border-radius: 16px; }"));
    applyCardDecoration(this);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 14, 16, 14);
    m_column->setSpacing(6);
}

QWidget* makeSectionTitleRow(const QString& icon, const QString& title, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(8);
    auto* glyph = new QLabel(row);
    glyph->setPixmap(invoiceLineIcon(icon, Theme::colors().primary).pixmap(20, 20));
    auto* text = sectionLabel(title, row, QFont::Bold, 15, std::nullopt);
    text->setObjectName(QStringLiteral("sectionTitle"));
    layout->addWidget(glyph);
    layout->addWidget(text, 1);
    row->setAccessibleName(title);
    return row;
}

QWidget* makeDetailInfoRow(const QString& label, const QString& value, QWidget* parent)
{
    // Both labels start without a parent; sectionPairRow puts them into its row, which then owns
    // and deletes them.
    return sectionPairRow(sectionLabel(label, nullptr, QFont::Normal, 14, DetailColors::grey600),
                   sectionLabel(value, nullptr, QFont::DemiBold, 14, std::nullopt), parent);
}

// Size and colour reach only the value. On the grand total row the value is 18 pixels while its
// label stays at 14; bold applies to both.
QWidget* makeSummaryRow(const QString& label, const QString& value, const SummaryRowLook& look, QWidget* parent)
{
    return sectionPairRow(sectionLabel(label, nullptr, look.bold ? QFont::Bold : QFont::Normal, 14, DetailColors::grey600),
                   sectionLabel(value, nullptr, look.bold ? QFont::Bold : QFont::DemiBold, look.size, look.color),
                   parent);
}

// Uses the same linesSubtotal as the invoice editor, so both screens add up the lines in one way.
Decimal itemsTotal(const QList<InvoiceLine>& lines)
{
    return linesSubtotal(lines);
}

InvoiceItemsSection::InvoiceItemsSection(const QList<InvoiceLine>& lines, QWidget* parent)
    : DetailSectionCard(parent)
{
    // The base class's style sheet matches this object name; another name here would lose the
    // white background and the rounded corners.
    setObjectName(QStringLiteral("detailSectionCard"));
    // The prefix text already holds the opening parenthesis, so only the count and the closing one
    // are added.
    column()->addWidget(makeSectionTitleRow(QStringLiteral("list"),
                                            D::itemsPrefix + formatFaNumber(static_cast<int>(lines.size())) + QStringLiteral(")"),
                                            this));
    // An empty invoice still gets its card and title with a count of zero, then one grey sentence
    // in place of the rows.
    if (lines.isEmpty()) {
        column()->addWidget(sectionLabel(D::noItems, this, QFont::Normal, 13, DetailColors::grey600));
        return;
    }
    for (int i = 0; i < lines.size(); ++i) {
        const InvoiceLine& line = lines.at(i);
        if (i > 0)
            column()->addWidget(makeDivider(this));
        auto* row = new QWidget(this);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 4, 0, 4);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = sectionLabel(lineDisplayName(line), row, QFont::DemiBold, 14, std::nullopt);
        name->setWordWrap(true);
        // Caps a long name at two lines plus two pixels of slack: with a line spacing of 20 pixels
        // the limit is 42, and further text is cut off instead of stretching the row.
        name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
        const QString detail = lineQuantityText(line) + QStringLiteral(" × ") + formatFaNumber(line.price);
        texts->addWidget(name);
        texts->addWidget(sectionLabel(detail, row, QFont::Normal, 12, DetailColors::grey600));
        const QString amount = formatFaNumber(lineAmount(line));
        layout->addLayout(texts, 1);
        layout->addWidget(sectionLabel(amount, row, QFont::Bold, 14, std::nullopt), 0, Qt::AlignVCenter);
        // Name, quantity with price, and amount are joined into one phrase, so assistive tools can
        // read the line as a whole.
        row->setAccessibleName(lineDisplayName(line) + QStringLiteral("، ") + detail + QStringLiteral("، ") + amount);
        column()->addWidget(row);
    }
}

// The grand total, paid and remaining figures are taken from the record, not worked out again.
// Lines adding up to 100 with discount 10, tax 5, total 95, paid 40 and remaining 55 give seven
// entries: items total, discount, tax, divider, grand total, paid, remaining. Without discount,
// tax, payment or remainder only the grand total is left.
QList<TotalsRow> invoiceTotalsRows(const InvoiceTotals& totals)
{
    QList<TotalsRow> rows;
    // One flag controls both the items total and the divider, so they appear together or not at
    // all.
    const bool adjusted = !totals.discount.isZero() || !totals.tax.isZero();
    if (adjusted)
        rows.append({D::itemsTotal, formatToman(itemsTotal(totals.lines)), {}, false});
    // The minus sign is only text put before the amount; the amount itself is not negated.
    if (!totals.discount.isZero())
        rows.append({D::discount, QStringLiteral("\u2212 ") + formatFaNumber(totals.discount), {false, 14, DetailColors::red}, false});
    if (!totals.tax.isZero())
        rows.append({D::tax, QStringLiteral("+ ") + formatFaNumber(totals.tax), {}, false});
    if (adjusted)
        rows.append({QString(), QString(), {}, true});
    rows.append({D::grandTotal, formatToman(totals.total), {true, 18, std::nullopt}, false});
    // Paid and remaining must be greater than zero to get a row, while for discount and tax being
    // non-zero is enough.
    if (totals.paidAmount > Decimal())
        rows.append({D::paid, formatToman(totals.paidAmount), {false, 14, DetailColors::green}, false});
    if (totals.remainingAmount > Decimal())
        rows.append({D::remaining, formatToman(totals.remainingAmount), {true, 14, DetailColors::orange}, false});
    return rows;
}

// Testing the total first keeps the division away from zero. 250 paid of 1000 gives 0.25; an
// overpaid invoice, 150 of 100, gives 1.5 and is clamped to 1.0. Doubles are precise enough here
// because the result only sets the length of a bar.
std::optional<double> paidShare(const InvoiceTotals& totals)
{
    if (!(totals.paidAmount > Decimal()) || !(totals.total > Decimal()))
        return std::nullopt;
    return std::clamp(totals.paidAmount.toDouble() / totals.total.toDouble(), 0.0, 1.0);
}

InvoiceTotalsSummary::InvoiceTotalsSummary(const InvoiceTotals& totals, QWidget* parent)
    : DetailSectionCard(parent)
{
    column()->addWidget(makeSectionTitleRow(QStringLiteral("sum"), D::totalsTitle, this));
    for (const TotalsRow& row : invoiceTotalsRows(totals)) {
        if (row.divider)
            column()->addWidget(makeDivider(this));
        else
            column()->addWidget(makeSummaryRow(row.label, row.value, row.look, this));
    }
    if (const std::optional<double> share = paidShare(totals)) {
        auto* bar = new QProgressBar(this);
        bar->setObjectName(QStringLiteral("paidShareBar"));
        bar->setRange(0, 1000);
        // The bar counts in thousandths and adding 0.5 rounds to the nearest one: a share of
        // 0.3336 becomes 334.
        bar->setValue(static_cast<int>(*share * 1000 + 0.5));
        bar->setTextVisible(false);
        bar->setFixedHeight(8);
        // The bar draws no text, so this name is the only wording that says what it measures.
        bar->setAccessibleName(D::paidShare);
        bar->setStyleSheet(QStringLiteral("QProgressBar { background: #EEEEEE; border: none; border-radius: 4px; }"
                                          "QProgressBar::chunk { background: #4CAF50; border-radius: 4px; }"));
        column()->addSpacing(4);
        column()->addWidget(bar);
    }
}

// An empty account name counts as none, so a prefix is never left with nothing after it. A
// cheque's label leaves the account out even when there is one.
QString paymentMethodLabel(const PaymentSummaryEntry& entry)
{
    const QString method = entry.paymentMethod.toLower();
    const bool account = entry.accountName && !entry.accountName->isEmpty();
    if (method == QLatin1String("cash"))
        return account ? D::methodCashPrefix + *entry.accountName : D::methodCash;
    if (method == QLatin1String("bank"))
        return account ? D::methodBankPrefix + *entry.accountName : D::methodBank;
    if (method == QLatin1String("checkbank"))
        return D::methodCheque;
    // Falls back to the method as it was received, not the lower-case copy, so an unknown name
    // keeps its spelling.
    return entry.paymentMethod.isEmpty() ? D::methodUnknown : entry.paymentMethod;
}

PaymentsSummarySection::PaymentsSummarySection(const QList<PaymentSummaryEntry>& payments, QWidget* parent)
    : DetailSectionCard(parent)
{
    column()->addWidget(makeSectionTitleRow(QStringLiteral("payment"), D::paymentsTitle, this));
    for (const PaymentSummaryEntry& entry : payments) {
        auto* block = new QWidget(this);
        block->setObjectName(QStringLiteral("paymentBlock"));
        auto* layout = new QHBoxLayout(block);
        layout->setContentsMargins(0, 6, 0, 6);
        layout->setSpacing(10);
        auto* badge = new QLabel(block);
        badge->setFixedSize(36, 36);
        badge->setAlignment(Qt::AlignCenter);
        // A radius of 18 on a 36-pixel square makes the badge a circle.
        badge->setStyleSheet(QStringLiteral("QLabel { background: #E8F5E9; border-radius: 18px; }"));
        const bool bank = entry.paymentMethod == QLatin1String("bank");   // exactly, as the icon is chosen
        badge->setPixmap(invoiceLineIcon(bank ? QStringLiteral("bank") : QStringLiteral("cash"), DetailColors::green).pixmap(20, 20));
        // Once set, the pixmap no longer tells which icon it came from, so the choice is also kept
        // as a property that can be read back.
        badge->setProperty("bankIcon", bank);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(sectionLabel(formatToman(entry.amount), block, QFont::Bold, 14, std::nullopt));
        texts->addWidget(sectionLabel(paymentMethodLabel(entry), block, QFont::Normal, 13, std::nullopt));
        QString accessible = formatToman(entry.amount) + QStringLiteral("، ") + paymentMethodLabel(entry);
        // A payment without a creation time gets no date line, and its accessible name ends after
        // the method.
        if (entry.createdAt) {
            texts->addWidget(sectionLabel(persianDigits(jalaliLongDate(*entry.createdAt)), block, QFont::Normal, 11, DetailColors::grey600));
            accessible += QStringLiteral("، ") + persianDigits(jalaliLongDate(*entry.createdAt));
        }
        layout->addWidget(badge, 0, Qt::AlignTop);
        layout->addLayout(texts, 1);
        block->setAccessibleName(accessible);
        column()->addWidget(block);
    }
}

// The widgets belong to `page`, and the returned struct only points at them, so it must not be
// used after the page is gone. No signal is connected here: the cancel click and the change
// between button and ring are left to the page.
DetailPageFrame buildDetailPageFrame(QWidget* page, QVBoxLayout* outer, const QString& title, const QString& cancelText)
{
    DetailPageFrame frame;
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 12, 0);
    frame.bar = new PageAppBar(PageAppBar::TitlePlacement::Start, page);
    frame.bar->setTitle(title);
    top->addWidget(frame.bar, 1);
    frame.cancel = new QToolButton(page);
    frame.cancel->setIcon(invoiceLineIcon(QStringLiteral("cancel"), DetailColors::red));
    frame.cancel->setIconSize(QSize(22, 22));
    frame.cancel->setAutoRaise(true);
    frame.cancel->setToolTip(cancelText);
    frame.cancel->setAccessibleName(cancelText);
    frame.cancelRing = new ProgressRing(20, page);
    top->addWidget(frame.cancel);
    top->addWidget(frame.cancelRing);
    outer->addLayout(top);

    auto* scroll = new QScrollArea(page);
    // Makes the holder follow the width of the viewport; otherwise it would keep its own preferred
    // size and the column could not adapt to the window.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget(scroll);
    auto* centre = new QHBoxLayout(holder);
    centre->setContentsMargins(16, 12, 16, 12);
    auto* columnHolder = new QWidget(holder);
    columnHolder->setMaximumWidth(700);
    frame.column = new QVBoxLayout(columnHolder);
    frame.column->setContentsMargins(0, 0, 0, 0);
    // The stretches 1, 100 and 1 give the column nearly all the width until it reaches its limit
    // of 700. Beyond that the outer two share the rest equally: a viewport of 1000 pixels, less
    // the margins of 32, leaves about 134 on each side.
    centre->addStretch(1);
    centre->addWidget(columnHolder, 100);
    centre->addStretch(1);
    scroll->setWidget(holder);
    outer->addWidget(scroll, 1);
    return frame;
}

DetailSectionCard* makeDetailHeaderCard(const QString& title, const QString& paymentStatus, const QString& partyLabel,
                                        const QString& party, const QString& issuedAt, QWidget* parent)
{
    auto* header = new DetailSectionCard(parent);
    auto* titleRow = new QHBoxLayout;
    auto* titleLabel = new QLabel(title, header);
    titleLabel->setTextFormat(Qt::PlainText);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    titleLabel->setFont(bold);
    // The title takes the spare width, which pushes the status chip to the end of the row.
    titleRow->addWidget(titleLabel, 1);
    titleRow->addWidget(new PaymentStatusChip(paymentStatus, header));
    header->column()->addLayout(titleRow);
    header->column()->addWidget(makeDivider(header));
    header->column()->addWidget(makeDetailInfoRow(partyLabel, party, header));
    header->column()->addWidget(makeDetailInfoRow(DetailTexts::issuedAt, issuedAt, header));
    return header;
}
