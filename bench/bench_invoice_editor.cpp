// A 200-line invoice in the editor's lines table: adding a line, changing a
// quantity and recomputing the totals, each with the table brought up to
// date and painted once. Goal: within one frame, 16 ms, each. Half the
// lines are weighed (they carry a unit selector), as at a grocery counter.

#include "core/state/app_container.h"
#include "core/util/number_format.h"
#include "invoices/invoice_line_editing.h"
#include "invoices/invoice_lines_table.h"
#include "platform/plugin_registry.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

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

struct Fixture {
    PluginRegistry plugins;
    AppContainer container{&plugins};
    InvoiceLinesTable table{container};
    QList<InvoiceLine> lines;
    QImage canvas{1024, 700, QImage::Format_ARGB32_Premultiplied};

    explicit Fixture(int count)
    {
        table.resize(900, 600);
        for (int i = 0; i < count; ++i)
            lines.append(line(i));
        table.setLines(lines);
        table.show();
        QApplication::processEvents();
    }

    // What the editor does after a change: the table, the totals, one paint.
    void apply()
    {
        table.setLines(lines);
        const Decimal subtotal = linesSubtotal(lines);
        benchmark::DoNotOptimize(formatToman(invoiceTotal(subtotal, Decimal(), Decimal())));
        QApplication::processEvents();
        QPainter painter(&canvas);
        table.render(&painter);
    }
};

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
    int n = 100000;
    for (auto _ : state) {
        addOrMergeLine(f.lines, line(n++));
        f.apply();
        state.PauseTiming();
        f.lines.removeLast();
        f.table.setLines(f.lines);
        state.ResumeTiming();
    }
}
BENCHMARK(addLine)->Arg(200)->Unit(benchmark::kMillisecond);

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
