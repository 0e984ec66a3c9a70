#pragma once

#include "shell/signin/resend_countdown.h"
#include "tests/support/screen_harness.h"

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
class SigninHarness : public ScreenHarness {
public:
    explicit SigninHarness(const QString& origin, const QString& language = QStringLiteral("fa"));

    // The beat of the newest code page.
    ManualTickSource* ticks() const { return m_ticks; }

    // Stores a staff member's session and loads the current user with it;
    // gives the access token.
    QString signInStaff(StandinServer& server);
    // Counts the invalidations of the current user from now on.
    std::shared_ptr<int> countUserInvalidations();

    // Waits until the stand-in has received `count` requests of `path`.
    bool waitForRequests(StandinServer& server, const QString& path, int count);

private:
    QPointer<ManualTickSource> m_ticks;
};
