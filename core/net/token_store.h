#pragma once

#include "core/async/single_flight.h"
#include "core/state/provider.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class SecureStorage;

// Keys of the protected storage.
namespace TokenKeys {
inline constexpr char accessToken[] = "access_token";
inline constexpr char refreshToken[] = "refresh_token";
inline constexpr char deviceId[] = "device_id";
inline constexpr char deviceType[] = "device_type";
} // namespace TokenKeys

// The session's two tokens and the installation's device identity, kept in
// the platform's protected storage. Every read asks the storage: another
// process of the same user may renew or delete the tokens at any time, and a
// copy kept here would outlive that change. Storage failures
// (SecureStorageError) reach the caller. UI thread only.
class TokenStore : public QObject {
    Q_OBJECT
public:
    explicit TokenStore(SecureStorage* storage, QObject* parent = nullptr);

    QCoro::Task<std::optional<QString>> readAccessToken();
    QCoro::Task<void> writeAccessToken(QString token);
    QCoro::Task<void> deleteAccessToken();

    QCoro::Task<std::optional<QString>> readRefreshToken();
    QCoro::Task<void> writeRefreshToken(QString token);
    QCoro::Task<void> deleteRefreshToken();

    // Deletes both tokens; the device identity stays.
    QCoro::Task<void> clear();

    // After the server refused `spentRefreshToken`: when the stored refresh
    // token is still that one, both tokens are deleted and nothing is
    // returned. When another process has renewed the session meanwhile, its
    // tokens stay and the stored access token is returned.
    QCoro::Task<std::optional<QString>> clearUnlessRenewed(QString spentRefreshToken);

    // The stored device kind, none in practice (readers then use "desktop").
    QCoro::Task<std::optional<QString>> readDeviceType();
    // The stored device id; a missing or empty one is replaced by a new random
    // UUID (version 4, lower-case) that is stored and returned. Concurrent
    // first callers share one new id.
    QCoro::Task<QString> readOrCreateDeviceId();

    // A random version-4 UUID in its 36-character lower-case text form.
    static QString newDeviceId();

private:
    QCoro::Task<std::optional<QString>> read(QString key);
    QCoro::Task<void> write(QString key, QString value);
    QCoro::Task<void> remove(QString key);
    QCoro::Task<QString> createDeviceId();

    // What this store wrote or deleted last under a key, and how many
    // times: a read that overlapped one of its own writes returns what was
    // written (it is newer than what the read saw).
    struct LocalChange {
        quint64 count = 0;
        std::optional<QString> value;
    };

    QPointer<SecureStorage> m_storage;
    QHash<QString, LocalChange> m_changes;
    SingleFlight<QString> m_deviceId;
};

extern const Provider<TokenStore> tokenStoreProvider;
