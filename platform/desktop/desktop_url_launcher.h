#pragma once

#include "platform/url_launcher.h"

#include <chrono>

// The desktop's link opener. Web links go to the system's browser through
// QDesktopServices. For any other scheme ("tel:", "mailto:", a messenger's
// own) the system is asked first whether an application is registered for
// it (on Linux `xdg-mime query default x-scheme-handler/<scheme>`, on Windows
// the scheme's "URL Protocol" key), because the desktop's opener reports
// success as soon as it has started its helper, even when nothing can open
// the link. Both modes behave the same on a desktop: the link always opens in
// the application the system chose.
class ZORVEL_PLATFORM_EXPORT DesktopUrlLauncher : public UrlLauncher {
    Q_OBJECT
public:
    using UrlLauncher::UrlLauncher;

    QCoro::Task<bool> canLaunch(QUrl url) override;
    QCoro::Task<bool> launch(QUrl url, Mode mode) override;

    // How long the handler query may take before the system is left to try.
    void setQueryTimeout(std::chrono::milliseconds timeout) { m_queryTimeout = timeout; }

private:
    QCoro::Task<bool> hasSchemeHandler(QString scheme);

    std::chrono::milliseconds m_queryTimeout{5000};
};
