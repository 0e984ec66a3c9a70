/*
 * Loads, changes and stores the reminder choices. The notifier reads the store once, in its
 * constructor; after that its in-memory state is what readers see. A change copies the current
 * value with one field altered, publishes the copy and only then writes it to the store.
 */
#include "calendar/reminder_settings.h"

#include "core/state/app_container.h"
#include "platform/plugin_registry.h"
#include "platform/settings_store.h"

#include <QDebug>

#include <stdexcept>

ReminderSettings ReminderSettings::withEnabled(bool value) const
{
    ReminderSettings next = *this;
    next.enabled = value;
    return next;
}

ReminderSettings ReminderSettings::withKind(const QString& key, bool chosen) const
{
    ReminderSettings next = *this;
    // Removing first keeps each key at most once: choosing "cheque" again in {"cheque",
    // "appointment"} gives {"appointment", "cheque"}.
    next.kinds.removeAll(key);
    if (chosen)
        next.kinds.append(key);
    return next;
}

ReminderSettings loadReminderSettings(SettingsStore& store)
{
    ReminderSettings settings;
    const SettingsStore::Read kinds = store.read(ReminderSettingsKeys::kinds);
    const SettingsStore::Read enabled = store.read(ReminderSettingsKeys::enabled);
    // Both reads are checked before either value is used, so a failed read never gives a mix of
    // stored values and defaults.
    if (!kinds.ok || !enabled.ok)
        throw std::runtime_error("the reminder settings could not be read");
    if (kinds.present()) {
        // The default {"cheque"} has to go first, or a stored empty list would still remind of
        // cheques.
        settings.kinds.clear();
        for (const QString& key : kinds.value.toStringList()) {
            if (!settings.kinds.contains(key))
                settings.kinds.append(key);
        }
    }
    if (enabled.present())
        settings.enabled = enabled.value.toBool();
    return settings;
}

bool saveReminderSettings(SettingsStore& store, const ReminderSettings& settings)
{
    if (!store.write(ReminderSettingsKeys::enabled, settings.enabled))
        return false;
    return store.write(ReminderSettingsKeys::kinds, settings.kinds);
}

ReminderSettingsNotifier::ReminderSettingsNotifier(SettingsStore* store, QObject* parent)
    : StateNotifier(AsyncValue<ReminderSettings>::loading(), parent), m_store(store)
{
    try {
        if (!m_store)
            throw std::runtime_error("no settings store");
        setState(AsyncValue<ReminderSettings>::data(loadReminderSettings(*m_store)));
    } catch (const std::exception& error) {
        // A null store or a failed read ends here as an error state, so the notifier can still be
        // built.
        setState(AsyncValue<ReminderSettings>::error(QString::fromUtf8(error.what()), std::current_exception()));
    }
}

ReminderSettings ReminderSettingsNotifier::base() const
{
    // When the state holds no value, a change starts from the defaults: on, with "cheque" only.
    return state().value().value_or(ReminderSettings{});
}

void ReminderSettingsNotifier::setReminderSettings(const ReminderSettings& settings)
{
    setState(AsyncValue<ReminderSettings>::data(settings));
    if (!m_store || !saveReminderSettings(*m_store, settings))
        qWarning().noquote() << "[ReminderSettings] the settings could not be stored";
}

void ReminderSettingsNotifier::toggleReminderKind(const QString& key, bool chosen)
{
    setReminderSettings(base().withKind(key, chosen));
}

void ReminderSettingsNotifier::setRemindersEnabled(bool enabled)
{
    setReminderSettings(base().withEnabled(enabled));
}

const Provider<ReminderSettingsNotifier> reminderSettingsProvider{[](AppContainer& c) {
    return makeShared<ReminderSettingsNotifier>(
        c.plugins().get<SettingsStore>(QString::fromLatin1(PluginName::settingsStore)));
}};
