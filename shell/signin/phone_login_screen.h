#pragma once

#include "shell/signin/signin_page.h"
#include "shell/signin/signin_state.h"

#include <QCoro/QCoroTask>

class BusyButton;
class OtpLoginNotifier;
class QPushButton;
class SigninField;

// Sign-in by a one-time code ("/loginOtp"): the user enters the ten digits
// beside "+98", the server sends a code, and the code page opens on top
// ("/verifyloginOtp" with the eleven-digit number).
class PhoneLoginScreen : public SigninPage {
    Q_OBJECT
public:
    explicit PhoneLoginScreen(QWidget* parent = nullptr);

    SigninField* phoneField() const { return m_phone; }
    BusyButton* sendButton() const { return m_send; }
    QPushButton* passwordLink() const { return m_passwordLink; }

    // The send button's action.
    void send();

protected:
    void retranslate() override;

private:
    void showError();
    QCoro::Task<void> sendCode();
    void onTransition(const AsyncText& previous, const AsyncText& next);
    void render();

    OtpLoginNotifier* m_notifier;
    QLabel* m_intro;
    SigninField* m_phone;
    BusyButton* m_send;
    QPushButton* m_passwordLink;
    bool m_edited = false;
};
