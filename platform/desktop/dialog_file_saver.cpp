#include "platform/desktop/dialog_file_saver.h"

#include <QCoroSignal>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

QCoro::Task<std::optional<QString>> DialogFileSaver::saveFile(QWidget* parent, QString dialogTitle,
                                                              QString suggestedName, QByteArray bytes)
{
    QPointer<QFileDialog> dialog = new QFileDialog(parent, dialogTitle);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog->selectFile(suggestedName);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QFileDialog::finished);
    if (result != QDialog::Accepted || !dialog || dialog->selectedFiles().isEmpty())
        co_return std::nullopt;
    const QString path = dialog->selectedFiles().constFirst();
    writeAtomically(path, bytes);
    co_return path;
}

void DialogFileSaver::writeAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileSaveError(QStringLiteral("ذخیره فایل ممکن نشد: %1").arg(file.errorString()).toStdString());
}
