#include "platform/fakes/fake_file_saver.h"

QCoro::Task<std::optional<QString>> FakeFileSaver::saveFile(QWidget*, QString dialogTitle, QString suggestedName,
                                                            QByteArray bytes)
{
    ++calls;
    lastTitle = dialogTitle;
    lastName = suggestedName;
    lastBytes = bytes;
    if (fail)
        throw FileSaveError("disk full");
    co_return answer;
}
