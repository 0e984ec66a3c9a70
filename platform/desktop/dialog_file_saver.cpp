#include "platform/desktop/dialog_file_saver.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

#include <coroutine>
#include <memory>

namespace {

// Awaits the end of a dialog opened with open(). The dialog is the context of
// neither connection, so a dialog deleted right after it finished (or with the
// window under it) still resumes the waiter: awaiting `finished` with the
// dialog as context loses the queued resume when the dialog is deleted first.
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

QString startFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

} // namespace

QCoro::Task<std::optional<QString>> DialogFileSaver::saveFile(QWidget* parent, QString dialogTitle,
                                                              QString suggestedName, QByteArray bytes)
{
    const std::optional<QString> path = co_await choosePath(parent, dialogTitle, suggestedName);
    if (!path || path->isEmpty())
        co_return std::nullopt;
    writeAtomically(*path, bytes);
    co_return path;
}

QCoro::Task<std::optional<QString>> DialogFileSaver::choosePath(QWidget* parent, QString dialogTitle,
                                                                QString suggestedName)
{
    QPointer<QFileDialog> dialog = new QFileDialog(parent, dialogTitle);
    dialog->setObjectName(QStringLiteral("exportSaveDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDirectory(startFolder());
    const QString suffix = QFileInfo(suggestedName).suffix();
    if (!suffix.isEmpty())
        dialog->setDefaultSuffix(suffix);
    dialog->selectFile(suggestedName);
    dialog->open();
    const int result = co_await DialogEnd(dialog.data());
    std::optional<QString> path;
    if (dialog) {
        if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
            path = dialog->selectedFiles().constFirst();
        dialog->deleteLater();
    }
    co_return path;
}

void DialogFileSaver::writeAtomically(const QString& path, const QByteArray& bytes)
{
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir() || !folder.isWritable())
        throw FileSaveError(QStringLiteral("در پوشه «%1» نمی‌توان فایل نوشت؛ پوشه دیگری را انتخاب کنید")
                                .arg(QDir::toNativeSeparators(folder.absoluteFilePath()))
                                .toStdString());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileSaveError(QStringLiteral("ذخیره فایل ممکن نشد: %1").arg(file.errorString()).toStdString());
}
