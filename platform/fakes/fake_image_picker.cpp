/*
 * Records each pick, then answers from the scripted fields; a held pick reads them only after its
 * release.
 */
#include "platform/fakes/fake_image_picker.h"

#include <QCoro/QCoroSignal>

QCoro::Task<std::optional<QString>> FakeImagePicker::pickImage(QWidget*, QString dialogTitle)
{
    ++calls;
    lastTitle = dialogTitle;
    if (hold)
        co_await qCoro(this, &FakeImagePicker::released);
    if (fail)
        throw std::runtime_error("the picker failed");
    std::optional<QString> result = answer;
    co_return result;
}
