/*
 * Shows the brand page at start-up and picks the page that replaces it. The constructor queues
 * checkSession(), which lets one runCheck() coroutine run at a time. That coroutine checks the
 * connection, looks for a usable access token, renews it if needed, waits out the minimum display
 * time and navigates. A failure shows a snack bar whose retry enters checkSession() again. The
 * page can be destroyed during any wait, so the coroutine holds a guarded pointer and a shared
 * flag to notice it.
 */
#include "shell/startup/splash_screen.h"

#include "core/async/detached.h"
#include "core/async/shared_task.h"
#include "widgets/feedback/snack_host.h"
#include "core/i18n/language_notifier.h"
#include "widgets/nav/navigator.h"
#include "widgets/net/connectivity_guard.h"
#include "core/net/session_service.h"
#include "widgets/common/app_logo.h"
#include "widgets/common/progress_ring.h"
#include "core/state/app_container.h"
#include "widgets/theme/theme.h"
#include "shell/app/app_slots.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>

#include <coroutine>
#include <memory>
#include <utility>

namespace {

// Awaits the end of a single-shot timer: its timeout, or its destruction
// (with its parent), whichever comes first.
class SplashTimerEnd {
public:
    explicit SplashTimerEnd(QTimer* timer) : m_timer(timer) {}

    // No wait when the timer is gone or no longer active: no signal would come to resume the
    // coroutine.
    bool await_ready() const noexcept { return !m_timer || !m_timer->isActive(); }
    void await_suspend(std::coroutine_handle<> handle)
    {
        // Shared by both handlers and kept outside the awaiter, which lives in the coroutine frame
        // that resume() may free.
        auto state = std::make_shared<State>();
        state->handle = handle;
        const auto finish = [state] {
            // Both signals can arrive, but a coroutine handle may be resumed only once for this
            // wait; the first one wins.
            if (std::exchange(state->done, true))
                return;
            // Both connections are cut before resuming, because the resumed code goes on to delete
            // the timer, which emits destroyed.
            QObject::disconnect(state->timeout);
            QObject::disconnect(state->gone);
            state->handle.resume();
        };
        state->timeout = QObject::connect(m_timer.data(), &QTimer::timeout, finish);
        state->gone = QObject::connect(m_timer.data(), &QObject::destroyed, finish);
    }
    void await_resume() const noexcept {}

private:
    struct State {
        std::coroutine_handle<> handle;
        QMetaObject::Connection timeout;
        QMetaObject::Connection gone;
        bool done = false;
    };
    QPointer<QTimer> m_timer;
};

} // namespace

const Provider<SplashDelay> splashDelayProvider{[](AppContainer&) {
    return std::make_shared<SplashDelay>([](QObject* owner) -> QCoro::Task<void> {
        // A child of the splash: destroyed with it, which ends this wait too.
        QPointer<QTimer> timer = new QTimer(owner);
        timer->setSingleShot(true);
        timer->start(SplashScreen::minimumDurationMs);
        co_await SplashTimerEnd(timer.data());
        // When destruction ended the wait, the pointer is already null and nothing is left to
        // delete.
        if (timer)
            timer->deleteLater();
    });
}};

namespace {

// The logo, 112 points square with rounded corners; drawn as it is, unscaled.
QPixmap roundedLogo()
{
    const QImage logo = splashLogo();
    if (!logo.isNull())
        return QPixmap::fromImage(logo);
    // Without a logo image, a square in the theme's seed colour takes its place: 224 pixels at
    // ratio 2, painted in 112-point coordinates with a corner radius of about 26.9 (112 × 0.24).
    const int size = 112;
    const qreal ratio = 2.0;
    QPixmap out(static_cast<int>(size * ratio), static_cast<int>(size * ratio));
    out.setDevicePixelRatio(ratio);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, size, size), size * 0.24, size * 0.24);
    painter.fillPath(shape, Theme::colors().seed);
    return out;
}

} // namespace

SplashScreen::SplashScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SplashScreen"));
    setAttribute(Qt::WA_StyledBackground);

    auto* layout = new QVBoxLayout(this);
    // With 3 parts here and 4 at the bottom the content sits above the middle: 700 px of spare
    // height split into 300 and 400.
    layout->addStretch(3);

    // Logo, name and tagline fade in together.
    auto* group = new QWidget(this);
    group->setObjectName(QStringLiteral("splashBrand"));
    auto* brand = new QVBoxLayout(group);
    brand->setSpacing(6);
    auto* logo = new QLabel(group);
    logo->setObjectName(QStringLiteral("splashLogo"));
    logo->setPixmap(roundedLogo());
    logo->setAlignment(Qt::AlignCenter);
    brand->addWidget(logo, 0, Qt::AlignHCenter);
    brand->addSpacing(14);
    auto* name = new QLabel(productName, group);
    name->setObjectName(QStringLiteral("splashName"));
    name->setAlignment(Qt::AlignCenter);
    brand->addWidget(name);
    auto* line = new QLabel(tagline, group);
    line->setObjectName(QStringLiteral("splashTagline"));
    line->setAlignment(Qt::AlignCenter);
    brand->addWidget(line);
    layout->addWidget(group, 0, Qt::AlignHCenter);

    m_fade = new QGraphicsOpacityEffect(group);
    m_fade->setOpacity(0.0);
    group->setGraphicsEffect(m_fade);
    m_fadeIn = new QPropertyAnimation(m_fade, "opacity", this);
    m_fadeIn->setDuration(fadeInMs);
    m_fadeIn->setStartValue(0.0);
    m_fadeIn->setEndValue(1.0);
    m_fadeIn->setEasingCurve(QEasingCurve::OutCubic);
    m_fadeIn->start();

    layout->addSpacing(48);
    layout->addWidget(new ProgressRing(30, this), 0, Qt::AlignHCenter);
    layout->addStretch(4);

    // Right after the navigator has placed this page.
    QTimer::singleShot(0, this, &SplashScreen::checkSession);
}

// The base class destructor deletes the child timer, which can resume runCheck(). The flag is
// already true by then, and the coroutine's own share keeps it readable.
SplashScreen::~SplashScreen()
{
    *m_gone = true;
}

void SplashScreen::checkSession()
{
    // A call during a running check is dropped. runCheck() clears the flag on each way out that
    // leaves the splash alive, or no retry could start.
    if (m_running)
        return;
    m_running = true;
    runDetached(runCheck(), "[SplashScreen] checkSession");
}

QCoro::Task<void> SplashScreen::runCheck()
{
    // Both guards are copied before the first co_await; after it, `this` and its members may no
    // longer exist.
    const QPointer<SplashScreen> self(this);
    const std::shared_ptr<const bool> gone = m_gone;
    AppContainer& container = AppContainer::instance();
    // The minimum time runs alongside the check; it ends early when the splash goes.
    const auto minimum = SharedTask<void>::start((*container.get(splashDelayProvider))(this));
    // Shared by the connection check and the snack bar; it does nothing once the splash is gone.
    const auto retry = [self] {
        if (self)
            self->checkSession();
    };
    try {
        if (!co_await ensureConnected(this, retry)) {
            // The no-internet dialog runs the check again when the connection returns.
            if (self)
                self->m_running = false;
            co_return;
        }
        if (!self)
            co_return;
        const bool languageChosen = container.read(selectedLanguageProvider).hasStoredChoice();
        const auto session = container.get(sessionServiceProvider);
        std::optional<QString> token = co_await session->readAccessToken();
        // A missing token and an expired one are treated alike: one renewal attempt, whose result
        // replaces the token.
        if (!token || SessionService::isTokenExpired(*token))
            token = co_await session->refreshSession();   // none when the renewal failed
        // Waits only for what is left: with a minimum of 1000 ms and a check of 700 ms, 300 ms
        // remain; a slower check adds no wait.
        co_await minimum;
        // `gone` first: a splash in its base class destructor is no SplashScreen any more.
        if (*gone || !self)
            co_return;
        // Cleared before replace(), which may destroy this page; nothing touches it afterwards.
        self->m_running = false;
        // A token leads to the dashboard whatever the language choice; without one, a stored
        // choice leads to the phone page and no choice to the language page.
        const QString next = token ? QString(RouteName::Dashboard)
                                   : languageChosen ? QString(RouteName::Phone) : QString(RouteName::Language);
        if (auto* navigator = Navigator::of(self))
            navigator->replace(self, next);
        co_return;
    } catch (...) {
        // The text is read inside the catch block, while the exception is still in flight.
        qWarning().noquote() << "[SplashScreen] check failed:" << currentExceptionText();
    }
    if (!self)
        co_return;
    // Has to come before the snack bar, or checkSession() would drop its retry.
    self->m_running = false;
    if (auto* snacks = SnackHost::of(self))
        snacks->show({connectionErrorText, std::nullopt, retryText, retry});
}
