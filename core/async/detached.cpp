/*
 * Lets a coroutine run with nobody awaiting it by wrapping it in a second one that logs any
 * escaping exception as a warning.
 */
#include "core/async/detached.h"

#include <QDebug>

#include <exception>

namespace {
QCoro::Task<void> guard(QCoro::Task<void> task, const char* what)
{
    try {
        co_await std::move(task);
    } catch (...) {
        qWarning().noquote() << what << "failed:" << currentExceptionText();
    }
}
} // namespace

void runDetached(QCoro::Task<void> task, const char* what)
{
    guard(std::move(task), what);
}

QString currentExceptionText()
{
    QString text;
    try {
        // Rethrowing recovers the exception's type; with none in flight, this call ends the
        // program.
        throw;
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("unknown error");
    }
    if (text.startsWith(QLatin1String("Exception: ")))
        text = text.mid(11);
    return text;
}
