#include "platform/desktop/ini_settings_store.h"

#include "platform/private_files.h"

#include <QDebug>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

// Moves `path` to "<path>.bad" (replacing an older one); a link is moved
// itself. The new path, or none when it could not be moved.
std::optional<QString> moveAside(const QString& path)
{
    const QString aside = path + QStringLiteral(".bad");
    std::error_code failure;
    std::filesystem::rename(std::filesystem::path(path.toStdU16String()),
                            std::filesystem::path(aside.toStdU16String()), failure);
    if (failure) {
        qWarning().noquote() << "[Settings] cannot move" << path << "aside:" << QString::fromStdString(failure.message());
        return std::nullopt;
    }
    return aside;
}

} // namespace

IniSettingsStore::IniSettingsStore(const QString& filePath, QObject* parent)
    : SettingsStore(parent), m_path(QFileInfo(filePath).absoluteFilePath())
{
    makePrivateFolder(QFileInfo(m_path).absolutePath());
    bool unreadable = QFileInfo(m_path).isSymLink();
    if (!unreadable) {
        m_settings = std::make_unique<QSettings>(m_path, QSettings::IniFormat);
        // The file is read on first use: read it now to learn its status.
        (void)m_settings->allKeys();
        unreadable = m_settings->status() != QSettings::NoError;
        if (unreadable)
            m_settings.reset();
    }
    if (unreadable) {
        // Start from defaults, keeping what was there for the user to look at.
        if (const auto aside = moveAside(m_path)) {
            qWarning().noquote() << "[Settings]" << m_path << "could not be read; moved to" << *aside;
            noteSetAside(*aside);
        }
        m_settings = std::make_unique<QSettings>(m_path, QSettings::IniFormat);
    }
    makeFilePrivate(m_path);
}

IniSettingsStore::~IniSettingsStore()
{
    // QSettings writes what is left when it goes: not through a link either.
    keepOffLinks();
    m_settings.reset();
    makeFilePrivate(m_path);
}

void IniSettingsStore::keepOffLinks()
{
    if (QFileInfo(m_path).isSymLink())
        moveAside(m_path);
}

bool IniSettingsStore::syncPrivately()
{
    keepOffLinks();
    m_settings->sync();
    makeFilePrivate(m_path);
    return m_settings->status() == QSettings::NoError;
}

SettingsStore::Read IniSettingsStore::read(const QString& key)
{
    if (m_settings->status() == QSettings::FormatError)
        return {false, {}};
    return {true, m_settings->value(key)};
}

bool IniSettingsStore::write(const QString& key, const QVariant& value)
{
    const QVariant before = m_settings->value(key);
    m_settings->setValue(key, value);
    if (syncPrivately())
        return true;
    // Keep memory and file in agreement: the value was not stored.
    if (before.isValid())
        m_settings->setValue(key, before);
    else
        m_settings->remove(key);
    return false;
}

bool IniSettingsStore::remove(const QString& key)
{
    m_settings->remove(key);
    return syncPrivately();
}

QStringList IniSettingsStore::keys()
{
    return m_settings->allKeys();
}
