/*
 * Reads and writes the tokens and the device identity in secure storage, and notes per key the
 * changes this store has finished. The named accessors go through read(), write() and remove(),
 * which share m_changes, so a slow read cannot return a value that was replaced here while it
 * waited. Creating the device id runs through m_deviceId, so that overlapping callers do not each
 * store a different one.
 */
#include "core/net/token_store.h"

#include "core/state/app_container.h"
#include "platform/plugin_registry.h"
#include "platform/secure_storage.h"

#include <QRandomGenerator>
#include <QUuid>

const Provider<TokenStore> tokenStoreProvider{[](AppContainer& c) {
    return makeShared<TokenStore>(c.plugins().get<SecureStorage>(QString::fromLatin1(PluginName::secureStorage)));
}};

namespace {
QString key(const char* name)
{
    return QString::fromLatin1(name);
}
} // namespace

TokenStore::TokenStore(SecureStorage* storage, QObject* parent) : QObject(parent), m_storage(storage) {}

QCoro::Task<std::optional<QString>> TokenStore::read(QString name)
{
    // m_storage is a QPointer, so this also catches a storage object destroyed since construction.
    if (!m_storage)
        throw SecureStorageError("no secure storage");
    // A key not changed here yet counts as 0. If the count is 3 now and a write finishes during
    // the await, it becomes 4 and the written value is returned; after a delete that value is
    // nullopt.
    const quint64 before = m_changes.value(name).count;
    std::optional<QString> value = co_await m_storage->read(name);
    // A write or delete of this store that finished meanwhile is newer than what was read.
    if (const auto it = m_changes.constFind(name); it != m_changes.constEnd() && it->count != before)
        co_return it->value;
    co_return value;
}

QCoro::Task<void> TokenStore::write(QString name, QString value)
{
    if (!m_storage)
        throw SecureStorageError("no secure storage");
    co_await m_storage->write(name, value);
    // Recorded only once the storage has succeeded, so a write that throws leaves the count alone.
    // The reference is taken after the await because another coroutine may insert into the hash
    // meanwhile and move its entries.
    LocalChange& change = m_changes[name];
    ++change.count;
    change.value = value;
}

QCoro::Task<void> TokenStore::remove(QString name)
{
    if (!m_storage)
        throw SecureStorageError("no secure storage");
    co_await m_storage->remove(name);
    LocalChange& change = m_changes[name];
    ++change.count;
    change.value = std::nullopt;
}

QCoro::Task<std::optional<QString>> TokenStore::readAccessToken() { return read(key(TokenKeys::accessToken)); }
QCoro::Task<void> TokenStore::writeAccessToken(QString token) { return write(key(TokenKeys::accessToken), token); }
QCoro::Task<void> TokenStore::deleteAccessToken() { return remove(key(TokenKeys::accessToken)); }

QCoro::Task<std::optional<QString>> TokenStore::readRefreshToken() { return read(key(TokenKeys::refreshToken)); }
QCoro::Task<void> TokenStore::writeRefreshToken(QString token) { return write(key(TokenKeys::refreshToken), token); }
QCoro::Task<void> TokenStore::deleteRefreshToken() { return remove(key(TokenKeys::refreshToken)); }

QCoro::Task<void> TokenStore::clear()
{
    // If this deletion throws, the refresh token is not touched.
    co_await deleteAccessToken();
    co_await deleteRefreshToken();
}

QCoro::Task<std::optional<QString>> TokenStore::clearUnlessRenewed(QString spentRefreshToken)
{
    const std::optional<QString> stored = co_await readRefreshToken();
    // A different refresh token alone is not enough: without an access token beside it there is
    // nothing to return, and both are cleared.
    if (stored && !stored->isEmpty() && *stored != spentRefreshToken) {
        const std::optional<QString> access = co_await readAccessToken();
        if (access && !access->isEmpty())
            co_return access;
    }
    co_await clear();
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> TokenStore::readDeviceType() { return read(key(TokenKeys::deviceType)); }

QCoro::Task<QString> TokenStore::readOrCreateDeviceId()
{
    co_return co_await m_deviceId.run([this] { return createDeviceId(); });
}

QCoro::Task<QString> TokenStore::createDeviceId()
{
    // The lookup happens inside the shared run, so a later run finds the id stored by an earlier
    // one. A new id is returned only after its write succeeded.
    const std::optional<QString> stored = co_await read(key(TokenKeys::deviceId));
    if (stored && !stored->isEmpty())
        co_return *stored;
    const QString id = newDeviceId();
    co_await write(key(TokenKeys::deviceId), id);
    co_return id;
}

QString TokenStore::newDeviceId()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QByteArray bytes(reinterpret_cast<const char*>(words), sizeof(words));
    // Sets the version and variant bits of the UUID and leaves the rest random: 0xA7 in byte 6
    // becomes 0x47, and 0xF3 in byte 8 becomes 0xB3.
    bytes[6] = char((uchar(bytes[6]) & 0x0F) | 0x40);
    bytes[8] = char((uchar(bytes[8]) & 0x3F) | 0x80);
    return QUuid::fromRfc4122(bytes).toString(QUuid::WithoutBraces);
}
