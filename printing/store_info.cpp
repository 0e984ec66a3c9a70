/*
 * Ties the store's texts to their settings keys through one table, kFields, which lookup by key,
 * loading and saving all walk. StoreInfoNotifier loads the state in its constructor; setStoreField
 * replaces the state and then writes it back whole. Without a store the state still changes, but
 * nothing is read or written.
 */
#include "printing/store_info.h"

#include "core/state/app_container.h"
#include "platform/plugin_registry.h"
#include "platform/settings_store.h"

#include <QDebug>

namespace {

using Member = QString StoreInfo::*;

struct FieldKey {
    const char* key;
    Member member;
};

// A new member of StoreInfo is loaded, saved and reachable by key only once it has a row here.
// Renaming a key makes the value stored under the old one read as empty.
const FieldKey kFields[] = {
    {"storeName", &StoreInfo::storeName}, {"address", &StoreInfo::address},
    {"phone", &StoreInfo::phone},         {"mobile", &StoreInfo::mobile},
    {"instagram", &StoreInfo::instagram}, {"whatsapp", &StoreInfo::whatsapp},
    {"telegram", &StoreInfo::telegram},   {"website", &StoreInfo::website},
    {"footer", &StoreInfo::footer},       {"logoBase64", &StoreInfo::logoBase64},
    {"stampBase64", &StoreInfo::stampBase64},
};

const FieldKey* findField(const QString& key)
{
    for (const FieldKey& f : kFields) {
        if (key == QLatin1String(f.key))
            return &f;
    }
    return nullptr;
}

} // namespace

const QStringList& StoreInfo::keys()
{
    static const QStringList keys = [] {
        QStringList list;
        for (const FieldKey& f : kFields)
            list.append(QString::fromLatin1(f.key));
        return list;
    }();
    return keys;
}

std::optional<QString> StoreInfo::field(const QString& key) const
{
    if (const FieldKey* f = findField(key))
        return this->*(f->member);
    // The key must match exactly, case included: "storename" ends here, while a known field that
    // is not set gives "".
    return std::nullopt;
}

StoreInfo StoreInfo::withField(const QString& key, const QString& value) const
{
    StoreInfo next = *this;
    if (const FieldKey* f = findField(key))
        next.*(f->member) = value;
    return next;
}

StoreInfoNotifier::StoreInfoNotifier(SettingsStore* store, QObject* parent)
    : StateNotifier(StoreInfo{}, parent), m_store(store)
{
    loadStoreInfo();
}

void StoreInfoNotifier::loadStoreInfo()
{
    if (!m_store)
        return;
    // Filled aside and published only after every key was read, so a failure half-way leaves the
    // previous state whole.
    StoreInfo info;
    for (const FieldKey& f : kFields) {
        const SettingsStore::Read read = m_store->read(QString::fromLatin1(f.key));
        if (!read.ok) {
            qWarning().noquote() << "[StoreInfo] the store information could not be read";
            return;
        }
        info.*(f.member) = read.present() ? read.value.toString() : QString();
    }
    setState(info);
}

void StoreInfoNotifier::setStoreField(const QString& key, const QString& value)
{
    setState(state().withField(key, value));
    saveStoreInfo();
}

void StoreInfoNotifier::saveStoreInfo()
{
    if (!m_store)
        return;
    bool ok = true;
    // The write stands left of && so that it runs even after an earlier one failed; with the
    // operands swapped, the first failure would skip the remaining keys.
    for (const FieldKey& f : kFields)
        ok = m_store->write(QString::fromLatin1(f.key), state().*(f.member)) && ok;
    if (!ok)
        qWarning().noquote() << "[StoreInfo] the store information could not be stored";
}

const Provider<StoreInfoNotifier> storeInfoProvider{[](AppContainer& c) {
    return makeShared<StoreInfoNotifier>(c.plugins().get<SettingsStore>(QString::fromLatin1(PluginName::settingsStore)));
}};
