#pragma once

#include "shell/signin/signin_page.h"
#include "core/state/async_value.h"

#include <QCoro/QCoroTask>

class BusyButton;
class CompleteProfileNotifier;
class ProfileField;
class ProgressRing;
class QPushButton;

// "/complete-profile": the last step of a registration. When first shown it
// looks at the profile on the server and goes straight on to the workspace
// for a staff member or a profile that already holds a detail; otherwise it
// asks once for the business name, the line of business and a referral code,
// which the user saves or skips. It only ever leaves by replacing itself with
// "/dashboard".
class BusinessProfileScreen : public SigninPage {
    Q_OBJECT
public:
    explicit BusinessProfileScreen(QWidget* parent = nullptr);

    // True while the start-up check runs (and while leaving after it).
    bool isBusy() const { return m_busy; }

    // The start-up check; runs once, when the page is first shown.
    QCoro::Task<void> checkProfileCompletion();
    // The save button: validates, then sends the trimmed details.
    QCoro::Task<void> saveBusinessProfile();
    // The skip button: on to the workspace, nothing sent.
    void skip();

protected:
    void showEvent(QShowEvent* event) override;
    void retranslate() override;

private:
    void render();
    void onSaveStateChanged();
    bool validate();
    // After the current frame, if the page is still shown.
    void leaveForDashboardLater();

    CompleteProfileNotifier* m_notifier;
    AsyncValue<QString> m_lastSaveState;
    bool m_busy = true;
    bool m_checkStarted = false;
    QWidget* m_checking;
    ProgressRing* m_ring;
    QWidget* m_form;
    ProfileField* m_referCode;
    ProfileField* m_job;
    ProfileField* m_businessName;
    BusyButton* m_save;
    QPushButton* m_skip;
};
