#pragma once

#include "platform/settings_store.h"

#include <QMap>

// In-memory settings; reads or writes can be made to fail.
class FakeSettingsStore : public SettingsStore {
    Q_OBJECT
public:
    using SettingsStore::SettingsStore;

    Read read(const QString& key) override;
    bool write(const QString& key, const QVariant& value) override;
    bool remove(const QString& key) override;
    QStringList keys() override;

    QMap<QString, QVariant> values;
    bool failReads = false;
    bool failWrites = false;
    int writeCount = 0;
};
