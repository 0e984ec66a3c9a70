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
    // Copied first: a member named in co_return would be moved out.
    std::optional<QString> result = answer;
    co_return result;
}
