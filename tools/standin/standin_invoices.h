#pragma once

#include "tools/standin/standin_server.h"

struct StandinAccount;

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <variant>

// Sales invoices in the stand-in ("/invoice"), a generic collection seeded
// with about 200 invoices over the last six Jalali months: walk-in buyers and
// customers, paid, partly paid, unpaid and cancelled, some shipped in every
// status, lines with units and variants. Its own routes:
// - GET "/invoice" (list): the collection's search and filters, plus
//   "shipping_status" ("none" = without shipping) and the "date_range" presets;
// - POST "/invoice" and PATCH "/invoice/{id}": the server prices the lines from
//   the catalogue (a variant by its own sell price when it has one) and works
//   out the totals ("discount" and "tax" are amounts); the stock of every line
//   moves through StandinStock::moveStock (a new invoice takes its lines out,
//   an edit moves what changed), each movement naming the invoice (a repeated
//   "Idempotency-Key" is answered by the server's own key book and moves nothing);
// - PATCH ".../cancel" (the stock the lines took goes back), ".../payments" (the amount moves the account's
//   "final_balance" through StandinMoney::move, so its history gets the row,
//   and the customer's "balance"; a repeated "Idempotency-Key" gets the first
//   answer again and moves nothing), ".../shipping" (forward
//   steps only, as the client allows), GET ".../shipping/share";
// - GET "/invoice/shipping-meta"; DELETE of an open invoice without payments.
// A customer's "balance" is what the customer owes: an invoice adds its
// remaining amount, a payment takes the amount off.
// Staff accounts need "invoice.add", ".update", ".payment", ".cancel" or ".delete".
//
// Customers ("/customer"), bank accounts ("/bank") and cash boxes
// ("/cashregister") are seeded here only when no other module has seeded them.
class StandinInvoices : public StandinModule {
public:
    void install(StandinServer& server) override;

    // The seed, built for `today` (a fixed random sequence, so every run holds
    // the same invoices relative to that day).
    static QList<QJsonObject> seedInvoices(QDate today, const QList<QJsonObject>& customers,
                                           const QList<QJsonObject>& products, const QList<QJsonObject>& accounts,
                                           const QList<QJsonObject>& cashBoxes);
    static QList<QJsonObject> seedCustomers();
    static QList<QJsonObject> seedBankAccounts();
    static QList<QJsonObject> seedCashBoxes();
    // The "data" of GET "/invoice/shipping-meta".
    static QJsonObject shippingMeta();
    // The days of a "date_range" preset ("today", "days_ago_2", "this_week",
    // "last_month"...) for `today`, or none for an unknown one.
    static std::optional<std::pair<QDate, QDate>> datePreset(const QString& preset, QDate today);

    // An invoice of one line that names a service (no product, so no stock
    // moves): `price` less `discount`, for the customer `customerId` (empty:
    // a walk-in buyer), issued by `account`; it joins the list and adds its
    // remaining amount to the customer's balance. The stored invoice.
    QJsonObject issueServiceInvoice(const StandinAccount& account, const QString& customerId, const QString& title,
                                    double price, double discount);
    // Pays `amount` of an invoice into a bank account ("bank") or a cash box
    // ("cash") through the books' one movement; the updated invoice, or the
    // refusal's text.
    std::variant<QJsonObject, QString> payInvoice(const QString& invoiceId, const QString& method,
                                                  const QString& accountId, double amount);

private:
    StandinServer* m_server = nullptr;
    QHash<QString, StandinReply> m_paymentAnswers; // by "Idempotency-Key"
};
