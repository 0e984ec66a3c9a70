#pragma once

#include "platform/file_saver.h"

// Records what would be saved; answers with a scripted path, a cancel or a failure.
class FakeFileSaver : public FileSaver {
    Q_OBJECT
public:
    using FileSaver::FileSaver;

    QCoro::Task<std::optional<QString>> saveFile(QWidget* parent, QString dialogTitle, QString suggestedName,
                                                 QByteArray bytes) override;

    std::optional<QString> answer = QStringLiteral("/tmp/saved");   // nullopt = the user cancels
    bool fail = false;
    QString lastTitle;
    QString lastName;
    QByteArray lastBytes;
    int calls = 0;
};
