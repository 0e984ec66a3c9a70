#pragma once

#include "widgets/feedback/snack_host.h"
#include "core/i18n/locale_controller.h"
#include "widgets/nav/navigator.h"
#include "widgets/nav/route_table.h"
#include "tests/support/fault_proxy.h"
#include "tests/support/standin_fixture.h"

#include <QColor>
#include <QWidget>

#include <memory>

// A window like the program's over the stand-in server: a page stack whose
// routes the test (or a derived harness) adds, the snack bars, the program's
// look and the interface in `language`.
class ScreenHarness {
public:
    // `timeout`: the client's connect and receive time-outs.
    ScreenHarness(const QString& origin, const QString& language, QSize windowSize,
                  std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
    virtual ~ScreenHarness();
    ScreenHarness(const ScreenHarness&) = delete;
    ScreenHarness& operator=(const ScreenHarness&) = delete;

    NetApp& net() { return *m_net; }
    AppContainer& container() { return m_net->container(); }
    RouteTable& routes() { return m_routes; }
    Navigator* navigator() const { return m_navigator; }
    SnackHost* snacks() const { return m_snacks; }
    QWidget* window() const { return m_window.get(); }

    // Opens a route on top of the stack and lets it settle.
    QWidget* open(const QString& route, const QVariant& argument = {});
    template <typename T>
    T* top() const
    {
        return qobject_cast<T*>(m_navigator->top());
    }
    // The route of the stand-in page on top (see standInPage), or "".
    QString topStandIn() const;

    struct Snack {
        QString text;
        QColor color;   // invalid: the theme's default
    };
    // The snack bars shown and waiting, in order; they are ended.
    QList<Snack> takeSnacks();
    QStringList takeSnackTexts();

    // Writes the window (or `widget`) as /tmp/shots/<name>.png (or under ZORVEL_SHOTS_DIR).
    bool saveShot(const QString& name, QWidget* widget = nullptr);

    // A plain labelled page that stands in for a route the test does not build.
    static QWidget* standInPage(const QString& route);
    // Marks `page` as the stand-in of `route` for topStandIn.
    static void markStandIn(QWidget* page, const QString& route);

private:
    std::unique_ptr<NetApp> m_net;
    std::unique_ptr<LocaleController> m_locale;
    RouteTable m_routes;
    std::unique_ptr<QWidget> m_window;
    Navigator* m_navigator = nullptr;
    SnackHost* m_snacks = nullptr;
};

// A stand-in server started on a free port, sending the tests' sign-in code
// (a base, so that it is up before the harness that points the client at it).
struct StandinHolder {
    StandinHolder();
    std::unique_ptr<StandinServer> server;
};

// A ScreenHarness over a stand-in of its own, with `phone` (the owner) signed in.
class StandinScreenHarness : protected StandinHolder, public ScreenHarness {
public:
    explicit StandinScreenHarness(QSize windowSize, const QString& phone = StandinAuth::ownerPhone);

    StandinServer& standin() { return *server; }
    // The decoded query of the last GET of `apiPath`, in order.
    QList<std::pair<QString, QString>> lastListQuery(const QString& apiPath) const
    {
        return lastGetQuery(*server, apiPath);
    }
};

// A stand-in with a FaultProxy in front of it (a base, up before the harness).
struct ProxiedStandinHolder : StandinHolder {
    ProxiedStandinHolder();
    std::unique_ptr<FaultProxy> proxy;
};

// A ScreenHarness whose client reaches its stand-in through a FaultProxy,
// with short time-outs (`timeout`), the owner signed in.
class ProxiedScreenHarness : protected ProxiedStandinHolder, public ScreenHarness {
public:
    explicit ProxiedScreenHarness(QSize windowSize, std::chrono::milliseconds timeout);

    StandinServer& standin() { return *server; }
    FaultProxy& faults() { return *proxy; }
};

// Clicks a widget in its middle.
void clickOn(QWidget* widget);
