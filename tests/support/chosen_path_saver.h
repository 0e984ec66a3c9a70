#pragma once

#include "platform/desktop/dialog_file_saver.h"

#include <QString>

#include <optional>

// The desktop saver with the save dialog's answer given by the test (none:
// the user cancelled); it keeps the file name the program suggested.
class ChosenPathSaver : public DialogFileSaver {
public:
    std::optional<QString> answer;
    QString lastSuggested;

protected:
    QCoro::Task<std::optional<QString>> choosePath(QWidget*, QString, QString suggestedName) override
    {
        lastSuggested = suggestedName;
        co_return answer;
    }
};
