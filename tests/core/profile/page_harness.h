#pragma once

#include "core/feedback/snack_host.h"
#include "core/i18n/locale_controller.h"
#include "core/nav/navigator.h"
#include "core/nav/route_table.h"
#include "platform/fakes/fake_connectivity.h"
#include "platform/fakes/fake_url_launcher.h"
#include "tests/core/net/net_harness.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <memory>

// A window like the program's over the stand-in server: the page stack with
// the profile, support and version routes, plain labelled pages for
// "/dashboard" and "/loginwithpassword" (the dashboard one carries the
// update banner, as the workspace's dashboard does), the snack bars, and the
// interface in `language`.
class PageHarness {
public:
    explicit PageHarness(const QString& origin, const QString& language = QStringLiteral("fa"));
    ~PageHarness();

    NetApp& net() { return *m_net; }
    AppContainer& container() { return m_net->container(); }
    Navigator* navigator() const { return m_navigator; }
    SnackHost* snacks() const { return m_snacks; }
    QWidget* window() const { return m_window.get(); }
    FakeUrlLauncher& launcher() { return *m_net->app.fakes.urlLauncher; }
    FakeConnectivity& connectivity() { return *m_net->app.fakes.connectivity; }

    // Opens a route on top of the stack and lets it settle.
    QWidget* open(const QString& route, const QVariant& argument = {});
    template <typename T>
    T* top() const
    {
        return qobject_cast<T*>(m_navigator->top());
    }
    // The route of the stand-in page on top ("/dashboard", "/loginwithpassword"), or "".
    QString topStandIn() const;

    struct Snack {
        QString text;
        QColor color;   // invalid: the theme's default
    };
    // The snack bars shown and waiting, in order; they are ended.
    QList<Snack> takeSnacks();
    QStringList takeSnackTexts();

    // Writes the window as /tmp/shots/<name>.png (or under ZORVEL_SHOTS_DIR).
    bool saveShot(const QString& name, QWidget* widget = nullptr);

private:
    std::unique_ptr<NetApp> m_net;
    std::unique_ptr<LocaleController> m_locale;
    RouteTable m_routes;
    std::unique_ptr<QWidget> m_window;
    Navigator* m_navigator = nullptr;
    SnackHost* m_snacks = nullptr;
};

// Clicks a widget in its middle.
void clickWidget(QWidget* widget);

// Signs the stand-in's owner in and stores the session in the app's token store.
void signInOwner(StandinServer& server, NetApp& net, const QString& phone = StandinAuth::ownerPhone);
