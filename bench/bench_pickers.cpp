// Filtering as the user types in the product picker at 10,000 products (the
// stand-in's large catalogue): one keystroke is the match over every name
// and the suggestion list refilled under the focused field, painted once.
// Goal: within one frame, 16 ms, per keystroke. The typed text grows one
// letter at a time ("ش", "شا", ... and a Latin "G", "Go", ...), so short
// texts that match thousands of names are measured as well as long ones.

#include "products/product_picker.h"
#include "resources/suggestion_field.h"
#include "tools/standin/standin_pickers.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QLineEdit>
#include <QListView>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

QList<ProductSuggestion> catalogue(int count)
{
    QJsonArray list;
    int n = 0;
    for (QJsonObject product : StandinPickers::largeCatalogue(count)) {
        product.insert(QStringLiteral("_id"), QStringLiteral("%1").arg(++n, 24, 16, QLatin1Char('0')));
        list.append(product);
    }
    return readProductSuggestions(QJsonObject{{QStringLiteral("data"), list}});
}

QStringList prefixes(const QString& text)
{
    QStringList all;
    for (qsizetype i = 1; i <= text.size(); ++i)
        all.append(text.left(i));
    return all;
}

// Only the match over the names.
void matchOnly(benchmark::State& state)
{
    const auto products = catalogue(int(state.range(0)));
    const QStringList typed = prefixes(QStringLiteral("شامپو Golden 12"));
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(matchProductSuggestions(products, typed[i++ % typed.size()]));
    }
}
BENCHMARK(matchOnly)->Arg(10000)->Unit(benchmark::kMillisecond);

// One keystroke as the user sees it: match, refill the list, paint the field.
void keystroke(benchmark::State& state)
{
    const auto products = catalogue(int(state.range(0)));
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    window.resize(600, 320);
    auto* field = new SuggestionField(QStringLiteral("محصول"), &window);
    field->setGeometry(20, 20, 560, 280);
    window.show();
    field->lineEdit()->setFocus();
    QCoreApplication::processEvents();
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    const QStringList typed = prefixes(QStringLiteral("شامپو Golden 12")) + prefixes(QStringLiteral("G"));
    qsizetype i = 0;
    for (auto _ : state) {
        const QString text = typed[i++ % typed.size()];
        const QList<int> rows = matchProductSuggestions(products, text);
        QStringList names;
        names.reserve(rows.size());
        for (int row : rows)
            names.append(products[row].name);
        field->setOptions(names);
        QPainter painter(&frame);
        window.render(&painter);
    }
}
BENCHMARK(keystroke)->Arg(10000)->Unit(benchmark::kMillisecond);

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
