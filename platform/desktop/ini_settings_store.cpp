#include "platform/desktop/ini_settings_store.h"

#include <QDir>
#include <QFileInfo>

IniSettingsStore::IniSettingsStore(const QString& filePath, QObject* parent)
    : SettingsStore(parent), m_settings(filePath, QSettings::IniFormat)
{
    QDir().mkpath(QFileInfo(filePath).absolutePath());
}

SettingsStore::Read IniSettingsStore::read(const QString& key)
{
    if (m_settings.status() == QSettings::FormatError)
        return {false, {}};
    return {true, m_settings.value(key)};
}

bool IniSettingsStore::write(const QString& key, const QVariant& value)
{
    const QVariant before = m_settings.value(key);
    m_settings.setValue(key, value);
    m_settings.sync();
    if (m_settings.status() == QSettings::NoError)
        return true;
    // Keep memory and file in agreement: the value was not stored.
    if (before.isValid())
        m_settings.setValue(key, before);
    else
        m_settings.remove(key);
    return false;
}

bool IniSettingsStore::remove(const QString& key)
{
    m_settings.remove(key);
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}

QStringList IniSettingsStore::keys()
{
    return m_settings.allKeys();
}
