#pragma once

#include "tools/standin/standin_server.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>

// Services and appointments in the stand-in.
//
//   "/appointment/services" (generic collection, permission prefix
//     "service"): "name" (2 characters or more), "price", "duration_minutes"
//     (1 to 1440 or none), "status" ("active"/"inactive"), "staff_commissions"
//     ([{"staff_id", "commission_percent"}]). Seeded with five services; one
//     holds 12.5% for the staff account and a share of a member who has left.
//   PUT /appointment/services/<id>/staff {"staff_commissions"}: replaces the
//     shares; each a text "staff_id" and a percent from 0 to 100 (422 else);
//     a staff account needs "service.update".
//   GET /appointment?from&to&...: the generic list, narrowed to the
//     appointments that start within [from, to] when those are given.
//   POST /appointment: "service_id" (an active service), "start_at",
//     optional "duration_minutes_override" (else the service's, else 30),
//     "assigned_staff_id", "customer_id", "notes", "status" ("pending", or
//     "approved" with "appointment.approve"); the server fills "end_at",
//     "service_title", "service_price", "commission_percent" and
//     "created_by" (the account as a person).
//   PUT /appointment/<id>: the same fields for an open (pending or approved)
//     appointment; "status" is ignored; no duration keeps the current one.
//   PATCH /appointment/<id>/status {"status"}: the state workflow (approve
//     needs "appointment.approve", the others "appointment.update"; done
//     only once the end has passed); anything else 422.
//   POST /appointment/<id>/invoice {"price", "discount"?, "pay_now",
//     "payment_method"?, "method_details"?}: for an approved or completed
//     appointment without a live invoice ("appointment.invoice"), a real
//     invoice of the invoices module with the service as its line; paid now,
//     the total goes into the chosen bank account or cash box (none named:
//     the first cash box) through the books' movement, and a payment that
//     cannot be recorded comes back as "payment_error". A debt needs a
//     customer. A repeated "Idempotency-Key" gets the first answer again.
// References are stored as the lists send them: "customer_id" as {"_id",
// "name"}, "assigned_staff_id" and "created_by" as {"_id", "name",
// "lastname", "phone"} (the generic filter reads an object as its "_id").
//
// Seeds, by the local week (Saturday first): about 120 appointments over the
// previous, current and next week in every state, and 205 in the week three
// weeks ahead (more than one request's 200).
class StandinAppointments : public StandinModule {
public:
    static constexpr int kBusyWeekCount = 205;
    static constexpr int kBusyWeekOffset = 3;

    void install(StandinServer& server) override;

    // The Saturday 00:00 (local) that starts the week of `at`.
    static QDateTime weekStart(const QDateTime& at);

private:
    StandinReply list(const StandinRequest& request);
    StandinReply create(const StandinRequest& request);
    StandinReply update(const StandinRequest& request);
    StandinReply setStatus(const StandinRequest& request);
    StandinReply setShares(const StandinRequest& request);
    StandinReply issueInvoice(const StandinRequest& request);
    void seed();

    StandinServer* m_server = nullptr;
    QHash<QString, StandinReply> m_invoiceAnswers; // by "Idempotency-Key"
};
