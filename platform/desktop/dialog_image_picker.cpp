/*
 * Shows a non-blocking open-file dialog for one existing image and returns its path once the
 * dialog ends, or nothing when it was cancelled or destroyed meanwhile.
 */
#include "platform/desktop/dialog_image_picker.h"

#include "platform/desktop/dialog_end.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

QString DialogImagePicker::imageFilter()
{
    // Both cases are listed so that "PHOTO.JPG" also matches where the dialog compares names
    // case-sensitively.
    return QStringLiteral("تصویر (*.png *.jpg *.jpeg *.bmp *.gif *.webp *.PNG *.JPG *.JPEG *.BMP *.GIF *.WEBP)");
}

QCoro::Task<std::optional<QString>> DialogImagePicker::pickImage(QWidget* parent, QString dialogTitle)
{
    QPointer<QFileDialog> dialog = new QFileDialog(parent, dialogTitle);
    dialog->setObjectName(QStringLiteral("imagePickDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(imageFilter());
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    dialog->setDirectory(!pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath());
    dialog->open();
    const int result = co_await DialogEnd(dialog.data());
    std::optional<QString> path;
    // Null when the dialog was deleted during the wait; one that survived is released here, after
    // its selection has been read.
    if (dialog) {
        if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
            path = dialog->selectedFiles().constFirst();
        dialog->deleteLater();
    }
    co_return path;
}
