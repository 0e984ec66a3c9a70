#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QString>
#include <QStringList>

#include <optional>

class SettingsStore;

// The store's texts and images that the printed documents carry, kept on this
// computer only (never sent to the server). Each field is stored as a text
// under a key spelled like the field; an absent key reads as "".
struct StoreInfo {
    QString storeName;
    QString address;
    QString phone;
    QString mobile;
    QString instagram;
    QString whatsapp;
    QString telegram;
    QString website;
    QString footer;
    QString logoBase64;     // the image file's bytes in Base64; "" = no logo
    QString stampBase64;    // the same for the stamp

    // The eleven keys, in field order.
    static const QStringList& keys();
    // The field of `key`, or nothing for a key that is none of the eleven.
    std::optional<QString> field(const QString& key) const;
    // A copy with the field of `key` replaced (unchanged for an unknown key).
    StoreInfo withField(const QString& key, const QString& value) const;

    friend bool operator==(const StoreInfo&, const StoreInfo&) = default;
};

// The store information of this computer, for the whole process. Loaded when
// created; every change replaces the state first and then rewrites all eleven
// keys from the state (a failed write is logged, not shown).
class StoreInfoNotifier : public StateNotifier<StoreInfo> {
    Q_OBJECT
public:
    explicit StoreInfoNotifier(SettingsStore* store, QObject* parent = nullptr);

    void loadStoreInfo();
    void setStoreField(const QString& key, const QString& value);
    void saveStoreInfo();

private:
    SettingsStore* m_store;
};

extern const Provider<StoreInfoNotifier> storeInfoProvider;
