#pragma once

#include "core/net/api_request.h"

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <utility>

class ApiClient;

// The header that carries a request's idempotency key.
inline constexpr char kIdempotencyHeader[] = "Idempotency-Key";
// The body field of the requests whose body carries the key as well.
inline constexpr char kIdempotencyField[] = "idempotency_key";

// A fresh key: 32 hexadecimal digits of a random UUID.
QByteArray newIdempotencyKey();

// The key of one press of a button that moves money or creates a record. It
// is made at the press's first send and sent again with every retry of that
// press, so that the server records the press once whatever the network did.
// The press ends (and the next send gets a new key) once the server answered
// (success or refusal) or the request changed (the user changed the form
// after a failure); a send that ended without an answer leaves the outcome
// unknown and keeps the key.
class PressKey {
public:
    PressKey() = default;
    // A key fixed for every send of this press, whatever the answers or the
    // values (a dialog whose one key stands for its whole opening).
    explicit PressKey(QByteArray fixedKey) : m_fixed(std::move(fixedKey)) {}

    // The key for sending `fingerprint` (what identifies the request: method,
    // path and body): the kept one when the last send of the same request
    // ended without an answer, else a new one.
    QByteArray keyFor(const QByteArray& fingerprint);
    // The key the last send used (empty before the first).
    QByteArray current() const { return m_key; }
    // After a send: whether the server answered (the key is dropped) or not
    // (the outcome is unknown; the key is kept for the retry).
    void settle(bool answered);
    // The last send ended without an answer: the server may have recorded it.
    bool outcomeUnknown() const { return m_unknown; }

private:
    QByteArray m_fixed;
    QByteArray m_key;
    QByteArray m_fingerprint;
    bool m_unknown = false;
};

// Where the key goes besides the header.
enum class KeyPlacement {
    header,        // the "Idempotency-Key" header
    headerAndBody, // also as "idempotency_key" in a JSON object body
};

// Sends `method path body` through `client` with the press's key (the stack
// never resends it on its own) and settles the press by the outcome:
// answered (any status) or unknown (a time-out or a lost connection).
// Throws what the client throws.
QCoro::Task<ApiResponse> sendKeyed(ApiClient& client, std::shared_ptr<PressKey> press, QByteArray method,
                                   QString path, ApiBody body, KeyPlacement placement = KeyPlacement::header,
                                   RequestOptions options = {});

// Runs `send` with the press's key for the request that `fingerprint`
// identifies, where another part of the program sends it (the key goes where
// that part puts it), and settles the press by the outcome as sendKeyed does.
QCoro::Task<void> sendWithKey(std::shared_ptr<PressKey> press, QByteArray fingerprint,
                              std::function<QCoro::Task<void>(QByteArray key)> send);

// Whether a failure leaves the outcome of a request unknown: the request may
// have reached the server though no answer came back.
bool isOutcomeUnknown(const std::exception_ptr& failure);
