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
// the platform's protected storage. It is the only component that touches
// these keys, so it remembers what it has read or written and asks the
// storage only once per key. Storage failures (SecureStorageError) reach the
// caller. UI thread only.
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

    QPointer<SecureStorage> m_storage;
    QHash<QString, std::optional<QString>> m_known;
    SingleFlight<QString> m_deviceId;
};

extern const Provider<TokenStore> tokenStoreProvider;
