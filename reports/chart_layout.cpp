/*
 * Turns report rows into plain geometry, texts and colours that a widget can paint and hit-test
 * without redoing the sums. For a bar chart, points become labels and series, layoutBarChart
 * places them, and barAt and tooltipRect read the result. For a status chart, one of two layouts
 * builds the sections, placeSections turns their values into angles, and sectionAt reads those
 * back. Rows, labels and values are tied together by index alone, so the layout, tooltip and
 * description calls need the same lists in the same order.
 */
#include "reports/chart_layout.h"

#include "core/util/number_format.h"

#include <QRect>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Half away from zero, as a whole number text.
QString wholeText(double value)
{
    return QString::number(static_cast<qint64>(std::round(value)));
}

QString oneDecimal(double value)
{
    QString text = QString::number(value, 'f', 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text;
}

// A step of 1, 2, 2.5 or 5 times a power of ten that cuts `range` into about five.
double niceStep(double range)
{
    // The range must be above 0, since log10 has no finite result otherwise. For 1150, raw is 230,
    // magnitude 100 and normal 2.3, so the first candidate that is not smaller is 2.5 and the step
    // is 250. A normal above 5 keeps the preset 10.
    const double raw = range / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double normal = raw / magnitude;
    double nice = 10;
    for (double candidate : {1.0, 2.0, 2.5, 5.0}) {
        if (normal <= candidate) {
            nice = candidate;
            break;
        }
    }
    return nice * magnitude;
}

struct StatusStyle {
    const char* status;
    const char16_t* label;
    QRgb color;
};

} // namespace

QString abbreviateAmount(double value)
{
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    const double a = std::abs(value);
    if (a >= 1e9)
        return sign + oneDecimal(a / 1e9) + QLatin1Char('B');
    if (a >= 1e6)
        return sign + oneDecimal(a / 1e6) + QLatin1Char('M');
    if (a >= 1e3)
        return sign + oneDecimal(a / 1e3) + QLatin1Char('K');
    return wholeText(value);
}

QString monthPointLabel(qint64 month, qint64 year)
{
    qint64 shortYear = year % 100;
    if (shortYear < 0)
        shortYear += 100;
    return QString::number(month) + QLatin1Char('/') + QString::number(shortYear);
}

QString persianDigits(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        // Each digit keeps its distance from zero: '7' is 7 past '0' and lands on U+06F7. Other
        // characters, such as the "/" of a month label, pass through.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = QChar(char16_t(0x06F0 + (c.unicode() - u'0')));
        else if (c == QLatin1Char('.'))
            c = QChar(char16_t(0x066B));
    }
    return out;
}

int BarChartMetrics::groupWidth(int seriesCount)
{
    return seriesCount <= 1 ? 52 : 68;
}

int BarChartMetrics::barWidth(int seriesCount)
{
    return seriesCount <= 1 ? 18 : 12;
}

double BarChartGeometry::yOf(double value) const
{
    // Screen y grows downwards, so axisTop maps to the top edge. On an axis from 0 to 1000, 250
    // lies three quarters of the way down.
    const double range = axisTop - axisBottom;
    if (range <= 0)
        return plot.bottom();
    return plot.top() + (axisTop - value) / range * plot.height();
}

BarChartGeometry layoutBarChart(const QStringList& labels, const QList<ChartSeries>& series, int availableWidth,
                                int height)
{
    using namespace BarChartMetrics;
    BarChartGeometry g;
    const int seriesCount = int(series.size());
    const int groups = int(labels.size());
    g.naturalWidth = groups * groupWidth(seriesCount) + leftBand + rightGap;
    const double width = std::max(g.naturalWidth, availableWidth);
    g.hasLegend = seriesCount >= 2;
    const double top = g.hasLegend ? legendHeight + legendGap : 0;
    g.size = QSizeF(width, top + height);
    if (g.hasLegend)
        g.legend = QRectF(0, 0, width, legendHeight);
    g.plot = QRectF(leftBand, top + topGap, std::max(0.0, width - leftBand - rightGap),
                    std::max(0.0, double(height) - topGap - bottomBand));

    // Both extremes start at 0, so the zero line is on the axis even when all values share one
    // sign. Values past the last label are not counted, as they get no bar.
    double maxValue = 0;
    double minValue = 0;
    for (const ChartSeries& s : series) {
        for (int i = 0; i < std::min<int>(groups, int(s.values.size())); ++i) {
            maxValue = std::max(maxValue, s.values[i]);
            minValue = std::min(minValue, s.values[i]);
        }
    }
    // The 15% of headroom goes only to a side that has values. All zeros give 0 to 1, and only
    // negatives put the top at 0, so the range stays above 0 for niceStep.
    g.axisTop = maxValue > 0 ? maxValue * 1.15 : (minValue < 0 ? 0 : 1);
    g.axisBottom = minValue < 0 ? minValue * 1.15 : 0;
    // yOf reads plot, axisTop and axisBottom, so all three must be set before this line.
    g.zeroY = g.yOf(0);

    const double range = g.axisTop - g.axisBottom;
    const double step = niceStep(range);
    // Starts at the first multiple of the step inside the axis. With a largest value of 1000 the
    // axis ends at 1150 and the ticks are 0, 250, 500, 750 and 1000. The small allowance keeps a
    // last tick that repeated addition pushed just past the top.
    for (double v = std::ceil(g.axisBottom / step) * step; v <= g.axisTop + range * 1e-9; v += step) {
        const bool isTop = std::abs(v - g.axisTop) <= range * 1e-9;
        const double value = std::abs(v) < range * 1e-12 ? 0 : v;
        g.ticks.append({value, g.yOf(value), isTop ? QString() : abbreviateAmount(value)});
    }

    if (groups == 0)
        return g;
    const double space = g.plot.width() / groups;
    const int bw = barWidth(seriesCount);
    // Two series take 2 × 12 + 4 = 28, centred in the group. With a group space of 68 the first
    // centre is 48 + 34 = 82, and the bars start at 68 and 84.
    const double span = seriesCount * bw + std::max(0, seriesCount - 1) * barGap;
    for (int i = 0; i < groups; ++i) {
        const double centre = g.plot.left() + (i + 0.5) * space;
        g.labels.append({i, centre, labels[i]});
        for (int j = 0; j < seriesCount; ++j) {
            // A series shorter than the labels gets a zero-height bar, so bars holds every group
            // and series pair, group by group.
            const double value = i < series[j].values.size() ? series[j].values[i] : 0;
            const double left = centre - span / 2 + j * (bw + barGap);
            const double y = g.yOf(value);
            // A negative bar hangs from the zero line; choosing the upper edge by sign keeps the
            // height from going below 0.
            const QRectF rect = value >= 0 ? QRectF(left, y, bw, g.zeroY - y) : QRectF(left, g.zeroY, bw, y - g.zeroY);
            g.bars.append({i, j, value, rect});
        }
    }
    return g;
}

std::optional<std::pair<int, int>> barAt(const BarChartGeometry& geometry, QPointF point)
{
    const double slop = BarChartMetrics::touchSlop;
    // The touch areas of neighbouring bars overlap across the gap of 4, where the earlier bar in
    // the list wins. The slop also makes a zero-height bar 8 high and so reachable.
    for (const BarChartGeometry::Bar& bar : geometry.bars) {
        if (bar.rect.adjusted(-slop, -slop, slop, slop).contains(point))
            return std::pair{bar.group, bar.series};
    }
    return std::nullopt;
}

std::optional<QString> barTooltip(const QStringList& labels, const QList<ChartSeries>& series, int group, int bar)
{
    if (group < 0 || group >= labels.size() || bar < 0 || bar >= series.size())
        return std::nullopt;
    const double value = group < series[bar].values.size() ? series[bar].values[group] : 0;
    return labels[group] + QLatin1Char('\n') + series[bar].name + QStringLiteral(": ") + formatToman(std::round(value));
}

QRectF tooltipRect(const BarChartGeometry& geometry, const QRectF& bar, QSizeF content)
{
    // Never larger than the chart itself.
    const QSizeF box(std::min(content.width() + 16, geometry.size.width()),
                     std::min(content.height() + 12, geometry.size.height()));
    double x = bar.center().x() - box.width() / 2;
    double y = bar.top() - 8 - box.height();
    // The inner max keeps the upper limit from falling below 0, as std::clamp requires. Below, a
    // box 40 high for a bar starting at 30 would sit at -18 and moves to 0.
    x = std::clamp(x, 0.0, std::max(0.0, geometry.size.width() - box.width()));
    y = std::clamp(y, 0.0, std::max(0.0, geometry.size.height() - box.height()));
    return QRectF(QPointF(x, y), box);
}

QStringList barChartDescription(const QStringList& labels, const QList<ChartSeries>& series)
{
    QStringList lines;
    for (int i = 0; i < labels.size(); ++i) {
        // The same nesting as in layoutBarChart, so line n describes bar n of the geometry.
        for (const ChartSeries& s : series) {
            const double value = i < s.values.size() ? s.values[i] : 0;
            lines.append(persianDigits(labels[i]) + QStringLiteral("، ") + s.name + QStringLiteral(": ")
                         + formatToman(std::round(value)));
        }
    }
    return lines;
}

QStringList salesLabels(const QList<MonthlySalesPoint>& points)
{
    QStringList labels;
    for (const MonthlySalesPoint& p : points)
        labels.append(monthPointLabel(p.month, p.year));
    return labels;
}

QList<ChartSeries> salesSeries(const QList<MonthlySalesPoint>& points)
{
    ChartSeries sales{QStringLiteral("فروش"), QColor(0x2196F3), {}};
    ChartSeries profit{QStringLiteral("سود"), QColor(0x4CAF50), {}};
    for (const MonthlySalesPoint& p : points) {
        sales.values.append(double(p.totalSales));
        profit.values.append(double(p.totalProfit));
    }
    return {sales, profit};
}

QStringList expenseLabels(const QList<ExpenseMonthPoint>& points)
{
    QStringList labels;
    for (const ExpenseMonthPoint& p : points)
        labels.append(monthPointLabel(p.month, p.year));
    return labels;
}

QList<ChartSeries> expenseSeries(const QList<ExpenseMonthPoint>& points)
{
    ChartSeries expense{QStringLiteral("خرج"), QColor(0xF44336), {}};
    for (const ExpenseMonthPoint& p : points)
        expense.values.append(double(p.totalExpense));
    return {expense};
}

namespace {

// Keys are lower case because the report lookups lower the status first. The last row must stay
// "cancelled": panelPaymentStatusLabel leaves out whatever stands there.
const StatusStyle kReportStatuses[] = {
    {"paid", u"تسویه شده", 0x43A047},      {"overpaid", u"بیش‌پرداخت", 0x26A69A},
    {"pending", u"در انتظار", 0xFB8C00},   {"partial", u"پرداخت ناقص", 0x2196F3},
    {"canceled", u"لغو شده", 0xEF5350},    {"cancelled", u"لغو شده", 0xEF5350},
};

const StatusStyle kInvoiceStatuses[] = {
    {"paid", u"تسویه شده", 0x4CAF50},         {"pending", u"در انتظار پرداخت", 0xFF9800},
    {"partial", u"پرداخت جزئی", 0x2196F3},    {"canceled", u"لغو شده", 0xF44336},
    {"overpaid", u"بیش‌پرداخت", 0x9C27B0},
};

// N comes from the array itself; limit leaves out rows at the end and must not exceed N. Null
// means no match.
template <size_t N>
const StatusStyle* find(const StatusStyle (&table)[N], const QString& status, size_t limit = N)
{
    for (size_t i = 0; i < limit; ++i) {
        if (status == QLatin1String(table[i].status))
            return &table[i];
    }
    return nullptr;
}

} // namespace

QString reportStatusLabel(const QString& status)
{
    const StatusStyle* style = find(kReportStatuses, status.trimmed().toLower());
    return style ? QString::fromUtf16(style->label) : status;
}

QColor reportStatusColor(const QString& status)
{
    const StatusStyle* style = find(kReportStatuses, status.trimmed().toLower());
    return style ? QColor(style->color) : QColor(0x78909C);
}

QString panelPaymentStatusLabel(const QString& status)
{
    // Exact match, and no row for "cancelled" (the last one of the table).
    const StatusStyle* style = find(kReportStatuses, status, std::size(kReportStatuses) - 1);
    return style ? QString::fromUtf16(style->label) : status;
}

QString invoiceStatusLabel(const QString& status)
{
    const StatusStyle* style = find(kInvoiceStatuses, status);
    return style ? QString::fromUtf16(style->label) : status;
}

QColor invoiceStatusColor(const QString& status)
{
    const StatusStyle* style = find(kInvoiceStatuses, status);
    return style ? QColor(style->color) : QColor(0x9E9E9E);
}

QColor rankBadgeColor(int position)
{
    switch (position) {
    case 0:
        return QColor(0xFFB300);
    case 1:
        return QColor(0x90A4AE);
    case 2:
        return QColor(0xA1887F);
    default:
        return QColor(0xBDBDBD);
    }
}

QColor pieColor(int position)
{
    static const QRgb palette[] = {0xF44336, 0xE91E63, 0x9C27B0, 0x673AB7, 0x3F51B5, 0x2196F3,
                                   0x03A9F4, 0x00BCD4, 0x009688, 0x4CAF50, 0x8BC34A, 0xCDDC39,
                                   0xFFEB3B, 0xFFC107, 0xFF9800, 0xFF5722, 0x795548, 0x607D8B};
    const int n = int(std::size(palette));
    return QColor(palette[((position % n) + n) % n]);
}

QString shareText(double share)
{
    return QString::number(share, 'f', 1);
}

namespace {

// Sections run clockwise from 12 o'clock; titles sit halfway across the ring.
void placeSections(PieGeometry& g)
{
    // Counts of 1 and 3 give spans of -90 and -270: the first section runs from 90 down to 0, the
    // second from 0 to -270. The first title then sits at 45 degrees, up and to the right, the
    // sine negated because screen y grows downwards.
    double angle = 90;
    for (PieSection& s : g.sections) {
        s.startAngle = angle;
        s.spanAngle = g.total > 0 ? -s.value / g.total * 360.0 : 0;
        angle += s.spanAngle;
        const double middle = (s.startAngle + s.spanAngle / 2) * std::numbers::pi / 180.0;
        const double distance = g.holeRadius + s.radius / 2;
        s.titleAt = g.centre + QPointF(std::cos(middle) * distance, -std::sin(middle) * distance);
    }
}

} // namespace

PieGeometry layoutStatusRing(const QList<PaymentStatusRow>& rows, QPointF centre, int touchedIndex)
{
    PieGeometry g;
    g.centre = centre;
    g.holeRadius = 50;
    g.gap = 3;
    for (int i = 0; i < rows.size(); ++i) {
        // Only counts above 0 join the total, the same rows that get a section below, so the
        // shares add up to 100.
        if (rows[i].count > 0)
            g.total += double(rows[i].count);
    }
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].count <= 0)
            continue;
        PieSection s;
        s.row = i;
        s.value = double(rows[i].count);
        s.share = g.total != 0 ? s.value / g.total * 100 : 0;
        s.color = reportStatusColor(rows[i].status);
        // The section is not appended yet, so the current size is its index. touchedIndex
        // therefore counts sections, as sectionAt returns them, not rows; a value such as -1
        // enlarges none.
        s.radius = int(g.sections.size()) == touchedIndex ? 66 : 56;
        if (s.share >= 5)
            s.title = wholeText(s.share) + QLatin1Char('%');
        g.sections.append(s);
    }
    placeSections(g);
    return g;
}

PieGeometry layoutStatusPie(const QList<PaymentStatusRow>& rows, QPointF centre)
{
    PieGeometry g;
    g.centre = centre;
    g.holeRadius = 45;
    g.gap = 2;
    for (const PaymentStatusRow& row : rows)
        g.total += double(row.count);
    for (int i = 0; i < rows.size(); ++i) {
        // No row is skipped, so section and row indexes are equal here; a count of 0 gets a span
        // of 0, which sectionAt passes over.
        PieSection s;
        s.row = i;
        s.value = double(rows[i].count);
        s.share = g.total != 0 ? s.value / g.total * 100 : 0;
        s.color = pieColor(i);
        s.radius = 70;
        s.title = panelPaymentStatusLabel(rows[i].status) + QLatin1Char('\n') + shareText(s.share) + QLatin1Char('%');
        g.sections.append(s);
    }
    placeSections(g);
    return g;
}

int sectionAt(const PieGeometry& geometry, QPointF point)
{
    const QPointF d = point - geometry.centre;
    const double distance = std::hypot(d.x(), d.y());
    // Degrees counter-clockwise from 3 o'clock, as the sections count them.
    double angle = std::atan2(-d.y(), d.x()) * 180.0 / std::numbers::pi;
    for (int i = 0; i < geometry.sections.size(); ++i) {
        const PieSection& s = geometry.sections[i];
        if (s.spanAngle == 0 || distance < geometry.holeRadius || distance > geometry.holeRadius + s.radius)
            continue;
        // Sections run clockwise: angles from start down to start + span.
        double from = s.startAngle + s.spanAngle;
        // Brings the angle into the full turn that starts at from, after which one comparison
        // decides. With counts of 1 and 3, a point straight left is at 180; the second section has
        // from = -270, so 180 becomes -180, which is below its start of 0 and hits.
        double a = angle;
        while (a < from)
            a += 360;
        while (a >= from + 360)
            a -= 360;
        if (a <= s.startAngle)
            return i;
    }
    return -1;
}

QStringList statusDescription(const QList<PaymentStatusRow>& rows, bool panelLabels)
{
    QStringList lines;
    for (const PaymentStatusRow& row : rows) {
        const QString label = panelLabels ? panelPaymentStatusLabel(row.status) : reportStatusLabel(row.status);
        lines.append(label + QStringLiteral("، تعداد: ") + formatFaNumber(row.count) + QStringLiteral("، فروش: ")
                     + formatToman(row.totalSales));
    }
    return lines;
}

QList<QRect> tileGridRects(int count, int width, int tileHeight)
{
    const int columns = width >= 720 ? 3 : 2;
    const int spacing = 12;
    const int tileWidth = (width - (columns - 1) * spacing) / columns;
    QList<QRect> rects;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        const int y = row * (tileHeight + spacing);
        // Five tiles in a width of 400 are 194 wide at x 0 and 206, and the fifth spans all 400. A
        // single tile also counts as odd.
        if (columns == 2 && count % 2 == 1 && i == count - 1)
            rects.append(QRect(0, y, width, tileHeight));
        else
            rects.append(QRect(column * (tileWidth + spacing), y, tileWidth, tileHeight));
    }
    return rects;
}
