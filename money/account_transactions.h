#pragma once

#include "core/net/api_request.h"
#include "core/util/decimal.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

class AppContainer;

// The transaction history of a bank account or a cash box: what the server
// is asked for one page, and how its answer reads.

enum class AccountKind { bank, cashBox };

// One page of an account's history: 20 transactions, optionally one kind
// ("withdrawal" or "deposit") and one Jalali month (its first and last day as
// local ISO texts without zone: "2025-03-21T00:00:00.000").
template <AccountKind Kind>
struct AccountTransactionsQuery {
    QString accountId;
    int page = 1;
    int limit = 20;
    std::optional<QString> type;
    std::optional<QString> dateFrom;
    std::optional<QString> dateTo;

    // The limit is not compared.
    friend bool operator==(const AccountTransactionsQuery& a, const AccountTransactionsQuery& b)
    {
        return a.accountId == b.accountId && a.page == b.page && a.type == b.type && a.dateFrom == b.dateFrom
            && a.dateTo == b.dateTo;
    }
};
using BankTransactionsQuery = AccountTransactionsQuery<AccountKind::bank>;
using CashTransactionsQuery = AccountTransactionsQuery<AccountKind::cashBox>;

// The kind filter of the histories: "all" sends no type.
inline const QString kAllTransactions = QStringLiteral("all");
inline const QString kWithdrawal = QStringLiteral("withdrawal");
inline const QString kDeposit = QStringLiteral("deposit");

// The first and last day of Jalali month `month` (1..12) of `jalaliYear`, at
// local midnight, as ISO texts with milliseconds and without zone. Esfand
// ends on the 30th in a leap year, else on the 29th.
std::pair<QString, QString> transactionMonthRange(int jalaliYear, int month);

// The query of a history screen: the account, the page, the chosen month (0:
// every month, else 1..12 of the Jalali year of `today`) and the chosen kind.
template <AccountKind Kind>
AccountTransactionsQuery<Kind> buildTransactionsQuery(const QString& accountId, int page, int month,
                                                      const QString& kind, QDate today = QDate::currentDate());

// The request's parameters: "page", "limit", then "type", "date_from" and
// "date_to" only when set.
template <AccountKind Kind>
QueryParams transactionsParameters(const AccountTransactionsQuery<Kind>& query);

// GET "/bank/<id>/transactions" or "/cashregister/<id>/transactions" with the
// query; the answer's JSON object. Fails with the client's error, or when the
// answer is not an object. Nothing is cached: every opening of a history, and
// every change of its page or filters, fetches afresh.
QCoro::Task<QJsonObject> fetchBankTransactions(AppContainer& container, BankTransactionsQuery query);
QCoro::Task<QJsonObject> fetchCashTransactions(AppContainer& container, CashTransactionsQuery query);

// One transaction as the histories show it.
struct TransactionRow {
    enum class Kind { withdrawal, deposit, other };
    Kind kind = Kind::other;
    QString label;       // "برداشت", "واریز" or "تراکنش"
    QDateTime date;      // "created_at" (parseServerDate)
    QString dateText;    // its long Jalali form: "1 فروردین 1404"
    std::optional<Decimal> amount; // "amount"; none when absent or unreadable (shown so, never as 0)
    QString description; // trimmed; empty when absent
};

// The rows of an answer's "data" (none when absent or not a list); an
// element that is not an object is skipped, nothing fails the list.
QList<TransactionRow> readTransactionRows(const QJsonObject& answer);
// "meta"."pages" as a whole number; 1 when absent or below 1.
int transactionPageCount(const QJsonObject& answer);
