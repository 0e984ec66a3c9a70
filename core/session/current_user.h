#pragma once

#include "core/async/shared_task.h"
#include "core/state/async_value.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QSet>
#include <QString>

#include <optional>

class AppContainer;
class ApiClient;

// The signed-in user's access: the owner may do everything, a staff member
// only what the permission list names.
struct CurrentUser {
    bool isStaff = true;
    QSet<QString> permissions;
    std::optional<QString> id;
    // The name the workspace shows: "name", else "businessname", else
    // "phone" (the first that is a non-blank text); empty without any.
    QString name;

    // Reads the "user" object of GET /user/profile; throws JsonFormatError
    // when "permissions" is neither a list nor null.
    static CurrentUser fromJson(const QJsonObject& user);
    bool operator==(const CurrentUser&) const = default;
};

// Grants nothing: the user while the profile loads or after it failed.
const CurrentUser& denyAllUser();

// True for the owner; for staff exactly when the key is in the list
// (whole texts, case-sensitive, no wildcards or hierarchy).
bool hasPermission(const CurrentUser& user, const QString& key);

// The profile load: one GET "/user/profile" shared by every reader; invalidated
// after every successful sign-in.
class CurrentUserNotifier : public StateNotifier<AsyncValue<CurrentUser>> {
    Q_OBJECT
public:
    explicit CurrentUserNotifier(ApiClient* client, QObject* parent = nullptr);

    // The pending (or finished) result, for callers that must wait for the
    // real user.
    SharedTask<CurrentUser> pending() const { return m_pending; }

private:
    QCoro::Task<CurrentUser> load(ApiClient* client);

    SharedTask<CurrentUser> m_pending;
};

extern const Provider<CurrentUserNotifier> currentUserProvider;

// Always a user: the loaded one, or denyAllUser while loading and after a
// failure. Follows a new load after an invalidation.
class CurrentPermissionsNotifier : public StateNotifier<CurrentUser> {
    Q_OBJECT
public:
    explicit CurrentPermissionsNotifier(AppContainer& container, QObject* parent = nullptr);

private:
    void follow();

    AppContainer& m_container;
    QMetaObject::Connection m_connection;
};

extern const Provider<CurrentPermissionsNotifier> currentPermissionsProvider;

// The current permissions of the app-wide container, read once.
const CurrentUser& currentPermissions();
