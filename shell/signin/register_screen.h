#pragma once

#include "shell/signin/signin_page.h"
#include "shell/signin/signin_state.h"

#include <QCoro/QCoroTask>

#include <memory>

class BusyButton;
class ClampedLabel;
class FirstStartCodeNotifier;
class QFrame;
class QPushButton;
class RegisterCodeNotifier;
class SigninField;

// Registration: a person without a session enters a mobile number and asks
// for a sign-in code; once the server has sent it, the code page opens on
// top ("/verify" with the eleven-digit number), so "change_phone" comes back
// here.
//
// Two presentations with the same texts and order:
// - routed ("/phone"): only ASCII digits, at most ten, the prefix inside the
//   field; checked from the first edit on; the request goes through the
//   session service; failures show as a red snack bar;
// - first start (after the language choice and from the start-up gate): any
//   text, checked against ten digits beginning with 9 from the first press
//   of send on; the request goes straight to the server; failures show in an
//   error box above the field until the number changes.
class RegisterScreen : public SigninPage {
    Q_OBJECT
public:
    enum class Presentation { routed, firstStart };

    explicit RegisterScreen(Presentation presentation = Presentation::routed, QWidget* parent = nullptr);
    // The presentation that the route argument of "/phone" asks for:
    // SigninRoutes::firstStartArgument for the first start, else routed.
    static Presentation presentationFor(const QVariant& routeArgument);

    Presentation presentation() const { return m_presentation; }
    SigninField* phoneField() const { return m_phone; }
    BusyButton* sendButton() const { return m_send; }
    QPushButton* loginLink() const { return m_loginLink; }
    // First start only: the box that shows a failed request.
    QFrame* errorBox() const { return m_errorBox; }
    ClampedLabel* errorBoxText() const { return m_errorText; }

    // The send button's action.
    void send();

protected:
    void retranslate() override;

private:
    void onPhoneChanged(const QString& text);
    void showRoutedError();
    void showFirstStartError();
    QCoro::Task<void> sendRouted();
    QCoro::Task<void> sendFirstStart();
    void onRoutedTransition(const AsyncText& previous, const AsyncText& next);
    void followFirstStartNotifier();
    void renderRequestState();

    Presentation m_presentation;
    QFrame* m_errorBox = nullptr;
    ClampedLabel* m_errorText = nullptr;
    QLabel* m_intro;
    SigninField* m_phone;
    BusyButton* m_send;
    QLabel* m_privacy;
    QPushButton* m_loginLink;
    bool m_edited = false;   // routed: the user has edited the field
    RegisterCodeNotifier* m_routedRequest = nullptr;
    std::shared_ptr<FirstStartCodeNotifier> m_firstStartRequest;
    QMetaObject::Connection m_firstStartConnection;
};
