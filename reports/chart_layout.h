#pragma once

#include "reports/report_records.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

// The geometry of the report charts, worked out without a screen: the
// widgets only paint what these functions place, so the layout is tested
// exactly. Charts run left to right (the first month at the left) in every
// interface direction.

// One series of a bar chart: its name (legend, tooltip), colour and one value
// per label.
struct ChartSeries {
    QString name;
    QColor color;
    QList<double> values;
};

// A short axis text: 1.5K, 2.5M, 1B, -2.5K; below 1,000 the whole number.
QString abbreviateAmount(double value);
// month "/" year mod 100, ASCII: month 7 of 1403 is "7/3".
QString monthPointLabel(qint64 month, qint64 year);
// ASCII digits and "." replaced by Persian digits and "٫", for display.
QString persianDigits(const QString& text);

namespace BarChartMetrics {
inline constexpr int leftBand = 48;
inline constexpr int bottomBand = 32;
inline constexpr int topGap = 8;
inline constexpr int rightGap = 8;
inline constexpr int legendGap = 12;
inline constexpr int legendHeight = 20;
inline constexpr int barGap = 4;
inline constexpr int touchSlop = 4;
inline constexpr int tooltipWidth = 120;
int groupWidth(int seriesCount); // 52 for at most one series, 68 otherwise
int barWidth(int seriesCount);   // 18 for one series, 12 otherwise
} // namespace BarChartMetrics

struct BarChartGeometry {
    struct Bar {
        int group = 0;
        int series = 0;
        double value = 0;
        QRectF rect; // zero height for a value of 0
    };
    struct Tick {
        double value = 0;
        double y = 0;
        QString text; // ASCII; empty for the axis top, whose label is not drawn
    };
    struct Label {
        int index = 0;
        double x = 0; // centre of the group
        QString text;
    };

    int naturalWidth = 0; // labels × group width + 56
    QSizeF size;          // what the chart takes: at least the natural width
    bool hasLegend = false;
    QRectF legend;        // above the plot when there are two or more series
    QRectF plot;
    double axisTop = 1;
    double axisBottom = 0;
    double zeroY = 0;
    QList<Bar> bars;
    QList<Tick> ticks;
    QList<Label> labels;

    double yOf(double value) const;
};

// Lays a grouped bar chart out in `availableWidth` (the chart scrolls when
// its natural width is larger) with a plot `height` high (the legend, when
// there is one, comes on top of that).
BarChartGeometry layoutBarChart(const QStringList& labels, const QList<ChartSeries>& series, int availableWidth,
                                int height);
// The (group, series) of the bar whose touch area (4 beyond it) holds `point`.
std::optional<std::pair<int, int>> barAt(const BarChartGeometry& geometry, QPointF point);
// The tooltip of a bar: its month label, a line break, the series name, ": "
// and the value in tomans; none for an index outside the lists.
std::optional<QString> barTooltip(const QStringList& labels, const QList<ChartSeries>& series, int group, int bar);
// Where the tooltip box of `content` size goes for a bar: above it, centred,
// held inside the chart.
QRectF tooltipRect(const BarChartGeometry& geometry, const QRectF& bar, QSizeF content);
// The text a screen reader reads: one line per bar, "label، series: amount".
QStringList barChartDescription(const QStringList& labels, const QList<ChartSeries>& series);

// The two chart series of the monthly sales ("فروش", "سود") and the one of
// the expenses ("خرج"), with their month labels.
QStringList salesLabels(const QList<MonthlySalesPoint>& points);
QList<ChartSeries> salesSeries(const QList<MonthlySalesPoint>& points);
QStringList expenseLabels(const QList<ExpenseMonthPoint>& points);
QList<ChartSeries> expenseSeries(const QList<ExpenseMonthPoint>& points);

// Status labels and colours. The reports page compares the status trimmed
// and lower-cased; the panel's payment list compares it exactly and knows no
// "cancelled"; the panel's open-invoices table has labels of its own.
QString reportStatusLabel(const QString& status);
QColor reportStatusColor(const QString& status);
QString panelPaymentStatusLabel(const QString& status);
QString invoiceStatusLabel(const QString& status);
QColor invoiceStatusColor(const QString& status);
// Rank badges: amber, blue-grey, brown, then grey.
QColor rankBadgeColor(int position);
// The 18 colours of the panel's pie, by position modulo 18.
QColor pieColor(int position);

struct PieSection {
    int row = 0;         // index in the rows given
    double value = 0;    // the count
    double share = 0;    // percent of the total
    double startAngle = 0; // degrees, counter-clockwise from 3 o'clock (Qt's convention)
    double spanAngle = 0;  // negative: sections run clockwise from 12 o'clock
    double radius = 0;
    QColor color;
    QString title;       // ASCII digits; empty when the section has none
    QPointF titleAt;     // centre of the title
};

struct PieGeometry {
    QPointF centre;
    double holeRadius = 0;
    double gap = 0;      // drawn as a line of the background between sections
    QList<PieSection> sections;
    double total = 0;
};

// The reports page's ring: sections for the rows with a count above 0, each
// coloured by its status, titled with its whole share from 5%, the touched one
// larger (66 against 56).
PieGeometry layoutStatusRing(const QList<PaymentStatusRow>& rows, QPointF centre, int touchedIndex);
// The panel's pie: a section for every row (also 0), palette colours, titled
// with the status label and the share with one decimal.
PieGeometry layoutStatusPie(const QList<PaymentStatusRow>& rows, QPointF centre);
// The index among the sections of the section under `point`, or -1.
int sectionAt(const PieGeometry& geometry, QPointF point);
// One line per row for a screen reader: label, count and amount.
QStringList statusDescription(const QList<PaymentStatusRow>& rows, bool panelLabels);
// A share with one decimal, ASCII: 3.3, 0.0.
QString shareText(double share);

// The tiles of a tile grid, each `tileHeight` high, in `width`: 3 columns from
// 720 wide, else 2 (with 2 columns an odd last tile takes the whole width),
// 12 apart; rects run left to right, the caller mirrors them for right to left.
QList<QRect> tileGridRects(int count, int width, int tileHeight);
