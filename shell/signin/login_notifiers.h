#pragma once

#include "shell/signin/signin_state.h"

#include <QCoro/QCoroTask>

class AppContainer;

// Has the server send a one-time login code to an existing user's phone.
// Data "کد ورود ارسال شد" when it confirmed, else an error with the text to show.
class OtpLoginNotifier : public AsyncTextNotifier {
    Q_OBJECT
public:
    explicit OtpLoginNotifier(AppContainer& container, QObject* parent = nullptr);

    // Never fails itself.
    QCoro::Task<void> requestLoginCode(QString phone);

private:
    AppContainer& m_container;
};

// Signs in with phone and password. Data "ورود موفقیت‌آمیز ✅" once the
// session is stored; the password is used for the request only.
class PasswordLoginNotifier : public AsyncTextNotifier {
    Q_OBJECT
public:
    explicit PasswordLoginNotifier(AppContainer& container, QObject* parent = nullptr);

    // Never fails itself.
    QCoro::Task<void> login(QString phone, QString password);

private:
    AppContainer& m_container;
};

extern const Provider<OtpLoginNotifier> otpLoginProvider;
extern const Provider<PasswordLoginNotifier> passwordLoginProvider;
