#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QString>

class SettingsStore;

// Settings-store keys of the two module switches.
namespace ModuleSettingsKeys {
inline const QString brand = QStringLiteral("module_brand");
inline const QString category = QStringLiteral("module_category");
} // namespace ModuleSettingsKeys

// Whether the dashboard offers the brands and the categories lists.
struct ModuleSettings {
    bool showBrands = false;
    bool showCategories = false;

    friend bool operator==(const ModuleSettings&, const ModuleSettings&) = default;
};

// The module switches of this computer, for the whole process; loaded when
// created (absent keys read as off). A change is written first and takes
// effect after, so a switch moves only once the store holds the new value; a
// failed write changes nothing and is logged.
class ModuleSettingsNotifier : public StateNotifier<ModuleSettings> {
    Q_OBJECT
public:
    explicit ModuleSettingsNotifier(SettingsStore* store, QObject* parent = nullptr);

    void loadModuleSettings();
    bool setShowBrands(bool on);
    bool setShowCategories(bool on);

private:
    bool write(const QString& key, bool on);

    SettingsStore* m_store;
};

extern const Provider<ModuleSettingsNotifier> moduleSettingsProvider;
