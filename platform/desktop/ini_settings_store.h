#pragma once

#include "platform/settings_store.h"

#include <QSettings>

// Settings in an INI file of the per-user data folder.
class ZORVEL_PLATFORM_EXPORT IniSettingsStore : public SettingsStore {
    Q_OBJECT
public:
    explicit IniSettingsStore(const QString& filePath, QObject* parent = nullptr);

    Read read(const QString& key) override;
    bool write(const QString& key, const QVariant& value) override;
    bool remove(const QString& key) override;
    QStringList keys() override;

    QString filePath() const { return m_settings.fileName(); }

private:
    QSettings m_settings;
};
