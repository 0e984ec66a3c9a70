/*
 * Shows a progress ring and, on the next turn of the event loop, runs a coroutine that reads the
 * stored access token and replaces this page with the one that follows. A token alone leads to the
 * dashboard; without one, the stored language choice picks between registration and the language
 * page. A failed read leaves the token empty and so takes the same route as no session.
 */
#include "shell/startup/startup_gate.h"

#include "core/async/detached.h"
#include "core/i18n/language_notifier.h"
#include "widgets/nav/navigator.h"
#include "shell/signin/signin_routes.h"
#include "core/net/session_service.h"
#include "widgets/common/progress_ring.h"
#include "core/state/app_container.h"
#include "shell/app/app_slots.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

StartupGate::StartupGate(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StartupGate"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(new ProgressRing(30, this), 0, Qt::AlignHCenter);
    layout->addStretch();
    // Right after the navigator has placed this page.
    QTimer::singleShot(0, this, [this] { runDetached(decide(), "[StartupGate] decide"); });
}

QCoro::Task<void> StartupGate::decide()
{
    const QPointer<StartupGate> self(this);
    AppContainer& container = AppContainer::instance();
    std::optional<QString> token;
    try {
        token = co_await container.get(sessionServiceProvider)->readAccessToken();
    } catch (...) {
        // An unreadable store is no session.
        qWarning().noquote() << "[StartupGate] the stored session could not be read:" << currentExceptionText();
    }
    // The page can be destroyed while the read is suspended. The guarded pointer then reads null,
    // and the coroutine has to end before it uses the page again.
    if (!self)
        co_return;
    const bool languageChosen = container.read(selectedLanguageProvider).hasStoredChoice();
    // When no navigator is found for the page, nothing is replaced and the ring stays.
    if (auto* navigator = Navigator::of(self)) {
        if (token)
            navigator->replace(self, QString(RouteName::Dashboard));
        else if (languageChosen) // registration in its first-start presentation
            navigator->replace(self, SigninRoutes::phone, SigninRoutes::firstStartArgument);
        else
            navigator->replace(self, QString(RouteName::Language));
    }
}
