#pragma once

#include "platform/image_picker.h"

#include <stdexcept>

// Answers with a scripted path, a cancel or a failure. With `hold` set, a
// pick waits until release() (a dialog that stays open).
class FakeImagePicker : public ImagePicker {
    Q_OBJECT
public:
    using ImagePicker::ImagePicker;

    QCoro::Task<std::optional<QString>> pickImage(QWidget* parent, QString dialogTitle) override;
    // Ends the waiting picks.
    void release() { Q_EMIT released(); }

    std::optional<QString> answer;   // nullopt = the user cancels
    bool fail = false;
    bool hold = false;
    QString lastTitle;
    int calls = 0;

Q_SIGNALS:
    void released();
};
