/*
 * Builds the settings page, its entry cards and the pages they open. SettingsPage watches the
 * user's permissions and rebuilds its list when the user changes between owner and staff; a click
 * on a card creates the target page and pushes it on the navigator. ModuleSettingsPanel ties two
 * switches to the module settings notifier, whose state is the truth: a toggle is written to the
 * notifier, then both switches are set again from what it holds.
 */
#include "settings/module_settings_panel.h"

#include "core/prefs/module_settings.h"
#include "core/session/current_user.h"
#include "core/state/app_container.h"
#include "resources/toggle_switch.h"
#include "settings/settings_entry_card.h"
#include "settings/settings_icons.h"
#include "settings/settings_page_frame.h"
#include "settings/settings_texts.h"
#include "settings/store_info_screen.h"
#include "widgets/feedback/feedback.h"
#include "widgets/nav/navigator.h"
#include "widgets/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {


// One switch row on its card: the tinted icon, the bold title over the grey
// subtitle, the switch at the end.
QAbstractButton* addSwitchRow(QVBoxLayout* column, SettingsGlyph glyph, const QColor& color, const QString& title,
                              const QString& subtitle)
{
    // The widgets here are created without a parent. Adding them to a layout gives them to the
    // widget that layout is installed on, so the column passed in should already belong to one.
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("moduleSwitchCard"));
    applyCardDecoration(card);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    auto* icon = new QLabel;
    icon->setPixmap(settingsGlyphTile(glyph, color, 40, 20));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = new QLabel(title);
    Theme::setLook(titleLabel, QStringLiteral("bold"));
    QLabel* subtitleLabel = settingsGreyLabel(subtitle, 9);
    texts->addWidget(titleLabel);
    texts->addWidget(subtitleLabel);
    row->addLayout(texts, 1);
    auto* toggle = new ToggleSwitch;
    // The visible title and subtitle are separate labels, so the switch needs both texts set on it
    // for a screen reader to announce what it controls.
    toggle->setAccessibleName(title);
    toggle->setAccessibleDescription(subtitle);
    row->addWidget(toggle, 0, Qt::AlignVCenter);
    column->addWidget(card);
    return toggle;
}

} // namespace

ModuleSettingsPanel::ModuleSettingsPanel(AppContainer& container, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("moduleSettingsPanel"));
    setAccessibleName(SettingsText::modules);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_categories = addSwitchRow(column, SettingsGlyph::Category, SettingsColor::indigo, SettingsText::showCategories,
                                SettingsText::showCategoriesSubtitle);
    m_brands = addSwitchRow(column, SettingsGlyph::Brand, SettingsColor::teal, SettingsText::showBrands,
                            SettingsText::showBrandsSubtitle);
    column->addStretch(1);

    // Both toggle handlers capture this handle by value although they call through the raw
    // pointer. The copies hold the notifier for as long as the connections exist, so dropping the
    // seemingly idle capture could leave the pointer dangling.
    auto modules = container.get(moduleSettingsProvider);
    ModuleSettingsNotifier* notifier = modules.get();
    const auto show = [this, notifier] {
        // setChecked() emits toggled, which would run the handlers below and write the value back
        // to the notifier. Both switches are blocked because both are set here, whichever one the
        // user touched.
        const QSignalBlocker blockCategories(m_categories);
        const QSignalBlocker blockBrands(m_brands);
        m_categories->setChecked(notifier->state().showCategories);
        m_brands->setChecked(notifier->state().showBrands);
    };
    watch(notifier, this, show);
    // The switch follows the store: a failed write puts it back.
    connect(m_categories, &QAbstractButton::toggled, this, [notifier, show, modules](bool on) {
        notifier->setShowCategories(on);
        show();
    });
    connect(m_brands, &QAbstractButton::toggled, this, [notifier, show, modules](bool on) {
        notifier->setShowBrands(on);
        show();
    });
}

// --- SettingsPage

SettingsPage::SettingsPage(QWidget* parent) : SettingsPage(AppContainer::instance(), parent) {}

// m_list is constructed on m_body, so m_body must be initialised first. C++ follows the order of
// declaration in the class, not the order written here.
SettingsPage::SettingsPage(AppContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_body(new QWidget), m_list(new QVBoxLayout(m_body))
{
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(12);
    auto* page = settingsFullPage(SettingsText::settings, m_body);
    page->setParent(this);
    setObjectName(QStringLiteral("settingsRoutePage"));
    setAccessibleName(SettingsText::settings);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    // The callback carries no data: render() reads the permissions itself and decides whether
    // there is anything to rebuild.
    watch(&container.read(currentPermissionsProvider), this, [this] { render(); });
}

QList<QAbstractButton*> SettingsPage::entries() const
{
    return m_entries;
}

void SettingsPage::render()
{
    const bool owner = !m_container.read(currentPermissionsProvider).state().isStaff;
    // m_rendered marks the first run, when m_owner does not yet describe what is on screen. Later
    // permission changes that leave the role as it was return here and keep the existing cards.
    if (m_rendered && owner == m_owner)
        return;
    m_rendered = true;
    m_owner = owner;
    // takeAt() hands over the layout item but deleting the item does not delete its widget, so
    // each is disposed of separately. The widget is hidden at once and deleted later, so it does
    // not show beside the new content and is not destroyed inside a signal it may be emitting.
    while (QLayoutItem* item = m_list->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // The old cards are about to be deleted, so their pointers are dropped before entries() can
    // return them. For staff the list then stays empty.
    m_entries.clear();
    m_empty = nullptr;
    if (!owner) {
        m_empty = new QLabel(SettingsText::nothingToShow);
        m_empty->setAlignment(Qt::AlignCenter);
        Theme::setLook(m_empty, QStringLiteral("muted"));
        m_list->addWidget(m_empty);
        return;
    }
    AppContainer* container = &m_container;
    // Takes a function that makes the page rather than a finished page, so opening the settings
    // builds no subpage and each click gets a fresh one.
    const auto entry = [this, container](SettingsGlyph glyph, const QColor& color, const QString& title,
                                         const QString& subtitle, QWidget* (*makePage)(AppContainer&)) {
        auto* card = new SettingsEntryCard(glyph, color, title, subtitle, {});
        connect(card, &QAbstractButton::clicked, this, [this, container, makePage] {
            // The navigator is looked up at the time of the click, when this page has its place in
            // the widget tree. Without one the click does nothing, and no page is created that
            // would have no owner.
            if (Navigator* navigator = Navigator::of(this))
                navigator->push(makePage(*container));
        });
        m_list->addWidget(card);
        m_entries.append(card);
    };
    entry(SettingsGlyph::Modules, SettingsColor::indigo, SettingsText::modules, SettingsText::modulesSubtitle,
          &makeModuleSettingsPage);
    entry(SettingsGlyph::Invoice, SettingsColor::orange, SettingsText::invoice, SettingsText::invoiceSubtitle,
          &makeInvoiceSettingsPage);
}

// Its address is passed to entry() in render(), so the signature must stay a QWidget* result with
// one AppContainer& parameter; the same holds for makeInvoiceSettingsPage().
QWidget* makeModuleSettingsPage(AppContainer& container)
{
    return settingsFullPage(SettingsText::modules, new ModuleSettingsPanel(container));
}

QWidget* makeInvoiceSettingsPage(AppContainer& container)
{
    return settingsFullPage(SettingsText::invoice, new StoreInfoScreen(container));
}
