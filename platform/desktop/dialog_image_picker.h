#pragma once

#include "platform/image_picker.h"

// The desktop's open-file dialog, showing image files (PNG, JPEG, BMP, GIF,
// WebP) and starting in the pictures folder.
class ZORVEL_PLATFORM_EXPORT DialogImagePicker : public ImagePicker {
    Q_OBJECT
public:
    using ImagePicker::ImagePicker;

    QCoro::Task<std::optional<QString>> pickImage(QWidget* parent, QString dialogTitle) override;

    // The dialog's file filter.
    static QString imageFilter();
};
