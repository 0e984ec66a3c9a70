/*
 * Plays the keyring with a map in memory. An operation raises its counter at once, then waits if
 * deferred, then fails or touches the map, so a failed call is counted as well.
 */
#include "platform/fakes/fake_secure_storage.h"

#include <QCoro/QCoroTimer>

#include <chrono>

namespace {
QCoro::Task<void> later(bool deferred)
{
    if (deferred)
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
}
} // namespace

QCoro::Task<std::optional<QString>> FakeSecureStorage::read(QString key)
{
    ++readCount;
    // The failure flag and the backing are looked at after this wait, so a change made while the
    // call is pending still decides its outcome.
    co_await later(deferred);
    if (failReads)
        throw SecureStorageError("storage read failed");
    // Only one level is followed: a backing that has its own backing is still read from its own
    // values.
    const QMap<QString, QString>& stored = backing ? backing->values : values;
    const auto it = stored.constFind(key);
    co_return it == stored.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

QCoro::Task<void> FakeSecureStorage::write(QString key, QString value)
{
    ++writeCount;
    co_await later(deferred);
    if (failWrites)
        throw SecureStorageError("storage write failed");
    (backing ? backing->values : values).insert(key, value);
}

QCoro::Task<void> FakeSecureStorage::remove(QString key)
{
    ++removeCount;
    co_await later(deferred);
    if (failWrites)
        throw SecureStorageError("storage delete failed");
    (backing ? backing->values : values).remove(key);
}
