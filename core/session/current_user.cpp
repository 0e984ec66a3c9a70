/*
 * Turns the profile answer into a CurrentUser and offers its permissions to code that cannot wait
 * for the network. Creating the CurrentUserNotifier starts the request, whose outcome goes both to
 * the shared task, for callers that await it, and to the observable state.
 * CurrentPermissionsNotifier mirrors that state but shows the deny-all user in place of loading
 * and errors. When the user provider is invalidated, it attaches itself to the new notifier.
 */
#include "core/session/current_user.h"

#include "core/net/api_client.h"
#include "core/net/api_request.h"
#include "core/state/app_container.h"
#include "core/util/error_text.h"
#include "core/util/json_format_error.h"
#include "core/util/json_number.h"

#include <QJsonArray>
#include <QPointer>

namespace {
// Permission entries and ids need not be strings; a JSON true, for example, becomes "true" and is
// then compared as text.
QString textForm(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: return JsonNumber::text(value.toDouble());
    default: return jsonText(value);
    }
}
} // namespace

CurrentUser CurrentUser::fromJson(const QJsonObject& user)
{
    CurrentUser result;
    // Only the JSON value true counts as staff; this overwrites the struct's default.
    result.isStaff = user.value(QLatin1String("is_staff")) == QJsonValue(true);
    const QJsonValue permissions = user.value(QLatin1String("permissions"));
    if (permissions.isArray()) {
        for (const QJsonValue& key : permissions.toArray())
            result.permissions.insert(textForm(key));
    } else if (!permissions.isNull() && !permissions.isUndefined()) {
        throw JsonFormatError("\"permissions\" is not a list");
    }
    // A blank or non-string value falls through to the next key: "name" of "  " with
    // "businessname" of " Shop " gives "Shop".
    for (const char* key : {"name", "businessname", "phone"}) {
        const QJsonValue value = user.value(QLatin1String(key));
        if (value.isString() && !value.toString().trimmed().isEmpty()) {
            result.name = value.toString().trimmed();
            break;
        }
    }
    for (const char* key : {"_id", "id"}) {
        const QJsonValue id = user.value(QLatin1String(key));
        if (!id.isNull() && !id.isUndefined()) {
            result.id = textForm(id);
            break;
        }
    }
    return result;
}

const CurrentUser& denyAllUser()
{
    // Staff with an empty list fails every hasPermission check. Being static, it can be returned
    // by reference.
    static const CurrentUser user{true, {}, std::nullopt, {}};
    return user;
}

bool hasPermission(const CurrentUser& user, const QString& key)
{
    return !user.isStaff || user.permissions.contains(key);
}

const Provider<CurrentUserNotifier> currentUserProvider{
    [](AppContainer& c) { return makeShared<CurrentUserNotifier>(&c.read(apiClientProvider)); }};

CurrentUserNotifier::CurrentUserNotifier(ApiClient* client, QObject* parent)
    : StateNotifier(AsyncValue<CurrentUser>::loading(), parent)
{
    m_pending = SharedTask<CurrentUser>::start(load(client));
}

QCoro::Task<CurrentUser> CurrentUserNotifier::load(ApiClient* client)
{
    // The notifier may be deleted while the request is pending, so after the co_await its members
    // are reached only through this pointer.
    QPointer<CurrentUserNotifier> self(this);
    try {
        const ApiResponse response = co_await client->get(QStringLiteral("/user/profile"));
        const QJsonValue user = response.object().value(QLatin1String("user"));
        if (!user.isObject())
            throw JsonFormatError("the profile answer has no \"user\" object");
        CurrentUser loaded = CurrentUser::fromJson(user.toObject());
        if (self)
            self->setState(AsyncValue<CurrentUser>::data(loaded));
        co_return loaded;
    } catch (...) {
        const auto error = std::current_exception();
        qWarning().noquote() << "[CurrentUserNotifier] load failed:" << serverErrorText(error, QString());
        if (self)
            self->setState(AsyncValue<CurrentUser>::error(serverErrorText(error, QString()), error));
        // Rethrown so that those awaiting the shared task see the failure too, not just watchers
        // of the state.
        throw;
    }
}

const Provider<CurrentPermissionsNotifier> currentPermissionsProvider{
    [](AppContainer& c) { return makeShared<CurrentPermissionsNotifier>(c); }};

CurrentPermissionsNotifier::CurrentPermissionsNotifier(AppContainer& container, QObject* parent)
    : StateNotifier(denyAllUser(), parent), m_container(container)
{
    follow();
    connect(&container, &AppContainer::invalidated, this, [this](const void* provider) {
        if (provider == &currentUserProvider)
            follow();
    });
}

void CurrentPermissionsNotifier::follow()
{
    // A replaced notifier may outlive its invalidation, and its late result must not overwrite the
    // new one's.
    disconnect(m_connection);
    auto& user = m_container.read(currentUserProvider);
    const auto update = [this, &user] {
        const auto& state = user.state();
        // Tests hasData() rather than value(), which may still hold an earlier user during loading
        // or after an error.
        setState(state.hasData() ? *state.value() : denyAllUser());
    };
    m_connection = connect(&user, &Notifier::changed, this, update);
    // The signal reports later changes only, so the present state is copied now.
    update();
}

const CurrentUser& currentPermissions()
{
    return AppContainer::instance().read(currentPermissionsProvider).state();
}
