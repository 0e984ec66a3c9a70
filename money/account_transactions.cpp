/*
 * Turns one page of an account's history into a GET request and reads the JSON answer back into
 * rows for display. A screen's choices become a query in buildTransactionsQuery, fetch flattens it
 * with transactionsParameters and sends it, and readTransactionRows and transactionPageCount then
 * read the same answer independently of each other. Bank accounts and cash boxes share this path
 * through the AccountKind template argument and differ in the base path. An answer that is not an
 * object fails the fetch, while odd values inside it fall back to defaults.
 */
#include "money/account_transactions.h"

#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/date_format.h"
#include "core/util/jalali_calendar.h"
#include "core/util/json_format_error.h"
#include "core/util/server_date.h"
#include "core/util/digits.h"
#include "money/money_texts.h"
#include "resources/resource_operations.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>

namespace {

QString localIso(const QDate& date)
{
    return QDateTime(date, QTime(0, 0)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// The base and the query are taken by value so that the coroutine frame owns them across the
// co_await; the wrappers below return the task without awaiting it, so references to their
// parameters would dangle. The container is only borrowed.
template <AccountKind Kind>
QCoro::Task<QJsonObject> fetch(AppContainer* container, QString base, AccountTransactionsQuery<Kind> query)
{
    const QString path = base + u'/' + recordPathSegment(query.accountId) + QStringLiteral("/transactions");
    const QueryParams parameters = transactionsParameters(query);
    ApiClient& client = container->read(apiClientProvider);
    const ApiResponse response = co_await client.get(path, parameters);
    // The exception travels inside the task and surfaces where the caller awaits it.
    if (!response.body.isObject())
        throw JsonFormatError("transactions: the answer is not an object");
    co_return response.body.toObject();
}

} // namespace

std::pair<QString, QString> transactionMonthRange(int jalaliYear, int month)
{
    const QDate first = jalaliToGregorian(JalaliDate{jalaliYear, month, 1});
    // The last day is looked up because Jalali months differ in length. For 1404 and month 1 the
    // days 1 and 31 become 2025-03-21 and 2025-04-20.
    const QDate last = jalaliToGregorian(JalaliDate{jalaliYear, month, jalaliDaysInMonth(jalaliYear, month)});
    return {localIso(first), localIso(last)};
}

template <AccountKind Kind>
AccountTransactionsQuery<Kind> buildTransactionsQuery(const QString& accountId, int page, int month,
                                                      const QString& kind, QDate today)
{
    AccountTransactionsQuery<Kind> query;
    query.accountId = accountId;
    query.page = page;
    // A month outside 1..12 leaves both dates unset, so no range is sent. The year follows the
    // Jalali calendar: on 2025-03-20 it is still 1403, one day later 1404.
    if (month >= 1 && month <= 12) {
        const auto [from, to] = transactionMonthRange(gregorianToJalali(today).year, month);
        query.dateFrom = from;
        query.dateTo = to;
    }
    // Only the exact text "all" leaves the type unset; another text is passed on unchecked.
    if (kind != kAllTransactions)
        query.type = kind;
    return query;
}

template <AccountKind Kind>
QueryParams transactionsParameters(const AccountTransactionsQuery<Kind>& query)
{
    QueryParams parameters{{QStringLiteral("page"), QString::number(query.page)},
                           {QStringLiteral("limit"), QString::number(query.limit)}};
    if (query.type)
        parameters.append({QStringLiteral("type"), *query.type});
    if (query.dateFrom)
        parameters.append({QStringLiteral("date_from"), *query.dateFrom});
    if (query.dateTo)
        parameters.append({QStringLiteral("date_to"), *query.dateTo});
    return parameters;
}

// The template bodies live in this source file, so other files can link only to the kinds
// instantiated here. A new AccountKind needs its own pair of lines.
template BankTransactionsQuery buildTransactionsQuery<AccountKind::bank>(const QString&, int, int, const QString&,
                                                                         QDate);
template CashTransactionsQuery buildTransactionsQuery<AccountKind::cashBox>(const QString&, int, int,
                                                                            const QString&, QDate);
template QueryParams transactionsParameters<AccountKind::bank>(const BankTransactionsQuery&);
template QueryParams transactionsParameters<AccountKind::cashBox>(const CashTransactionsQuery&);

QCoro::Task<QJsonObject> fetchBankTransactions(AppContainer& container, BankTransactionsQuery query)
{
    return fetch<AccountKind::bank>(&container, QStringLiteral("/bank"), std::move(query));
}

QCoro::Task<QJsonObject> fetchCashTransactions(AppContainer& container, CashTransactionsQuery query)
{
    return fetch<AccountKind::cashBox>(&container, QStringLiteral("/cashregister"), std::move(query));
}

QList<TransactionRow> readTransactionRows(const QJsonObject& answer)
{
    QList<TransactionRow> rows;
    const QJsonValue data = answer.value(QLatin1String("data"));
    if (!data.isArray())
        return rows;
    for (const QJsonValue& element : data.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject item = element.toObject();
        TransactionRow row;
        const QJsonValue action = item.value(QLatin1String("action"));
        // Comparing JSON values rather than text means a number, a null or a missing action
        // matches neither kind and ends in the last branch, where the row keeps its default kind.
        if (action == QJsonValue(kWithdrawal)) {
            row.kind = TransactionRow::Kind::withdrawal;
            row.label = MoneyTexts::withdrawAction;
        } else if (action == QJsonValue(kDeposit)) {
            row.kind = TransactionRow::Kind::deposit;
            row.label = MoneyTexts::depositKind;
        } else {
            row.label = MoneyTexts::otherKind;
        }
        row.amount = Decimal::fromJson(item.value(QLatin1String("amount")));
        row.date = parseServerDate(item.value(QLatin1String("created_at")));
        row.dateText = persianDigits(jalaliLongDate(row.date));
        const QJsonValue description = item.value(QLatin1String("description"));
        if (description.isString())
            row.description = description.toString().trimmed();
        rows.append(row);
    }
    return rows;
}

int transactionPageCount(const QJsonObject& answer)
{
    const QJsonValue pages = answer.value(QLatin1String("meta")).toObject().value(QLatin1String("pages"));
    // A missing "meta" reads as an empty object, so the lookup gives an undefined value and ends
    // here, as does a count sent as text.
    if (!pages.isDouble() || !std::isfinite(pages.toDouble()))
        return 1;
    // Rounding down comes before the lower bound: 3.7 gives 3, while 0.5 becomes 0 and then 1.
    const double value = std::floor(pages.toDouble());
    if (value < 1)
        return 1;
    // The cap is applied before the cast, since converting a double beyond the range of int is
    // undefined behaviour. A count of 5e9 gives 1000000.
    return value > 1e6 ? 1000000 : static_cast<int>(value);
}
