/*
 * Exchanges JSON objects with a child process, one per line in each direction. call keeps its
 * Request in its own coroutine frame, and send queues a pointer to it in m_waiting and writes the
 * line. Answers are matched to requests by order alone, so each line read belongs to the front of
 * that queue. settle stores the answer and moves a suspended request to m_answered, which deliver
 * empties by resuming the coroutines. m_process names only the helper in current use; a retired
 * one may still be running as a child object.
 */
#include "platform/desktop/keyring_helper_client.h"

#include "platform/desktop/keyring_protocol.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>
#include <QProcess>

#include <utility>

namespace {

namespace P = KeyringProtocol;

KeyringHelperClient::Answer failed(QString why)
{
    KeyringHelperClient::Answer answer;
    answer.kind = KeyringHelperClient::Answer::Kind::Failed;
    answer.error = std::move(why);
    return answer;
}

// A missing or non-boolean flag reads as false, so an object with neither flag set becomes a
// failure. A failure without a text gets a default one, which keeps error non-empty for callers
// that test it.
KeyringHelperClient::Answer readAnswer(const QByteArray& line)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return failed(QStringLiteral("the keyring helper gave an unreadable answer"));
    const QJsonObject object = document.object();
    KeyringHelperClient::Answer answer;
    if (object.value(QLatin1String(P::ok)).toBool()) {
        answer.kind = KeyringHelperClient::Answer::Kind::Ok;
        answer.value = object.value(QLatin1String(P::value)).toString();
    } else if (object.value(QLatin1String(P::notFound)).toBool()) {
        answer.kind = KeyringHelperClient::Answer::Kind::NotFound;
    } else {
        answer = failed(object.value(QLatin1String(P::error)).toString());
        if (answer.error.isEmpty())
            answer.error = QStringLiteral("the keyring helper failed");
    }
    return answer;
}

const QString kClosed = QStringLiteral("the keyring store was closed");

} // namespace

// Waits for the request's answer; does not wait when it already has one.
class KeyringHelperClient::Awaiter {
public:
    explicit Awaiter(Request& request) : m_request(request) {}
    // A request that already has its answer must not suspend: settle queues only requests with a
    // handle, so nothing would resume it.
    bool await_ready() const noexcept { return m_request.answer.has_value(); }
    void await_suspend(std::coroutine_handle<> handle) noexcept { m_request.handle = handle; }
    Answer await_resume() { return std::move(*m_request.answer); }

private:
    Request& m_request;
};

KeyringHelperClient::KeyringHelperClient(QString program, int idleMs, QObject* parent)
    : QObject(parent), m_program(std::move(program))
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleMs);
    connect(&m_idle, &QTimer::timeout, this, &KeyringHelperClient::stopIdleHelper);
}

KeyringHelperClient::~KeyringHelperClient()
{
    close();
}

QString KeyringHelperClient::helperPath()
{
    const QString named = qEnvironmentVariable(P::helperVariable);
    if (!named.isEmpty())
        return named;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(P::helperName));
}

QCoro::Task<KeyringHelperClient::Answer> KeyringHelperClient::call(QJsonObject request)
{
    // The queues hold plain pointers to this object, which stay valid because the frame is
    // suspended until the answer is delivered.
    Request pending;
    // Compact JSON escapes line breaks inside strings, so the added one is the only one and marks
    // the end of the request.
    pending.line = QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n';
    send(pending);
    Answer answer = co_await Awaiter(pending);
    co_return answer;
}

void KeyringHelperClient::send(Request& request)
{
    if (m_closed) {
        request.answer = failed(kClosed);
        return;
    }
    // A timeout still pending from the last answer must not close the helper under this request.
    m_idle.stop();
    QString failure;
    if (!m_process && !start(failure)) {
        request.answer = failed(failure);
        return;
    }
    // The queue has to follow the order of the writes, as that is what pairs answers with
    // requests.
    m_waiting.push_back(&request);
    m_process->write(request.line);
}

bool KeyringHelperClient::start(QString& failure)
{
    // Only the helper at its fixed place, never one found on the PATH.
    const QFileInfo program(m_program);
    if (!program.isAbsolute() || !program.isFile() || !program.isExecutable()) {
        failure = QStringLiteral("the keyring helper was not found at ") + m_program;
        return false;
    }
    auto* process = new QProcess(this);
    process->setProgram(program.absoluteFilePath());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Each handler captures its own process, because a retired helper can still send signals after
    // m_process points to a newer one.
    connect(process, &QProcess::readyReadStandardOutput, this, [this, process] { readAnswers(process); });
    connect(process, &QProcess::finished, this,
            [this, process] { processEnded(process, QStringLiteral("the keyring helper ended before answering")); });
    // A failed start emits no finished(), so it needs its own way to processEnded. A crash emits
    // both signals and is left to the handler above.
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            processEnded(process, QStringLiteral("the keyring helper could not start: ") + process->errorString());
    });
    // Set before start(), which may report a failure from inside the call; processEnded then has
    // to recognise this process as the current one.
    m_process = process;
    process->start(QIODevice::ReadWrite);
    // m_process differs when processEnded already ran during start(). The request is not in
    // m_waiting yet, so its failure goes back through the string. A second deleteLater() on the
    // same object does no harm.
    if (m_process != process || process->state() == QProcess::NotRunning) {
        failure = QStringLiteral("the keyring helper could not start: ") + process->errorString();
        if (m_process == process)
            m_process = nullptr;
        process->deleteLater();
        return false;
    }
    return true;
}

void KeyringHelperClient::readAnswers(QProcess* process)
{
    // Output of a retired helper must not be taken as the answer to a request sent to its
    // successor.
    if (process != m_process)
        return;
    // A partly received line stays buffered until the rest of it arrives.
    while (process->canReadLine()) {
        const QByteArray line = process->readLine().trimmed();
        if (line.isEmpty() || m_waiting.empty())
            continue;
        Request* request = m_waiting.front();
        m_waiting.pop_front();
        settle(*request, readAnswer(line));
    }
    if (m_waiting.empty())
        m_idle.start();
}

void KeyringHelperClient::processEnded(QProcess* process, const QString& why)
{
    if (process == m_process) {
        readAnswers(process);   // what it said before it ended
        m_process = nullptr;
        // The readAnswers call above may have just started the timer.
        m_idle.stop();
        failWaiting(why);
    }
    process->deleteLater();
}

void KeyringHelperClient::stopIdleHelper()
{
    if (!m_process || !m_waiting.empty())
        return;
    // It ends once its input is closed; its end then only deletes it.
    std::exchange(m_process, nullptr)->closeWriteChannel();
}

void KeyringHelperClient::settle(Request& request, Answer answer)
{
    request.answer = std::move(answer);
    // A request not yet waiting finds its answer when it starts to wait.
    if (request.handle) {
        m_answered.push_back(&request);
        scheduleDelivery();
    }
}

void KeyringHelperClient::failWaiting(const QString& why)
{
    for (Request* request : std::exchange(m_waiting, {}))
        settle(*request, failed(why));
}

void KeyringHelperClient::scheduleDelivery()
{
    // Answers settled before the queued call runs share it: three lines read in one pass cause one
    // deliver(), which resumes three coroutines.
    if (!std::exchange(m_deliveryScheduled, true))
        QMetaObject::invokeMethod(this, [this] { deliver(); }, Qt::QueuedConnection);
}

void KeyringHelperClient::deliver()
{
    m_deliveryScheduled = false;
    // If a resumed coroutine deletes the client, the destructor's own deliver() resumes the rest,
    // and this loop must then stop without touching a member.
    const QPointer<KeyringHelperClient> self(this);
    while (self && !m_answered.empty()) {
        Request* request = m_answered.front();
        // Taken off before resuming, because the Request lives in the frame that resuming may end,
        // and a nested deliver() must not find it again.
        m_answered.pop_front();
        request->handle.resume();   // may delete this client
    }
}

void KeyringHelperClient::close()
{
    // Set first, so that a coroutine resumed below that sends another request gets a failure and
    // starts no new helper.
    m_closed = true;
    m_idle.stop();
    m_process = nullptr;
    // Looking through the children also finds helpers that the idle timer retired but that have
    // not ended yet.
    const QList<QProcess*> processes = findChildren<QProcess*>(Qt::FindDirectChildrenOnly);
    for (QProcess* process : processes) {
        // Without this, waitForFinished could run processEnded for a process that this loop
        // deletes itself.
        disconnect(process, nullptr, this, nullptr);
        // A job it is running is let finish; one that does not end is killed.
        process->closeWriteChannel();
        // Blocks the calling thread for up to 500 ms, plus up to 1000 ms after a kill, for each
        // process.
        if (process->state() != QProcess::NotRunning && !process->waitForFinished(500)) {
            process->kill();
            process->waitForFinished(1000);
        }
        delete process;
    }
    failWaiting(kClosed);
    // Called directly because a queued call would be dropped when the destructor finishes, leaving
    // the coroutines suspended.
    deliver();
}
