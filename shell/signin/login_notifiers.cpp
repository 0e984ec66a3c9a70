/*
 * Two sign-in requests with the same course: publish loading, await the session service, turn the
 * answer or the exception into one outcome, and publish that if the notifier still exists. The
 * screens watch the state and do the navigating, so the coroutines return nothing. The service is
 * held in a local for the whole wait, since members cannot be relied on after it.
 */
#include "shell/signin/login_notifiers.h"

#include "core/net/session_service.h"
#include "core/session/current_user.h"
#include "shell/signin/signin_answer.h"
#include "shell/signin/signin_texts.h"
#include "core/state/app_container.h"

#include <QPointer>

const Provider<OtpLoginNotifier> otpLoginProvider{[](AppContainer& c) { return makeShared<OtpLoginNotifier>(c); }};
const Provider<PasswordLoginNotifier> passwordLoginProvider{
    [](AppContainer& c) { return makeShared<PasswordLoginNotifier>(c); }};

OtpLoginNotifier::OtpLoginNotifier(AppContainer& container, QObject* parent)
    : AsyncTextNotifier(parent), m_container(container)
{
}

QCoro::Task<void> OtpLoginNotifier::requestLoginCode(QString phone)
{
    const QPointer<OtpLoginNotifier> self(this);
    setState(AsyncText::loading());
    const auto session = m_container.get(sessionServiceProvider);
    AsyncText outcome = AsyncText::loading();
    try {
        const ApiResponse response = co_await session->loginOtp(phone);
        outcome = SigninAnswer::isConfirmed(response)
            ? AsyncText::data(SigninTexts::loginCodeSent)
            : AsyncText::error(SigninAnswer::messageOr(response.body, SigninTexts::otpLoginFailed));
    } catch (...) {
        // Every exception shows the same text here; the exception itself travels along in the
        // state.
        outcome = AsyncText::error(SigninAnswer::unexpectedErrorText(), std::current_exception());
    }
    if (self)
        self->setState(outcome);
}

PasswordLoginNotifier::PasswordLoginNotifier(AppContainer& container, QObject* parent)
    : AsyncTextNotifier(parent), m_container(container)
{
}

QCoro::Task<void> PasswordLoginNotifier::login(QString phone, QString password)
{
    const QPointer<PasswordLoginNotifier> self(this);
    setState(AsyncText::loading());
    const auto session = m_container.get(sessionServiceProvider);
    AsyncText outcome = AsyncText::loading();
    try {
        const bool ok = co_await session->loginWithPassword(phone, password);
        // The current user is invalidated before the success is published, so that what opens on
        // success reads a new one. self is tested first because m_container is a member.
        if (ok && self)
            m_container.invalidate(currentUserProvider);
        outcome = ok ? AsyncText::data(SigninTexts::passwordLoginSucceeded)
                     : AsyncText::error(SigninTexts::passwordLoginRefused);
    } catch (...) {
        outcome = AsyncText::error(SigninAnswer::unexpectedErrorText(), std::current_exception());
    }
    if (self)
        self->setState(outcome);
}
