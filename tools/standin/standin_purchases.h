#pragma once

#include "tools/standin/standin_server.h"

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

class StandinResources;

// Purchase invoices in the stand-in ("/purchaseinvoice"), a generic collection
// seeded with about 80 purchases over the last six Jalali months from
// suppliers (who are customers, "/customer") and a few without supplier:
// received long ago, in transit (expected on a day), awaiting, paid, partly
// paid, open and cancelled. Its own routes:
// - GET "/purchaseinvoice" (list): the collection's search ("purchase_invoice_number",
//   the supplier's name) and filters, plus the "date_range" presets of the sales list;
// - GET and DELETE "/purchaseinvoice/{id}" (delete: none paid; goods in stock
//   leave it again);
// - PATCH ".../dates" ("expected_receipt_date");
// - PATCH ".../receive": {"received": true} adds every line to the stock of its
//   product or variant in smallest units through StandinStock::moveStock (once:
//   a purchase whose stock is applied only changes its status); false takes
//   them out again, refused when the stock no longer holds them (part of the
//   goods sold). A repeated "Idempotency-Key" gets the first answer again.
// - PATCH ".../cancel": a purchase with nothing paid becomes "canceled"; goods
//   in stock leave it again (refused when part of them was sold); keyed as the receipt.
// Recording and paying (standin_purchase_edits.cpp):
// - POST "/purchaseinvoice": a purchase at the typed buy prices; without
//   "expected_receipt_date" the goods are in at once (stock moves now), with
//   one they wait for the receipt;
// - PATCH "/purchaseinvoice/{id}": supplier, lines, discount and tax; goods
//   already in stock move by the difference of the lines;
// - PATCH ".../payments": a payment to the supplier out of a bank account or
//   cash box through StandinMoney::move, refused above what the account holds
//   or the purchase still owes.
// Each repeats its first answer for a repeated "Idempotency-Key".
// Only the owner may use them (staff: 403).
class StandinPurchases : public StandinModule {
public:
    void install(StandinServer& server) override;

    // The seed, built for `today` (a fixed random sequence).
    static QList<QJsonObject> seedPurchases(QDate today, const QList<QJsonObject>& suppliers,
                                            const QList<QJsonObject>& products, const QList<QJsonObject>& accounts);

    // The calendar's purchase events: "purchase_receipt" on the expected
    // arrival of goods not received yet, and "purchase_settlement" on the
    // "due_date" of a purchase with money left to pay (done once settled).
    static void appendCalendarEvents(StandinResources& resources, QList<QJsonObject>& events);

private:
    void installEdits(StandinServer& server);

    StandinServer* m_server = nullptr;
    QHash<QString, StandinReply> m_editAnswers;      // create, update and pay, by "Idempotency-Key"
    QHash<QString, StandinReply> m_receiveAnswers;   // by "Idempotency-Key"
};
