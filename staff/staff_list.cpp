/*
 * Keeps the staff list in two separate notifiers that read the same path. StaffListNotifier
 * fetches from its constructor and is replaced after its provider is invalidated; watchStaffList
 * moves a listener from the old notifier to the new one. StaffNotifier fetches when load is
 * called, and setActive and addStaff then change its held list from the server's answer. Such a
 * change does not reach the shared list until the caller invalidates staffListProvider.
 */
#include "staff/staff_list.h"

#include "core/async/detached.h"
#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "resources/resource_operations.h"
#include "staff/staff_texts.h"

#include <QJsonObject>

namespace {

const QString kStaffPath = QStringLiteral("/staff");

QString staffStatusPath(const QString& id)
{
    return kStaffPath + QLatin1Char('/') + recordPathSegment(id) + QStringLiteral("/status");
}

// If "data" is not an object, the record has empty texts and counts as active, as fromJson treats
// absent fields.
StaffRecord answeredRecord(const ApiResponse& response)
{
    return StaffRecord::fromJson(response.object().value(QLatin1String("data")).toObject());
}

} // namespace

// ---------------------------------------------------------------- shared list

const Provider<StaffListNotifier> staffListProvider{
    [](AppContainer& c) { return makeShared<StaffListNotifier>(&c.read(apiClientProvider)); }};

StaffListNotifier::StaffListNotifier(ApiClient* client, QObject* parent)
    : StateNotifier(StaffListState::loading(), parent)
{
    runDetached(load(client), "[StaffListNotifier] load");
}

QCoro::Task<void> StaffListNotifier::load(QPointer<ApiClient> client)
{
    // The notifier can be destroyed while the request runs, so after the await it is reached only
    // through this pointer.
    const QPointer<StaffListNotifier> self(this);
    try {
        if (!client)
            co_return;
        const ApiResponse response = co_await client->get(kStaffPath);
        if (self)
            self->setState(StaffListState::data(readStaffList(response.body)));
    } catch (...) {
        if (self)
            self->setState(StaffListState::error(currentExceptionText(), std::current_exception()));
    }
}

void watchStaffList(AppContainer& container, QObject* context, std::function<void(const StaffListState&)> onChange)
{
    // The connection to the notifier of the moment; a new one after each
    // invalidation.
    auto current = std::make_shared<QMetaObject::Connection>();
    // This lambda is copied into the invalidated connection below. The connection handle is shared
    // so that both copies drop the same old connection before they make a new one.
    auto follow = [&container, context, onChange, current] {
        QObject::disconnect(*current);
        StaffListNotifier* notifier = &container.read(staffListProvider);
        *current = QObject::connect(notifier, &Notifier::changed, context,
                                    [notifier, onChange] { onChange(notifier->state()); });
        // The changed signal tells of later changes only, so the present state is handed over
        // here.
        onChange(notifier->state());
    };
    // The signal carries the address of the invalidated provider; those of other providers are
    // ignored.
    QObject::connect(&container, &AppContainer::invalidated, context, [follow](const void* provider) {
        if (provider == &staffListProvider)
            follow();
    });
    follow();
}

// ---------------------------------------------------------------- editable list

const Provider<StaffNotifier> staffNotifierProvider{
    [](AppContainer& c) { return makeShared<StaffNotifier>(&c.read(apiClientProvider)); }};

StaffNotifier::StaffNotifier(ApiClient* client, QObject* parent)
    : StateNotifier(StaffListState::loading(), parent)
    , m_client(client)
{
}

QCoro::Task<void> StaffNotifier::load()
{
    const QPointer<StaffNotifier> self(this);
    // Numbers this load so that the latest one wins. With loads 1 and 2 under way, m_loads is 2,
    // and the answer of load 1 is dropped even if it arrives last.
    const int load = ++m_loads;
    setState(StaffListState::loading());
    try {
        if (!m_client)
            throw StaffError(StaffTexts::genericError);
        const ApiResponse response = co_await m_client->get(kStaffPath);
        if (self && self->m_loads == load)
            self->setState(StaffListState::data(readStaffList(response.body)));
    } catch (...) {
        if (self && self->m_loads == load)
            self->setState(StaffListState::error(staffErrorText(std::current_exception()), std::current_exception()));
    }
}

QCoro::Task<void> StaffNotifier::setActive(QString id, bool active)
{
    if (!state().hasData() || !m_client)
        co_return;
    const QPointer<StaffNotifier> self(this);
    StaffRecord updated;
    try {
        const QString path = staffStatusPath(id);
        const QJsonObject body{{QStringLiteral("is_active"), active}};
        const ApiResponse response = co_await m_client->patch(path, body);
        updated = answeredRecord(response);
    } catch (...) {
        throw StaffError(staffErrorText(std::current_exception()));
    }
    if (!self || !self->state().hasData())
        co_return;
    // The list is read again after the await, because a load may have replaced it in the meantime.
    // The change is made on a copy and published through setState.
    QList<StaffRecord> list = *self->state().value();
    for (StaffRecord& record : list)
        if (record.id == id)
            record = updated;
    self->setState(StaffListState::data(list));
}

QCoro::Task<void> StaffNotifier::addStaff(QString phone, QString name, QString lastname)
{
    // Kept for the time after the request: if the state has no data by then, the new record is
    // appended to this list instead. With one record held the limit check passes; with two it
    // throws.
    const QList<StaffRecord> held = state().hasData() ? *state().value() : QList<StaffRecord>();
    if (held.size() >= kLimit)
        throw StaffError(StaffTexts::capReached);
    if (!m_client)
        throw StaffError(StaffTexts::genericError);
    const QPointer<StaffNotifier> self(this);
    QJsonObject body{{QStringLiteral("phone"), phone}};
    if (!name.isEmpty())
        body.insert(QStringLiteral("name"), name);
    if (!lastname.isEmpty())
        body.insert(QStringLiteral("lastname"), lastname);
    StaffRecord added;
    try {
        const ApiResponse response = co_await m_client->post(kStaffPath, body);
        added = answeredRecord(response);
    } catch (...) {
        throw StaffError(staffErrorText(std::current_exception()));
    }
    if (!self)
        co_return;
    QList<StaffRecord> list = self->state().hasData() ? *self->state().value() : held;
    list.append(added);
    self->setState(StaffListState::data(list));
}
