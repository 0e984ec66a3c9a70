#pragma once

#include "core/net/complete_profile_notifier.h"
#include "core/state/async_value.h"

#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class BusyButton;
class LogoutButton;
class PageAppBar;
class ProfileField;
class ProgressRing;
class QLabel;
class QPushButton;
class QStackedWidget;

// "/profile": the signed-in user's business details (referral code, line of
// business, business name), saved through the shared `completeProfileProvider`,
// and the sign-out, after which the password login is the only page left.
class ProfileScreen : public QWidget {
    Q_OBJECT
public:
    explicit ProfileScreen(QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    bool isLoggingOut() const { return m_loggingOut; }
    std::optional<QString> errorText() const { return m_error; }

    // At creation and from "تلاش مجدد": checks the connection, then fetches.
    QCoro::Task<void> loadProfile();
    // GET /user/profile into the fields (no progress ring of its own).
    QCoro::Task<void> fetchProfile();
    // The save button.
    QCoro::Task<void> saveProfile();
    // The sign-out button: asks, then signs out.
    QCoro::Task<void> confirmLogout();

private:
    void render();
    void retranslate();
    void onSaveStateChanged();
    bool validate();
    BusinessProfile profileToSend() const;

    CompleteProfileNotifier* m_notifier;
    AsyncValue<QString> m_lastSaveState;
    bool m_loading = true;
    bool m_loggingOut = false;
    std::optional<QString> m_error;
    // What the server holds as far as this page knows: loaded, then what was
    // saved. A field emptied by the user is sent empty only when the server
    // holds a value for it, so an unloaded form never wipes the profile.
    BusinessProfile m_serverProfile;
    std::optional<BusinessProfile> m_sending;

    PageAppBar* m_appBar;
    QStackedWidget* m_content;
    ProgressRing* m_ring;
    QLabel* m_errorText;
    QPushButton* m_retry;
    ProfileField* m_referCode;
    ProfileField* m_job;
    ProfileField* m_businessName;
    BusyButton* m_save;
    LogoutButton* m_logout;
};
