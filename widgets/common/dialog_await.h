#pragma once

#include <QDialog>
#include <QMetaObject>
#include <QPointer>

#include <coroutine>
#include <optional>

// Awaits the end of a dialog opened with open(): its result code, or none
// when the dialog was destroyed before it finished (its window closed with
// the screen under it). Unlike awaiting the `finished` signal alone, a
// destroyed dialog never leaves the awaiting coroutine suspended for good.
class DialogFinished {
public:
    explicit DialogFinished(QDialog* dialog) : m_dialog(dialog) {}

    bool await_ready() const noexcept { return !m_dialog; }
    void await_suspend(std::coroutine_handle<> handle);
    std::optional<int> await_resume() const noexcept { return m_result; }

private:
    void finish(std::optional<int> result, bool later);

    QPointer<QDialog> m_dialog;
    std::coroutine_handle<> m_handle;
    QMetaObject::Connection m_finished;
    QMetaObject::Connection m_destroyed;
    std::optional<int> m_result;
};

inline DialogFinished dialogFinished(QDialog* dialog)
{
    return DialogFinished(dialog);
}
