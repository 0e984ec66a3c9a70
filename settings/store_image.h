#pragma once

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class ImagePicker;
class QWidget;

// Files larger than this many bytes are stored re-encoded (exactly this many
// are kept as they are).
inline constexpr qsizetype kStoreImageByteLimit = 153600;
// The width and JPEG quality of a re-encoded store image.
inline constexpr int kStoreImageWidth = 200;
inline constexpr int kStoreImageQuality = 60;

// The bytes a store image is kept as: the file's own bytes up to the limit;
// above it, the image turned upright by its orientation mark, scaled to 200
// pixels wide (the height in proportion, rounded) and written as JPEG of
// quality 60. A file over the limit that cannot be decoded keeps its bytes.
QByteArray storeImageBytes(const QByteArray& fileBytes);

// Asks `picker` for an image file and gives its stored form in Base64, or
// nothing when the user cancelled. Throws std::runtime_error when the file
// cannot be read; a failure of the picker passes through.
QCoro::Task<std::optional<QString>> pickStoreImage(ImagePicker& picker, QWidget* parent);
