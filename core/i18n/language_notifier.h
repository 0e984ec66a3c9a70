#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QString>

#include <optional>

class SettingsStore;

inline constexpr char selectedLanguageKey[] = "selected_language";

// The interface language ("fa", "ar" or "en") kept in the settings store.
// None until the store has answered (or when it cannot be read); "fa" when the
// store holds nothing.
class LanguageNotifier : public StateNotifier<std::optional<QString>> {
    Q_OBJECT
public:
    // Starts loadLanguage right after the current event (not awaited).
    explicit LanguageNotifier(SettingsStore* store, QObject* parent = nullptr);

    void loadLanguage();
    // Stores the code, then takes it as the state; false (state unchanged) when the write failed.
    bool setLanguage(const QString& code);
    // True once a language has been chosen and stored on this computer.
    bool hasStoredChoice() const { return m_stored; }

private:
    SettingsStore* m_store;
    bool m_stored = false;
};

extern const Provider<LanguageNotifier> selectedLanguageProvider;
