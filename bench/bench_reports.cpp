// The report charts at their largest usual size: a year of monthly bars in
// two series (24 bars) and a payment-status ring of 12 sections. One iteration
// lays the chart out and paints it into an image, as a resize or new data
// does. Goal: within one frame (16 ms) each.

#include "reports/chart_layout.h"
#include "reports/monthly_bar_chart.h"
#include "reports/status_pie_chart.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// The first amount rises steadily from 13,750,000 to 33,000,000. The second repeats every five
// months between 500,000 (m = 5) and 2,900,000 (m = 4), so both stay positive.
QList<MonthlySalesPoint> year()
{
    QList<MonthlySalesPoint> points;
    for (int m = 1; m <= 12; ++m)
        points.append({1404, m, 12'000'000 + m * 1'750'000, 2'000'000 + (m % 5) * 600'000 - 1'500'000});
    return points;
}

QList<PaymentStatusRow> twelveStatuses()
{
    QList<PaymentStatusRow> rows;
    for (int i = 0; i < 12; ++i)
        rows.append({QStringLiteral("status-%1").arg(i), 3 + i * 2, 1'000'000 * (i + 1)});
    return rows;
}

// Labels and series are prepared before the loop, so only the layout is timed. Passing the bar
// count to DoNotOptimize keeps the result in use.
void barLayout(benchmark::State& state)
{
    const QList<MonthlySalesPoint> points = year();
    const QStringList labels = salesLabels(points);
    const QList<ChartSeries> series = salesSeries(points);
    for (auto _ : state)
        benchmark::DoNotOptimize(layoutBarChart(labels, series, 1000, 400).bars.size());
}

void barFrame(benchmark::State& state)
{
    std::unique_ptr<MonthlyBarChart> chart(createSalesProfitChart(year(), 400));
    // The canvas is borrowed from the chart, which must outlive the loop.
    BarChartCanvas* canvas = chart->canvas();
    QImage frame(1000, canvas->height(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::white);
        // Created inside the loop so that painting ends before the next iteration fills the image
        // again.
        QPainter painter(&frame);
        canvas->paintChart(painter, frame.width());
    }
}

void ringFrame(benchmark::State& state)
{
    // The height of 240 matches the image below; change both together.
    StatusPieCanvas ring(StatusPieCanvas::Kind::Ring, twelveStatuses(), 240);
    QImage frame(600, 240, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::white);
        QPainter painter(&frame);
        ring.paintChart(painter, frame.size());
    }
}

void pieFrame(benchmark::State& state)
{
    StatusPieCanvas pie(StatusPieCanvas::Kind::Pie, twelveStatuses(), 280);
    QImage frame(500, 280, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::white);
        QPainter painter(&frame);
        pie.paintChart(painter, frame.size());
    }
}

} // namespace

// Registration happens before main, but the functions run only from RunSpecifiedBenchmarks, when
// the QApplication that their widgets need exists.
BENCHMARK(barLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(barFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(ringFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(pieFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin while being constructed. A
    // non-empty value from the caller is kept; unset and empty both become offscreen.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    Theme::apply(app);
    // QApplication has already removed the Qt options from argc and argv, so this reads what
    // remains.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
