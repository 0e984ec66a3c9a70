/*
 * Holds the table of default key combinations and a notifier that lays the user's stored ones over
 * it. Loading starts from the defaults and replaces those with a stored text. Setting and
 * resetting first check for a conflict with another binding, then change the store, and last
 * publish a new list through replaceKeys(). Without a store, changes live in memory only.
 */
#include "core/prefs/shortcut_table.h"

#include "core/state/app_container.h"
#include "platform/plugin_registry.h"
#include "platform/settings_store.h"

#include <QDebug>

const QList<ShortcutBinding>& defaultShortcuts()
{
    // Built once, on the first call, and shared afterwards, so the returned reference stays valid
    // and iterators from separate calls belong to the same list.
    static const QList<ShortcutBinding> table = [] {
        // The combination is passed twice, as default and as the one in force, so isDefault()
        // starts out true.
        const auto binding = [](const QString& id, const QString& title, const QString& description,
                                const QString& keys) { return ShortcutBinding{id, title, description, keys, keys}; };
        return QList<ShortcutBinding>{
            binding(ShortcutId::newRecord, QStringLiteral("افزودن رکورد جدید"),
                    QStringLiteral("باز کردن فرم «افزودن» در هر لیستی که الان باز است"), QStringLiteral("Ctrl+N")),
            binding(ShortcutId::search, QStringLiteral("فوکوس روی جستجو"),
                    QStringLiteral("رفتن سریع به سرچ‌باکس صفحهٔ باز، بدون نیاز به موس"), QStringLiteral("Ctrl+F")),
            binding(ShortcutId::saveForm, QStringLiteral("ذخیرهٔ فرم باز"),
                    QStringLiteral("ثبت فرم افزودن/ویرایشی که الان باز است"), QStringLiteral("Ctrl+S")),
            binding(ShortcutId::closeDialog, QStringLiteral("بستن دیالوگ/فرم"),
                    QStringLiteral("بستن دیالوگ یا فرم باز، بدون کلیک روی ضربدر"), QStringLiteral("Esc")),
            binding(ShortcutId::refresh, QStringLiteral("به‌روزرسانی جدول"),
                    QStringLiteral("رفرش دادهٔ جدولی که الان باز است"), QStringLiteral("F5")),
            binding(ShortcutId::closeTab, QStringLiteral("بستن تب فعلی"),
                    QStringLiteral("بستن تبی که الان بالای صفحه بازه"), QStringLiteral("Ctrl+W")),
            binding(ShortcutId::nextTab, QStringLiteral("رفتن به تب بعدی"),
                    QStringLiteral("جابه‌جایی بین تب‌های باز بالای صفحه"), QStringLiteral("Ctrl+Tab")),
            binding(ShortcutId::openSettings, QStringLiteral("باز کردن تنظیمات"),
                    QStringLiteral("دسترسی سریع به همین صفحهٔ تنظیمات از هر جای برنامه"), QStringLiteral("Ctrl+,")),
        };
    }();
    return table;
}

QString shortcutStoreKey(const QString& id)
{
    return QStringLiteral("shortcut_") + id;
}

ShortcutsNotifier::ShortcutsNotifier(SettingsStore* store, QObject* parent)
    : StateNotifier(defaultShortcuts(), parent), m_store(store)
{
    loadShortcuts();
}

void ShortcutsNotifier::loadShortcuts()
{
    if (!m_store)
        return;
    // Starting from the defaults rather than the current state makes a reload drop a combination
    // whose key has gone from the store.
    QList<ShortcutBinding> bindings = defaultShortcuts();
    for (ShortcutBinding& binding : bindings) {
        const SettingsStore::Read read = m_store->read(shortcutStoreKey(binding.id));
        // One failed read abandons the whole load, and the bindings already replaced in this local
        // copy are not published.
        if (!read.ok) {
            qWarning().noquote() << "[Shortcuts] the keyboard shortcuts could not be read";
            return;
        }
        // A stored empty text counts as absent, so the default stays.
        if (read.present() && !read.value.toString().isEmpty())
            binding.keys = read.value.toString();
    }
    setState(bindings);
}

bool ShortcutsNotifier::setShortcut(const QString& id, const QString& keys)
{
    // An empty result from keysOf() can stand for an unknown id because no binding has empty keys:
    // the defaults have none, loading skips them and this check refuses them. Giving a binding the
    // combination it already has is allowed, as holderOf() leaves out the binding itself.
    if (keysOf(id).isEmpty() || keys.isEmpty() || holderOf(keys, id))
        return false;
    if (m_store && !m_store->write(shortcutStoreKey(id), keys)) {
        qWarning().noquote() << "[Shortcuts] a keyboard shortcut could not be stored";
        return false;
    }
    replaceKeys(id, keys);
    return true;
}

bool ShortcutsNotifier::resetShortcut(const QString& id)
{
    const auto it = std::find_if(defaultShortcuts().cbegin(), defaultShortcuts().cend(),
                                 [&id](const ShortcutBinding& b) { return b.id == id; });
    // A reset can be refused too. If new_record was moved to "Ctrl+M" and search then took
    // "Ctrl+N", new_record cannot go back to "Ctrl+N" until search gives it up.
    if (it == defaultShortcuts().cend() || holderOf(it->defaultKeys, id))
        return false;
    // The key is removed instead of being overwritten with the default, so later loads follow the
    // table.
    if (m_store && !m_store->remove(shortcutStoreKey(id))) {
        qWarning().noquote() << "[Shortcuts] a keyboard shortcut could not be removed";
        return false;
    }
    replaceKeys(id, it->defaultKeys);
    return true;
}

QString ShortcutsNotifier::keysOf(const QString& id) const
{
    for (const ShortcutBinding& binding : state()) {
        if (binding.id == id)
            return binding.keys;
    }
    return {};
}

std::optional<ShortcutBinding> ShortcutsNotifier::holderOf(const QString& keys, const QString& id) const
{
    for (const ShortcutBinding& binding : state()) {
        // Case is ignored, so "ctrl+n" collides with "Ctrl+N". Only the text is compared:
        // "Shift+Ctrl+N" would not match "Ctrl+Shift+N", so the check depends on modifiers being
        // written in their fixed order.
        if (binding.id != id && binding.keys.compare(keys, Qt::CaseInsensitive) == 0)
            return binding;
    }
    return std::nullopt;
}

void ShortcutsNotifier::replaceKeys(const QString& id, const QString& keys)
{
    // The change is made on a copy and published whole through setState(). An unknown id would
    // leave the list as it was; both callers rule that out beforehand.
    QList<ShortcutBinding> next = state();
    for (ShortcutBinding& binding : next) {
        if (binding.id == id)
            binding.keys = keys;
    }
    setState(next);
}

const Provider<ShortcutsNotifier> shortcutsProvider{[](AppContainer& c) {
    return makeShared<ShortcutsNotifier>(c.plugins().get<SettingsStore>(QString::fromLatin1(PluginName::settingsStore)));
}};
