#pragma once

#include "shell/signin/signin_page.h"
#include "shell/signin/signin_state.h"

#include <QCoro/QCoroTask>

class BusyButton;
class PasswordLoginNotifier;
class QAction;
class QPushButton;
class SigninField;

// Sign-in by phone and password ("/loginwithpassword"). The number is sent as
// typed (10 or 11 digits); the password exactly as typed, spaces included, and
// it lives only in this page's field. Success opens the workspace in this
// page's place. Errors under the fields show from the first press of the
// login button on.
class PasswordLoginScreen : public SigninPage {
    Q_OBJECT
public:
    explicit PasswordLoginScreen(QWidget* parent = nullptr);

    SigninField* phoneField() const { return m_phone; }
    SigninField* passwordField() const { return m_password; }
    QAction* revealAction() const { return m_reveal; }
    BusyButton* loginButton() const { return m_login; }
    QPushButton* registerLink() const { return m_registerLink; }
    QPushButton* otpLink() const { return m_otpLink; }
    bool obscurePassword() const { return m_obscure; }

    // The login button's action.
    void login();

protected:
    void retranslate() override;

private:
    // Shows the errors under both fields; true when both are valid.
    bool validate();
    QCoro::Task<void> signIn();
    void onTransition(const AsyncText& previous, const AsyncText& next);
    void render();
    void setObscure(bool obscure);

    PasswordLoginNotifier* m_notifier;
    QLabel* m_intro;
    SigninField* m_phone;
    SigninField* m_password;
    QAction* m_reveal;
    BusyButton* m_login;
    QLabel* m_noAccount;
    QPushButton* m_registerLink;
    QPushButton* m_otpLink;
    bool m_obscure = true;
};
