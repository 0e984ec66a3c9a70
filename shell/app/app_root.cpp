/*
 * Builds the widget that holds the page stack and the snack bars. The order of construction
 * matters: the route table and the locale controller come first, then the language, then the
 * navigator and the snack host, and last the push of the first route. The constructor reads the
 * container through AppContainer::instance(), so runApplication creates the container before it
 * creates the root.
 */
#include "shell/app/app_root.h"

#include "shell/app/app_routes.h"
#include "widgets/feedback/snack_host.h"
#include "core/i18n/app_localizations.h"
#include "core/i18n/language_notifier.h"
#include "core/i18n/locale_controller.h"
#include "widgets/nav/navigator.h"
#include "core/state/app_container.h"
#include "platform/plugin_registry.h"
#include "platform/settings_store.h"
#include "widgets/common/shortcut_keys.h"
#include "widgets/feedback/feedback.h"
#include "shell/app/app_slots.h"

#include <QTimer>
#include <QVBoxLayout>

const QStringList& AppRoot::supportedLocales()
{
    static const QStringList list{QStringLiteral("fa"), QStringLiteral("ar"), QStringLiteral("en")};
    return list;
}

AppRoot::AppRoot(QWidget* parent)
    : QWidget(parent), m_routes(buildAppRouteTable()),
      m_locale(new LocaleController(&AppContainer::instance().read(localizationsProvider), this)),
      m_navigator(nullptr), m_snacks(nullptr)
{
    setObjectName(QStringLiteral("AppRoot"));
    setWindowTitle(QString::fromLatin1(title));
    setAttribute(Qt::WA_StyledBackground);
    auto& language = AppContainer::instance().read(selectedLanguageProvider);
    // The language comes first, so the first page is built in it.
    watch(&language, this, [this, &language] { m_locale->apply(language.state()); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_navigator = new Navigator(&m_routes, this);
    layout->addWidget(m_navigator);
    m_snacks = new SnackHost(this);
    // Every dialog saves and closes on the keyboard shortcuts of the table.
    installDialogShortcuts(AppContainer::instance());
    m_navigator->pushNamed(QString(RouteName::Splash));
    // A missing settings plugin gives a null pointer here, and the notice is then skipped.
    auto* settings = AppContainer::instance().plugins().get<SettingsStore>(QString::fromLatin1(PluginName::settingsStore));
    // The notice waits for the next turn of the event loop, after runApplication has put this root
    // into the host's layout; with `this` as context, the timer is dropped if the root goes first.
    if (settings && settings->takeSetAside())
        QTimer::singleShot(0, this, [this] { showSnackMessage(this, kSettingsSetAsideText); });
}

AppRoot::~AppRoot() = default;

QString AppRoot::currentLanguage() const
{
    return m_locale->current();
}
