#pragma once

#include "core/state/async_value.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QStringList>

#include <QCoro/QCoroTask>

class SettingsStore;

// Settings-store keys of the reminder settings.
namespace ReminderSettingsKeys {
inline const QString enabled = QStringLiteral("calendar.notif.enabled");
inline const QString kinds = QStringLiteral("calendar.notif.types");
} // namespace ReminderSettingsKeys

// Whether calendar reminders are made on this computer, and for which kinds.
struct ReminderSettings {
    bool enabled = true;
    // The kind keys reminded, each once, in the order they were chosen.
    QStringList kinds{QStringLiteral("cheque")};

    bool hasKind(const QString& key) const { return kinds.contains(key); }
    ReminderSettings withEnabled(bool value) const;
    // The set with `key` added (at the end) or removed.
    ReminderSettings withKind(const QString& key, bool chosen) const;
    bool operator==(const ReminderSettings&) const = default;
};

// Reads the settings: an absent flag is on, an absent list is {"cheque"}, a
// stored empty list is no kind. Throws std::runtime_error when the store
// cannot be read.
ReminderSettings loadReminderSettings(SettingsStore& store);
// Writes the flag, then the list; false when a write failed.
bool saveReminderSettings(SettingsStore& store, const ReminderSettings& settings);

// The reminder settings of this computer, loaded on first use.
class ReminderSettingsNotifier : public StateNotifier<AsyncValue<ReminderSettings>> {
    Q_OBJECT
public:
    explicit ReminderSettingsNotifier(SettingsStore* store, QObject* parent = nullptr);

    // The state changes at once; the store is written after (a failed write
    // leaves the new state and is not shown).
    void setReminderSettings(const ReminderSettings& settings);
    void toggleReminderKind(const QString& key, bool chosen);
    void setRemindersEnabled(bool enabled);

private:
    ReminderSettings base() const;
    SettingsStore* m_store;
};

extern const Provider<ReminderSettingsNotifier> reminderSettingsProvider;
