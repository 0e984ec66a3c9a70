// A 200-line invoice in the editor's lines table (in a scroll area of a
// 1024x700 window): adding a line, changing a quantity and recomputing the
// totals, each with the table brought up to date, laid out and the window
// repainted. Goal: within one frame, 16 ms, each. Half the lines are weighed
// (they carry a unit selector), as at a grocery counter. `setLinesOnly` is the
// editor's own share, `paintOnly` the window's paint with nothing changed.

#include "core/state/app_container.h"
#include "core/util/number_format.h"
#include "invoices/invoice_line_editing.h"
#include "invoices/invoice_lines_table.h"
#include "platform/plugin_registry.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>

#include <benchmark/benchmark.h>

namespace {

InvoiceLine line(int n)
{
    InvoiceLine l;
    l.productId = QStringLiteral("p%1").arg(n);
    l.name = QStringLiteral("کالای شماره %1").arg(n);
    l.quantity = Decimal::fromInteger(1 + n % 4);
    l.price = Decimal::fromInteger(10000 + 250 * n);
    if (n % 2 == 0) {
        l.unitGroup = QStringLiteral("weight");
        l.unitKey = QStringLiteral("kg");
        l.unitLabel = QStringLiteral("کیلوگرم");
        l.unitFactor = Decimal::fromInteger(1000);
    }
    return l;
}

// The table in a scroll area of a 1024x700 window, as the editor shows it:
// only the rows in view are painted.
struct Fixture {
    PluginRegistry plugins;
    AppContainer container{&plugins};
    QScrollArea view;
    InvoiceLinesTable* table = new InvoiceLinesTable(container);
    QList<InvoiceLine> lines;
    QImage canvas{1024, 700, QImage::Format_ARGB32_Premultiplied};

    explicit Fixture(int count)
    {
        view.setWidgetResizable(true);
        view.setWidget(table);
        view.resize(1024, 700);
        for (int i = 0; i < count; ++i)
            lines.append(line(i));
        table->setLines(lines);
        view.show();
        QApplication::processEvents();
    }

    // What the editor does after a change: the table, the totals, then the
    // window's next frame (layout and the repaint of what changed, as the
    // shown window's backing store does it).
    void apply()
    {
        table->setLines(lines);
        const Decimal subtotal = linesSubtotal(lines);
        benchmark::DoNotOptimize(formatToman(invoiceTotal(subtotal, Decimal(), Decimal())));
        QApplication::sendPostedEvents();
        view.repaint();
    }
};

// The table brought up to date, without layout and paint.
void setLinesOnly(benchmark::State& state)
{
    Fixture f(int(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        const int at = (i++ * 37) % int(f.lines.size());
        f.lines[at] = steppedLine(f.lines[at], i % 2 == 0);
        f.table->setLines(f.lines);
    }
}
BENCHMARK(setLinesOnly)->Arg(200)->Unit(benchmark::kMillisecond);

// One paint of the whole window, nothing changed: the floor of any frame.
void paintOnly(benchmark::State& state)
{
    Fixture f(int(state.range(0)));
    for (auto _ : state) {
        QPainter painter(&f.canvas);
        f.view.render(&painter);
    }
}
BENCHMARK(paintOnly)->Arg(200)->Unit(benchmark::kMillisecond);

void changeQuantity(benchmark::State& state)
{
    Fixture f(int(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        const int at = (i++ * 37) % int(f.lines.size());
        f.lines[at] = steppedLine(f.lines[at], i % 2 == 0);
        f.apply();
    }
}
BENCHMARK(changeQuantity)->Arg(200)->Unit(benchmark::kMillisecond);

void addLine(benchmark::State& state)
{
    Fixture f(int(state.range(0)));
    int n = 100001;
    for (auto _ : state) {
        addOrMergeLine(f.lines, line(n));
        n += state.range(1);
        f.apply();
        state.PauseTiming();
        f.lines.removeLast();
        f.table->setLines(f.lines);
        state.ResumeTiming();
    }
}
BENCHMARK(addLine)->Args({200, 1})->Args({200, 2})->Unit(benchmark::kMillisecond);

void totalsOnly(benchmark::State& state)
{
    QList<InvoiceLine> lines;
    for (int i = 0; i < state.range(0); ++i)
        lines.append(line(i));
    for (auto _ : state)
        benchmark::DoNotOptimize(invoiceTotal(lines, QStringLiteral("1,000"), QStringLiteral("0")));
}
BENCHMARK(totalsOnly)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    Theme::apply(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
