// What one interaction with a list card costs the main thread, painted
// offscreen at 1280x720, right to left, in the program's theme:
//   keystroke  a letter typed into the card's search field (or erased), then
//              the frame painted;
//   hover      the pointer moved from one row of the card's 20-row grid to the
//              next, then the frame painted;
//   idle       CPU per second of a window left alone with the search field
//              focused (its cursor blinks).
// Each is measured for three windows in the same run: plain Qt widgets (a
// line edit and a QTableView of the same rows, no card), the list card as it
// was decorated before (a drop-shadow graphics effect on the card), and the
// list card as it is now (applyCardDecoration). Main-thread CPU time
// (CLOCK_THREAD_CPUTIME_ID), median of the runs; ratios against plain Qt.
//
// Use: bench_interaction [RUNS] [--idle-seconds N] [--callgrind]
// With --callgrind, run under `valgrind --tool=callgrind --collect-atstart=no`:
// each measured section is collected alone and dumped as
// "<window>-<interaction>" (bench/interaction-instructions reads the dumps).

#include "bench_products.h"
#include "core/util/time_zone.h"
#include "resources/data_grid_table.h"
#include "resources/data_grid_view.h"
#include "widgets/feedback/feedback.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QGraphicsDropShadowEffect>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace BenchProducts;

bool g_callgrind = false;

double threadCpuMillis()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double processCpuMillis()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Lets the window take in what the last event asked for and paint its frame.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

enum class Look { plainQt, cardWithEffect, card };

const char* lookName(Look look)
{
    switch (look) {
    case Look::plainQt:
        return "plain-qt";
    case Look::cardWithEffect:
        return "card-effect";
    case Look::card:
        return "card";
    }
    return "";
}

// A window with a search field over a table of 20 product rows.
struct Window {
    QWidget window;
    QLineEdit* search = nullptr;
    QAbstractItemView* rows = nullptr;
    QStandardItemModel plainModel;

    explicit Window(Look look)
    {
        window.resize(1280, 720);
        window.setObjectName(QStringLiteral("benchPage"));
        auto* outer = new QVBoxLayout(&window);
        const QList<Product> page = products(20, 0);
        if (look == Look::plainQt) {
            search = new QLineEdit(&window);
            auto* table = new QTableView(&window);
            const auto columnList = columns();
            plainModel.setColumnCount(int(columnList.size()));
            for (const Product& product : page) {
                QList<QStandardItem*> cells;
                for (const auto& column : columnList)
                    cells << new QStandardItem(column.value(product).toString());
                plainModel.appendRow(cells);
            }
            table->setModel(&plainModel);
            table->setMouseTracking(true);
            outer->addWidget(search);
            outer->addWidget(table, 1);
            rows = table;
        } else {
            outer->setContentsMargins(24, 24, 24, 24);
            auto* card = new QFrame(&window);
            if (look == Look::card) {
                applyCardDecoration(card);
            } else {
                const CardDecoration decoration = cardDecoration();
                card->setProperty("card", true);
                card->setAttribute(Qt::WA_StyledBackground);
                auto* shadow = new QGraphicsDropShadowEffect(card);
                shadow->setColor(decoration.shadowColor);
                shadow->setOffset(decoration.shadowOffsetX, decoration.shadowOffsetY);
                shadow->setBlurRadius(decoration.shadowBlur);
                card->setGraphicsEffect(shadow);
            }
            auto* inner = new QVBoxLayout(card);
            search = new QLineEdit(card);
            auto* grid = new DataGridTable(card);
            grid->setContent(columns(), page, actions());
            inner->addWidget(search);
            inner->addWidget(grid, 1);
            outer->addWidget(card, 1);
            rows = grid->findChild<DataGridView*>();
        }
        search->setAccessibleName(QStringLiteral("جستجو"));
        window.show();
        QApplication::setActiveWindow(&window);
        search->setFocus();
        settle();
    }
};

// Runs `step` `runs` times and gives the median main-thread CPU time of one.
double measure(const char* name, int runs, const std::function<void(int)>& step)
{
    std::vector<double> millis;
    if (g_callgrind)
        CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < runs; ++i) {
        const double start = threadCpuMillis();
        step(i);
        millis.push_back(threadCpuMillis() - start);
    }
    if (g_callgrind) {
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS_AT(name);
    }
    return median(millis);
}

struct Figures {
    double keystroke = 0;
    double hover = 0;
    double idlePerSecond = 0;
};

Figures measureLook(Look look, int runs, int idleSeconds)
{
    Window w(look);
    Figures figures;
    const QByteArray prefix = lookName(look);
    figures.keystroke = measure(QByteArray(prefix + "-keystroke").constData(), runs, [&](int i) {
        if (i % 2 == 0)
            QTest::sendKeyEvent(QTest::Click, w.search, Qt::Key_unknown, QStringLiteral("ک"), Qt::NoModifier);
        else
            QTest::keyClick(w.search, Qt::Key_Backspace);
        settle();
    });
    QWidget* viewport = w.rows->viewport();
    const int rowHeight = std::max(1, w.rows->visualRect(w.rows->model()->index(0, 0)).height());
    figures.hover = measure(QByteArray(prefix + "-hover").constData(), runs, [&](int i) {
        QTest::mouseMove(viewport, QPoint(viewport->width() / 2, rowHeight / 2 + (i % 2 + 2) * rowHeight));
        settle();
    });
    // Idle: the field focused, the event loop left to run.
    w.search->setFocus();
    settle();
    if (g_callgrind)
        CALLGRIND_TOGGLE_COLLECT;
    const double start = processCpuMillis();
    QEventLoop idle;   // QTest::qWait would wake every 10 ms
    QTimer::singleShot(idleSeconds * 1000, &idle, &QEventLoop::quit);
    idle.exec();
    figures.idlePerSecond = (processCpuMillis() - start) / idleSeconds;
    if (g_callgrind) {
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS_AT(QByteArray(prefix + "-idle").constData());
    }
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    readTimeZoneOnce();
    int runs = 41;
    int idleSeconds = 5;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument = argv[i];
        if (argument == "--callgrind")
            g_callgrind = true;
        else if (argument == "--idle-seconds" && i + 1 < argc)
            idleSeconds = std::max(1, std::atoi(argv[++i]));
        else if (argument.toInt() > 0)
            runs = argument.toInt();
    }
    QApplication app(argc, argv);
    Theme::apply(app);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));

    std::printf("%d runs each, idle %d s, main-thread CPU ms (median)\n", runs, idleSeconds);
    std::printf("%-12s %12s %12s %16s\n", "window", "keystroke", "hover", "idle CPU ms/s");
    std::vector<std::pair<Look, Figures>> all;
    for (Look look : {Look::plainQt, Look::cardWithEffect, Look::card}) {
        const Figures f = measureLook(look, runs, idleSeconds);
        all.emplace_back(look, f);
        std::printf("%-12s %12.3f %12.3f %16.3f\n", lookName(look), f.keystroke, f.hover, f.idlePerSecond);
    }
    const Figures& plain = all.front().second;
    for (size_t i = 1; i < all.size(); ++i) {
        const Figures& f = all[i].second;
        std::printf("%s / plain-qt: keystroke %.2fx, hover %.2fx, idle %.2fx\n", lookName(all[i].first),
                    f.keystroke / plain.keystroke, f.hover / plain.hover,
                    plain.idlePerSecond > 0 ? f.idlePerSecond / plain.idlePerSecond : 0.0);
    }
    return 0;
}
