#pragma once

#include "platform/platform_export.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>
#include <stdexcept>

class QWidget;

// Failure to write a chosen file; what() is a text for the user.
class ZORVEL_PLATFORM_EXPORT FileSaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Asks the user where to save and writes the given bytes there.
class ZORVEL_PLATFORM_EXPORT FileSaver : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Completes with the written path, or nothing when the user cancelled.
    // Throws FileSaveError when the file cannot be written.
    virtual QCoro::Task<std::optional<QString>> saveFile(QWidget* parent, QString dialogTitle, QString suggestedName,
                                                         QByteArray bytes) = 0;
};
