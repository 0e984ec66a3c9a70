/*
 * Fetches the reports over the shared client and turns each answer into records. Every request
 * takes the same path: the fetch method awaits the client, dataOf takes "data" out of the body,
 * and monthlyData or rowsOf checks its shape before the records' fromJson reads it. A failure at
 * any step leaves the coroutine as an exception and reaches whoever awaits the task. The provider
 * builds the repository and ties its life to that of the client.
 */
#include "reports/report_repository.h"

#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/json_format_error.h"

#include <QJsonArray>

namespace {

QJsonValue dataOf(const ApiResponse& response)
{
    if (!response.body.isObject())
        throw JsonFormatError("report answer: the body is not an object");
    // An absent "data" comes back as an undefined value; the callers decide whether that is
    // allowed.
    return response.body.toObject().value(QLatin1String("data"));
}

// A monthly report's "data": an object, or an empty one when absent or null.
QJsonObject monthlyData(const ApiResponse& response)
{
    const QJsonValue data = dataOf(response);
    if (data.isNull() || data.isUndefined())
        return {};
    if (!data.isObject())
        throw JsonFormatError("report answer: \"data\" is not an object");
    return data.toObject();
}

// A list report's rows: "data" must be a list of objects.
template <typename Row>
QList<Row> rowsOf(const ApiResponse& response)
{
    const QJsonValue data = dataOf(response);
    // Stricter than monthlyData: an absent or null "data" throws here, while an empty list is a
    // valid answer with no rows.
    if (!data.isArray())
        throw JsonFormatError("report answer: \"data\" is not a list");
    QList<Row> rows;
    for (const QJsonValue& element : data.toArray()) {
        if (!element.isObject())
            throw JsonFormatError("report answer: an element of \"data\" is not an object");
        rows.append(Row::fromJson(element.toObject()));
    }
    return rows;
}

} // namespace

const Provider<ReportRepository> reportRepositoryProvider{[](AppContainer& c) {
    std::shared_ptr<ApiClient> client = c.get(apiClientProvider);
    // Follow the client: when its provider is invalidated, so is this one.
    QObject::connect(&c, &AppContainer::invalidated, client.get(), [&c](const void* provider) {
        // Providers are told apart by address. The client is the context of this connection, so
        // the connection ends when that client is destroyed.
        if (provider == &apiClientProvider)
            c.invalidate(reportRepositoryProvider);
    });
    return std::make_shared<ReportRepository>(std::move(client));
}};

ReportRepository::ReportRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QueryParams ReportRepository::periodQuery(const std::optional<QString>& from, const std::optional<QString>& to)
{
    // The dates go in as given, without a check of their form. With neither set the query is
    // empty.
    QueryParams query;
    if (from)
        query.append({QStringLiteral("fromDate"), *from});
    if (to)
        query.append({QStringLiteral("toDate"), *to});
    return query;
}

QCoro::Task<MonthlySalesReport> ReportRepository::fetchMonthlySales(std::optional<QString> from,
                                                                    std::optional<QString> to)
{
    // The copy lives in the coroutine and keeps the client alive during the await, even if the
    // repository is destroyed meanwhile. Nothing after the await uses a member; the other fetch
    // methods follow the same pattern.
    const auto client = m_client;
    const ApiResponse response = co_await client->get(QStringLiteral("/report/monthly-sales"), periodQuery(from, to));
    co_return MonthlySalesReport::fromJson(monthlyData(response));
}

QCoro::Task<ExpenseMonthlyReport> ReportRepository::fetchExpenseMonthly(std::optional<QString> from,
                                                                        std::optional<QString> to)
{
    const auto client = m_client;
    const ApiResponse response = co_await client->get(QStringLiteral("/report/expense-monthly"), periodQuery(from, to));
    co_return ExpenseMonthlyReport::fromJson(monthlyData(response));
}

QCoro::Task<QList<PaymentStatusRow>> ReportRepository::fetchPaymentStatus()
{
    const auto client = m_client;
    co_return rowsOf<PaymentStatusRow>(co_await client->get(QStringLiteral("/report/payment-status")));
}

QCoro::Task<QList<TopProductRow>> ReportRepository::fetchTopProducts()
{
    const auto client = m_client;
    QueryParams query;
    query.append({QStringLiteral("limit"), QStringLiteral("5")});
    co_return rowsOf<TopProductRow>(co_await client->get(QStringLiteral("/report/top-products"), query));
}

QCoro::Task<QList<OpenInvoicesRow>> ReportRepository::fetchOpenInvoices()
{
    const auto client = m_client;
    co_return rowsOf<OpenInvoicesRow>(co_await client->get(QStringLiteral("/report/open-invoices")));
}
