/*
 * Routes each secret operation either to the keyring helper or to an in-process hash. read, write
 * and remove first await keyringReady, which waits out a hold and lets the first caller probe the
 * keyring. The outcome is fixed for the object's lifetime, so a keyring failure after a good probe
 * is thrown as SecureStorageError and does not switch to memory.
 */
#include "platform/desktop/keychain_secure_storage.h"

#include "platform/desktop/keyring_protocol.h"

#include <QDebug>

#include <utility>

namespace {

namespace P = KeyringProtocol;

// The probe writes and deletes this entry under the same service as the real ones, so a caller's
// value stored under this key would be lost.
const QString kProbeKey = QStringLiteral("zorvel.keyring-check");

SecureStorageError closedError()
{
    return SecureStorageError("the keyring store was closed");
}

SecureStorageError failedError(const char* what, const KeyringHelperClient::Answer& answer)
{
    return SecureStorageError(std::string(what) + " failed: " + answer.error.toStdString());
}

} // namespace

KeychainSecureStorage::KeychainSecureStorage(QString service, QObject* parent)
    : SecureStorage(parent), m_service(std::move(service)), m_helper(KeyringHelperClient::helperPath())
{
}

QCoro::Task<bool> KeychainSecureStorage::usesKeyring()
{
    co_return co_await keyringReady();
}

KeychainSecureStorage::~KeychainSecureStorage()
{
    // Held operations fail first, then those waiting for the helper (a check
    // among them ends without a warning and lets its other callers go).
    m_hold.close();
    m_helper.close();
    m_probing.close();
}

void KeychainSecureStorage::hold()
{
    m_hold.hold();
}

void KeychainSecureStorage::resume()
{
    m_hold.resume();
}

// If three reads start together, the first finds Unknown and probes, the other two find Probing
// and wait on m_probing, and then all three act on the same mode.
QCoro::Task<bool> KeychainSecureStorage::keyringReady()
{
    const bool open = co_await m_hold.wait();
    if (!open)
        throw closedError();
    if (m_mode == Mode::Unknown) {
        // Set before the first suspension, so that a caller arriving during the probe waits for it
        // and does not start a second one.
        m_mode = Mode::Probing;
        m_probing.hold();
        co_await probe();
        m_probing.resume();
    } else if (m_mode == Mode::Probing) {
        const bool probed = co_await m_probing.wait();
        Q_UNUSED(probed);
    }
    // The destructor closes m_hold first, so a caller that was suspended in the probe or behind it
    // sees the closing here and throws.
    if (m_hold.isClosed())
        throw closedError();
    co_return m_mode == Mode::Keyring;
}

QCoro::Task<KeyringHelperClient::Answer> KeychainSecureStorage::ask(const char* op, QString key,
                                                                    std::optional<QString> value)
{
    QJsonObject request{{QLatin1String(P::op), QLatin1String(op)},
                        {QLatin1String(P::service), m_service},
                        {QLatin1String(P::key), key}};
    if (value)
        request.insert(QLatin1String(P::value), *value);
    co_return co_await m_helper.call(std::move(request));
}

QCoro::Task<void> KeychainSecureStorage::probe()
{
    using Kind = KeyringHelperClient::Answer::Kind;
    // Stays empty on success. This works as the test below because the helper client gives each
    // Failed answer a non-empty text.
    QString failure;
    const auto written = co_await ask(P::opWrite, kProbeKey, QStringLiteral("1"));
    if (written.kind == Kind::Failed) {
        failure = written.error;
    } else {
        const auto deleted = co_await ask(P::opDelete, kProbeKey);
        // NotFound passes here: the helper reached the keyring, which is what the probe needs to
        // know.
        if (deleted.kind == Kind::Failed)
            failure = deleted.error;
    }
    if (failure.isEmpty()) {
        m_mode = Mode::Keyring;
        co_return;
    }
    m_mode = Mode::Memory;
    if (m_hold.isClosed())
        co_return;   // the store is going: there is no run left to warn of
    // Static, so several stores in one process share a single warning.
    static bool warned = false;
    if (!std::exchange(warned, true)) {
        qWarning().noquote() << "No usable keyring (" + failure
                + "): the session is kept in memory for this run only and must be signed in again next start.";
    }
}

QCoro::Task<std::optional<QString>> KeychainSecureStorage::read(QString key)
{
    if (!co_await keyringReady()) {
        const auto it = m_memory.constFind(key);
        co_return it == m_memory.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    const auto answer = co_await ask(P::opRead, key);
    switch (answer.kind) {
    case KeyringHelperClient::Answer::Kind::Ok:
        co_return answer.value;
    case KeyringHelperClient::Answer::Kind::NotFound:
        co_return std::nullopt;
    case KeyringHelperClient::Answer::Kind::Failed:
        break;
    }
    throw failedError("keyring read", answer);
}

QCoro::Task<void> KeychainSecureStorage::write(QString key, QString value)
{
    if (!co_await keyringReady()) {
        m_memory.insert(key, value);
        co_return;
    }
    const auto answer = co_await ask(P::opWrite, key, std::move(value));
    // NotFound is an error for a write, since only Ok says that the value was stored.
    if (answer.kind != KeyringHelperClient::Answer::Kind::Ok)
        throw failedError("keyring write", answer);
}

QCoro::Task<void> KeychainSecureStorage::remove(QString key)
{
    if (!co_await keyringReady()) {
        m_memory.remove(key);
        co_return;
    }
    const auto answer = co_await ask(P::opDelete, key);
    // NotFound counts as success: the entry is already gone, so removing a key twice does not
    // throw.
    if (answer.kind == KeyringHelperClient::Answer::Kind::Failed)
        throw failedError("keyring delete", answer);
}
