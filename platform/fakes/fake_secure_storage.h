#pragma once

#include "platform/secure_storage.h"

#include <QMap>

// In-memory protected storage; operations can be made to fail.
class FakeSecureStorage : public SecureStorage {
    Q_OBJECT
public:
    using SecureStorage::SecureStorage;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    QMap<QString, QString> values;
    // When set, the values are the backing's (two stores of one user, as two
    // processes see the one keyring); the counters and failures stay this one's.
    FakeSecureStorage* backing = nullptr;
    bool deferred = false;     // answer on a later turn of the event loop, like a real keyring
    bool failReads = false;
    bool failWrites = false;   // writes and removals
    int readCount = 0;
    int writeCount = 0;
    int removeCount = 0;
};
