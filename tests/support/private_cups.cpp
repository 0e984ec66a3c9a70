/*
 * Runs a print scheduler in a temporary folder through a shell script and reads back the files its
 * queues capture there. start() has to come before any printing, since it points this process and
 * the script at the private socket. The destructor stops the scheduler by the process id that
 * start() read from the folder.
 */
#include "tests/support/private_cups.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>

PrivateCups::PrivateCups() = default;

PrivateCups::~PrivateCups()
{
    // The id stays 0 until one is read, and kill() with 0 would signal the test's whole process
    // group. The folder is removed after this body, when the members are destroyed.
    if (m_cupsd > 0)
        ::kill(pid_t(m_cupsd), SIGTERM);
}

QString PrivateCups::tool(const char* name)
{
    // Looks in fixed folders instead of PATH, which often lacks the sbin ones for ordinary users.
    return QStandardPaths::findExecutable(QString::fromLatin1(name), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                                      QStringLiteral("/sbin"), QStringLiteral("/bin")});
}

QString PrivateCups::missingTool(std::initializer_list<const char*> extra)
{
    for (const char* name : {"cupsd", "lpadmin", "cupsreject", "cupsaccept"}) {
        if (tool(name).isEmpty())
            return QString::fromLatin1(name);
    }
    for (const char* name : extra) {
        if (tool(name).isEmpty())
            return QString::fromLatin1(name);
    }
    return {};
}

QString PrivateCups::start()
{
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    // The queue's backend runs as the scheduler's user: it must reach the capture folder.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                            | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // Set before the script starts, so that it inherits the value. It stays set for the whole
    // process after this object is gone.
    qputenv("CUPS_SERVER", m_dir.filePath(QStringLiteral("cups.sock")).toUtf8());
    QProcess start;
    start.start(QStringLiteral("sh"), {QStringLiteral(PRIVATE_CUPS_SCRIPT), m_dir.path()});
    if (!start.waitForFinished(30000))
        return QStringLiteral("the scheduler's start script did not finish");
    QFile pid(m_dir.filePath(QStringLiteral("cupsd.pid")));
    // Read before the exit code is checked, so a scheduler that came up before the script failed
    // is still stopped by the destructor.
    if (pid.open(QIODevice::ReadOnly))
        m_cupsd = pid.readAll().trimmed().toLongLong();
    if (start.exitCode() != 0)
        return QString::fromUtf8(start.readAllStandardError());
    return {};
}

QString PrivateCups::captureDir() const
{
    return m_dir.filePath(QStringLiteral("capture"));
}

QStringList PrivateCups::captured(const QString& pattern) const
{
    return QDir(captureDir()).entryList({pattern}, QDir::Files, QDir::Name);
}

QString PrivateCups::jobTitle(const QString& metaFile) const
{
    QFile file(QDir(captureDir()).filePath(metaFile));
    // A file that cannot be opened gives an empty title, the same as a blank first line.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readLine()).trimmed() : QString();
}

void PrivateCups::clearCaptures()
{
    // Only the files go; the folder stays for later jobs.
    QDir dir(captureDir());
    for (const QString& f : dir.entryList(QDir::Files))
        dir.remove(f);
}
