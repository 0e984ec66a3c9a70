#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

class AppContainer;
class QCheckBox;
class QStackedLayout;
struct ReminderKind;

// The schedule of a kind as the settings card shows it: "3 روز قبل، 1 روز
// قبل، همان روز · ساعت 9"; for appointments "صبح همان روز و یک ساعت قبل".
QString reminderScheduleText(const ReminderKind& kind);

// The reminder settings of this computer: on or off, and the kinds reminded.
// Every change is stored at once and the reminders are rebuilt.
class ReminderSettingsCard : public QWidget {
    Q_OBJECT
public:
    explicit ReminderSettingsCard(AppContainer& container, QWidget* parent = nullptr);

    QCheckBox* enabledSwitch() const { return m_enabled; }
    QCheckBox* kindBox(const QString& key) const { return m_kinds.value(key); }

private:
    void render();
    void refresh();

    AppContainer& m_container;
    QStackedLayout* m_stack = nullptr;
    QCheckBox* m_enabled = nullptr;
    QHash<QString, QCheckBox*> m_kinds;
};
