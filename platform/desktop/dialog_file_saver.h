#pragma once

#include "platform/file_saver.h"

// The desktop's save-file dialog; the bytes are written atomically.
class ZORVEL_PLATFORM_EXPORT DialogFileSaver : public FileSaver {
    Q_OBJECT
public:
    using FileSaver::FileSaver;

    QCoro::Task<std::optional<QString>> saveFile(QWidget* parent, QString dialogTitle, QString suggestedName,
                                                 QByteArray bytes) override;

    // Writes bytes to path through a temporary file; throws FileSaveError
    // with a text for the user (a folder that cannot be written says so).
    static void writeAtomically(const QString& path, const QByteArray& bytes);

protected:
    // Asks where to save: the chosen path, or nothing when the user cancelled
    // or the dialog went away with the window under it. A name without a
    // suffix takes the suggested name's suffix.
    virtual QCoro::Task<std::optional<QString>> choosePath(QWidget* parent, QString dialogTitle,
                                                           QString suggestedName);
};
