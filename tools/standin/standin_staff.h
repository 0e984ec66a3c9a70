#pragma once

#include "tools/standin/standin_server.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>

#include <optional>

// Staff members and their commissions in the stand-in.
//
//   GET /staff: the business's staff members ("_id", "phone", "name",
//     "lastname", "is_active"); seeded with the staff account that signs in
//     as 09120000002 (the issuer of about a quarter of the seeded invoices).
//   POST /staff: phone of 10 to 15 digits, optional name and last name; at
//     most two members, active or not (a third is refused with 400).
//   PATCH /staff/<id>/status {"is_active"}: at most five changes in 24 hours
//     (429 after that).
//   GET /appointment/staff-earnings?from&to: the commissions booked in that
//     time ("completed_at"), with "payable_amount", "status" ("paid" when
//     nothing is left) and "totals".
//   POST /appointment/staff-earnings/<id>/pay {"amount", "payment_method",
//     "account_id", "idempotency_key"}: takes the amount out of the cash box
//     or bank account through StandinMoney::move (balance and history move
//     together) and books it on the commission; more than the commission's
//     remainder or the account's balance is refused with 422. A payout whose
//     key ("Idempotency-Key" header, else the body's) was already booked is
//     answered as before and moves nothing.
// Changes and earnings need the owner or "staff.manage"; any signed-in
// account may read the list (it names invoice issuers).
//
// Commissions are seeded rows until appointments exist.
class StandinStaff : public StandinModule {
public:
    static constexpr int kLimit = 2;
    static constexpr int kStatusChangesPerDay = 5;

    StandinStaff();
    void install(StandinServer& server) override;

    // --- for tests (thread-safe) ---
    QList<QJsonObject> staff() const;
    // Adds a member as another device would, past the cap's check.
    QJsonObject addMember(const QString& phone, const QString& name, const QString& lastname);
    // The stored commissions (with "paid_amount").
    QList<QJsonObject> commissions() const;
    // Replaces the commissions: objects with "id", "staff_id", "staff_name",
    // "staff_phone", "invoice_number", "commission_percent",
    // "commission_amount", "paid_amount" and "completed_at" (UTC ISO text).
    void setCommissions(QList<QJsonObject> rows);

private:
    StandinReply list(const StandinRequest& request);
    StandinReply add(const StandinRequest& request);
    StandinReply setStatus(const StandinRequest& request);
    StandinReply earnings(const StandinRequest& request);
    StandinReply pay(const StandinRequest& request);
    QJsonObject newMember(const QString& phone, const QString& name, const QString& lastname);
    // The answer for a request of someone who is neither the owner nor holds
    // "staff.manage"; none for one who may.
    std::optional<StandinReply> refuseUnlessManager(const StandinRequest& request) const;

    StandinServer* m_server = nullptr;
    QList<QJsonObject> m_staff;
    QList<QJsonObject> m_commissions;
    QHash<QString, StandinReply> m_payouts;   // by idempotency key
    QList<QDateTime> m_statusChanges;
    int m_nextId = 1;
};
