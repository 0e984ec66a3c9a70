#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <coroutine>
#include <deque>
#include <optional>

class QProcess;

// The keyring helper program (zorvel-keyring, keyring_protocol.h) as seen
// from the program: started on the first request, kept while requests come,
// and its input closed after `idleMs` without one (so it ends); the next
// request starts it again. Requests are answered in order.
//
// A request fails (an answer with `error` set) when the helper is missing,
// cannot start or ends before answering, and when the client goes: no
// request waits for good. Answers are handed to the waiting coroutines from
// the event loop, never from inside the helper process's own signals, so a
// caller may delete the client as soon as its answer arrives.
class KeyringHelperClient : public QObject {
    Q_OBJECT
public:
    struct Answer {
        enum class Kind { Ok, NotFound, Failed };
        Kind kind = Kind::Failed;
        QString value;   // the value a read found
        QString error;   // why it failed; never contains a value
    };

    // `program`: the helper's full path (helperPath()).
    explicit KeyringHelperClient(QString program, int idleMs = 2000, QObject* parent = nullptr);
    // Ends what still waits (failed, "closed") and ends the helper.
    ~KeyringHelperClient() override;

    // One request (keyring_protocol.h). Fails at once when the helper is missing.
    QCoro::Task<Answer> call(QJsonObject request);

    // Ends every waiting request (failed, "closed"), now, and the helper with
    // them; later requests fail at once.
    void close();

    // The helper beside the running program, or the one named by the
    // environment variable KeyringProtocol::helperVariable (tests). Never
    // looked up on the PATH.
    static QString helperPath();

private:
    struct Request {
        QByteArray line;
        std::coroutine_handle<> handle;   // set once the caller waits
        std::optional<Answer> answer;
    };
    class Awaiter;

    void send(Request& request);
    bool start(QString& failure);
    void readAnswers(QProcess* process);
    void processEnded(QProcess* process, const QString& why);
    void stopIdleHelper();
    // Gives `answer` to the oldest waiting request.
    void settle(Request& request, Answer answer);
    void failWaiting(const QString& why);
    void scheduleDelivery();
    void deliver();

    QString m_program;
    QProcess* m_process = nullptr;   // the helper the next request goes to
    std::deque<Request*> m_waiting;  // sent to m_process, in order
    std::deque<Request*> m_answered; // to be resumed from the event loop
    bool m_deliveryScheduled = false;
    bool m_closed = false;
    QTimer m_idle;
};
