#include "platform/desktop/keychain_secure_storage.h"

#include <qt6keychain/keychain.h>

#include <QCoro/QCoroSignal>
#include <QDebug>
#include <QPointer>

#include <memory>
#include <utility>

namespace {

// Jobs are owned here and deleted once finished (never while their own
// signal is being delivered).
struct JobDeleter {
    void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};
template <typename J>
using JobPtr = std::unique_ptr<J, JobDeleter>;

template <typename J>
JobPtr<J> makeJob(const QString& service, const QString& key)
{
    JobPtr<J> job(new J(service));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

QCoro::Task<void> run(QKeychain::Job* job)
{
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await std::move(finished);
}

const QString kProbeKey = QStringLiteral("zorvel.keyring-check");

} // namespace

KeychainSecureStorage::KeychainSecureStorage(QString service, QObject* parent)
    : SecureStorage(parent), m_service(std::move(service))
{
}

QCoro::Task<bool> KeychainSecureStorage::usesKeyring()
{
    co_return co_await keyringReady();
}

KeychainSecureStorage::~KeychainSecureStorage()
{
    m_hold.close();
}

void KeychainSecureStorage::hold()
{
    m_hold.hold();
}

void KeychainSecureStorage::resume()
{
    m_hold.resume();
}

QCoro::Task<bool> KeychainSecureStorage::keyringReady()
{
    const bool open = co_await m_hold.wait();
    if (!open)
        throw SecureStorageError("the keyring store was closed");
    if (m_mode == Mode::Unknown) {
        m_mode = Mode::Probing;
        co_await probe();
        Q_EMIT probeFinished();
    } else if (m_mode == Mode::Probing) {
        co_await qCoro(this, &KeychainSecureStorage::probeFinished);
    }
    co_return m_mode == Mode::Keyring;
}

QCoro::Task<void> KeychainSecureStorage::probe()
{
    auto writeJob = makeJob<QKeychain::WritePasswordJob>(m_service, kProbeKey);
    writeJob->setTextData(QStringLiteral("1"));
    co_await run(writeJob.get());
    QString failure;
    if (writeJob->error() != QKeychain::NoError) {
        failure = writeJob->errorString();
    } else {
        auto deleteJob = makeJob<QKeychain::DeletePasswordJob>(m_service, kProbeKey);
        co_await run(deleteJob.get());
        if (deleteJob->error() != QKeychain::NoError && deleteJob->error() != QKeychain::EntryNotFound)
            failure = deleteJob->errorString();
    }
    if (failure.isEmpty()) {
        m_mode = Mode::Keyring;
        co_return;
    }
    m_mode = Mode::Memory;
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
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await run(job.get());
    switch (job->error()) {
    case QKeychain::NoError:
        co_return job->textData();
    case QKeychain::EntryNotFound:
        co_return std::nullopt;
    default:
        throw SecureStorageError("keyring read failed: " + job->errorString().toStdString());
    }
}

QCoro::Task<void> KeychainSecureStorage::write(QString key, QString value)
{
    if (!co_await keyringReady()) {
        m_memory.insert(key, value);
        co_return;
    }
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        throw SecureStorageError("keyring write failed: " + job->errorString().toStdString());
}

QCoro::Task<void> KeychainSecureStorage::remove(QString key)
{
    if (!co_await keyringReady()) {
        m_memory.remove(key);
        co_return;
    }
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw SecureStorageError("keyring delete failed: " + job->errorString().toStdString());
}
