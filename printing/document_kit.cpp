/*
 * Lays out a tree of blocks in points and draws it into a PDF held in memory. drawPdf measures the
 * body, cuts it into pages by asking the rest to split until it fits, and then measures and paints
 * page after page; renderPdf adds one pass over the finished bytes. Context turns points into
 * device units at the moment of drawing. LabelValue, Box and Table keep measurements in members,
 * and their paint measures again so that these belong to the width being painted. split may refuse
 * a block that can move whole to the next page, while splitAtTop cuts one that already opens a
 * page.
 */
#include "printing/document_kit.h"

#include "printing/pdf_text_map.h"
#include "widgets/theme/theme.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QFontMetricsF>
#include <QTextCharFormat>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace Doc {

namespace {

// Device units per inch of the writer: fine enough that glyph advances keep
// their fractions (at 72 the shaper rounds them to whole points).
constexpr int kResolution = 720;

// Owns one laid-out text. For empty text the layout stays null and both sizes stay 0, so users of
// it test the pointer before asking for lines.
struct Laid {
    std::unique_ptr<QTextLayout> layout;
    qreal height = 0;       // points
    qreal natural = 0;      // widest line, points
};

// Breaks the text into lines no wider than `width` and stacks them from y = 0. The line positions
// inside the layout are in device units, while the returned sizes are divided back into points.
Laid layText(Context& ctx, const QString& text, const TextStyle& style, qreal width)
{
    Laid laid;
    if (text.isEmpty())
        return laid;
    laid.layout = std::make_unique<QTextLayout>(text, ctx.font(style), ctx.device());
    // Without AlignAbsolute, Qt would mirror the left alignment for right-to-left text. Keeping
    // each line at the left leaves the whole placing to drawLaid, which would otherwise shift the
    // lines twice.
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setTextDirection(ctx.direction());
    // A single word wider than the column is broken inside rather than left to run over its edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    laid.layout->setTextOption(option);
    // Keeps the shaped lines after endLayout, as callers go on to read or draw them.
    laid.layout->setCacheEnabled(true);
    // At least one point wide, so a column with no room left still gets lines instead of a zero or
    // negative width.
    const qreal lineWidth = std::max<qreal>(1, width) * ctx.scale();
    qreal y = 0;
    qreal natural = 0;
    laid.layout->beginLayout();
    for (QTextLine line = laid.layout->createLine(); line.isValid(); line = laid.layout->createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
        natural = std::max(natural, line.naturalTextWidth());
    }
    laid.layout->endLayout();
    laid.height = y / ctx.scale();
    laid.natural = natural / ctx.scale();
    return laid;
}

// How many characters of `text` lie in the whole lines that fit in `height`
// points at `width` (0 when not even the first line does).
qsizetype fittingLength(Context& ctx, const QString& text, const TextStyle& style, qreal width, qreal height)
{
    const Laid laid = layText(ctx, text, style, width);
    if (!laid.layout)
        return 0;
    qsizetype length = 0;
    for (int i = 0; i < laid.layout->lineCount(); ++i) {
        const QTextLine line = laid.layout->lineAt(i);
        // The hundredth of a point absorbs rounding when `height` comes from the same line
        // heights: a line ending at 48.004 still fits in 48.
        if ((line.y() + line.height()) / ctx.scale() > height + 0.01)
            break;
        // This is the end offset of the last line that fits, not a sum, so it can be used directly
        // to cut the text.
        length = line.textStart() + line.textLength();
    }
    return length;
}

// Draws laid-out text with its top left at `topLeft` (points), each line
// placed by `align` within `width`.
void drawLaid(Context& ctx, Laid& laid, QPointF topLeft, qreal width, Align align, const QColor& color)
{
    if (!laid.layout)
        return;
    const qreal w = width * ctx.scale();
    for (int i = 0; i < laid.layout->lineCount(); ++i) {
        QTextLine line = laid.layout->lineAt(i);
        const qreal natural = line.naturalTextWidth();
        qreal x = 0;
        switch (align) {
        // In device units, with a line of 30 in a width of 100 and right-to-left direction, Start
        // gives 70, End gives 0 and Center gives 35. In left-to-right direction Start and End
        // swap.
        case Align::Start: x = ctx.rightToLeft() ? w - natural : 0; break;
        case Align::End: x = ctx.rightToLeft() ? 0 : w - natural; break;
        case Align::Center: x = (w - natural) / 2; break;
        }
        // Only x changes; y is the stacking that layText worked out.
        line.setPosition(QPointF(x, line.position().y()));
    }
    ctx.painter->setPen(color);
    laid.layout->draw(ctx.painter, ctx.toDevice(topLeft));
}

// Distance from the left edge at which something `used` wide begins within `available`: for 40 in
// 100, Right gives 60 and Center 30. Left and Right are the physical sides and do not follow the
// reading direction.
qreal sideOffset(Side side, qreal available, qreal used)
{
    switch (side) {
    case Side::Left:
    case Side::Full: return 0;
    case Side::Right: return available - used;
    case Side::Center: return (available - used) / 2;
    }
    return 0;
}

} // namespace

// The fonts are loaded and looked up on the first call only, and the answer is kept for the whole
// process. After a failed lookup each later call throws again without another try.
void ensureDocumentFont()
{
    static const bool available = [] {
        Theme::loadFonts();
        return QFontDatabase::families().contains(QString::fromLatin1(Theme::fontFamily));
    }();
    if (!available)
        throw DocumentError("the document font (Vazirmatn) is not available");
}

// The scale is device units per point, 720 / 72 = 10 for the PDF writer. It is read once here, so
// the device's resolution must be set before the context is made.
Context::Context(QPaintDevice* device, Qt::LayoutDirection direction)
    : m_device(device), m_direction(direction), m_scale(device->logicalDpiY() / 72.0)
{
}

QFont Context::font(const TextStyle& style) const
{
    QFont font(QString::fromLatin1(Theme::fontFamily));
    font.setPointSizeF(style.size);
    font.setWeight(style.bold ? QFont::Bold : QFont::Normal);
    // Hinting would fit glyphs to the device grid and change their advances; without it the widths
    // scale evenly with the font size.
    font.setHintingPreference(QFont::PreferNoHinting);
    // Never another font for a missing glyph: the documents use this one only.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    return font;
}

QRectF Context::toDevice(const QRectF& points) const
{
    return QRectF(points.topLeft() * m_scale, points.size() * m_scale);
}

// --- Text

Text::Text(QString text, TextStyle style, Align align) : m_text(std::move(text)), m_style(style), m_align(align) {}

qreal Text::measure(Context& ctx, qreal width)
{
    return layText(ctx, m_text, m_style, width).height;
}

// The lines are laid out afresh, so nothing has to be measured first. The height given by measure
// holds only if the same width is passed here.
void Text::paint(Context& ctx, QPointF topLeft, qreal width)
{
    Laid laid = layText(ctx, m_text, m_style, width);
    drawLaid(ctx, laid, topLeft, width, m_align, m_style.color);
}

// Cuts at the end of a line, so the two texts joined give the original. With ten lines of 12
// points and 50 available, four lines (48 points) stay and six move on. There is no split when not
// even one line fits or when nothing would be left over.
std::optional<std::pair<BlockPtr, BlockPtr>> Text::splitAtTop(Context& ctx, qreal width, qreal available)
{
    const qsizetype length = fittingLength(ctx, m_text, m_style, width, available);
    if (length <= 0 || length >= m_text.size())
        return std::nullopt;
    return std::make_pair(std::make_shared<Text>(m_text.left(length), m_style, m_align),
                          std::make_shared<Text>(m_text.mid(length), m_style, m_align));
}

qreal Text::naturalWidth(Context& ctx)
{
    // A million points is wide enough that ordinary text does not wrap, so the widest line is the
    // width the text wants.
    return layText(ctx, m_text, m_style, 1e6).natural;
}

// --- Divider

void Divider::paint(Context& ctx, QPointF topLeft, qreal width)
{
    // The line runs through the middle of the divider's own height, below the space above it: with
    // 4 above and a height of 2 it lies 5 points under the top.
    const qreal y = topLeft.y() + m_look.above + m_look.height / 2;
    // Flat caps end exactly at the given points; square or round ones would lengthen each dash and
    // narrow the gaps.
    QPen pen(m_look.color, m_look.thickness * ctx.scale(), Qt::SolidLine, Qt::FlatCap);
    ctx.painter->setPen(pen);
    if (m_look.dash <= 0) {
        ctx.painter->drawLine(ctx.toDevice(QPointF(topLeft.x(), y)), ctx.toDevice(QPointF(topLeft.x() + width, y)));
        return;
    }
    // The last dash is cut at the width. With a dash of 3, a gap of 2 and a width of 12, dashes
    // start at 0, 5 and 10, and the last one is 2 long.
    for (qreal x = 0; x < width; x += m_look.dash + m_look.gap) {
        const qreal end = std::min(width, x + m_look.dash);
        ctx.painter->drawLine(ctx.toDevice(QPointF(topLeft.x() + x, y)), ctx.toDevice(QPointF(topLeft.x() + end, y)));
    }
}

// --- Column

qreal Column::measure(Context& ctx, qreal width)
{
    qreal height = 0;
    for (const BlockPtr& child : m_children)
        height += child->measure(ctx, width);
    return height;
}

void Column::paint(Context& ctx, QPointF topLeft, qreal width)
{
    qreal y = topLeft.y();
    for (const BlockPtr& child : m_children) {
        // The height is needed to place the next child, so it is taken at the same width the child
        // is painted with.
        const qreal h = child->measure(ctx, width);
        child->paint(ctx, QPointF(topLeft.x(), y), width);
        y += h;
    }
}

void Column::collectText(QStringList& out) const
{
    for (const BlockPtr& child : m_children)
        child->collectText(out);
}

std::optional<std::pair<BlockPtr, BlockPtr>> Column::split(Context& ctx, qreal width, qreal available)
{
    return splitChildren(ctx, width, available, false);
}

std::optional<std::pair<BlockPtr, BlockPtr>> Column::splitAtTop(Context& ctx, qreal width, qreal available)
{
    return splitChildren(ctx, width, available, true);
}

// At the top of a page the first child, taller than the page, is divided
// too; any later child that does not fit moves to the next page whole unless
// it splits by itself.
std::optional<std::pair<BlockPtr, BlockPtr>> Column::splitChildren(Context& ctx, qreal width, qreal available,
                                                                    bool atTop)
{
    // Children are taken whole while they fit. With heights 100, 200 and 300 and 350 available,
    // the first two use 300 and the third is offered the remaining 50; if it cannot split, it
    // opens the next page.
    qreal y = 0;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        const qreal h = m_children[i]->measure(ctx, width);
        if (y + h <= available) {
            y += h;
            continue;
        }
        std::vector<BlockPtr> first(m_children.begin(), m_children.begin() + std::ptrdiff_t(i));
        std::vector<BlockPtr> rest;
        const BlockPtr& child = m_children[i];
        // Only a first child at the page's top is cut by force, since moving it on would gain no
        // space. A later child is merely asked to split, because a fresh page may hold it whole.
        auto parts = atTop && i == 0 ? child->splitAtTop(ctx, width, available) : child->split(ctx, width, available - y);
        if (parts) {
            first.push_back(parts->first);
            rest.push_back(parts->second);
        } else {
            // With nothing before the child, a split would leave an empty page and hand back the
            // same rest, so the caller is told that no division is possible.
            if (first.empty())
                return std::nullopt;
            rest.push_back(m_children[i]);
        }
        rest.insert(rest.end(), m_children.begin() + std::ptrdiff_t(i) + 1, m_children.end());
        // Space that would open the next page is dropped.
        while (!rest.empty() && dynamic_cast<Spacer*>(rest.front().get()))
            rest.erase(rest.begin());
        return std::make_pair(std::make_shared<Column>(std::move(first)), std::make_shared<Column>(std::move(rest)));
    }
    return std::nullopt;
}

// --- Row

std::vector<qreal> Row::widths(qreal width) const
{
    // Fixed widths and gaps come off first and the remainder is shared by weight. For a width of
    // 300, a gap of 10, one item fixed at 80 and two with weights 1 and 2, 200 is left and gives
    // about 66.7 and 133.3.
    qreal fixed = 0;
    qreal weights = 0;
    for (const Item& item : m_items) {
        fixed += item.fixed;
        weights += item.weight;
    }
    const qreal gaps = m_items.empty() ? 0 : m_gap * qreal(m_items.size() - 1);
    // When fixed items and gaps already exceed the width, weighted items get 0 instead of a
    // negative width.
    const qreal flexible = std::max<qreal>(0, width - fixed - gaps);
    std::vector<qreal> result;
    for (const Item& item : m_items)
        result.push_back(item.fixed > 0 ? item.fixed : (weights > 0 ? flexible * item.weight / weights : 0));
    return result;
}

qreal Row::measure(Context& ctx, qreal width)
{
    const std::vector<qreal> w = widths(width);
    qreal height = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        height = std::max(height, m_items[i].block->measure(ctx, w[i]));
    return height;
}

void Row::paint(Context& ctx, QPointF topLeft, qreal width)
{
    const std::vector<qreal> w = widths(width);
    qreal start = 0;   // distance from the start side
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        // Items run from the reading side. In a row 300 wide with a gap of 10, a first item of 80
        // sits at x = 220 in right-to-left direction, and a second one of 60 at 300 - 90 - 60 =
        // 150.
        const qreal x = ctx.rightToLeft() ? topLeft.x() + width - start - w[i] : topLeft.x() + start;
        m_items[i].block->measure(ctx, w[i]);
        m_items[i].block->paint(ctx, QPointF(x, topLeft.y()), w[i]);
        start += w[i] + m_gap;
    }
}

void Row::collectText(QStringList& out) const
{
    for (const Item& item : m_items)
        item.block->collectText(out);
}

std::optional<std::pair<BlockPtr, BlockPtr>> Row::splitAtTop(Context& ctx, qreal width, qreal available)
{
    // Each child taller than the space is divided; the others stay whole in
    // the first part. Both parts keep the columns' widths.
    const std::vector<qreal> w = widths(width);
    auto first = std::make_shared<Row>(m_gap);
    auto rest = std::make_shared<Row>(m_gap);
    bool divided = false;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        BlockPtr head = item.block;
        // An item that ends in the first part leaves a spacer of no height in the rest, which
        // holds its column so that its neighbours do not shift.
        BlockPtr tail = std::make_shared<Spacer>(0);
        if (item.block->measure(ctx, w[i]) > available) {
            auto parts = item.block->splitAtTop(ctx, w[i], available);
            // One item that is too tall and cannot be divided prevents the split of the whole row.
            if (!parts)
                return std::nullopt;
            head = parts->first;
            tail = parts->second;
            divided = true;
        }
        if (item.fixed > 0) {
            first->addFixed(head, item.fixed);
            rest->addFixed(tail, item.fixed);
        } else {
            first->add(head, item.weight);
            rest->add(tail, item.weight);
        }
    }
    if (!divided)
        return std::nullopt;
    return std::make_pair(first, rest);
}

// --- LabelValue

namespace {
constexpr qreal kLabelGap = 6;
}

LabelValue::LabelValue(QString label, QString value, TextStyle labelStyle, TextStyle valueStyle, qreal padding)
    : m_label(std::move(label), labelStyle, Align::Start), m_value(std::move(value), valueStyle, Align::End),
      m_padding(padding)
{
}

qreal LabelValue::measure(Context& ctx, qreal width)
{
    const qreal valueNatural = m_value.naturalWidth(ctx);
    // The label is held to 60% of the width, and to no less than 40% when it has to give way. With
    // a width of 200, a label of 150 and a value of 100, it is first cut to 120; 120 + 6 + 100 is
    // too much, so it shrinks to 200 - 6 - 100 = 94 and wraps.
    m_labelWidth = std::min(m_label.naturalWidth(ctx), width * 0.6);
    // The value takes what it needs; a long label gives way first.
    if (m_labelWidth + kLabelGap + valueNatural > width)
        m_labelWidth = std::max(width * 0.4, std::min(m_labelWidth, width - kLabelGap - valueNatural));
    // Rounds up to a hundredth and adds another, so that rounding in the layout does not wrap a
    // label given exactly its natural width: 41.234 becomes 41.25.
    m_labelWidth = std::ceil(m_labelWidth * 100) / 100 + 0.01;
    m_labelHeight = m_label.measure(ctx, m_labelWidth);
    m_valueHeight = m_value.measure(ctx, std::max<qreal>(1, width - m_labelWidth - kLabelGap));
    return 2 * m_padding + std::max(m_labelHeight, m_valueHeight);
}

void LabelValue::paint(Context& ctx, QPointF topLeft, qreal width)
{
    // Sets m_labelWidth for this width; the positions below depend on it, and an earlier measure
    // may have used another width.
    measure(ctx, width);
    const qreal valueWidth = std::max<qreal>(1, width - m_labelWidth - kLabelGap);
    const qreal y = topLeft.y() + m_padding;
    const qreal labelX = ctx.rightToLeft() ? topLeft.x() + width - m_labelWidth : topLeft.x();
    const qreal valueX = ctx.rightToLeft() ? topLeft.x() : topLeft.x() + m_labelWidth + kLabelGap;
    m_label.paint(ctx, QPointF(labelX, y), m_labelWidth);
    m_value.paint(ctx, QPointF(valueX, y), valueWidth);
}

void LabelValue::collectText(QStringList& out) const
{
    m_label.collectText(out);
    m_value.collectText(out);
}

// --- Box

qreal Box::boxWidth(Context& ctx, qreal width)
{
    qreal w = m_look.width > 0 ? std::min(m_look.width, width) : width;
    // A hugging box shrinks to its content plus padding but never grows past the width found
    // above. A negative intrinsic width means that the child has none to offer, and the box keeps
    // its width. The extra half point keeps rounding from wrapping the content.
    if (m_look.hug) {
        const qreal inner = m_child->intrinsicWidth(ctx);
        if (inner >= 0)
            w = std::min(w, inner + m_look.padding.left() + m_look.padding.right() + 0.5);
    }
    return w;
}

std::optional<std::pair<BlockPtr, BlockPtr>> Box::splitAtTop(Context& ctx, qreal width, qreal available)
{
    const qreal inner = std::max<qreal>(1, boxWidth(ctx, width) - m_look.padding.left() - m_look.padding.right());
    // Both halves are boxes with the same look, so the first needs its full top and bottom padding
    // within the available height, and each half draws its own fill and border.
    auto parts = m_child->splitAtTop(ctx, inner, available - m_look.padding.top() - m_look.padding.bottom());
    if (!parts)
        return std::nullopt;
    return std::make_pair(std::make_shared<Box>(parts->first, m_look), std::make_shared<Box>(parts->second, m_look));
}

// Uses the size stored by the last measure, so it must be called after measuring at the same
// width.
QRectF Box::frame(qreal x, qreal y, qreal width) const
{
    return QRectF(x + sideOffset(m_look.side, width, m_width), y, m_width, m_height);
}

qreal Box::measure(Context& ctx, qreal width)
{
    m_width = boxWidth(ctx, width);
    const qreal inner = std::max<qreal>(1, m_width - m_look.padding.left() - m_look.padding.right());
    m_height = m_look.padding.top() + m_child->measure(ctx, inner) + m_look.padding.bottom();
    return m_height;
}

void Box::paint(Context& ctx, QPointF topLeft, qreal width)
{
    measure(ctx, width);
    const QRectF rect = frame(topLeft.x(), topLeft.y(), width);
    QPainter& p = *ctx.painter;
    // Pen, brush and antialiasing are changed for the frame alone and restored before the child is
    // painted.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(m_look.fill.isValid() ? QBrush(m_look.fill) : QBrush(Qt::NoBrush));
    if (m_look.border.isValid())
        p.setPen(QPen(m_look.border, m_look.borderWidth * ctx.scale()));
    else
        p.setPen(Qt::NoPen);
    if (m_look.fill.isValid() || m_look.border.isValid()) {
        // A pen is centred on its path. Moving the shape in by half the border, 0.5 for a border
        // of 1, keeps the whole stroke inside the measured frame.
        const qreal inset = m_look.border.isValid() ? m_look.borderWidth / 2 : 0;
        const QRectF shape = ctx.toDevice(rect.adjusted(inset, inset, -inset, -inset));
        if (m_look.radius > 0)
            p.drawRoundedRect(shape, m_look.radius * ctx.scale(), m_look.radius * ctx.scale());
        else
            p.drawRect(shape);
    }
    p.restore();
    const qreal inner = std::max<qreal>(1, rect.width() - m_look.padding.left() - m_look.padding.right());
    m_child->measure(ctx, inner);
    m_child->paint(ctx, QPointF(rect.x() + m_look.padding.left(), rect.y() + m_look.padding.top()), inner);
}

// --- Picture

Picture::Picture(QImage image, QSizeF box, Side side, QUrl link)
    : m_image(std::move(image)), m_box(box), m_side(side), m_link(std::move(link))
{
}

void Picture::paint(Context& ctx, QPointF topLeft, qreal width)
{
    if (m_image.isNull())
        return;
    // Fits the image into its box without distortion: 400 by 200 pixels in a box of 100 by 100
    // becomes 100 by 50 and is drawn 25 points below the box's top.
    const QSizeF fitted = QSizeF(m_image.size()).scaled(m_box, Qt::KeepAspectRatio);
    // Full is taken as Center, because sideOffset would put it at the left. The side places the
    // box within the width, and the image is then centred inside the box.
    const qreal x = topLeft.x() + sideOffset(m_side == Side::Full ? Side::Center : m_side, width, m_box.width())
                  + (m_box.width() - fitted.width()) / 2;
    const qreal y = topLeft.y() + (m_box.height() - fitted.height()) / 2;
    const QRectF target(x, y, fitted.width(), fitted.height());
    ctx.painter->save();
    ctx.painter->setRenderHint(QPainter::SmoothPixmapTransform);
    ctx.painter->drawImage(ctx.toDevice(target), m_image);
    ctx.painter->restore();
    // The link covers the drawn image rather than the whole box, and is kept in points until
    // addLinks places it after the page has been painted.
    if (m_link.isValid())
        ctx.links.push_back({target, m_link});
}

// --- Table

Table::Table(std::vector<ColumnFormat> columns, QStringList header, std::vector<QStringList> rows, Look look)
    : m_columns(std::move(columns)), m_header(std::move(header)), m_rows(std::move(rows)), m_look(look)
{
}

std::vector<qreal> Table::columnWidths(qreal width) const
{
    qreal total = 0;
    for (const ColumnFormat& c : m_columns)
        total += c.weight;
    std::vector<qreal> result;
    // Columns share the full width by weight: weights 1, 1 and 2 over 400 give 100, 100 and 200.
    // If the weights add up to 0, every column is 0 wide.
    for (const ColumnFormat& c : m_columns)
        result.push_back(total > 0 ? width * c.weight / total : 0);
    return result;
}

qreal Table::rowHeight(Context& ctx, const QStringList& cells, const TextStyle& style, const std::vector<qreal>& widths)
{
    const QMarginsF& pad = m_look.cellPadding;
    qreal height = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        // A row may be shorter than the columns, and its missing cells count as empty. Cells
        // beyond the last column are neither measured nor drawn.
        const QString cell = i < std::size_t(cells.size()) ? cells.at(qsizetype(i)) : QString();
        const qreal inner = std::max<qreal>(1, widths[i] - pad.left() - pad.right());
        height = std::max(height, layText(ctx, cell, style, inner).height);
    }
    // Empty text has no height, so a row of empty cells would collapse to its padding; it gets the
    // height of one line instead.
    if (height == 0)
        height = QFontMetricsF(ctx.font(style), ctx.device()).height() / ctx.scale();
    return height + pad.top() + pad.bottom();
}

qreal Table::measure(Context& ctx, qreal width)
{
    const std::vector<qreal> widths = columnWidths(width);
    m_captionHeight = m_caption ? m_caption->measure(ctx, width) : 0;
    m_headerHeight = m_header.isEmpty() ? 0 : rowHeight(ctx, m_header, m_look.header, widths);
    // Refilled on each call, so that entry r belongs to m_rows[r] for split and paint.
    m_rowHeights.clear();
    qreal height = m_captionHeight + m_headerHeight;
    for (const QStringList& row : m_rows) {
        m_rowHeights.push_back(rowHeight(ctx, row, m_look.cell, widths));
        height += m_rowHeights.back();
    }
    return height;
}

void Table::paintRow(Context& ctx, QPointF topLeft, const std::vector<qreal>& widths, const QStringList& cells,
                     const TextStyle& style, bool header, qreal height)
{
    QPainter& p = *ctx.painter;
    const QMarginsF& pad = m_look.cellPadding;
    qreal total = 0;
    for (qreal w : widths)
        total += w;
    // The fill goes down before the cells, as it would cover their text and outlines if drawn
    // later.
    if (header && m_look.headerFill.isValid())
        p.fillRect(ctx.toDevice(QRectF(topLeft.x(), topLeft.y(), total, height)), m_look.headerFill);
    qreal start = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const qreal w = widths[i];
        const qreal x = ctx.rightToLeft() ? topLeft.x() + total - start - w : topLeft.x() + start;
        const QString cell = i < std::size_t(cells.size()) ? cells.at(qsizetype(i)) : QString();
        const qreal inner = std::max<qreal>(1, w - pad.left() - pad.right());
        Laid laid = layText(ctx, cell, style, inner);
        const Align align = header ? m_columns[i].headerAlign : m_columns[i].cellAlign;
        drawLaid(ctx, laid, QPointF(x + pad.left(), topLeft.y() + pad.top()), inner, align, style.color);
        if (m_look.outline.isValid()) {
            p.setPen(QPen(m_look.outline, m_look.outlineWidth * ctx.scale()));
            p.setBrush(Qt::NoBrush);
            p.drawRect(ctx.toDevice(QRectF(x, topLeft.y(), w, height)));
        }
        start += w;
    }
}

void Table::paint(Context& ctx, QPointF topLeft, qreal width)
{
    // The caption, header and row heights used below come from this call.
    measure(ctx, width);
    const std::vector<qreal> widths = columnWidths(width);
    qreal y = topLeft.y();
    if (m_caption) {
        m_caption->paint(ctx, topLeft, width);
        y += m_captionHeight;
    }
    if (!m_header.isEmpty()) {
        paintRow(ctx, QPointF(topLeft.x(), y), widths, m_header, m_look.header, true, m_headerHeight);
        y += m_headerHeight;
    }
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        paintRow(ctx, QPointF(topLeft.x(), y), widths, m_rows[r], m_look.cell, false, m_rowHeights[r]);
        y += m_rowHeights[r];
    }
}

void Table::collectText(QStringList& out) const
{
    if (m_caption)
        m_caption->collectText(out);
    out.append(m_header);
    for (const QStringList& row : m_rows)
        out.append(row);
}

// Divides between rows. With a caption of 20, a header of 30, five rows of 40 and 150 available,
// two rows reach 130 and a third would reach 170, so three rows move on.
std::optional<std::pair<BlockPtr, BlockPtr>> Table::split(Context& ctx, qreal width, qreal available)
{
    measure(ctx, width);
    qreal y = m_captionHeight + m_headerHeight;
    std::size_t fit = 0;
    while (fit < m_rows.size() && y + m_rowHeights[fit] <= available) {
        y += m_rowHeights[fit];
        ++fit;
    }
    // If no row fits, a caption and header would stand alone at the foot of the page; if all rows
    // fit, there is nothing to move.
    if (fit == 0 || fit == m_rows.size())
        return std::nullopt;
    std::vector<QStringList> head(m_rows.begin(), m_rows.begin() + std::ptrdiff_t(fit));
    std::vector<QStringList> tail(m_rows.begin() + std::ptrdiff_t(fit), m_rows.end());
    auto first = std::make_shared<Table>(m_columns, m_header, std::move(head), m_look);
    // The caption stays with the first part only, while the header is repeated on both.
    first->setCaption(m_caption);
    return std::make_pair(first, std::make_shared<Table>(m_columns, m_header, std::move(tail), m_look));
}

std::optional<std::pair<BlockPtr, BlockPtr>> Table::splitAtTop(Context& ctx, qreal width, qreal available)
{
    if (auto parts = split(ctx, width, available))
        return parts;
    measure(ctx, width);
    if (m_rows.empty())
        return std::nullopt;
    // The first row alone is taller than the page: it is divided between the
    // lines of its cells, each cell keeping what fits.
    const QMarginsF& pad = m_look.cellPadding;
    // The height left for text lines in the first row; it can be negative, in which case no line
    // fits.
    const qreal room = available - m_captionHeight - m_headerHeight - pad.top() - pad.bottom();
    const std::vector<qreal> widths = columnWidths(width);
    const QStringList& row = m_rows.front();
    QStringList head;
    QStringList tail;
    bool progress = false;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const QString cell = i < std::size_t(row.size()) ? row.at(qsizetype(i)) : QString();
        const qreal inner = std::max<qreal>(1, widths[i] - pad.left() - pad.right());
        // A cell that fits is kept whole and leaves an empty string for the next page; any other
        // is cut after its last line that fits.
        const qsizetype length = layText(ctx, cell, m_look.cell, inner).height <= room
            ? cell.size()
            : fittingLength(ctx, cell, m_look.cell, inner, room);
        head.append(cell.left(length));
        tail.append(cell.mid(length));
        progress = progress || length > 0;
    }
    // If no cell gave up any text, the rest would equal the table that came in and paging would
    // never advance.
    if (!progress)
        return std::nullopt;
    // The remainder of the divided row leads the rest, so it can be divided again if it is also
    // taller than the next page.
    std::vector<QStringList> rest{tail};
    rest.insert(rest.end(), m_rows.begin() + 1, m_rows.end());
    auto first = std::make_shared<Table>(m_columns, m_header, std::vector<QStringList>{head}, m_look);
    first->setCaption(m_caption);
    return std::make_pair(first, std::make_shared<Table>(m_columns, m_header, std::move(rest), m_look));
}

namespace {

// The body of a document of pages (flowingPages): divided at the top of each
// page when taller than it.
class PageFlow : public Block {
public:
    explicit PageFlow(BlockPtr body) : m_body(std::move(body)) {}
    qreal measure(Context& ctx, qreal width) override { return m_body->measure(ctx, width); }
    void paint(Context& ctx, QPointF topLeft, qreal width) override { m_body->paint(ctx, topLeft, width); }
    void collectText(QStringList& out) const override { m_body->collectText(out); }
    qreal intrinsicWidth(Context& ctx) override { return m_body->intrinsicWidth(ctx); }
    std::optional<std::pair<BlockPtr, BlockPtr>> split(Context& ctx, qreal width, qreal available) override
    {
        // drawPdf calls split, yet what it holds always starts at the top of a page, so the body
        // is asked for the forced cut. Both parts are wrapped again to keep this behaviour on the
        // following pages.
        auto parts = m_body->splitAtTop(ctx, width, available);
        if (!parts)
            return std::nullopt;
        return std::make_pair(std::make_shared<PageFlow>(parts->first), std::make_shared<PageFlow>(parts->second));
    }

private:
    BlockPtr m_body;
};

} // namespace

BlockPtr flowingPages(BlockPtr body)
{
    return std::make_shared<PageFlow>(std::move(body));
}

// --- Rendering

namespace {

// Adds the links drawn on the page: each an invisible anchor over its area,
// which the PDF writer turns into a link annotation.
void addLinks(Context& ctx)
{
    for (const Context::Link& link : ctx.links) {
        // One no-break space carries the anchor. Its font size follows the height of the area, 70
        // points for an area 100 high, to stretch the line over it.
        QTextLayout layout(QStringLiteral("\u00A0"), ctx.font(TextStyle{link.rect.height() * 0.7}), ctx.device());
        QTextCharFormat format;
        format.setAnchor(true);
        format.setAnchorHref(link.url.toString(QUrl::FullyEncoded));
        format.setForeground(Qt::transparent);
        QTextLayout::FormatRange range{0, 1, format};
        layout.setFormats({range});
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(link.rect.width() * ctx.scale());
        layout.endLayout();
        ctx.painter->setPen(Qt::transparent);
        layout.draw(ctx.painter, ctx.toDevice(link.rect.topLeft()));
    }
    // The list belongs to one page; links left in it would be added again on the next.
    ctx.links.clear();
}

} // namespace

RenderedPdf drawPdf(const PageSetup& page, BlockPtr body, const QString& title, const FooterBuilder& footer)
{
    ensureDocumentFont();
    // Declared before the writer, so that it is destroyed after the writer that points to it.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // Must come before the context, which reads the resolution in its constructor.
    writer.setResolution(kResolution);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Zorvel"));
    Context ctx(&writer, Qt::RightToLeft);

    const qreal contentWidth = page.size.width() - page.margins.left() - page.margins.right();
    RenderedPdf result;
    std::vector<BlockPtr> pages;
    QSizeF size = page.size;
    qreal footerReserve = 0;
    if (page.growToContent) {
        // A growing page is as tall as its content plus margins, so there is one page, and the
        // footer is not drawn.
        size.setHeight(page.margins.top() + body->measure(ctx, contentWidth) + page.margins.bottom());
        pages.push_back(body);
    } else {
        if (footer) {
            // The tallest form of the footer: the one of a document of several pages.
            footerReserve = footer(1, 2)->measure(ctx, contentWidth);
        }
        // The footer's height is taken from each page beforehand. For a page 800 high with margins
        // of 50 and a footer of 30, 670 is left for the body.
        const qreal available = size.height() - page.margins.top() - page.margins.bottom() - footerReserve;
        BlockPtr rest = body;
        while (rest) {
            if (rest->measure(ctx, contentWidth) <= available) {
                pages.push_back(rest);
                break;
            }
            auto parts = rest->split(ctx, contentWidth, available);
            if (!parts) {
                // Taller than a page and not divisible: it is cut at the page's foot.
                pages.push_back(rest);
                break;
            }
            pages.push_back(parts->first);
            rest = parts->second;
        }
    }

    // The paging above works in points and the page size is given in millimetres. It is set only
    // now because a growing page takes its height from the measured body.
    const QPageSize pageSize(QSizeF(size.width() / kPointsPerMm, size.height() / kPointsPerMm), QPageSize::Millimeter,
                             QString(), QPageSize::ExactMatch);
    // The writer gets no margins, so the painter's origin is the corner of the paper and the
    // margins are applied once, in the positions below. This has to happen before painting begins,
    // for the first page to have this size.
    if (!writer.setPageLayout(QPageLayout(pageSize, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0))))
        throw DocumentError("the page size was refused");
    QPainter painter;
    if (!painter.begin(&writer))
        throw DocumentError("the document could not be drawn");
    painter.setLayoutDirection(Qt::RightToLeft);
    ctx.painter = &painter;
    // The paging is finished before anything is drawn, so a footer can be given the total number
    // of pages from the first page on.
    const int count = int(pages.size());
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            writer.newPage();
        pages[std::size_t(i)]->measure(ctx, contentWidth);
        pages[std::size_t(i)]->paint(ctx, QPointF(page.margins.left(), page.margins.top()), contentWidth);
        QStringList texts = pages[std::size_t(i)]->texts();
        if (footer && !page.growToContent) {
            BlockPtr foot = footer(i + 1, count);
            const qreal h = foot->measure(ctx, contentWidth);
            // The footer stands on the bottom margin, so one shorter than the reserved height
            // leaves its spare space above it.
            foot->paint(ctx, QPointF(page.margins.left(), size.height() - page.margins.bottom() - h), contentWidth);
            foot->collectText(texts);
        }
        addLinks(ctx);
        result.pageTexts.push_back(texts);
    }
    ctx.painter = nullptr;
    // Ending the painter completes the PDF in the buffer, so the bytes can be taken only after
    // this.
    if (!painter.end())
        throw DocumentError("the document could not be finished");
    result.bytes = buffer.data();
    result.pages = count;
    result.pageSize = size;
    return result;
}

RenderedPdf renderPdf(const PageSetup& page, BlockPtr body, const QString& title, const FooterBuilder& footer)
{
    RenderedPdf result = drawPdf(page, std::move(body), title, footer);
    // Only the bytes are replaced; the page texts, page count and size stay as drawPdf set them.
    result.bytes = restoreTextMaps(result.bytes);
    return result;
}

} // namespace Doc
