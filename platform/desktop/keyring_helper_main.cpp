// zorvel-keyring: runs the program's keyring jobs (QtKeychain) in a process
// of its own, so that the keyring client's libraries (libsecret, GLib, GIO,
// libgcrypt and theirs) are never mapped into the program. The program
// starts it when it needs the keyring and closes its input once idle
// (keyring_protocol.h says what travels over the pipe).
//
// Requests are read on a thread of their own (a blocking read of standard
// input works the same on every system) and run one at a time, in order, on
// the main thread, where QtKeychain's jobs need their event loop. Nothing is
// ever written to standard output but answers, and no value to a log.

#include "platform/desktop/keyring_protocol.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <cstdio>
#include <deque>
#include <iostream>
#include <string>

namespace {

namespace P = KeyringProtocol;

void answer(const QJsonObject& object)
{
    const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fflush(stdout);
}

void answerError(const QString& why)
{
    answer(QJsonObject{{QLatin1String(P::error), why}});
}

class Runner {
public:
    void take(QByteArray line)
    {
        m_queue.push_back(std::move(line));
        next();
    }
    void inputEnded()
    {
        m_inputEnded = true;
        next();
    }

private:
    void next()
    {
        if (m_busy)
            return;
        if (m_queue.empty()) {
            if (m_inputEnded)
                QCoreApplication::quit();
            return;
        }
        const QByteArray line = m_queue.front();
        m_queue.pop_front();
        const QJsonObject request = QJsonDocument::fromJson(line).object();
        const QString op = request.value(QLatin1String(P::op)).toString();
        const QString service = request.value(QLatin1String(P::service)).toString();
        const QString key = request.value(QLatin1String(P::key)).toString();
        QKeychain::Job* job = nullptr;
        if (op == QLatin1String(P::opRead)) {
            job = new QKeychain::ReadPasswordJob(service);
        } else if (op == QLatin1String(P::opWrite)) {
            auto* write = new QKeychain::WritePasswordJob(service);
            write->setTextData(request.value(QLatin1String(P::value)).toString());
            job = write;
        } else if (op == QLatin1String(P::opDelete)) {
            job = new QKeychain::DeletePasswordJob(service);
        }
        if (!job || service.isEmpty() || key.isEmpty()) {
            delete job;
            answerError(QStringLiteral("unreadable request"));
            next();
            return;
        }
        job->setAutoDelete(false);
        job->setInsecureFallback(false);
        job->setKey(key);
        m_busy = true;
        QObject::connect(job, &QKeychain::Job::finished, job, [this, job] {
            finish(job);
            // Deleted once finished, never while its own signal is delivered.
            job->deleteLater();
            m_busy = false;
            next();
        });
        job->start();
    }

    static void finish(QKeychain::Job* job)
    {
        switch (job->error()) {
        case QKeychain::NoError: {
            QJsonObject done{{QLatin1String(P::ok), true}};
            if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job))
                done.insert(QLatin1String(P::value), read->textData());
            answer(done);
            break;
        }
        case QKeychain::EntryNotFound:
            answer(QJsonObject{{QLatin1String(P::notFound), true}});
            break;
        default:
            answerError(job->errorString());
            break;
        }
    }

    std::deque<QByteArray> m_queue;
    bool m_busy = false;
    bool m_inputEnded = false;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Runner runner;
    QObject target;   // the main thread's side of the reader's queued calls
    QThread* reader = QThread::create([&target, &runner] {
        std::string line;
        while (std::getline(std::cin, line)) {
            QByteArray request = QByteArray::fromStdString(line).trimmed();
            if (request.isEmpty())
                continue;
            QMetaObject::invokeMethod(
                &target, [&runner, request] { runner.take(request); }, Qt::QueuedConnection);
        }
        QMetaObject::invokeMethod(&target, [&runner] { runner.inputEnded(); }, Qt::QueuedConnection);
    });
    reader->start();
    const int status = app.exec();
    reader->wait();
    delete reader;
    return status;
}
