#pragma once

#include "platform/platform_export.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

// The key-value settings kept on this computer (texts, numbers, flags, text
// lists). Reads and writes answer at once; a failure is reported, never hidden.
class ZORVEL_PLATFORM_EXPORT SettingsStore : public QObject {
    Q_OBJECT
public:
    struct Read {
        bool ok = true;     // false: the store could not be read
        QVariant value;     // invalid when the key is absent
        bool present() const { return ok && value.isValid(); }
    };

    using QObject::QObject;

    virtual Read read(const QString& key) = 0;
    // True when the value is durably stored; false leaves the stored value as it was.
    virtual bool write(const QString& key, const QVariant& value) = 0;
    virtual bool remove(const QString& key) = 0;
    virtual QStringList keys() = 0;
};
