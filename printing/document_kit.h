#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

class QPaintDevice;
class QPainter;

// A small kit for the printed documents (receipts, invoices, histories): a
// column of blocks laid out in points and drawn with QPainter on a QPdfWriter,
// right to left, in the application's font (Vazirmatn, embedded in the PDF;
// no system font is ever used). Text goes through Qt's shaping, so Persian
// letters join and mixed runs of digits and Latin take their places.
//
// Directions: `Align::Start` is the side where reading starts (the right in
// a right-to-left document), `Align::End` the other; a row's first child and
// a table's first column stand at the start. `Side` is a fixed side of the
// page, whatever the direction.
namespace Doc {

// A document could not be built (the font is missing, the page cannot be drawn).
class DocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr qreal kPointsPerMm = 72.0 / 25.4;
inline qreal mm(qreal millimetres) { return millimetres * kPointsPerMm; }

enum class Align { Start, Center, End };
enum class Side { Left, Center, Right, Full };

struct TextStyle {
    qreal size = 10;        // points
    bool bold = false;
    QColor color = Qt::black;

    TextStyle sized(qreal points) const { TextStyle s = *this; s.size = points; return s; }
    TextStyle boldened(bool on = true) const { TextStyle s = *this; s.bold = on; return s; }
    TextStyle coloured(QColor c) const { TextStyle s = *this; s.color = c; return s; }
};

// What measuring and drawing share: the device (for font metrics), the
// direction and, while drawing, the painter. Geometry is in points; the
// device's own units are points times `scale()`.
class Context {
public:
    Context(QPaintDevice* device, Qt::LayoutDirection direction);

    QPaintDevice* device() const { return m_device; }
    Qt::LayoutDirection direction() const { return m_direction; }
    bool rightToLeft() const { return m_direction == Qt::RightToLeft; }
    qreal scale() const { return m_scale; }
    QFont font(const TextStyle& style) const;

    QPainter* painter = nullptr;
    QPointF toDevice(QPointF points) const { return points * m_scale; }
    QRectF toDevice(const QRectF& points) const;
    // The page's own links: target and rectangle in points, collected while drawing.
    struct Link {
        QRectF rect;
        QUrl url;
    };
    std::vector<Link> links;

private:
    QPaintDevice* m_device;
    Qt::LayoutDirection m_direction;
    qreal m_scale;
};

class Block;
using BlockPtr = std::shared_ptr<Block>;

// One piece of a page. `measure` is called before `paint` with the same width.
class Block {
public:
    virtual ~Block() = default;
    virtual qreal measure(Context& ctx, qreal width) = 0;
    virtual void paint(Context& ctx, QPointF topLeft, qreal width) = 0;
    // The texts shown, in reading order (what a test or a reader checks).
    virtual void collectText(QStringList& out) const { Q_UNUSED(out) }
    // Splits the block so that the first part fits in `available` points:
    // the two parts, or nothing when it cannot be split there (the whole
    // block then moves to the next page).
    virtual std::optional<std::pair<BlockPtr, BlockPtr>> split(Context& ctx, qreal width, qreal available)
    {
        Q_UNUSED(ctx) Q_UNUSED(width) Q_UNUSED(available)
        return std::nullopt;
    }
    // Splits a block that stands at the top of a page and is still taller
    // than `available`: as split, and also inside what split keeps whole (a
    // text between its lines, a row or a box through its children, a table's
    // first row between the lines of its cells), so that no text is lost.
    // Nothing when even that cannot be done.
    virtual std::optional<std::pair<BlockPtr, BlockPtr>> splitAtTop(Context& ctx, qreal width, qreal available)
    {
        return split(ctx, width, available);
    }
    QStringList texts() const { QStringList out; collectText(out); return out; }
    // The width the block needs on one line, or -1 when it takes what it is given.
    virtual qreal intrinsicWidth(Context& ctx) { Q_UNUSED(ctx) return -1; }
};

// Text wrapped to the width; lines aligned as asked.
class Text : public Block {
public:
    Text(QString text, TextStyle style, Align align = Align::Start);
    qreal measure(Context& ctx, qreal width) override;
    void paint(Context& ctx, QPointF topLeft, qreal width) override;
    void collectText(QStringList& out) const override { out.append(m_text); }
    std::optional<std::pair<BlockPtr, BlockPtr>> splitAtTop(Context& ctx, qreal width, qreal available) override;
    // The width of the text on one line, in points.
    qreal naturalWidth(Context& ctx);
    qreal intrinsicWidth(Context& ctx) override { return naturalWidth(ctx); }

private:
    QString m_text;
    TextStyle m_style;
    Align m_align;
};

// Empty space.
class Spacer : public Block {
public:
    explicit Spacer(qreal height) : m_height(height) {}
    qreal measure(Context&, qreal) override { return m_height; }
    void paint(Context&, QPointF, qreal) override {}

private:
    qreal m_height;
};

// A line across the width in a box `height` high: solid, or dashed when
// `dash` > 0; `above` and `below` are space outside the box.
class Divider : public Block {
public:
    struct Look {
        qreal thickness = 0.8;
        qreal height = 1;
        qreal dash = 0;
        qreal gap = 0;
        qreal above = 0;
        qreal below = 0;
        QColor color = Qt::black;
    };
    explicit Divider(Look look) : m_look(look) {}
    qreal measure(Context&, qreal) override { return m_look.above + m_look.height + m_look.below; }
    void paint(Context& ctx, QPointF topLeft, qreal width) override;

private:
    Look m_look;
};

// Children one under the other, each as wide as the column. Splits between
// children (and inside a child that splits).
class Column : public Block {
public:
    Column() = default;
    explicit Column(std::vector<BlockPtr> children) : m_children(std::move(children)) {}
    void add(BlockPtr child) { if (child) m_children.push_back(std::move(child)); }
    bool isEmpty() const { return m_children.empty(); }
    const std::vector<BlockPtr>& children() const { return m_children; }

    qreal measure(Context& ctx, qreal width) override;
    void paint(Context& ctx, QPointF topLeft, qreal width) override;
    void collectText(QStringList& out) const override;
    std::optional<std::pair<BlockPtr, BlockPtr>> split(Context& ctx, qreal width, qreal available) override;
    std::optional<std::pair<BlockPtr, BlockPtr>> splitAtTop(Context& ctx, qreal width, qreal available) override;

private:
    std::optional<std::pair<BlockPtr, BlockPtr>> splitChildren(Context& ctx, qreal width, qreal available, bool atTop);

    std::vector<BlockPtr> m_children;
};

// Children side by side from the start side, top-aligned, `gap` apart. A
// child takes its fixed width when it has one, else a share of what is left
// by its weight.
class Row : public Block {
public:
    explicit Row(qreal gap = 0) : m_gap(gap) {}
    Row& add(BlockPtr child, qreal weight = 1) { m_items.push_back({std::move(child), weight, 0}); return *this; }
    Row& addFixed(BlockPtr child, qreal width) { m_items.push_back({std::move(child), 0, width}); return *this; }

    qreal measure(Context& ctx, qreal width) override;
    void paint(Context& ctx, QPointF topLeft, qreal width) override;
    void collectText(QStringList& out) const override;
    std::optional<std::pair<BlockPtr, BlockPtr>> splitAtTop(Context& ctx, qreal width, qreal available) override;

private:
    struct Item {
        BlockPtr block;
        qreal weight;
        qreal fixed;
    };
    std::vector<qreal> widths(qreal width) const;
    std::vector<Item> m_items;
    qreal m_gap;
};

// A label at the start and a value at the end of one line (the value wraps
// when both do not fit), with space above and below.
class LabelValue : public Block {
public:
    LabelValue(QString label, QString value, TextStyle labelStyle, TextStyle valueStyle, qreal padding = 0);
    qreal measure(Context& ctx, qreal width) override;
    void paint(Context& ctx, QPointF topLeft, qreal width) override;
    void collectText(QStringList& out) const override;

private:
    Text m_label;
    Text m_value;
    qreal m_padding;
    qreal m_labelWidth = 0;
    qreal m_valueHeight = 0;
    qreal m_labelHeight = 0;
};

// A child inside padding, with an optional fill, outline and rounded corners;
// as wide as the space, or `width` wide at one side.
class Box : public Block {
public:
    struct Look {
        QMarginsF padding;
        QColor fill;            // invalid: none
        QColor border;          // invalid: none
        qreal borderWidth = 1;
        qreal radius = 0;
        qreal width = 0;        // 0: the whole width
        Side side = Side::Full; // where a narrower box stands
        bool hug = false;       // as narrow as the child allows
    };
    Box(BlockPtr child, Look look) : m_child(std::move(child)), m_look(look) {}
    qreal measure(Context& ctx, qreal width) override;
    void paint(Context& ctx, QPointF topLeft, qreal width) override;
    void collectText(QStringList& out) const override { m_child->collectText(out); }
    std::optional<std::pair<BlockPtr, BlockPtr>> splitAtTop(Context& ctx, qreal width, qreal available) override;

private:
    QRectF frame(qreal x, qreal y, qreal width) const;
    qreal boxWidth(Context& ctx, qreal width);
    BlockPtr m_child;
    Look m_look;
    qreal m_height = 0;
    qreal m_width = 0;
};

// An image fitted into a box of the given size (its proportions kept), at one
// side; a link makes the image's area a link of the PDF.
class Picture : public Block {
public:
    Picture(QImage image, QSizeF box, Side side = Side::Center, QUrl link = {});
    qreal measure(Context&, qreal) override { return m_box.height(); }
    void paint(Context& ctx, QPointF topLeft, qreal width) override;

private:
    QImage m_image;
    QSizeF m_box;
    Side m_side;
    QUrl m_link;
};

// A table: columns from the start side with relative widths, a header row
// and body rows, every cell wrapping its text. Splits between body rows; the
// header is repeated on each page. A row is never divided.
class Table : public Block {
public:
    struct ColumnFormat {
        qreal weight = 1;
        Align headerAlign = Align::Center;
        Align cellAlign = Align::Center;
    };
    struct Look {
        TextStyle header;
        TextStyle cell;
        QColor headerFill;      // invalid: none
        QColor outline;         // invalid: no cell borders
        qreal outlineWidth = 0.5;
        QMarginsF cellPadding{4, 3, 4, 3};
    };
    Table(std::vector<ColumnFormat> columns, QStringList header, std::vector<QStringList> rows, Look look);

    qreal measure(Context& ctx, qreal width) override;
    void paint(Context& ctx, QPointF topLeft, qreal width) override;
    void collectText(QStringList& out) const override;
    std::optional<std::pair<BlockPtr, BlockPtr>> split(Context& ctx, qreal width, qreal available) override;
    std::optional<std::pair<BlockPtr, BlockPtr>> splitAtTop(Context& ctx, qreal width, qreal available) override;

    int rowCount() const { return int(m_rows.size()); }
    // A block drawn above the header on the table's first page only; it never
    // stands on a page without at least one row under it.
    void setCaption(BlockPtr caption) { m_caption = std::move(caption); }

private:
    std::vector<qreal> columnWidths(qreal width) const;
    qreal rowHeight(Context& ctx, const QStringList& cells, const TextStyle& style, const std::vector<qreal>& widths);
    void paintRow(Context& ctx, QPointF topLeft, const std::vector<qreal>& widths, const QStringList& cells,
                  const TextStyle& style, bool header, qreal height);

    std::vector<ColumnFormat> m_columns;
    QStringList m_header;
    std::vector<QStringList> m_rows;
    Look m_look;
    BlockPtr m_caption;
    qreal m_captionHeight = 0;
    qreal m_headerHeight = 0;
    std::vector<qreal> m_rowHeights;
};

// The page of a document, in points.
struct PageSetup {
    QSizeF size;                // for a growing page: only the width counts
    QMarginsF margins;
    bool growToContent = false; // one page as tall as its content (a roll of paper)
};

// Builds the block shown at the foot of page `page` (from 1) of `pages`.
using FooterBuilder = std::function<BlockPtr(int page, int pages)>;

struct RenderedPdf {
    QByteArray bytes;
    int pages = 0;
    QSizeF pageSize;            // points, as laid out
    std::vector<QStringList> pageTexts;   // the texts of each page, in order
};

// Lays the body out over as many pages as it needs (or one page as tall as
// the content) and writes the PDF, its text maps mended so that readers
// extract the letters that were drawn (printing/pdf_text_map.h). Throws
// DocumentError.
RenderedPdf renderPdf(const PageSetup& page, BlockPtr body, const QString& title,
                      const FooterBuilder& footer = {});

// The same document as Qt's PDF writer leaves it, its text maps not mended
// (what the mending is compared with).
RenderedPdf drawPdf(const PageSetup& page, BlockPtr body, const QString& title,
                    const FooterBuilder& footer = {});

// Makes sure the application's font is available; throws DocumentError when
// its files are missing.
void ensureDocumentFont();

// The body of a document of pages: what it holds, laid out as it is, except
// that a block taller than a whole page is divided (Block::splitAtTop)
// rather than cut at the page's foot. Pass a document's body through it
// before renderPdf.
BlockPtr flowingPages(BlockPtr body);

// Shortcuts for building.
inline BlockPtr text(QString t, TextStyle style, Align align = Align::Start)
{
    return std::make_shared<Text>(std::move(t), style, align);
}
inline BlockPtr space(qreal height) { return std::make_shared<Spacer>(height); }

} // namespace Doc
