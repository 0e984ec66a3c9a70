#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;

// One running copy of the program per user. The first copy takes a lock file
// in the user's runtime folder (owner-only) and listens on a local socket
// beside it, open to this user only; a later copy finds the lock taken, asks
// the first copy over the socket to bring its window to the front, and ends.
// A lock left by a copy that died is taken over, and a socket file it left is
// replaced.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        Primary,     // this copy runs; activationRequested() tells of later starts
        Secondary,   // another copy runs: call activatePrimary() and end
        Unguarded,   // the lock could not be used (no runtime folder): this copy runs alone
    };

    // `folder` holds the lock and the socket; `name` is the program's name.
    SingleInstance(QString folder, const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The user's runtime folder, or empty when there is none.
    static QString userRuntimeFolder();

    Role claim();
    Role role() const { return m_role; }
    QString socketPath() const { return m_socketPath; }

    // Secondary: asks the running copy to show its window and waits for its
    // answer (retrying while that copy is still opening its socket). True
    // once it answered.
    bool activatePrimary(int timeoutMs = 5000);

Q_SIGNALS:
    // Another start of the program asked for the window (Primary only).
    void activationRequested();

private:
    void acceptConnection();
    void readRequest(QLocalSocket* socket);

    QString m_lockPath;
    QString m_socketPath;
    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    Role m_role = Role::Unguarded;
};
