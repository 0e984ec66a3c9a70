// Cost of showing a page in the data grid: new rows handed to the grid, then
// the first frame painted offscreen into a 1280x720 image. Pages of 20 (the
// workspace panel) and 10,000 records of a product-like row (7 columns with
// an amount and a quantity, 3 row actions). Each iteration alternates between
// two lists of the same size, so every call really replaces the rows.

#include "widgets/theme/theme.h"
#include "resources/data_grid_table.h"
#include "bench_products.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace BenchProducts;

// A shown grid of 1280x720 and the image its frames are painted into.
struct Screen {
    Screen()
        : image(1280, 720, QImage::Format_ARGB32_Premultiplied)
    {
        grid.resize(1280, 720);
        grid.show();
        QCoreApplication::processEvents();
    }
    void paint()
    {
        QCoreApplication::processEvents(); // pending layouts, as before a real frame
        grid.render(&image);
    }
    DataGridTable grid;
    QImage image;
};

// New rows handed to a grid already on screen, without painting.
void setRows(benchmark::State& state)
{
    const int count = int(state.range(0));
    const std::array pages = {products(count, 0), products(count, count)};
    const auto columnList = columns();
    const auto actionList = actions();
    Screen screen;
    screen.grid.setContent(columnList, pages[1], actionList);
    std::size_t turn = 0;
    for (auto _ : state)
        screen.grid.setContent(columnList, pages[turn++ % 2], actionList);
}
BENCHMARK(setRows)->Arg(20)->Arg(10000)->Unit(benchmark::kMillisecond);

// New rows, then the first frame painted.
void setRowsAndPaint(benchmark::State& state)
{
    const int count = int(state.range(0));
    const std::array pages = {products(count, 0), products(count, count)};
    const auto columnList = columns();
    const auto actionList = actions();
    Screen screen;
    screen.grid.setContent(columnList, pages[1], actionList);
    screen.paint();
    std::size_t turn = 0;
    for (auto _ : state) {
        screen.grid.setContent(columnList, pages[turn++ % 2], actionList);
        screen.paint();
    }
}
BENCHMARK(setRowsAndPaint)->Arg(20)->Arg(10000)->Unit(benchmark::kMillisecond);

// A grid made and shown for the first time (columns built), then painted.
void firstShow(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QList<Product> page = products(count, 0);
    const auto columnList = columns();
    const auto actionList = actions();
    for (auto _ : state) {
        Screen screen;
        screen.grid.setContent(columnList, page, actionList);
        screen.paint();
    }
}
BENCHMARK(firstShow)->Arg(20)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme::apply(app);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
