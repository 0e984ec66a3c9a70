// The variant generator's preview for the largest choice it allows: five
// attributes whose values give 432 combinations (4 × 4 × 3 × 3 × 3) and, for
// scale, 1,024 (4^5). One iteration computes the count and the titles, fills
// the preview list and paints it offscreen, as a change of one chip does.
// Goal: well within one frame (16 ms) for a few hundred combinations.

#include "products/add_variant_dialog.h"
#include "products/edit_variant_dialog.h"
#include "products/quick_purchase_dialog.h"
#include "products/variant_generator_dialog.h"
#include "products/variant_generation.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

VariantSelections selections(const QList<int>& sizes)
{
    static const QStringList colours{QStringLiteral("سفید"), QStringLiteral("مشکی"), QStringLiteral("قرمز"),
                                     QStringLiteral("آبی")};
    VariantSelections list;
    for (int a = 0; a < sizes.size(); ++a) {
        AttributeSelection selection{QStringLiteral("attr%1").arg(a), QStringLiteral("ویژگی %1").arg(a), {}};
        for (int v = 0; v < sizes[a]; ++v)
            selection.values << (a == 0 ? colours.value(v) : QStringLiteral("مقدار %1-%2").arg(a).arg(v));
        list << selection;
    }
    return list;
}

void titlesOnly(benchmark::State& state, QList<int> sizes)
{
    const VariantSelections choice = selections(sizes);
    for (auto _ : state) {
        const QStringList titles = combinationTitles(choice, CombinationPreview::kPreviewRows);
        benchmark::DoNotOptimize(combinationCount(choice));
        benchmark::DoNotOptimize(titles.size());
    }
}

void previewFrame(benchmark::State& state, QList<int> sizes)
{
    CombinationPreview preview;
    preview.resize(460, 180);
    preview.show();
    QImage frame(preview.size(), QImage::Format_ARGB32_Premultiplied);
    // Alternate between the full choice and one value fewer, so every call changes the list.
    VariantSelections full = selections(sizes);
    VariantSelections fewer = full;
    fewer.last().values.removeLast();
    bool flip = false;
    for (auto _ : state) {
        preview.setSelections(flip ? fewer : full);
        flip = !flip;
        QPainter painter(&frame);
        preview.render(&painter);
    }
    state.counters["combinations"] = static_cast<double>(combinationCount(full));
}

} // namespace

BENCHMARK_CAPTURE(titlesOnly, five_attributes_432, QList<int>{4, 4, 3, 3, 3})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(titlesOnly, five_attributes_1024, QList<int>{4, 4, 4, 4, 4})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(previewFrame, five_attributes_432, QList<int>{4, 4, 3, 3, 3})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(previewFrame, five_attributes_1024, QList<int>{4, 4, 4, 4, 4})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    Theme::apply(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
