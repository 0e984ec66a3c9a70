#include "platform/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

bool makePrivateFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool writePrivateFile(const QString& path, const QByteArray& bytes, QString* error)
{
    const QFileInfo info(path);
    QTemporaryFile file(info.absolutePath() + u'/' + info.fileName() + QStringLiteral(".XXXXXX"));
    // A temporary file is made for its owner only (0600).
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.close();
    // rename() replaces the directory entry itself: a link there is
    // replaced, the file it pointed to is left as it was.
    std::error_code failure;
    std::filesystem::rename(std::filesystem::path(file.fileName().toStdU16String()),
                            std::filesystem::path(info.absoluteFilePath().toStdU16String()), failure);
    if (failure) {
        if (error)
            *error = QString::fromStdString(failure.message());
        return false;
    }
    file.setAutoRemove(false);
    return true;
}

void makeFilePrivate(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isSymLink())
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}
