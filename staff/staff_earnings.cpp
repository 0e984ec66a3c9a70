/*
 * Turns a Jalali month into the query for its earnings and the rows of the answer into amounts and
 * texts, then reads a typed payout and forms its path, key and body. A month passes through
 * staffMonthStart and staffMonthEnd to staffInstantText, which writes both bounds in UTC. Amounts
 * stay Decimal until they are formatted. No state is kept between calls.
 */
#include "staff/staff_earnings.h"

#include "core/net/api_client.h"
#include "core/util/date_format.h"
#include "core/util/digits.h"
#include "core/util/jalali_calendar.h"
#include "core/util/number_format.h"
#include "resources/resource_operations.h"
#include "staff/staff_record.h"
#include "staff/staff_texts.h"

#include <QDate>
#include <QTimeZone>

#include <chrono>

EarningsMonth currentEarningsMonth()
{
    const JalaliDate today = gregorianToJalali(QDate::currentDate());
    return {today.year, today.month};
}

EarningsMonth shiftEarningsMonth(EarningsMonth month, int delta)
{
    // Counts months from zero across years, so the division carries the year. 1403/12 plus 1 gives
    // 16848, which is 1404 and remainder 0, so 1404/1; 1403/1 minus 1 gives 16835, which is
    // 1402/12. The index must not be negative, since C++ division rounds towards zero.
    int index = month.year * 12 + (month.month - 1) + delta;
    return {index / 12, index % 12 + 1};
}

QDateTime staffMonthStart(EarningsMonth month)
{
    return jalaliToGregorian(JalaliDate{month.year, month.month, 1}, QTime(0, 0));
}

QDateTime staffMonthEnd(EarningsMonth month)
{
    // Going back from the next month's start needs no table of month lengths or leap years. One
    // millisecond is the smallest step staffInstantText writes, so neighbouring months neither
    // overlap nor leave a gap.
    return staffMonthStart(shiftEarningsMonth(month, 1)).addMSecs(-1);
}

QString staffInstantText(const QDateTime& instant)
{
    // The date can change with the conversion: in a zone at +03:30, local midnight becomes
    // 20:30:00.000Z of the day before.
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

QueryParams staffEarningsQuery(EarningsMonth month)
{
    return {{QStringLiteral("from"), staffInstantText(staffMonthStart(month))},
            {QStringLiteral("to"), staffInstantText(staffMonthEnd(month))}};
}

QString earningsMonthLabel(EarningsMonth month)
{
    QString label = QString::number(month.year) + QLatin1Char('/') + twoDigits(month.month);
    for (QChar& c : label)
        if (c >= u'0' && c <= u'9')
            c = QChar(char16_t(0x06F0 + (c.unicode() - u'0')));
    return label;
}

Decimal earningsAmount(const QJsonValue& value)
{
    // The result cannot tell a missing field from a zero; where that matters the caller checks for
    // the key first, as accountBalance does.
    return Decimal::fromJson(value).value_or(Decimal());
}

QString earningsMoney(const QJsonValue& value)
{
    return groupedNumberFormat().format(earningsAmount(value)) + StaffTexts::toman;
}

Decimal accountBalance(const QJsonObject& account)
{
    // Presence of the key decides, not its value: a null "final_balance" counts as 0 and the later
    // fields are not tried.
    if (account.contains(QLatin1String("final_balance")))
        return earningsAmount(account.value(QLatin1String("final_balance")));
    const QJsonObject info = account.value(QLatin1String("balance_info")).toObject();
    if (info.contains(QLatin1String("final_balance")))
        return earningsAmount(info.value(QLatin1String("final_balance")));
    return earningsAmount(account.value(QLatin1String("balance")));
}

QString earningTitle(const QJsonObject& row)
{
    const QJsonValue name = row.value(QLatin1String("staff_name"));
    if (name.isString() && !name.toString().trimmed().isEmpty())
        return name.toString();
    const QString phone = staffJsonText(row.value(QLatin1String("staff_phone")));
    return phone.isEmpty() ? StaffTexts::staffFallback : phone;
}

QString earningSubtitle(const QJsonObject& row)
{
    namespace T = StaffTexts;
    const QJsonValue number = row.value(QLatin1String("invoice_number"));
    const QString invoice = number.isUndefined() || number.isNull() ? T::invoiceFallback : staffJsonText(number);
    const QJsonValue percent = row.value(QLatin1String("commission_percent"));
    const QString share = percent.isUndefined() || percent.isNull() ? QStringLiteral("0") : staffJsonText(percent);
    // Only the exact status "paid" gives the settled text; with another or no status the payable
    // amount is shown.
    const QString state = row.value(QLatin1String("status")).toString() == QLatin1String("paid")
        ? T::settled
        : T::remaining + groupedNumberFormat().format(earningsAmount(row.value(QLatin1String("payable_amount")))) + T::toman;
    return invoice + T::shareOf + share + T::percentDot + state;
}

QCoro::Task<QJsonObject> fetchStaffEarnings(ApiClient& client, EarningsMonth month)
{
    const QString path = QStringLiteral("/appointment/staff-earnings");
    // An exception from the request passes to the awaiting caller, and the client must live until
    // the answer is in.
    const ApiResponse response = co_await client.get(path, staffEarningsQuery(month));
    co_return response.object();
}

std::optional<Decimal> readPayoutAmount(const QString& typed, const Decimal& payable)
{
    QString text = typed;
    text.remove(QLatin1Char(','));
    const std::optional<Decimal> amount = Decimal::fromString(normalizeDigits(text.trimmed()));
    // The full payable amount is allowed: with 500000 payable, "500,000" is accepted, while
    // "500,001" and "0" give none.
    if (!amount || *amount <= Decimal() || *amount > payable)
        return std::nullopt;
    return amount;
}

QString makeStaffPayoutKey(const QString& rowId)
{
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // Each call reads the clock, so a key meant to be the same on a repeated attempt has to be
    // made once and kept.
    return rowId + QLatin1Char('-') + QString::number(qint64(micros));
}

QString staffPayoutPath(const QString& rowId)
{
    return QStringLiteral("/appointment/staff-earnings/") + recordPathSegment(rowId) + QStringLiteral("/pay");
}

QJsonObject staffPayoutBody(const Decimal& amount, const QString& method, const QString& accountId)
{
    return {{QStringLiteral("amount"), amount.toJson()},
            {QStringLiteral("payment_method"), method},
            {QStringLiteral("account_id"), accountId}};
}
