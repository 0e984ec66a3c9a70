/*
 * Runs the code check and the resend as coroutines and publishes their outcomes as states instead
 * of returning them. The base class holds the common flow, and the two variants supply the session
 * calls and the refusal text. Verification and resend write to separate notifiers, so they can
 * overlap without mixing their results.
 */
#include "shell/signin/code_verify_notifier.h"

#include "core/async/detached.h"
#include "core/i18n/language_notifier.h"
#include "core/net/session_service.h"
#include "core/session/current_user.h"
#include "shell/signin/code_validation.h"
#include "shell/signin/signin_answer.h"
#include "shell/signin/signin_texts.h"
#include "core/state/app_container.h"

#include <QPointer>

// Each variant has its own provider, so login and registration never share a verification state.
const Provider<LoginVerifyNotifier> loginVerifyProvider{
    [](AppContainer& c) { return makeShared<LoginVerifyNotifier>(c); }};
const Provider<RegisterVerifyNotifier> registerVerifyProvider{
    [](AppContainer& c) { return makeShared<RegisterVerifyNotifier>(c); }};

CodeVerifyNotifier::CodeVerifyNotifier(AppContainer& container, QObject* parent)
    : AsyncTextNotifier(parent), m_container(container)
{
}

// The arguments are taken by value because the coroutine outlives the caller's expression and
// still needs them after it suspends.
QCoro::Task<void> CodeVerifyNotifier::verify(QString code, QString phone)
{
    const QPointer<CodeVerifyNotifier> self(this);
    // Set before the local check too, so that a rejected code also passes through loading and the
    // same error twice in a row is still a change of state.
    setState(AsyncText::loading());
    const QString language =
        m_container.read(selectedLanguageProvider).state().value_or(QStringLiteral("fa"));
    if (const auto message = validateCode(code, language)) {
        setState(AsyncText::error(*message));
        co_return;
    }
    const auto session = m_container.get(sessionServiceProvider);
    try {
        const bool ok = co_await sendVerification(session, phone, code);
        // The notifier may be destroyed while the request runs; no member may be touched after the
        // wait until this is checked.
        if (!self)
            co_return;
        if (ok) {
            // A new session: the user's profile and permissions are fetched again.
            m_container.invalidate(currentUserProvider);
            // Comes after the invalidation, because listeners leave the page on this state and the
            // next page must not read the previous user's data.
            setState(AsyncText::data(QString()));
        } else {
            setState(AsyncText::error(refusedText()));
        }
    } catch (...) {
        if (self)
            self->setState(AsyncText::error(SigninAnswer::unexpectedErrorText(), std::current_exception()));
    }
}

QCoro::Task<void> CodeVerifyNotifier::resend(QString phone)
{
    const QPointer<CodeVerifyNotifier> self(this);
    m_resend.setState(AsyncText::loading());
    const auto session = m_container.get(sessionServiceProvider);
    // Success is assumed and replaced only if the request throws, as `sendAgain` returns no result
    // to test.
    AsyncText outcome = AsyncText::data(QString());
    try {
        co_await sendAgain(session, phone);
    } catch (...) {
        outcome = AsyncText::error(SigninTexts::resendFailed + currentExceptionText(),
                                   std::current_exception());
    }
    if (self)
        self->m_resend.setState(outcome);
}

QCoro::Task<bool> LoginVerifyNotifier::sendVerification(std::shared_ptr<SessionService> session, QString phone,
                                                        QString code)
{
    // The session is passed as a shared pointer, so this coroutine keeps it alive until the answer
    // is in.
    co_return co_await session->verifyLoginOtp(phone, code);
}

QCoro::Task<void> LoginVerifyNotifier::sendAgain(std::shared_ptr<SessionService> session, QString phone)
{
    co_await session->loginOtp(phone);
}

QString LoginVerifyNotifier::refusedText() const
{
    return SigninTexts::loginCodeRefused;
}

QCoro::Task<bool> RegisterVerifyNotifier::sendVerification(std::shared_ptr<SessionService> session, QString phone,
                                                           QString code)
{
    co_return co_await session->verifyOtp(phone, code);
}

QCoro::Task<void> RegisterVerifyNotifier::sendAgain(std::shared_ptr<SessionService> session, QString phone)
{
    co_await session->sendOtp(phone);
}

QString RegisterVerifyNotifier::refusedText() const
{
    return SigninTexts::registerCodeRefused;
}
