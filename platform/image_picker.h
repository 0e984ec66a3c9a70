#pragma once

#include "platform/platform_export.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class QWidget;

// Lets the user choose one image file (on the desktop, an open-file dialog
// offering image files only).
class ZORVEL_PLATFORM_EXPORT ImagePicker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Completes with the chosen file's path, or nothing when the user cancelled.
    virtual QCoro::Task<std::optional<QString>> pickImage(QWidget* parent, QString dialogTitle) = 0;
};
