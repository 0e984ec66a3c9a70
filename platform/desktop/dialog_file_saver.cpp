/*
 * Lets the user choose a target path in a non-blocking dialog, then writes the bytes there.
 * saveFile runs the two steps in order: choosePath suspends until the dialog ends, and
 * writeAtomically runs only when that gave a non-empty path. An empty result therefore means
 * nothing was written, while a failed write reaches the awaiting caller as a FileSaveError.
 */
#include "platform/desktop/dialog_file_saver.h"

#include "platform/desktop/dialog_end.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

QString startFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

} // namespace

QCoro::Task<std::optional<QString>> DialogFileSaver::saveFile(QWidget* parent, QString dialogTitle,
                                                              QString suggestedName, QByteArray bytes)
{
    const std::optional<QString> path = co_await choosePath(parent, dialogTitle, suggestedName);
    if (!path || path->isEmpty())
        co_return std::nullopt;
    writeAtomically(*path, bytes);
    co_return path;
}

QCoro::Task<std::optional<QString>> DialogFileSaver::choosePath(QWidget* parent, QString dialogTitle,
                                                                QString suggestedName)
{
    // A parent window that is destroyed during the wait takes the dialog with it, so the guarded
    // pointer is tested again after the co_await.
    QPointer<QFileDialog> dialog = new QFileDialog(parent, dialogTitle);
    dialog->setObjectName(QStringLiteral("exportSaveDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDirectory(startFolder());
    // For a suggested "report.pdf" the default suffix is "pdf", so a typed "march" comes back as
    // "march.pdf".
    const QString suffix = QFileInfo(suggestedName).suffix();
    if (!suffix.isEmpty())
        dialog->setDefaultSuffix(suffix);
    dialog->selectFile(suggestedName);
    dialog->open();
    const int result = co_await DialogEnd(dialog.data());
    std::optional<QString> path;
    if (dialog) {
        if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
            path = dialog->selectedFiles().constFirst();
        dialog->deleteLater();
    }
    co_return path;
}

void DialogFileSaver::writeAtomically(const QString& path, const QByteArray& bytes)
{
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir() || !folder.isWritable())
        throw FileSaveError(QStringLiteral("در پوشه «%1» نمی‌توان فایل نوشت؛ پوشه دیگری را انتخاب کنید")
                                .arg(QDir::toNativeSeparators(folder.absoluteFilePath()))
                                .toStdString());
    // The bytes go to a temporary file that commit() renames over the target, so an existing file
    // keeps its content if any of the three steps fails. A short write counts as a failure too.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileSaveError(QStringLiteral("ذخیره فایل ممکن نشد: %1").arg(file.errorString()).toStdString());
}
