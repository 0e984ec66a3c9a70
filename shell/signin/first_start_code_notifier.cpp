/*
 * Runs the code request of the first-start registration page as a coroutine whose result is the
 * notifier's own state. requestCode publishes loading, posts phone and language as JSON, and
 * publishes one outcome at the end: empty data for a confirmed answer, or an error with its text.
 * The page reads that state and opens the code page itself.
 */
#include "shell/signin/first_start_code_notifier.h"

#include "core/net/api_client.h"
#include "core/net/api_error.h"
#include "shell/signin/signin_answer.h"
#include "shell/signin/signin_texts.h"
#include "core/state/app_container.h"

#include <QPointer>

const Provider<FirstStartCodeNotifier> firstStartCodeProvider{
    [](AppContainer& c) { return makeShared<FirstStartCodeNotifier>(c.get(apiClientProvider)); }};

JsonFields SendCodeRequest::toJson() const
{
    return {{QStringLiteral("phone"), phone}, {QStringLiteral("language"), language}};
}

FirstStartCodeNotifier::FirstStartCodeNotifier(std::shared_ptr<ApiClient> client, QObject* parent)
    : AsyncTextNotifier(parent), m_client(std::move(client))
{
}

QCoro::Task<void> FirstStartCodeNotifier::requestCode(QString phone, QString language)
{
    const QPointer<FirstStartCodeNotifier> self(this);
    // This copy keeps the client alive across the co_await even if the notifier is gone by then.
    const auto client = m_client;
    setState(AsyncText::loading());
    AsyncText outcome = AsyncText::loading();
    try {
        // Built before the co_await: g++ 12 destroys a temporary aggregate of a
        // co_await expression twice.
        const JsonFields body = SendCodeRequest{phone, language}.toJson();
        const ApiResponse response = co_await client->post(QStringLiteral("/auth/send-otp"), body);
        outcome = SigninAnswer::isConfirmed(response)
            ? AsyncText::data(QString())
            : AsyncText::error(SigninAnswer::messageOr(response.body, SigninTexts::registerFailed));
    } catch (const ApiError& error) {
        outcome = AsyncText::error(SigninAnswer::messageOr(error.responseBody(), SigninTexts::connectionFailed),
                                   std::current_exception());
    } catch (...) {
        outcome = AsyncText::error(SigninAnswer::unexpectedErrorText(), std::current_exception());
    }
    // The notifier may have been replaced and destroyed during the request; the outcome is then
    // dropped.
    if (self)
        self->setState(outcome);
}
