#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

// Runs a task without awaiting it. A failure that escapes the task is logged
// with `what` (a "[Class] method" label) instead of vanishing.
void runDetached(QCoro::Task<void> task, const char* what);

// The text of the exception in flight (inside a catch block), with a leading
// "Exception: " removed.
QString currentExceptionText();
