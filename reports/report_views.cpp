/*
 * Builds the report widgets from rows that are already parsed: tables and a pie with a list in
 * outlined boxes, and scrolling columns of white cards. The create functions read the rows once
 * while building, so new figures need a new widget. The share functions give one value per row in
 * the same order, which the card loops pass by index to a ShareBar; legendShare works out one
 * legend percentage at a time. Small helpers make the labels, boxes and columns without a parent,
 * and the layout or create function that takes them in becomes their owner.
 */
#include "reports/report_views.h"

#include "core/util/decimal.h"
#include "core/util/number_format.h"
#include "reports/chart_layout.h"
#include "reports/report_cards.h"
#include "reports/status_pie_chart.h"
#include "widgets/feedback/feedback.h"
#include "widgets/theme/theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QLabel* label(const QString& text, const QString& look = {}, Qt::Alignment align = Qt::AlignLeading | Qt::AlignVCenter)
{
    // The label has no parent until a layout takes it. The default alignment is leading, so the
    // text moves to the right side in a right-to-left layout.
    auto* l = new QLabel(text);
    l->setAlignment(align);
    if (!look.isEmpty())
        Theme::setLook(l, look);
    return l;
}

// A coloured label (colours of the report data, not of the theme).
QLabel* colouredLabel(const QString& text, const QColor& color, bool bold, Qt::Alignment align)
{
    QLabel* l = label(text, {}, align);
    // A label draws its text in the WindowText colour. No look is set here, so the colour comes
    // from the palette alone.
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QFrame* outlinedBox()
{
    auto* box = new QFrame;
    box->setProperty("card", true);
    Theme::setLook(box, QStringLiteral("outlined"));
    return box;
}

QFrame* whiteCard()
{
    auto* card = new QFrame;
    applyCardDecoration(card);
    return card;
}

QFrame* divider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    Theme::setLook(line, QStringLiteral("divider"));
    return line;
}

// A scroll area with a margin of 16 around a column of widgets.
QScrollArea* scrolledColumn(QVBoxLayout*& column)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body follow the width of the viewport, so the cards fill it instead of keeping
    // their preferred width.
    scroll->setWidgetResizable(true);
    auto* body = new QWidget;
    Theme::setLook(body, QStringLiteral("clear"));
    column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    // There is no automatic spacing: callers add their own gaps with addSpacing.
    column->setSpacing(0);
    // The body needs its layout before setWidget, or the scroll area would not show it. The scroll
    // area owns the body from here on, and with it the column handed back to the caller.
    scroll->setWidget(body);
    return scroll;
}

// The panel's table: a header line in bold on a tint, then one line per row
// with a divider after it; columns share the width by `stretch`.
QFrame* table(const QStringList& headers, const QList<int>& stretch, const QList<QList<QWidget*>>& rows,
              const QString& name)
{
    // Takes over the cell widgets in `rows`. Each line has a layout of its own, so the columns
    // line up only if every row has as many cells as there are headers and all lines use the same
    // stretch. With {3, 1, 1, 1} the first column gets about 3/6 of the width.
    QFrame* box = outlinedBox();
    box->setAccessibleName(name);
    auto* layout = new QVBoxLayout(box);
    // Inside the rounded border, so the tinted header keeps clear of its corners.
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(0);
    auto addLine = [&](const QList<QWidget*>& cells, bool header) {
        auto* line = new QWidget;
        if (header) {
            // A plain QWidget paints its palette's Window colour only when it fills its own
            // background.
            line->setAutoFillBackground(true);
            QPalette p = line->palette();
            p.setColor(QPalette::Window, QColor(0xF1, 0xF5, 0xF3));
            line->setPalette(p);
        }
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(14, 10, 14, 10);
        row->setSpacing(8);
        // A column without a stretch factor counts as 1.
        for (int i = 0; i < cells.size(); ++i)
            row->addWidget(cells[i], stretch.value(i, 1));
        layout->addWidget(line);
    };
    QList<QWidget*> headerCells;
    // The first header starts at the leading edge and the others are centred; the callers align
    // their cells the same way.
    for (int i = 0; i < headers.size(); ++i)
        headerCells.append(label(headers[i], QStringLiteral("bold"),
                                 i == 0 ? Qt::AlignLeading | Qt::AlignVCenter : Qt::AlignCenter));
    addLine(headerCells, true);
    // With no rows the table is just its header. The divider comes before each row, so none is
    // left under the last one.
    for (const QList<QWidget*>& cells : rows) {
        layout->addWidget(divider());
        addLine(cells, false);
    }
    return box;
}

} // namespace

StatusChip::StatusChip(const QString& text, const QColor& color, QWidget* parent)
    : QWidget(parent), m_label(text), m_color(color)
{
    // The text is painted, not held by a label, so a screen reader needs it as the accessible
    // name.
    setAccessibleName(text);
    // Keeps layouts from stretching the chip beyond its size hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize StatusChip::sizeHint() const
{
    // Measured in bold because paintEvent draws in bold; the normal font would give too narrow a
    // chip. The padding is 12 at each side and 4 above and below: a text 40 wide and 16 high gives
    // 64 by 24.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics m(bold);
    return {m.horizontalAdvance(m_label) + 24, m.height() + 8};
}

void StatusChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = m_color;
    tint.setAlphaF(0.12f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    // The inset of half a pixel keeps the smoothed edge inside the widget. A radius of half the
    // height makes the ends round: a chip 24 high is drawn 23 high with a radius of 11.5.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(m_color);
    painter.drawText(rect(), Qt::AlignCenter, m_label);
}

ColorDot::ColorDot(const QColor& color, int diameter, QWidget* parent) : QWidget(parent), m_color(color)
{
    setFixedSize(diameter, diameter);
}

void ColorDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

ShareBar::ShareBar(double share, const QColor& color, const QColor& track, QWidget* parent)
    : QWidget(parent), m_share(std::clamp(share, 0.0, 1.0)), m_color(color), m_track(track)
{
    // Half of this height is the corner radius of 3 used in paintEvent, which gives the bar round
    // ends; change them together.
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ShareBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_track);
    painter.drawRoundedRect(QRectF(rect()), 3, 3);
    // A share of 0 shows the bare track.
    if (m_share <= 0)
        return;
    // With a width of 200 and a share of 0.25 the fill is 50 wide: from 0 to 50 in a left-to-right
    // layout, from 150 to 200 in a right-to-left one.
    const double w = width() * m_share;
    // Filled from the start edge.
    const QRectF fill = layoutDirection() == Qt::RightToLeft ? QRectF(width() - w, 0, w, height())
                                                              : QRectF(0, 0, w, height());
    painter.setBrush(m_color);
    painter.drawRoundedRect(fill, 3, 3);
}

QList<double> topProductShares(const QList<TopProductRow>& rows)
{
    // Shares are relative to the best seller, not to the sum: sales of 400, 200 and -50 give 1,
    // 0.5 and 0. Starting at 0 means that a list without positive sales gets only zeros and
    // nothing is divided by 0.
    qint64 best = 0;
    for (const TopProductRow& row : rows)
        best = std::max(best, row.totalSales);
    QList<double> shares;
    for (const TopProductRow& row : rows)
        shares.append(best > 0 ? std::clamp(double(row.totalSales) / double(best), 0.0, 1.0) : 0.0);
    return shares;
}

QList<double> openInvoiceShares(const QList<OpenInvoicesRow>& rows)
{
    // Here the shares are parts of the total: 300 and 100 give 0.75 and 0.25. A negative amount
    // lowers the total, so 300 and -100 would give 1.5 and -0.5, which the clamp turns into 1 and
    // 0. A total of 0 or less gives zeros.
    const Decimal total = Decimal::sum(rows, [](const OpenInvoicesRow& r) { return Decimal::fromInteger(r.totalAmount); });
    QList<double> shares;
    for (const OpenInvoicesRow& row : rows)
        shares.append(total > Decimal() ? std::clamp(double(row.totalAmount) / total.toDouble(), 0.0, 1.0) : 0.0);
    return shares;
}

double legendShare(const QList<PaymentStatusRow>& rows, int index)
{
    // The result is a percentage from 0 to 100, unlike the shares above, which end at 1. Counts of
    // 3 and 1 give 75 and 25. Negative counts are left out of the total and get 0 themselves.
    qint64 total = 0;
    for (const PaymentStatusRow& row : rows)
        total += std::max<qint64>(0, row.count);
    // An index outside the list yields a default row with count 0, and so a share of 0.
    const qint64 count = rows.value(index).count;
    return total != 0 && count > 0 ? double(count) / double(total) * 100 : 0;
}

QFrame* createTopProductsTable(const QList<TopProductRow>& rows, QWidget* parent)
{
    QList<QList<QWidget*>> lines;
    for (const TopProductRow& row : rows) {
        QLabel* total = label(formatFaNumber(row.totalSales), QStringLiteral("bold"), Qt::AlignCenter);
        // The cells must keep the order of the headers below: product, quantity, profit, total
        // sales.
        lines.append({label(row.name), label(formatFaNumber(row.quantitySold), {}, Qt::AlignCenter),
                      label(formatFaNumber(row.totalProfit), {}, Qt::AlignCenter), total});
    }
    QFrame* box = table({QStringLiteral("محصول"), QStringLiteral("تعداد فروش"), QStringLiteral("سود"),
                         QStringLiteral("فروش کل")},
                        {3, 1, 1, 1}, lines, QStringLiteral("محصولات پرفروش"));
    // The box is built without a parent and gets it only now; with a null parent it belongs to the
    // caller.
    box->setParent(parent);
    return box;
}

QFrame* createOpenInvoicesTable(const QList<OpenInvoicesRow>& rows, QWidget* parent)
{
    QList<QList<QWidget*>> lines;
    for (const OpenInvoicesRow& row : rows) {
        // The chip has a fixed size, so a cell around it takes up the column's width, and the
        // stretch holds the chip at the leading edge.
        auto* chipCell = new QWidget;
        auto* chipLayout = new QHBoxLayout(chipCell);
        chipLayout->setContentsMargins(0, 0, 0, 0);
        chipLayout->addWidget(new StatusChip(invoiceStatusLabel(row.status), invoiceStatusColor(row.status)));
        chipLayout->addStretch();
        lines.append({chipCell, label(formatFaNumber(row.count), {}, Qt::AlignCenter),
                      label(formatToman(row.totalAmount), QStringLiteral("bold"), Qt::AlignCenter)});
    }
    QFrame* box = table({QStringLiteral("وضعیت"), QStringLiteral("تعداد"), QStringLiteral("مبلغ کل")}, {1, 1, 1},
                        lines, QStringLiteral("فاکتورهای باز"));
    box->setParent(parent);
    return box;
}

QWidget* createPaymentStatusPie(const QList<PaymentStatusRow>& rows, QWidget* parent)
{
    auto* view = new QWidget(parent);
    auto* row = new QHBoxLayout(view);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    QFrame* pieBox = outlinedBox();
    auto* pieLayout = new QVBoxLayout(pieBox);
    pieLayout->addWidget(new StatusPieCanvas(StatusPieCanvas::Kind::Pie, rows, 280));
    QFrame* listBox = outlinedBox();
    listBox->setAccessibleName(QStringLiteral("فهرست وضعیت‌های پرداخت"));
    auto* list = new QVBoxLayout(listBox);
    list->setContentsMargins(16, 12, 16, 12);
    list->setSpacing(10);
    for (int i = 0; i < rows.size(); ++i) {
        const PaymentStatusRow& r = rows[i];
        auto* entry = new QWidget;
        auto* line = new QHBoxLayout(entry);
        line->setContentsMargins(0, 0, 0, 0);
        // The colour goes by the row's position, not by its status as in
        // createPaymentStatusPieChart. The pie gets the same rows in the same order; sorting one
        // of the two would break the match.
        line->addWidget(new ColorDot(pieColor(i), 14), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(label(QStringLiteral("وضعیت: ") + panelPaymentStatusLabel(r.status), QStringLiteral("strong")));
        texts->addWidget(label(QStringLiteral("تعداد: ") + formatFaNumber(r.count), QStringLiteral("muted")));
        line->addLayout(texts, 1);
        line->addWidget(label(formatToman(r.totalSales), QStringLiteral("bold"), Qt::AlignTrailing | Qt::AlignVCenter));
        // Called with a list of this one row, so the first text is the one for this entry;
        // value(0) gives an empty name if there is none.
        entry->setAccessibleName(statusDescription({r}, true).value(0));
        list->addWidget(entry);
    }
    list->addStretch();
    // The pie gets about 2/5 of the width and the list 3/5. Both stay at the top when their
    // heights differ.
    row->addWidget(pieBox, 2, Qt::AlignTop);
    row->addWidget(listBox, 3, Qt::AlignTop);
    return view;
}

QWidget* createTopProductsTab(const QList<TopProductRow>& rows, QWidget* parent)
{
    QVBoxLayout* column = nullptr;
    QScrollArea* scroll = scrolledColumn(column);
    scroll->setParent(parent);
    const QList<double> shares = topProductShares(rows);
    for (int i = 0; i < rows.size(); ++i) {
        const TopProductRow& r = rows[i];
        QFrame* card = whiteCard();
        // A single call of arg with all the texts replaces the markers in one pass, so a product
        // name that contains "%1" is not filled in itself.
        card->setAccessibleName(QStringLiteral("%1. %2، فروش: %3، تعداد: %4، سود: %5")
                                    .arg(formatFaNumber(i + 1), r.name, formatToman(r.totalSales),
                                         formatFaNumber(r.quantitySold), formatToman(r.totalProfit)));
        auto* layout = new QVBoxLayout(card);
        layout->setContentsMargins(16, 12, 16, 12);
        layout->setSpacing(8);
        auto* first = new QHBoxLayout;
        // The rank badge: the number in white bold on the rank colour.
        auto* rank = new QLabel(formatFaNumber(i + 1));
        rank->setFixedSize(28, 28);
        rank->setAlignment(Qt::AlignCenter);
        {
            // 56 pixels at a ratio of 2 make a disc of 28 by 28 logical units, which is the
            // label's size, so it stays sharp on dense screens. The drawing below uses logical
            // units.
            QPixmap disc(56, 56);
            disc.setDevicePixelRatio(2);
            // A new pixmap has undefined content; without this the corners around the disc could
            // show it.
            disc.fill(Qt::transparent);
            QPainter p(&disc);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            // The colour takes the rank counted from 0, while the number drawn is i + 1.
            p.setBrush(rankBadgeColor(i));
            p.drawEllipse(QRectF(0, 0, 28, 28));
            QFont f = rank->font();
            f.setBold(true);
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(QRectF(0, 0, 28, 28), Qt::AlignCenter, formatFaNumber(i + 1));
            // Ends the painting before the label takes the pixmap.
            p.end();
            // A label shows either text or a pixmap, so the number has to be drawn into the disc.
            rank->setPixmap(disc);
        }
        first->addWidget(rank);
        QLabel* name = label(r.name, QStringLiteral("strong"));
        // An explicit minimum replaces the one derived from the text, so a long name cannot force
        // the card to be wide.
        name->setMinimumWidth(40);
        // The name is shortened once, to 420 pixels, and does not follow later resizing. The
        // card's accessible name keeps it in full.
        name->setText(name->fontMetrics().elidedText(r.name, Qt::ElideRight, 420));
        first->addWidget(name, 1);
        first->addWidget(colouredLabel(formatToman(r.totalSales), QColor(0x2196F3), true,
                                       Qt::AlignTrailing | Qt::AlignVCenter));
        layout->addLayout(first);
        layout->addWidget(new ShareBar(shares[i], QColor(0x2196F3), QColor(0xE3F2FD)));
        auto* last = new QHBoxLayout;
        last->addWidget(label(formatFaNumber(r.quantitySold) + QStringLiteral(" عدد"), QStringLiteral("muted")));
        last->addStretch();
        // A profit of exactly 0 counts as a gain and gets the upward mark in green.
        const bool loss = r.totalProfit < 0;
        last->addWidget(colouredLabel((loss ? QStringLiteral("▼ ") : QStringLiteral("▲ ")) + QStringLiteral("سود: ")
                                          + formatToman(r.totalProfit),
                                      loss ? QColor(0xD32F2F) : QColor(0x388E3C), false,
                                      Qt::AlignTrailing | Qt::AlignVCenter));
        layout->addLayout(last);
        column->addWidget(card);
        column->addSpacing(12);
    }
    // Takes the free height, so that a few cards stay together at the top.
    column->addStretch();
    return scroll;
}

QWidget* createOpenInvoicesTab(const QList<OpenInvoicesRow>& rows, QWidget* parent)
{
    QVBoxLayout* column = nullptr;
    QScrollArea* scroll = scrolledColumn(column);
    scroll->setParent(parent);
    qint64 totalCount = 0;
    Decimal totalAmount;
    for (const OpenInvoicesRow& r : rows) {
        totalCount += r.count;
        // The total is added up as Decimal, as in openInvoiceShares, and becomes a whole number
        // only for the tile.
        totalAmount += Decimal::fromInteger(r.totalAmount);
    }
    // The flag after the icon tells the tile whether its value is a count or an amount. The margin
    // is 0 because the column already has one.
    column->addWidget(new ReportTileGrid(
        {new ReportTotalTile(QStringLiteral("تعداد فاکتور باز"), totalCount, QColor(0xFF9800), LineIcon::Invoice, true, 0),
         new ReportTotalTile(QStringLiteral("مبلغ کل"), totalAmount.rounded(0, Rounding::HalfAwayFromZero).wholePart(),
                             QColor(0x2196F3), LineIcon::CashBox, false, 0)}));
    column->addSpacing(16);
    // Indexed with the rows below, so both must keep the same order.
    const QList<double> shares = openInvoiceShares(rows);
    for (int i = 0; i < rows.size(); ++i) {
        const OpenInvoicesRow& r = rows[i];
        const QColor colour = reportStatusColor(r.status);
        QFrame* card = whiteCard();
        card->setAccessibleName(reportStatusLabel(r.status) + QStringLiteral("، ") + formatFaNumber(r.count)
                                + QStringLiteral(" فاکتور، ") + formatToman(r.totalAmount));
        auto* layout = new QVBoxLayout(card);
        layout->setContentsMargins(16, 14, 16, 14);
        layout->setSpacing(12);
        auto* first = new QHBoxLayout;
        first->addWidget(new StatusChip(reportStatusLabel(r.status), colour));
        first->addWidget(label(formatFaNumber(r.count) + QStringLiteral(" فاکتور"), QStringLiteral("muted")));
        first->addStretch();
        first->addWidget(label(formatToman(r.totalAmount), QStringLiteral("bold")));
        layout->addLayout(first);
        // A copy, because the chip and the fill need the full colour; only the track is faded to
        // 12 percent.
        QColor track = colour;
        track.setAlphaF(0.12f);
        layout->addWidget(new ShareBar(shares[i], colour, track));
        column->addWidget(card);
        column->addSpacing(12);
    }
    column->addStretch();
    return scroll;
}

QWidget* createPaymentStatusPieChart(const QList<PaymentStatusRow>& rows, QWidget* parent)
{
    QVBoxLayout* column = nullptr;
    QScrollArea* scroll = scrolledColumn(column);
    scroll->setParent(parent);
    QFrame* chartCard = whiteCard();
    auto* chartLayout = new QVBoxLayout(chartCard);
    chartLayout->setContentsMargins(12, 0, 12, 0);
    // Rows alone are not enough for a chart: if no count is above 0, a text takes its place. The
    // legend is built in either case.
    const bool any = std::any_of(rows.begin(), rows.end(), [](const PaymentStatusRow& r) { return r.count > 0; });
    if (any) {
        chartLayout->addWidget(new StatusPieCanvas(StatusPieCanvas::Kind::Ring, rows, 240));
    } else {
        QLabel* none = label(QStringLiteral("داده‌ای برای نمایش نیست"), QStringLiteral("muted"), Qt::AlignCenter);
        // As high as the ring, so the legend below starts at the same place with or without data.
        none->setFixedHeight(240);
        chartLayout->addWidget(none);
    }
    column->addWidget(chartCard);
    column->addSpacing(16);
    QFrame* legend = whiteCard();
    legend->setAccessibleName(QStringLiteral("راهنمای وضعیت‌های پرداخت"));
    auto* legendLayout = new QVBoxLayout(legend);
    legendLayout->setContentsMargins(0, 8, 0, 8);
    legendLayout->setSpacing(0);
    for (int i = 0; i < rows.size(); ++i) {
        const PaymentStatusRow& r = rows[i];
        // The divider goes before each entry but the first, so none trails at the end. Its side
        // margins of 16 match those of the entries.
        if (i > 0) {
            auto* inset = new QWidget;
            auto* insetLayout = new QHBoxLayout(inset);
            insetLayout->setContentsMargins(16, 0, 16, 0);
            insetLayout->addWidget(divider());
            legendLayout->addWidget(inset);
        }
        auto* entry = new QWidget;
        auto* line = new QHBoxLayout(entry);
        line->setContentsMargins(16, 10, 16, 10);
        // The colour follows the status, so it does not depend on the order of the rows.
        line->addWidget(new ColorDot(reportStatusColor(r.status), 12));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(label(reportStatusLabel(r.status), QStringLiteral("strong")));
        // The digits are converted after the share is formatted, and the percent sign is added
        // last. For counts of 3 and 1 the first entry is given 75.
        const QString share = persianDigits(shareText(legendShare(rows, i)));
        texts->addWidget(label(QStringLiteral("تعداد: ") + formatFaNumber(r.count) + QStringLiteral("  •  ") + share
                                   + QStringLiteral("%"),
                               QStringLiteral("note")));
        line->addLayout(texts, 1);
        line->addWidget(label(QStringLiteral("فروش: ") + formatToman(r.totalSales), QStringLiteral("bold"),
                              Qt::AlignTrailing | Qt::AlignVCenter));
        entry->setAccessibleName(statusDescription({r}, false).value(0));
        legendLayout->addWidget(entry);
    }
    column->addWidget(legend);
    column->addStretch();
    return scroll;
}
