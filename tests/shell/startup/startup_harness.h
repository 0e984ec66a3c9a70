#pragma once

#include "shell/app/app_routes.h"
#include "core/i18n/language_notifier.h"
#include "widgets/nav/route_table.h"
#include "core/net/token_store.h"
#include "shell/startup/splash_screen.h"
#include "shell/workspace/placeholder_page.h"
#include "platform/fakes/fake_settings_store.h"
#include "tests/support/net_harness.h"

#include <QCoroSignal>
#include <QDateTime>

namespace StartTest {

inline const QString kRefresh = QStringLiteral("/auth/refresh-token");

// A minimum wait that ends when the test releases it (or at once while open),
// or when the gate goes: a wait still closed then would never end.
class DelayGate : public QObject {
    Q_OBJECT
public:
    int started = 0;
    bool open = true;

    ~DelayGate() override { release(); }

    void close() { open = false; }
    void release()
    {
        open = true;
        Q_EMIT released();
    }

Q_SIGNALS:
    void released();
};

inline QCoro::Task<void> waitAtGate(QPointer<DelayGate> gate)
{
    ++gate->started;
    if (!gate->open)
        co_await qCoro(gate.data(), &DelayGate::released);
}

inline void useGate(AppContainer& container, DelayGate* gate)
{
    container.overrideProvider(splashDelayProvider, [gate](AppContainer&) {
        return std::make_shared<SplashDelay>([gate](QObject*) { return waitAtGate(QPointer<DelayGate>(gate)); });
    });
}

// Tokens as a previous run left them in the protected storage.
inline void leaveTokens(NetApp& app, const QString& access, const QString& refresh)
{
    app.storage().values.insert(QString::fromLatin1(TokenKeys::accessToken), access);
    app.storage().values.insert(QString::fromLatin1(TokenKeys::refreshToken), refresh);
}

inline void storeLanguage(NetApp& app, const QString& code)
{
    app.app.fakes.settings->values.insert(QString::fromLatin1(selectedLanguageKey), code);
}

// True when `page` is the page that `route` opens (same class, same title for stand-ins).
inline bool isPageOf(const QWidget* page, const QString& route)
{
    if (!page)
        return false;
    const RouteTable table = buildAppRouteTable();
    std::unique_ptr<QWidget> expected(table.build({route, {}}).page);
    if (qstrcmp(page->metaObject()->className(), expected->metaObject()->className()) != 0)
        return false;
    const auto* a = qobject_cast<const PlaceholderPage*>(page);
    const auto* b = qobject_cast<const PlaceholderPage*>(expected.get());
    return !a || !b || a->title() == b->title();
}

} // namespace StartTest
