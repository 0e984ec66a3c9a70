#pragma once

#include "shell/signin/resend_countdown.h"
#include "shell/signin/signin_page.h"
#include "shell/signin/signin_state.h"

#include <memory>

class BusyButton;
class CodeBoxes;
class CodeVerifyNotifier;
class QPushButton;

// Takes the five-digit code sent to the phone of the route argument and
// exchanges it for the session. Login variant ("/verifyloginOtp"): success
// opens the workspace in this page's place. Registration variant ("/verify"):
// success says so in green and opens the business profile in this page's
// place; Backspace in an empty box also clears the box before it. A resend
// is allowed once the two-minute countdown has run out.
class CodeVerifyScreen : public SigninPage {
    Q_OBJECT
public:
    enum class Variant { login, registration };

    // `ticks` drives the countdown (a one-second timer when none is given).
    explicit CodeVerifyScreen(Variant variant, std::unique_ptr<TickSource> ticks = {}, QWidget* parent = nullptr);

    Variant variant() const { return m_variant; }
    CodeBoxes* codeBoxes() const { return m_boxes; }
    BusyButton* confirmButton() const { return m_confirm; }
    QPushButton* resendButton() const { return m_resend; }
    QPushButton* changePhoneLink() const { return m_changePhone; }
    ResendCountdown* countdown() const { return m_countdown; }

    // The actions of the confirm and resend buttons.
    void confirm();
    void resend();

protected:
    void retranslate() override;

private:
    // The phone of the route argument, or "" when there is none.
    QString phone() const;
    void render();
    void onVerifyTransition(const AsyncText& previous, const AsyncText& next);

    Variant m_variant;
    CodeVerifyNotifier* m_notifier;
    QLabel* m_prompt;
    CodeBoxes* m_boxes;
    QLabel* m_manualHint;
    BusyButton* m_confirm;
    QPushButton* m_resend;
    QPushButton* m_changePhone;
    ResendCountdown* m_countdown;
};
