#pragma once

#include "core/feedback/snack_host.h"
#include "core/i18n/locale_controller.h"
#include "core/nav/navigator.h"
#include "core/nav/route_table.h"
#include "core/signin/resend_countdown.h"
#include "tests/core/net/net_harness.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <memory>

// A countdown beat that the test gives by hand.
class ManualTickSource : public TickSource {
public:
    void start() override { m_active = true; }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    void fire(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            Q_EMIT tick();
    }

private:
    bool m_active = false;
};

// A window like the program's, over the stand-in server: the page stack with
// the sign-in routes (the workspace and the business profile are plain
// labelled pages), the snack bars, and the interface in `language`. The code
// pages count down on a manual beat (`ticks()` of the top code page).
class SigninHarness {
public:
    explicit SigninHarness(const QString& origin, const QString& language = QStringLiteral("fa"));
    ~SigninHarness();

    NetApp& net() { return *m_net; }
    AppContainer& container() { return m_net->container(); }
    Navigator* navigator() const { return m_navigator; }
    SnackHost* snacks() const { return m_snacks; }
    QWidget* window() const { return m_window.get(); }

    QWidget* open(const QString& route, const QVariant& argument = {});
    template <typename T>
    T* top() const
    {
        return qobject_cast<T*>(m_navigator->top());
    }
    // The name of the stand-in page on top ("/dashboard", "/complete-profile"), or "".
    QString topStandIn() const;
    // The beat of the newest code page.
    ManualTickSource* ticks() const { return m_ticks; }

    // The snack bars shown and waiting, in order; they are ended.
    struct Snack {
        QString text;
        QColor color;
    };
    QList<Snack> takeSnacks();
    QStringList takeSnackTexts();

    // Stores a staff member's session and loads the current user with it;
    // gives the access token.
    QString signInStaff(StandinServer& server);
    // Counts the invalidations of the current user from now on.
    std::shared_ptr<int> countUserInvalidations();

    // Waits until the stand-in has received `count` requests of `path`.
    bool waitForRequests(StandinServer& server, const QString& path, int count);

private:
    std::unique_ptr<NetApp> m_net;
    std::unique_ptr<LocaleController> m_locale;
    RouteTable m_routes;
    std::unique_ptr<QWidget> m_window;
    Navigator* m_navigator = nullptr;
    SnackHost* m_snacks = nullptr;
    QPointer<ManualTickSource> m_ticks;
};

// Clicks a widget in its middle.
void clickOn(QWidget* widget);
