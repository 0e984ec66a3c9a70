#include "widgets/common/dialog_await.h"

#include <QCoreApplication>

void DialogFinished::await_suspend(std::coroutine_handle<> handle)
{
    m_handle = handle;
    QDialog* dialog = m_dialog.data();
    m_finished = QObject::connect(dialog, &QDialog::finished, [this](int result) { finish(result, false); });
    // A destroyed dialog resumes the waiter from the event loop, not from
    // inside the destructor that is running.
    m_destroyed = QObject::connect(dialog, &QObject::destroyed, [this] { finish(std::nullopt, true); });
}

void DialogFinished::finish(std::optional<int> result, bool later)
{
    QObject::disconnect(m_finished);
    QObject::disconnect(m_destroyed);
    m_result = result;
    const std::coroutine_handle<> handle = m_handle;
    if (later)
        QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    else
        handle.resume();
}
