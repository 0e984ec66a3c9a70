#pragma once

#include "platform/settings_store.h"

#include <QSettings>

#include <memory>

// Settings in an INI file of the per-user data folder, readable by the user
// alone (0600 in a 0700 folder). A file that cannot be read, or a link in its
// place, is moved aside as "<name>.bad" at start (a link moves, the file it
// points to is left alone) and the settings start from defaults
// (`takeSetAside` says so); the file is never written through a link.
class ZORVEL_PLATFORM_EXPORT IniSettingsStore : public SettingsStore {
    Q_OBJECT
public:
    explicit IniSettingsStore(const QString& filePath, QObject* parent = nullptr);
    ~IniSettingsStore() override;

    Read read(const QString& key) override;
    bool write(const QString& key, const QVariant& value) override;
    bool remove(const QString& key) override;
    QStringList keys() override;

    QString filePath() const { return m_path; }

private:
    // Moves a link that took the file's place aside before a write.
    void keepOffLinks();
    bool syncPrivately();

    QString m_path;
    std::unique_ptr<QSettings> m_settings;
};
