#pragma once

#include "shell/signin/signin_state.h"

#include <QCoro/QCoroTask>

class AppContainer;

// Asks the server, through the session service, to send a sign-in code to a
// new user's phone (the routed registration page). The outcome is the state:
// data when the server confirmed, else an error with the text to show.
class RegisterCodeNotifier : public AsyncTextNotifier {
    Q_OBJECT
public:
    explicit RegisterCodeNotifier(AppContainer& container, QObject* parent = nullptr);

    // Never fails itself.
    QCoro::Task<void> requestCode(QString phone);

private:
    AppContainer& m_container;
};

extern const Provider<RegisterCodeNotifier> registerCodeProvider;
