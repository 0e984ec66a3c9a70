#pragma once

#include "core/state/async_value.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

class ApiClient;

// The owner's summary of GET "/dashboard/menus". Every number is read with
// toIntLenient; amounts are whole tomans.
struct CustomerBalancesSummary {
    qint64 debtorsCount = 0;
    qint64 debtorsTotal = 0;
    qint64 creditorsCount = 0;
    qint64 creditorsTotal = 0;
    friend bool operator==(const CustomerBalancesSummary&, const CustomerBalancesSummary&) = default;
};

struct InvoiceStatesSummary {
    qint64 openCount = 0;
    qint64 openTotal = 0;
    qint64 partialCount = 0;
    qint64 partialTotal = 0;
    friend bool operator==(const InvoiceStatesSummary&, const InvoiceStatesSummary&) = default;
};

// Each from a first key, or the second when the first is absent or null.
struct ProfitSummary {
    qint64 totalProfit = 0; // "total_profit" / "profit"
    qint64 totalExpense = 0; // "total_expense" / "expense"
    qint64 netProfit = 0;    // "net_profit" / "net"
    friend bool operator==(const ProfitSummary&, const ProfitSummary&) = default;
};

struct DashboardSummary {
    QHash<QString, qint64> totals; // "bank_total", "cash_total", ...
    std::optional<CustomerBalancesSummary> customers;
    std::optional<InvoiceStatesSummary> invoices;
    std::optional<ProfitSummary> profit;
    std::optional<ProfitSummary> monthlyProfit; // "monthly_profit"

    // Reads "data"; a part is none only when absent or null, and a present
    // part (or inner object) that is not an object throws JsonFormatError.
    static DashboardSummary fromJson(const QJsonObject& data);
    friend bool operator==(const DashboardSummary&, const DashboardSummary&) = default;
};

enum class DashboardErrorType { unknown, rateLimited, timeout, offline, server };

// A failure of the dashboard request: a message for the user and its kind.
class DashboardException : public std::exception {
public:
    DashboardException(QString message, DashboardErrorType type);
    const QString& message() const { return m_message; }
    DashboardErrorType type() const { return m_type; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    DashboardErrorType m_type;
    QByteArray m_what;
};

// Sends the request; fails only with DashboardException.
class DashboardController {
public:
    explicit DashboardController(std::shared_ptr<ApiClient> client);
    QCoro::Task<DashboardSummary> fetchDashboard();

private:
    std::shared_ptr<ApiClient> m_client;
};

// The summary as loading, data or error; `load` asks again every time.
class DashboardNotifier : public StateNotifier<AsyncValue<DashboardSummary>> {
    Q_OBJECT
public:
    explicit DashboardNotifier(std::shared_ptr<DashboardController> controller, QObject* parent = nullptr);
    QCoro::Task<void> load();

private:
    std::shared_ptr<DashboardController> m_controller;
};

extern const Provider<DashboardNotifier> dashboardProvider;
