#pragma once

#include "core/net/api_request.h"
#include "core/state/provider.h"
#include "reports/report_records.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class ApiClient;

// The five GET requests of the reports. It holds only the shared client and
// passes every failure on unchanged: ApiError from the client, JsonFormatError
// for an answer of another shape. It neither retries nor logs.
class ReportRepository {
public:
    explicit ReportRepository(std::shared_ptr<ApiClient> client);

    // GET "/report/monthly-sales"; "fromDate" and "toDate" (y-mm-dd) each only when given.
    QCoro::Task<MonthlySalesReport> fetchMonthlySales(std::optional<QString> from, std::optional<QString> to);
    // GET "/report/expense-monthly", the same query.
    QCoro::Task<ExpenseMonthlyReport> fetchExpenseMonthly(std::optional<QString> from, std::optional<QString> to);
    // GET "/report/payment-status".
    QCoro::Task<QList<PaymentStatusRow>> fetchPaymentStatus();
    // GET "/report/top-products" with "limit" = 5.
    QCoro::Task<QList<TopProductRow>> fetchTopProducts();
    // GET "/report/open-invoices".
    QCoro::Task<QList<OpenInvoicesRow>> fetchOpenInvoices();

    // The query of a monthly report.
    static QueryParams periodQuery(const std::optional<QString>& from, const std::optional<QString>& to);

private:
    std::shared_ptr<ApiClient> m_client;
};

// The one repository over the current shared client.
extern const Provider<ReportRepository> reportRepositoryProvider;
