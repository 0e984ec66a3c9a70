/*
 * Shows a column of section cards beside the page of the chosen one. The permissions watcher
 * filters the section table into m_visible and calls render; a click reaches the same render
 * through select. Render compares titles with what is already on screen and leaves matching cards
 * and a matching page in place. Titles therefore act as identities and must differ between
 * sections.
 */
#include "settings/settings_hub_screen.h"

#include "core/session/current_user.h"
#include "core/state/app_container.h"
#include "printing/receipt_printer_settings_screen.h"
#include "settings/module_settings_panel.h"
#include "settings/settings_entry_card.h"
#include "settings/settings_page_frame.h"
#include "settings/settings_texts.h"
#include "settings/shortcuts_settings_page.h"
#include "settings/store_info_screen.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

const QList<SettingsSection>& settingsSections()
{
    // Built on the first call and shared afterwards. The factory in each row makes a new page
    // whenever it is called; the flag after it reserves the section for the owner.
    static const QList<SettingsSection> sections{
        {SettingsText::modules, SettingsText::modulesSubtitle, SettingsGlyph::Modules, SettingsColor::indigo,
         [](AppContainer& c) { return scrollingPage(new ModuleSettingsPanel(c)); }, true},
        {SettingsText::invoice, SettingsText::invoiceSubtitle, SettingsGlyph::Invoice, SettingsColor::orange,
         [](AppContainer& c) { return scrollingPage(new StoreInfoScreen(c)); }, true},
        {SettingsText::receiptPrinter, SettingsText::receiptPrinterSubtitle, SettingsGlyph::Printer,
         // The printer screen scrolls by itself.
         SettingsColor::purple, [](AppContainer& c) -> QWidget* { return new ReceiptPrinterSettingsScreen(c); },
         false},
        {SettingsText::shortcuts, SettingsText::shortcutsSubtitle, SettingsGlyph::Keyboard, SettingsColor::teal,
         [](AppContainer& c) { return scrollingPage(new ShortcutsSettingsPage(c)); }, false},
    };
    return sections;
}

QList<SettingsSection> visibleSettingsSections(const CurrentUser& user)
{
    QList<SettingsSection> visible;
    for (const SettingsSection& section : settingsSections()) {
        // The order is kept but positions shift: the receipt printer is at 2 for the owner and at
        // 0 for a staff member.
        if (!section.ownerOnly || !user.isStaff)
            visible.append(section);
    }
    return visible;
}

SettingsHubScreen::SettingsHubScreen(QWidget* parent) : SettingsHubScreen(AppContainer::instance(), parent) {}

SettingsHubScreen::SettingsHubScreen(AppContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_listLayout(new QVBoxLayout), m_pageArea(new QWidget(this)),
      m_pageLayout(new QVBoxLayout(m_pageArea))
{
    setObjectName(QStringLiteral("settingsHub"));
    setAccessibleName(SettingsText::settings);
    Theme::setLook(this, QStringLiteral("page"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    auto* heading = new QLabel(SettingsText::settings, this);
    Theme::setLook(heading, QStringLiteral("pageHeading"));
    column->addWidget(heading);

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    auto* list = new QWidget(this);
    list->setObjectName(QStringLiteral("settingsSections"));
    list->setFixedWidth(300);
    // m_listLayout was created without a parent; the list widget takes ownership of it here.
    list->setLayout(m_listLayout);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(10);
    row->addWidget(list, 0, Qt::AlignTop);
    m_pageArea->setObjectName(QStringLiteral("settingsPageArea"));
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_pageArea, 1);
    column->addLayout(row, 1);

    watch(&container.read(currentPermissionsProvider), this, [this] {
        // The list must be refreshed before render, which reads only m_visible. The selection is
        // left alone and may now lie past the end.
        m_visible = visibleSettingsSections(m_container.read(currentPermissionsProvider).state());
        render();
    });
}

void SettingsHubScreen::select(int position)
{
    if (position < 0 || position >= m_visible.size())
        return;
    m_selected = position;
    render();
}

void SettingsHubScreen::render()
{
    // The entries, built again for the visible list.
    QStringList titles;
    for (const SettingsSection& section : m_visible)
        titles << section.title;
    // The old titles are read back from the cards; the same titles in the same order keep the
    // cards as they are.
    QStringList shown;
    for (SettingsEntryCard* entry : m_entries)
        shown << entry->title();
    if (titles != shown) {
        for (SettingsEntryCard* entry : m_entries) {
            // deleteLater leaves the card alive until the event loop runs again, so hide takes it
            // off the screen at once.
            entry->hide();
            entry->deleteLater();
        }
        m_entries.clear();
        for (int i = 0; i < m_visible.size(); ++i) {
            const SettingsSection& section = m_visible[i];
            auto* entry = new SettingsEntryCard(section.icon, section.color, section.title, section.subtitle,
                                                {.radius = 14, .selectable = true, .titlePoints = 11});
            // The captured position stays right because a changed title list replaces all the
            // cards.
            connect(entry, &QAbstractButton::clicked, this, [this, i] { select(i); });
            m_listLayout->addWidget(entry);
            m_entries.append(entry);
        }
    }
    // With m_selected at 3 and two sections left, no card matches and the page falls back to
    // position 0. The 3 is kept, so the old selection returns with the longer list.
    for (int i = 0; i < m_entries.size(); ++i)
        m_entries[i]->setSelected(i == m_selected);

    // The page: the selected section's, or the first one's when the selection
    // is past the end.
    const int shownAt = m_selected < m_visible.size() ? m_selected : 0;
    const QString title = m_visible.isEmpty() ? QString() : m_visible[shownAt].title;
    // Selecting the section already shown keeps its page and the page's state. m_page is a
    // QPointer, so a page destroyed elsewhere reads as null and is built again.
    if (title == m_shownTitle && m_page)
        return;
    if (m_page) {
        m_page->hide();
        m_pageLayout->removeWidget(m_page);
        m_page->deleteLater();
        // Cleared by hand, since the QPointer would become null only once the deferred deletion
        // happens.
        m_page = nullptr;
    }
    m_shownTitle = title;
    // shownAt is 0 even for an empty list, so this return must come before the indexing.
    if (m_visible.isEmpty())
        return;
    m_page = m_visible[shownAt].page(m_container);
    m_pageLayout->addWidget(m_page);
}
