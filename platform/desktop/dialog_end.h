#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <memory>

// Awaits the end of a dialog opened with open(); gives its result code. The
// dialog is the context of neither connection, so a dialog deleted right
// after it finished (or with the window under it) still resumes the waiter:
// awaiting `finished` with the dialog as context loses the queued resume when
// the dialog is deleted first.
class DialogEnd {
public:
    explicit DialogEnd(QDialog* dialog) : m_dialog(dialog) {}

    bool await_ready() const noexcept { return !m_dialog; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        auto state = m_state;
        state->handle = handle;
        // The relay outlives the awaiter until the event loop deletes it; the
        // first of the two signals resumes, the other finds the state done.
        auto* relay = new QObject;
        auto finish = [state, relay](int result) {
            if (state->done)
                return;
            state->done = true;
            state->result = result;
            relay->deleteLater();
            state->handle.resume();
        };
        QObject::connect(m_dialog.data(), &QDialog::finished, relay, finish, Qt::QueuedConnection);
        QObject::connect(m_dialog.data(), &QObject::destroyed, relay,
                         [finish] { finish(QDialog::Rejected); }, Qt::QueuedConnection);
    }
    int await_resume() const noexcept { return m_state->result; }

private:
    struct State {
        std::coroutine_handle<> handle;
        int result = QDialog::Rejected;
        bool done = false;
    };
    QPointer<QDialog> m_dialog;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
