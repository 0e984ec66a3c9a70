#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QList>
#include <QString>

#include <optional>

class SettingsStore;

// The ids of the eight keyboard shortcuts.
namespace ShortcutId {
inline const QString newRecord = QStringLiteral("new_record");
inline const QString search = QStringLiteral("search");
inline const QString saveForm = QStringLiteral("save_form");
inline const QString closeDialog = QStringLiteral("close_dialog");
inline const QString refresh = QStringLiteral("refresh");
inline const QString closeTab = QStringLiteral("close_tab");
inline const QString nextTab = QStringLiteral("next_tab");
inline const QString openSettings = QStringLiteral("open_settings");
} // namespace ShortcutId

// One named keyboard shortcut. A combination is a text of parts joined by
// "+": any of "Ctrl", "Alt" and "Shift", in that order, then the label of one
// key ("Ctrl+N", "F5", "Ctrl+,").
struct ShortcutBinding {
    QString id;
    QString title;
    QString description;
    QString defaultKeys;
    QString keys;   // the combination in force

    bool isDefault() const { return keys == defaultKeys; }
    friend bool operator==(const ShortcutBinding&, const ShortcutBinding&) = default;
};

// The eight bindings in their order, each with its default combination.
const QList<ShortcutBinding>& defaultShortcuts();

// The settings-store key of a binding's own combination: "shortcut_" + id.
QString shortcutStoreKey(const QString& id);

// The keyboard shortcuts of this computer, for the whole process; the
// workspace, the lists, the forms and the dialogs act on them, and a change
// takes effect at once. Starts with the defaults and loads the stored
// combinations when created. A set or reset writes the store first and
// changes the state after; a failed write changes nothing and is logged.
class ShortcutsNotifier : public StateNotifier<QList<ShortcutBinding>> {
    Q_OBJECT
public:
    explicit ShortcutsNotifier(SettingsStore* store, QObject* parent = nullptr);

    void loadShortcuts();
    // False (nothing changes) for an unknown id, a combination that another
    // binding already has, or a failed write.
    bool setShortcut(const QString& id, const QString& keys);
    bool resetShortcut(const QString& id);

    // The combination in force of `id` ("" for an unknown id).
    QString keysOf(const QString& id) const;
    // The binding other than `id` that already has `keys`, if any.
    std::optional<ShortcutBinding> holderOf(const QString& keys, const QString& id) const;

private:
    void replaceKeys(const QString& id, const QString& keys);

    SettingsStore* m_store;
};

extern const Provider<ShortcutsNotifier> shortcutsProvider;
