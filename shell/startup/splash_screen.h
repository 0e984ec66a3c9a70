#pragma once

#include "core/state/provider.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

// The splash's minimum time on screen: a task that ends once that time has
// passed (1.5 s; tests put their own in the container), or as soon as `owner`
// (the splash) is destroyed, so that no wait outlives the splash.
using SplashDelay = std::function<QCoro::Task<void>(QObject* owner)>;
extern const Provider<SplashDelay> splashDelayProvider;

// The first screen (route "/"). While it shows the logo and the product's
// name for at least the minimum time, it decides where the user starts: with
// a stored session that is valid or can be renewed, the workspace
// ("/dashboard"); otherwise the language choice when no language has been
// chosen on this computer yet, else the registration page ("/phone"). It
// then gives its place in the page stack to that page.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    static inline const QString productName = QStringLiteral("زورول");
    static inline const QString tagline = QStringLiteral("هوشمندسازی کسب‌وکارها");
    static inline const QString connectionErrorText = QStringLiteral("خطا در اتصال به سرور");
    static inline const QString retryText = QStringLiteral("تلاش مجدد");
    static constexpr int minimumDurationMs = 1500;
    static constexpr int fadeInMs = 700;

    // The check starts right after the screen has been placed.
    explicit SplashScreen(QWidget* parent = nullptr);
    ~SplashScreen() override;

    // Runs the check, unless one is already running (a second call does nothing).
    void checkSession();
    bool isChecking() const { return m_running; }

private:
    QCoro::Task<void> runCheck();

    bool m_running = false;
    // Set when the splash is being destroyed. Its children (the minimum
    // time's timer among them) go after its own destructor, while a QPointer
    // to it still reads non-null: a check resumed by them sees this instead.
    std::shared_ptr<bool> m_gone = std::make_shared<bool>(false);
    QGraphicsOpacityEffect* m_fade;
    QPropertyAnimation* m_fadeIn;
};
