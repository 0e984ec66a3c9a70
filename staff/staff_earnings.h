#pragma once

#include "core/net/api_request.h"
#include "core/util/decimal.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class ApiClient;

// A Jalali month of the earnings page.
struct EarningsMonth {
    int year = 0;
    int month = 0;   // 1..12
    bool operator==(const EarningsMonth&) const = default;
};

// The Jalali month of today.
EarningsMonth currentEarningsMonth();
// The month `delta` months away: below 1 is 12 of the year before, above 12
// is 1 of the year after.
EarningsMonth shiftEarningsMonth(EarningsMonth month, int delta);
// Local midnight of day 1 of the month.
QDateTime staffMonthStart(EarningsMonth month);
// Local midnight of day 1 of the next month, less one millisecond.
QDateTime staffMonthEnd(EarningsMonth month);
// An instant as the server takes it: UTC, ISO-8601 with milliseconds and "Z".
QString staffInstantText(const QDateTime& instant);
// The query of a month: "from" and "to".
QueryParams staffEarningsQuery(EarningsMonth month);
// "۱۴۰۳/۰۷": the year, "/", the two-digit month, in Persian digits.
QString earningsMonthLabel(EarningsMonth month);

// A number of the answer (a JSON number or a text of one); 0 when absent or
// unreadable.
Decimal earningsAmount(const QJsonValue& value);
// "#,##0" of a field and " تومان".
QString earningsMoney(const QJsonValue& value);
// An account's balance: "final_balance", else "balance_info"."final_balance",
// else "balance", else 0.
Decimal accountBalance(const QJsonObject& account);

// The texts of one earning row's card.
QString earningTitle(const QJsonObject& row);
QString earningSubtitle(const QJsonObject& row);

// GET "/appointment/staff-earnings" of the month: the whole answer body.
QCoro::Task<QJsonObject> fetchStaffEarnings(ApiClient& client, EarningsMonth month);

// A payout amount as typed: every "," removed, trimmed, digits of any script
// read as ASCII; none unless it is a number above 0 and at most `payable`.
std::optional<Decimal> readPayoutAmount(const QString& typed, const Decimal& payable);
// The idempotency key of one payout dialog: the row id, "-" and the time in
// microseconds since the epoch.
QString makeStaffPayoutKey(const QString& rowId);
// POST "/appointment/staff-earnings/<id>/pay".
QString staffPayoutPath(const QString& rowId);
// The payout's body without its key ("idempotency_key" is added where the
// request is sent, with the header).
QJsonObject staffPayoutBody(const Decimal& amount, const QString& method, const QString& accountId);
