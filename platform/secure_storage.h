#pragma once

#include "platform/platform_export.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>
#include <stdexcept>

// A protected key-value store failed; what() says why (never a stored value).
class ZORVEL_PLATFORM_EXPORT SecureStorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The platform's protected storage for secrets (the session tokens). Values
// never reach a plain file or a log. Every operation is asynchronous and may
// throw SecureStorageError.
class ZORVEL_PLATFORM_EXPORT SecureStorage : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The stored text, or nothing when the key is absent.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    // Removing an absent key succeeds.
    virtual QCoro::Task<void> remove(QString key) = 0;
};
