#pragma once

#include "core/state/async_value.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"
#include "staff/staff_record.h"

#include <QList>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>

class AppContainer;
class ApiClient;

using StaffListState = AsyncValue<QList<StaffRecord>>;

// The shared staff list: GET "/staff" once, when first read, kept until
// staffListProvider is invalidated (every change made on the staff list
// does). The screens that name staff (issuer filters and names, creator
// lines) watch it through watchStaffList.
class StaffListNotifier : public StateNotifier<StaffListState> {
    Q_OBJECT
public:
    explicit StaffListNotifier(ApiClient* client, QObject* parent = nullptr);

private:
    QCoro::Task<void> load(QPointer<ApiClient> client);
};

extern const Provider<StaffListNotifier> staffListProvider;

// Calls `onChange` now and whenever the shared staff list changes, also
// after an invalidation (the list is then fetched anew), for as long as
// `context` lives.
void watchStaffList(AppContainer& container, QObject* context,
                    std::function<void(const StaffListState&)> onChange);

// The staff list the staff screen edits: loading, the records in server
// order, or the error (its text from staffErrorText). setActive and
// addStaff throw StaffError and leave the list as it was on failure.
class StaffNotifier : public StateNotifier<StaffListState> {
    Q_OBJECT
public:
    // The most staff members a business may have, active or not.
    static constexpr int kLimit = 2;

    explicit StaffNotifier(ApiClient* client, QObject* parent = nullptr);

    // GET "/staff"; the state shows loading, then the list or the error.
    // Never throws.
    QCoro::Task<void> load();
    // PATCH "/staff/<id>/status" {"is_active": active}; the answered record
    // replaces the rows of that id. Nothing when no list is held.
    QCoro::Task<void> setActive(QString id, bool active);
    // Refused without a request when the held list already has kLimit
    // records; else POST "/staff" (phone; name and last name when not
    // empty) and the answered record is appended.
    QCoro::Task<void> addStaff(QString phone, QString name, QString lastname);

private:
    QPointer<ApiClient> m_client;
    int m_loads = 0;
};

extern const Provider<StaffNotifier> staffNotifierProvider;
