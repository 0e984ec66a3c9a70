/*
 * Keeps the interface language in step with the settings store, reading it once at start and
 * writing each new choice before publishing it.
 */
#include "core/i18n/language_notifier.h"

#include "core/state/app_container.h"
#include "platform/plugin_registry.h"
#include "platform/settings_store.h"

#include <QTimer>

const Provider<LanguageNotifier> selectedLanguageProvider{[](AppContainer& c) {
    return makeShared<LanguageNotifier>(
        c.plugins().get<SettingsStore>(QString::fromLatin1(PluginName::settingsStore)));
}};

LanguageNotifier::LanguageNotifier(SettingsStore* store, QObject* parent)
    : StateNotifier(std::nullopt, parent), m_store(store)
{
    // Runs from the event loop, so listeners can connect after construction and still see the
    // first state.
    QTimer::singleShot(0, this, &LanguageNotifier::loadLanguage);
}

void LanguageNotifier::loadLanguage()
{
    if (!m_store)
        return;
    const auto read = m_store->read(QString::fromLatin1(selectedLanguageKey));
    if (!read.ok)
        return;
    const QString stored = read.value.toString();
    // An empty stored text counts as no choice: the state becomes "fa" while hasStoredChoice()
    // stays false.
    m_stored = !stored.isEmpty();
    setState(m_stored ? stored : QStringLiteral("fa"));
}

bool LanguageNotifier::setLanguage(const QString& code)
{
    if (!m_store || !m_store->write(QString::fromLatin1(selectedLanguageKey), code))
        return false;
    m_stored = true;
    setState(code);
    return true;
}
