#pragma once

#include "settings/settings_icons.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class AppContainer;
class QVBoxLayout;
class SettingsEntryCard;
struct CurrentUser;

// One section of the settings hub.
struct SettingsSection {
    QString title;
    QString subtitle;
    SettingsGlyph icon;
    QColor color;
    std::function<QWidget*(AppContainer&)> page;
    bool ownerOnly = false;
};

// The hub's four sections in their order.
const QList<SettingsSection>& settingsSections();
// The sections `user` sees: the owner all four, a staff member (and anyone
// while the profile loads) the receipt printer and the shortcuts.
QList<SettingsSection> visibleSettingsSections(const CurrentUser& user);

// The settings tab of the workspace ("تنظیمات"): the sections on one side and
// the page of the selected one beside them, scrolling. The selection is a
// position in the visible list; when the list shrinks under it, the first
// section's page shows and no entry is marked. A section's page is built
// anew each time it is selected.
class SettingsHubScreen : public QWidget {
    Q_OBJECT
public:
    explicit SettingsHubScreen(QWidget* parent = nullptr);
    explicit SettingsHubScreen(AppContainer& container, QWidget* parent = nullptr);

    QList<SettingsEntryCard*> entries() const { return m_entries; }
    // The title of the section whose page is shown ("" when none).
    QString shownSection() const { return m_shownTitle; }
    QWidget* shownPage() const { return m_page; }
    int selectedPosition() const { return m_selected; }
    void select(int position);

private:
    void render();

    AppContainer& m_container;
    QList<SettingsSection> m_visible;
    int m_selected = 0;
    QVBoxLayout* m_listLayout;
    QWidget* m_pageArea;
    QVBoxLayout* m_pageLayout;
    QList<SettingsEntryCard*> m_entries;
    QPointer<QWidget> m_page;
    QString m_shownTitle;
};
