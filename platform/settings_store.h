#pragma once

#include "platform/platform_export.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <optional>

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

    // Set when the stored settings could not be read at start and were moved
    // aside (the settings start from defaults): the path they were moved to.
    // Given once, so that the program says so once.
    std::optional<QString> takeSetAside()
    {
        std::optional<QString> taken = std::move(m_setAside);
        m_setAside.reset();
        return taken;
    }

    virtual Read read(const QString& key) = 0;
    // True when the value is durably stored; false leaves the stored value as it was.
    virtual bool write(const QString& key, const QVariant& value) = 0;
    virtual bool remove(const QString& key) = 0;
    virtual QStringList keys() = 0;

protected:
    void noteSetAside(const QString& path) { m_setAside = path; }

private:
    std::optional<QString> m_setAside;
};
