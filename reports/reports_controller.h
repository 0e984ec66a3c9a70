#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"
#include "reports/report_periods.h"
#include "reports/report_records.h"

#include <QCoro/QCoroTask>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class ReportRepository;

// The one app-wide state of the five reports, shown by the reports panel and
// the reports page alike.
struct ReportsState {
    bool loading = false;
    std::optional<QString> error;
    std::optional<MonthlySalesReport> monthlySales;
    QList<PaymentStatusRow> paymentStatus;
    QList<TopProductRow> topProducts;
    QList<OpenInvoicesRow> openInvoices;
    std::optional<ExpenseMonthlyReport> expenseMonthly;

    // Any report present: a monthly one, or a list that is not empty.
    bool hasData() const;
    friend bool operator==(const ReportsState&, const ReportsState&) = default;
};

// Loads the reports into the shared state. A load never throws: a failure
// becomes the state's error ("خطا در دریافت ...: " and the failure's text)
// and stays there, through later loads, until clearError or another failure.
// A failed monthly load also drops its report; the list loads keep their rows.
//
// Loads may overlap (a period change while the first load runs). Each report
// counts its loads: an answer to a load that a newer load of the same report
// has overtaken is dropped, so the newest request wins whatever the order of
// the answers; `loading` holds while any load runs.
class ReportsController : public StateNotifier<ReportsState> {
    Q_OBJECT
public:
    explicit ReportsController(std::shared_ptr<ReportRepository> repository, QObject* parent = nullptr);

    QCoro::Task<void> loadMonthlySales(std::optional<QString> from = {}, std::optional<QString> to = {});
    QCoro::Task<void> loadExpenseMonthly(std::optional<QString> from = {}, std::optional<QString> to = {});
    QCoro::Task<void> loadPaymentStatus();
    QCoro::Task<void> loadTopProducts();
    QCoro::Task<void> loadOpenInvoices();
    void clearError();

    // Every report, one after another: the monthly sales without dates, the
    // three lists, the expenses without dates.
    QCoro::Task<void> loadAllReports();
    // The two monthly reports for the span of `choice` (months of `year`),
    // after clearing the error when `clearFirst`.
    QCoro::Task<void> reloadPeriodReports(PeriodChoice choice, int year, bool clearFirst);
    // clearError, the monthly reports, then the three lists.
    QCoro::Task<void> reloadAllReports(PeriodChoice choice, int year);

    // The day the presets count from (tests fix it; default: the local clock's day).
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }

private:
    enum Report { MonthlySales, ExpenseMonthly, PaymentStatus, TopProducts, OpenInvoices, ReportCount };

    // Runs one load: marks it running, awaits `request`, and unless a newer
    // load of the same report began meanwhile, applies the answer or the error.
    template <typename T>
    QCoro::Task<void> runLoad(Report report, std::function<QCoro::Task<T>()> request,
                              std::function<void(ReportsState&, T)> apply, QString failurePrefix,
                              std::function<void(ReportsState&)> onFailure);
    void setRunning(int delta);

    std::shared_ptr<ReportRepository> m_repository;
    std::array<quint64, ReportCount> m_generation{};
    int m_running = 0;
    std::function<QDate()> m_today;
};

extern const Provider<ReportsController> reportsControllerProvider;
