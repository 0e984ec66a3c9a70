/*
 * Reads the JSON of the report answers into plain structs. The two monthly reports take their
 * totals through summaryOf and their points through pointsOf, while the row types read a single
 * object and leave the list around it to the caller. A container of the wrong kind throws, but
 * single fields are read leniently through number and reportText.
 */
#include "reports/report_records.h"

#include "core/util/json_format_error.h"
#include "core/util/json_number.h"
#include "core/util/lenient_int.h"

#include <QJsonArray>

namespace {

qint64 number(const QJsonObject& json, const char* key)
{
    return toIntLenient(json.value(QLatin1String(key)));
}

// The "summary" object, an empty one when absent or null.
QJsonObject summaryOf(const QJsonObject& data)
{
    const QJsonValue summary = data.value(QLatin1String("summary"));
    // An absent summary is no error: the totals read from the empty object come out as 0.
    if (summary.isNull() || summary.isUndefined())
        return {};
    if (!summary.isObject())
        throw JsonFormatError("report: \"summary\" is not an object");
    return summary.toObject();
}

// Each element of "byPeriod" (absent or null: none), which must be objects.
template <typename Point>
QList<Point> pointsOf(const QJsonObject& data)
{
    const QJsonValue list = data.value(QLatin1String("byPeriod"));
    if (list.isNull() || list.isUndefined())
        return {};
    if (!list.isArray())
        throw JsonFormatError("report: \"byPeriod\" is not a list");
    QList<Point> points;
    for (const QJsonValue& element : list.toArray()) {
        if (!element.isObject())
            throw JsonFormatError("report: an element of \"byPeriod\" is not an object");
        // Point needs a static fromJson. One element of the wrong kind throws and gives up the
        // whole list, so the caller does not get part of a report.
        points.append(Point::fromJson(element.toObject()));
    }
    return points;
}

} // namespace

QString reportText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    // A status or name sent as a number becomes its text. Lists and objects match none of these
    // checks and give the empty text, like null.
    if (value.isDouble())
        return JsonNumber::text(value.toDouble());
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

MonthlySalesSummary MonthlySalesSummary::fromJson(const QJsonObject& json)
{
    // Filled by position, so the calls must keep the order of the fields in the struct. The fields
    // are all qint64, and two swapped calls would still compile.
    return {number(json, "totalInvoices"), number(json, "totalSales"), number(json, "totalProfit"),
            number(json, "totalExpense"), number(json, "netProfit")};
}

MonthlySalesPoint MonthlySalesPoint::fromJson(const QJsonObject& json)
{
    return {number(json, "year"), number(json, "month"), number(json, "totalSales"), number(json, "totalProfit")};
}

MonthlySalesReport MonthlySalesReport::fromJson(const QJsonObject& data)
{
    // An empty object gives zero totals and no points.
    return {MonthlySalesSummary::fromJson(summaryOf(data)), pointsOf<MonthlySalesPoint>(data)};
}

ExpenseMonthPoint ExpenseMonthPoint::fromJson(const QJsonObject& json)
{
    return {number(json, "year"), number(json, "month"), number(json, "totalExpense")};
}

ExpenseMonthlyReport ExpenseMonthlyReport::fromJson(const QJsonObject& data)
{
    return {number(summaryOf(data), "totalExpense"), pointsOf<ExpenseMonthPoint>(data)};
}

PaymentStatusRow PaymentStatusRow::fromJson(const QJsonObject& json)
{
    return {reportText(json.value(QLatin1String("status"))), number(json, "count"), number(json, "totalSales")};
}

TopProductRow TopProductRow::fromJson(const QJsonObject& json)
{
    return {reportText(json.value(QLatin1String("name"))), number(json, "quantitySold"), number(json, "totalSales"),
            number(json, "totalProfit")};
}

OpenInvoicesRow OpenInvoicesRow::fromJson(const QJsonObject& json)
{
    return {reportText(json.value(QLatin1String("status"))), number(json, "count"), number(json, "totalAmount")};
}
