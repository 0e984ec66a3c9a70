#pragma once

#include "shell/signin/signin_state.h"

#include <QCoro/QCoroTask>

#include <memory>

class AppContainer;
class SessionService;

// The outcome of the last resend of a code: loading while it runs, then data
// or an error with the text to show.
class ResendStateNotifier : public AsyncTextNotifier {
    Q_OBJECT
public:
    using AsyncTextNotifier::AsyncTextNotifier;
    using AsyncTextNotifier::setState;
};

// Exchanges a sign-in code and its phone for the session tokens, and sends
// the code again. The state is the verification's outcome only: data means
// that the server accepted the code and the session is stored. A resend
// reports in `resendState()` instead, so that a resend that ends while a
// verification runs is never taken for a verification.
class CodeVerifyNotifier : public AsyncTextNotifier {
    Q_OBJECT
public:
    explicit CodeVerifyNotifier(AppContainer& container, QObject* parent = nullptr);

    // Never fails itself.
    QCoro::Task<void> verify(QString code, QString phone);
    QCoro::Task<void> resend(QString phone);

    ResendStateNotifier* resendState() { return &m_resend; }

protected:
    // The variant's requests and the text of a code the server refused.
    virtual QCoro::Task<bool> sendVerification(std::shared_ptr<SessionService> session, QString phone,
                                               QString code) = 0;
    virtual QCoro::Task<void> sendAgain(std::shared_ptr<SessionService> session, QString phone) = 0;
    virtual QString refusedText() const = 0;

private:
    AppContainer& m_container;
    ResendStateNotifier m_resend;
};

// Login by code: verify-login-otp, resend through login-otp.
class LoginVerifyNotifier : public CodeVerifyNotifier {
    Q_OBJECT
public:
    using CodeVerifyNotifier::CodeVerifyNotifier;

protected:
    QCoro::Task<bool> sendVerification(std::shared_ptr<SessionService> session, QString phone,
                                       QString code) override;
    QCoro::Task<void> sendAgain(std::shared_ptr<SessionService> session, QString phone) override;
    QString refusedText() const override;
};

// Registration: verify-otp, resend through send-otp.
class RegisterVerifyNotifier : public CodeVerifyNotifier {
    Q_OBJECT
public:
    using CodeVerifyNotifier::CodeVerifyNotifier;

protected:
    QCoro::Task<bool> sendVerification(std::shared_ptr<SessionService> session, QString phone,
                                       QString code) override;
    QCoro::Task<void> sendAgain(std::shared_ptr<SessionService> session, QString phone) override;
    QString refusedText() const override;
};

extern const Provider<LoginVerifyNotifier> loginVerifyProvider;
extern const Provider<RegisterVerifyNotifier> registerVerifyProvider;
