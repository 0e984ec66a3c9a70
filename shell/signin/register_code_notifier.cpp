/*
 * Requests a registration code through the session service and reports by state alone: loading
 * first, then empty data for a confirmed answer or an error with its text. The service and the
 * outcome are locals, so the wait does not depend on the notifier's members.
 */
#include "shell/signin/register_code_notifier.h"

#include "core/net/session_service.h"
#include "shell/signin/signin_answer.h"
#include "shell/signin/signin_texts.h"
#include "core/state/app_container.h"

#include <QPointer>

const Provider<RegisterCodeNotifier> registerCodeProvider{
    [](AppContainer& c) { return makeShared<RegisterCodeNotifier>(c); }};

RegisterCodeNotifier::RegisterCodeNotifier(AppContainer& container, QObject* parent)
    : AsyncTextNotifier(parent), m_container(container)
{
}

QCoro::Task<void> RegisterCodeNotifier::requestCode(QString phone)
{
    const QPointer<RegisterCodeNotifier> self(this);
    setState(AsyncText::loading());
    const auto session = m_container.get(sessionServiceProvider);
    AsyncText outcome = AsyncText::loading();
    try {
        const ApiResponse response = co_await session->sendOtp(phone);
        outcome = SigninAnswer::isConfirmed(response)
            ? AsyncText::data(QString())
            : AsyncText::error(SigninAnswer::messageOr(response.body, SigninTexts::registerFailed));
    } catch (...) {
        outcome = AsyncText::error(SigninAnswer::unexpectedErrorText(), std::current_exception());
    }
    // The notifier may have been destroyed during the wait; the outcome is then dropped.
    if (self)
        self->setState(outcome);
}
