#pragma once

#include "platform/desktop/keyring_helper_client.h"
#include "platform/desktop/service_hold.h"
#include "platform/secure_storage.h"

#include <QHash>

// Secrets in the desktop keyring (Secret Service on Linux, Credential Manager
// on Windows) through QtKeychain, which runs in the helper program
// zorvel-keyring (keyring_helper_client.h), so the keyring client's libraries
// never load into this process. The first operation checks once that the
// keyring can store an entry; when it cannot (no keyring, locked, no session
// bus, no helper), the values live in this process's memory only, so the user
// signs in again at the next start, and one warning says so. Nothing is ever
// written to a plain file.
class ZORVEL_PLATFORM_EXPORT KeychainSecureStorage : public SecureStorage {
    Q_OBJECT
public:
    // `service` names this application's entries in the keyring.
    explicit KeychainSecureStorage(QString service, QObject* parent = nullptr);
    // Operations still held or waiting for the helper then fail ("closed")
    // instead of waiting for good, and the helper ends.
    ~KeychainSecureStorage() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    // Runs the keyring check if it has not run yet; true when the keyring is used.
    QCoro::Task<bool> usesKeyring();

    // Operations asked for while held wait for resume() before they reach the
    // keyring (the host holds it back until its window's first frame is
    // shown: connecting to the keyring service is slow and no first frame
    // needs it).
    void hold();
    void resume();
    bool isHeld() const { return m_hold.isHeld(); }

private:
    enum class Mode { Unknown, Probing, Keyring, Memory };

    QCoro::Task<bool> keyringReady();
    QCoro::Task<void> probe();
    QCoro::Task<KeyringHelperClient::Answer> ask(const char* op, QString key,
                                                 std::optional<QString> value = std::nullopt);

    QString m_service;
    Mode m_mode = Mode::Unknown;
    ServiceHold m_hold;
    // Holds the first operations' other callers while one runs the check.
    ServiceHold m_probing;
    KeyringHelperClient m_helper;
    QHash<QString, QString> m_memory;
};
