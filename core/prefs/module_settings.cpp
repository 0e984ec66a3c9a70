/*
 * Loads two on/off switches from the settings store into observable state and writes each change
 * back. Both setters call write() first and publish a changed copy of the state only when it
 * returns true. Without a store the switches start off and changes last only as long as the
 * notifier.
 */
#include "core/prefs/module_settings.h"

#include "core/state/app_container.h"
#include "platform/plugin_registry.h"
#include "platform/settings_store.h"

#include <QDebug>

ModuleSettingsNotifier::ModuleSettingsNotifier(SettingsStore* store, QObject* parent)
    : StateNotifier(ModuleSettings{}, parent), m_store(store)
{
    loadModuleSettings();
}

void ModuleSettingsNotifier::loadModuleSettings()
{
    if (!m_store)
        return;
    const SettingsStore::Read brand = m_store->read(ModuleSettingsKeys::brand);
    const SettingsStore::Read category = m_store->read(ModuleSettingsKeys::category);
    // One failed read discards both values, so the state is never half loaded; on a reload the
    // earlier switches stay.
    if (!brand.ok || !category.ok) {
        qWarning().noquote() << "[ModuleSettings] the module switches could not be read";
        return;
    }
    setState({.showBrands = brand.present() && brand.value.toBool(),
              .showCategories = category.present() && category.value.toBool()});
}

bool ModuleSettingsNotifier::setShowBrands(bool on)
{
    if (!write(ModuleSettingsKeys::brand, on))
        return false;
    ModuleSettings next = state();
    next.showBrands = on;
    setState(next);
    return true;
}

bool ModuleSettingsNotifier::setShowCategories(bool on)
{
    if (!write(ModuleSettingsKeys::category, on))
        return false;
    ModuleSettings next = state();
    next.showCategories = on;
    setState(next);
    return true;
}

bool ModuleSettingsNotifier::write(const QString& key, bool on)
{
    // A missing store counts as success, which lets the setters still change the state in memory.
    if (m_store && !m_store->write(key, on)) {
        qWarning().noquote() << "[ModuleSettings] a module switch could not be stored";
        return false;
    }
    return true;
}

const Provider<ModuleSettingsNotifier> moduleSettingsProvider{[](AppContainer& c) {
    return makeShared<ModuleSettingsNotifier>(
        c.plugins().get<SettingsStore>(QString::fromLatin1(PluginName::settingsStore)));
}};
