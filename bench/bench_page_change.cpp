// A page change in a list: the pager's "next" (or "previous") button clicked,
// until the request reaches the server and until the new page's last frame is
// painted. Against the stand-in server (on its own thread, so its work does
// not count on the main thread), offscreen at 1280x720, right to left, in the
// program's theme. Two windows in the same run:
//   plain-qt   a QTableView with a "next" and a "previous" QPushButton; a click
//              sends the GET itself (QNetworkAccessManager) and fills a
//              QStandardItemModel from the answer's "data";
//   products   the products panel of the workspace (the engine's list card,
//              grid and pager, with its provider, repository and client).
// For each click: the time to the request's arrival at the server, the time
// to the end of the last paint (the window then stays unpainted for 200 ms),
// and the main thread's CPU time over the same span (cursors do not blink). Medians of the runs;
// ratios against plain Qt. Goals: request within 16 ms, last paint within
// 50 ms.
//
// Use: bench_page_change [RUNS]   (BENCH_TRACE=1 lists every paint after a click)

#include "core/net/api_client.h"
#include "core/net/api_options.h"
#include "core/net/token_store.h"
#include "core/state/app_container.h"
#include "core/util/time_zone.h"
#include "platform/fakes/fake_plugins.h"
#include "platform/plugin_registry.h"
#include "products/products_panel.h"
#include "resources/list_pager.h"
#include "tools/standin/standin_auth.h"
#include "tools/standin/standin_server.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double threadCpuMillis()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Notes when every paint event ends.
class PaintClockApp : public QApplication {
public:
    using QApplication::QApplication;
    Clock::time_point lastPaintEnd{};
    int paints = 0;
    bool trace = qEnvironmentVariableIsSet("BENCH_TRACE");
    Clock::time_point traceStart{};

    bool notify(QObject* receiver, QEvent* event) override
    {
        const bool paint = event->type() == QEvent::Paint;
        const bool result = QApplication::notify(receiver, event);
        if (paint) {
            lastPaintEnd = Clock::now();
            ++paints;
            if (trace)
                std::fprintf(stderr, "  paint %s %s at %.1f ms\n", receiver->metaObject()->className(),
                             qPrintable(receiver->objectName()),
                             std::chrono::duration<double, std::milli>(lastPaintEnd - traceStart).count());
        }
        return result;
    }
};

PaintClockApp* paintClock()
{
    return static_cast<PaintClockApp*>(QCoreApplication::instance());
}

void waitFor(int millis)
{
    QEventLoop loop;
    QTimer::singleShot(millis, &loop, &QEventLoop::quit);
    loop.exec();
}

void await(QCoro::Task<void> task)
{
    QEventLoop loop;
    bool done = false;
    auto runner = [&]() -> QCoro::Task<void> {
        co_await std::move(task);
        done = true;
        loop.quit();
    };
    auto running = runner();
    if (!done)
        loop.exec();
}

// Runs the event loop until `apiPath` has had `count` requests and the window
// has then painted nothing for 200 ms (at most 5 s).
void settleAfter(const StandinServer& server, const QString& apiPath, int count)
{
    QElapsedTimer limit;
    limit.start();
    while (server.requestCount(apiPath) < count && limit.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    int paints = -1;
    while (paints != paintClock()->paints && limit.elapsed() < 5000) {
        paints = paintClock()->paints;
        waitFor(200);
    }
}

struct Figures {
    double request = 0;
    double lastPaint = 0;
    double cpu = 0;
};

// A window under test: its "next page" button, once its first page is shown.
struct Subject {
    virtual ~Subject() = default;
    virtual QAbstractButton* next() = 0;
};

// Opens a fresh window `runs` times (a fresh client and cache each time, so
// the second page is not known yet), waits for its first page and clicks its
// "next page" button.
Figures measure(const StandinServer& server, const QString& apiPath,
                const std::function<std::unique_ptr<Subject>()>& open, int runs)
{
    std::vector<double> requests, paints, cpus;
    for (int i = 0; i < runs; ++i) {
        int before = server.requestCount(apiPath);
        std::unique_ptr<Subject> subject = open();
        settleAfter(server, apiPath, before + 1);
        QAbstractButton* target = subject->next();
        if (!target || !target->isEnabled()) {
            std::fprintf(stderr, "no second page to go to\n");
            std::exit(1);
        }
        before = server.requestCount(apiPath);
        const double cpuStart = threadCpuMillis();
        const Clock::time_point click = Clock::now();
        paintClock()->traceStart = click;
        QTest::mouseClick(target, Qt::LeftButton);
        settleAfter(server, apiPath, before + 1);
        const QList<StandinRecord> records = server.requests(apiPath);
        if (server.requestCount(apiPath) <= before) {
            std::fprintf(stderr, "no request of %s after click %d\n", qPrintable(apiPath), i);
            continue;
        }
        requests.push_back(millisBetween(click, records.last().received));
        paints.push_back(millisBetween(click, paintClock()->lastPaintEnd));
        // The 200 ms of quiet at the end cost (almost) nothing.
        cpus.push_back(threadCpuMillis() - cpuStart);
    }
    return {median(requests), median(paints), median(cpus)};
}

// The plain window: two buttons over a table, its own request and model.
struct PlainWindow : Subject {
    QWidget window;
    QPushButton* next_ = nullptr;
    QPushButton* previous = nullptr;
    QTableView* table = nullptr;
    QStandardItemModel model;
    QNetworkAccessManager network;
    QString base;
    QByteArray bearer;
    int page = 1;

    PlainWindow(const QString& origin, const QString& accessToken)
        : base(origin + QStringLiteral("/api/v1/product")), bearer("Bearer " + accessToken.toUtf8())
    {
        window.resize(1280, 720);
        auto* layout = new QVBoxLayout(&window);
        table = new QTableView(&window);
        table->setModel(&model);
        layout->addWidget(table, 1);
        auto* buttons = new QHBoxLayout;
        previous = new QPushButton(QStringLiteral("قبلی"), &window);
        next_ = new QPushButton(QStringLiteral("بعدی"), &window);
        buttons->addWidget(previous);
        buttons->addWidget(next_);
        layout->addLayout(buttons);
        QObject::connect(next_, &QPushButton::clicked, &window, [this] { load(page + 1); });
        QObject::connect(previous, &QPushButton::clicked, &window, [this] { load(std::max(1, page - 1)); });
        window.show();
        load(1);
    }
    QAbstractButton* next() override { return next_; }

    void load(int wanted)
    {
        QNetworkRequest request(QUrl(base + QStringLiteral("?page=%1&limit=20").arg(wanted)));
        request.setRawHeader("Authorization", bearer);
        request.setRawHeader("Accept", "application/json");
        QNetworkReply* reply = network.get(request);
        QObject::connect(reply, &QNetworkReply::finished, &window, [this, reply, wanted] {
            reply->deleteLater();
            const QJsonArray rows = QJsonDocument::fromJson(reply->readAll()).object().value(u"data").toArray();
            model.clear();
            model.setHorizontalHeaderLabels({QStringLiteral("نام"), QStringLiteral("کد"), QStringLiteral("قیمت"),
                                             QStringLiteral("موجودی")});
            for (const QJsonValue& value : rows) {
                const QJsonObject row = value.toObject();
                model.appendRow({new QStandardItem(row.value(u"name").toString()),
                                 new QStandardItem(row.value(u"code").toVariant().toString()),
                                 new QStandardItem(row.value(u"sale_price").toVariant().toString()),
                                 new QStandardItem(row.value(u"stock").toVariant().toString())});
            }
            page = wanted;
        });
    }
};

// The products panel of the workspace over its own container (fake platform
// services, the session's tokens, the client pointed at the stand-in).
struct ProductsWindow : Subject {
    PluginRegistry registry;
    std::unique_ptr<AppContainer> container;
    QWidget window;
    ProductsPanel* panel = nullptr;

    ProductsWindow(const QString& origin, const StandinAuth::Session& session)
    {
        registerFakePlugins(registry);
        container = std::make_unique<AppContainer>(&registry);
        container->overrideProvider(apiOptionsProvider, [origin](AppContainer&) {
            auto options = std::make_shared<ApiClientOptions>(buildApiBaseOptions());
            options->baseUrl = origin + QLatin1String(kApiBasePath);
            return options;
        });
        await(container->read(tokenStoreProvider).writeAccessToken(session.accessToken));
        await(container->read(tokenStoreProvider).writeRefreshToken(session.refreshToken));
        window.resize(1280, 720);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        panel = new ProductsPanel(*container, &window);
        layout->addWidget(panel);
        window.show();
    }
    ~ProductsWindow() override
    {
        delete panel;
        container.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QAbstractButton* next() override
    {
        ListPager* pager = panel->findChild<ListPager*>();
        return pager ? pager->nextButton() : nullptr;
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    readTimeZoneOnce();
    int runs = 21;
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).toInt() > 0)
            runs = QByteArray(argv[i]).toInt();
    PaintClockApp app(argc, argv);
    Theme::apply(app);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
    // A focused search field's blinking cursor is no part of a page change.
    QApplication::setCursorFlashTime(0);

    StandinServer server;
    if (!server.start()) {
        std::fprintf(stderr, "the stand-in server did not start\n");
        return 1;
    }
    const StandinAuth::Session session = server.auth().signIn(StandinAuth::ownerPhone);
    const QString apiPath = QStringLiteral("/product");

    std::printf("%d page changes each, offscreen 1280x720; medians\n", runs);
    std::printf("%-10s %14s %14s %16s\n", "window", "request (ms)", "last paint (ms)", "main CPU (ms)");

    const QString origin = server.origin();
    const Figures plain = measure(server, apiPath, [&]() -> std::unique_ptr<Subject> {
        return std::make_unique<PlainWindow>(origin, session.accessToken);
    }, runs);
    std::printf("%-10s %14.2f %14.2f %16.2f\n", "plain-qt", plain.request, plain.lastPaint, plain.cpu);

    const Figures ours = measure(server, apiPath, [&]() -> std::unique_ptr<Subject> {
        return std::make_unique<ProductsWindow>(origin, session);
    }, runs);
    std::printf("%-10s %14.2f %14.2f %16.2f\n", "products", ours.request, ours.lastPaint, ours.cpu);
    std::printf("products / plain-qt: request %.2fx, last paint %.2fx, CPU %.2fx\n", ours.request / plain.request,
                ours.lastPaint / plain.lastPaint, ours.cpu / plain.cpu);
    std::printf("goals: request <= 16 ms (%s), last paint <= 50 ms (%s)\n", ours.request <= 16 ? "met" : "not met",
                ours.lastPaint <= 50 ? "met" : "not met");
    return 0;
}
