#include "host/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

constexpr char kActivate[] = "activate\n";
constexpr char kShown[] = "shown\n";
constexpr qsizetype kLongestRequest = 64;
constexpr int kRequestTimeoutMs = 5000;

QString fileSafe(const QString& name)
{
    QString safe;
    for (const QChar c : name.toLower())
        safe += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'-' ? c : QChar(u'_');
    return safe.isEmpty() ? QStringLiteral("app") : safe;
}

// True when the socket's other end runs as this user. The socket is already
// reachable by this user only; this also holds where that cannot be relied on.
bool peerIsThisUser(QLocalSocket* socket)
{
#ifdef Q_OS_LINUX
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::geteuid();
#else
    Q_UNUSED(socket);
    return true;
#endif
}

} // namespace

SingleInstance::SingleInstance(QString folder, const QString& name, QObject* parent) : QObject(parent)
{
    const QString base = fileSafe(name);
    if (!folder.isEmpty()) {
        m_lockPath = QDir(folder).filePath(base + QStringLiteral(".lock"));
        m_socketPath = QDir(folder).filePath(base + QStringLiteral(".socket"));
    }
#ifdef Q_OS_WIN
    // Pipe names are shared by every user of the computer: the name carries
    // this user's folder, and the pipe is opened to this user only.
    const QByteArray user = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    m_serverName = base + u'-' + QString::fromLatin1(user);
#else
    m_serverName = m_socketPath;
#endif
}

SingleInstance::~SingleInstance()
{
    if (m_server) {
        m_server->close();   // removes the socket file
        delete m_server;
    }
}

QString SingleInstance::userRuntimeFolder()
{
    // Made (owner-only) by Qt when it is missing; XDG_RUNTIME_DIR on Linux.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

SingleInstance::Role SingleInstance::claim()
{
    if (m_lockPath.isEmpty())
        return m_role = Role::Unguarded;
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // The lock is held for the whole run: only a dead holder makes it stale.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError)
            return m_role = Role::Secondary;
        qWarning().noquote() << "The single-copy lock" << m_lockPath << "cannot be used; running without it.";
        m_lock.reset();
        return m_role = Role::Unguarded;
    }
    // The lock is ours, so a socket file left here belongs to a copy that died.
    QLocalServer::removeServer(m_serverName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName)) {
        // Still the one copy (the lock says so); later starts only cannot reach it.
        qWarning().noquote() << "Cannot listen for later starts:" << m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return m_role = Role::Primary;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    return m_role = Role::Primary;
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!peerIsThisUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        // A caller that says nothing is not waited for.
        QTimer::singleShot(kRequestTimeoutMs, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0)
            readRequest(socket);
    }
}

void SingleInstance::readRequest(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kLongestRequest)
            socket->abort();
        return;
    }
    const QByteArray request = socket->readLine(kLongestRequest + 1);
    if (request == kActivate) {
        Q_EMIT activationRequested();
        socket->write(kShown);
        socket->flush();
    }
    socket->disconnectFromServer();
}

bool SingleInstance::activatePrimary(int timeoutMs)
{
    if (m_role != Role::Secondary)
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(m_serverName);
        if (!socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime())))) {
            // The running copy may not be listening yet.
            QThread::msleep(50);
            continue;
        }
        socket.write(kActivate);
        if (!socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
            return false;
        QByteArray answer;
        while (!answer.contains('\n') && socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            answer += socket.readAll();
        answer += socket.readAll();
        return answer == kShown;
    }
    return false;
}
