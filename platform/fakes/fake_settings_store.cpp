/*
 * Serves settings directly from a map, with failures checked before the map is touched.
 */
#include "platform/fakes/fake_settings_store.h"

SettingsStore::Read FakeSettingsStore::read(const QString& key)
{
    if (failReads)
        return {false, {}};
    // An absent key gives an invalid QVariant with ok true, so present() is false without a read
    // failure.
    return {true, values.value(key)};
}

bool FakeSettingsStore::write(const QString& key, const QVariant& value)
{
    if (failWrites)
        return false;
    // Refused writes and removals are not counted.
    ++writeCount;
    values.insert(key, value);
    return true;
}

bool FakeSettingsStore::remove(const QString& key)
{
    if (failWrites)
        return false;
    values.remove(key);
    return true;
}

QStringList FakeSettingsStore::keys()
{
    return values.keys();
}
