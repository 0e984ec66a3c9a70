#pragma once

#include "tools/standin/standin_server.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// Customers and the money places in the stand-in: customers ("/customer")
// with their running balance, bank accounts ("/bank") and cash boxes
// ("/cashregister") with their opening ("balance") and current
// ("final_balance") balances as generic collections, and each account's
// transactions (GET "/bank/<id>/transactions", "/cashregister/<id>/transactions"
// with "page", "limit", "type", "date_from", "date_to").
//
// The books are stored state: the seeded current balances are the opening
// balances plus the seeded deposits minus the withdrawals, and every movement
// (move) adds a transaction and changes the stored current balance. Editing an
// account's opening balance moves its current balance by the difference.
// The list filter "balance" (">0") of banks and cash boxes looks at the
// current balance. Saves are checked like the client's forms (422 with
// "errors").
class StandinMoney : public StandinModule {
public:
    enum class Account { bank, cashBox };

    void install(StandinServer& server) override;

    // A movement of money in or out of an account: appends a transaction
    // ("withdrawal" or "deposit") dated `at` (now when invalid) and changes
    // the stored current balance. False when the account is unknown or the
    // action is neither. Thread-safe.
    bool move(Account account, const QString& id, const QString& action, double amount, const QString& description,
              QDateTime at = {});
    // The stored transactions of an account, newest first.
    QList<QJsonObject> transactions(Account account, const QString& id) const;

    // The seed records (fresh copies), for tests.
    static QList<QJsonObject> seedCustomers();

    // The payments to and receipts from a customer, newest first: "action"
    // "deposit" (paid to the customer) or "withdrawal" (received), "amount",
    // "created_at", "description" when given.
    QList<QJsonObject> customerPayments(const QString& customerId) const;

private:
    // Money moving (standin_money_moves.cpp): POST "/bank/transfer",
    // "/cashregister/deposit-to-bank", "/bank/withdraw",
    // "/cashregister/withdraw", "/customer/<id>/pay" and "/receive", and GET
    // "/customer/<id>/payments". An amount above the paying account's current
    // balance is refused (422 with a Persian "message").
    void installMoves(StandinServer& server);
    StandinReply listTransactions(Account account, const StandinRequest& request) const;
    QString collectionPath(Account account) const;

    StandinServer* m_server = nullptr;
    QHash<QString, QList<QJsonObject>> m_transactions; // by account id, oldest first
    QHash<QString, QList<QJsonObject>> m_customerPayments; // by customer id, oldest first
};
