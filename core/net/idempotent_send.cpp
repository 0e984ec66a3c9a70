/*
 * Picks the idempotency key for a send and records whether a retry may reuse it. Both senders run
 * the same round: keyFor gives the key, the request goes out, and settle stores whether the
 * outcome is known, which the next keyFor reads. Failures are rethrown to the caller.
 */
#include "core/net/idempotent_send.h"

#include "core/net/api_client.h"
#include "core/net/api_error.h"

#include <QUuid>

QByteArray newIdempotencyKey()
{
    return QUuid::createUuid().toByteArray(QUuid::Id128);
}

QByteArray PressKey::keyFor(const QByteArray& fingerprint)
{
    // After a time-out the same fingerprint gets the same key, while an edited form gets a new
    // one; a fixed key overrides both.
    if (!m_fixed.isEmpty())
        m_key = m_fixed;
    else if (m_key.isEmpty() || !m_unknown || fingerprint != m_fingerprint)
        m_key = newIdempotencyKey();
    m_fingerprint = fingerprint;
    return m_key;
}

void PressKey::settle(bool answered)
{
    m_unknown = !answered;
}

bool isOutcomeUnknown(const std::exception_ptr& failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const ApiError& error) {
        // The status is not consulted: AuthInterceptor's made-up 401 or 503 counts as unanswered
        // and keeps the key.
        return !error.serverAnswered();
    } catch (...) {
    }
    return false;
}

QCoro::Task<ApiResponse> sendKeyed(ApiClient& client, std::shared_ptr<PressKey> press, QByteArray method,
                                   QString path, ApiBody body, KeyPlacement placement, RequestOptions options)
{
    // Taken before the key joins the body, so that keyFor compares the request itself.
    const QByteArray fingerprint = method + ' ' + path.toUtf8() + '\n' + body.encode().bytes;
    const QByteArray key = press->keyFor(fingerprint);
    if (placement == KeyPlacement::headerAndBody)
        body = body.withField(QString::fromLatin1(kIdempotencyField), QString::fromLatin1(key));
    options.idempotencyKey = key;
    try {
        ApiResponse response = co_await client.request(method, path, body, {}, options);
        press->settle(true);
        co_return response;
    } catch (...) {
        press->settle(!isOutcomeUnknown(std::current_exception()));
        throw;
    }
}

QCoro::Task<void> sendWithKey(std::shared_ptr<PressKey> press, QByteArray fingerprint,
                              std::function<QCoro::Task<void>(QByteArray key)> send)
{
    const QByteArray key = press->keyFor(fingerprint);
    try {
        co_await send(key);
        press->settle(true);
    } catch (...) {
        press->settle(!isOutcomeUnknown(std::current_exception()));
        throw;
    }
}
