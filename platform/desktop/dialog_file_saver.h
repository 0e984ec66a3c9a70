#pragma once

#include "platform/file_saver.h"

// The desktop's save-file dialog; the bytes are written atomically.
class ZORVEL_PLATFORM_EXPORT DialogFileSaver : public FileSaver {
    Q_OBJECT
public:
    using FileSaver::FileSaver;

    QCoro::Task<std::optional<QString>> saveFile(QWidget* parent, QString dialogTitle, QString suggestedName,
                                                 QByteArray bytes) override;

    // Writes bytes to path through a temporary file; throws FileSaveError.
    static void writeAtomically(const QString& path, const QByteArray& bytes);
};
