/*
 * Fetches five reports through a repository and publishes the answers as one shared state. Each
 * single load hands runLoad a request, a function that stores the answer and an error prefix;
 * runLoad awaits the request, counts it as running and decides whether its outcome still counts.
 * Changes go through a copy of the state that is passed to setState. The combined loads await the
 * single ones in turn, checking between them that the controller still exists.
 */
#include "reports/reports_controller.h"

#include "core/state/app_container.h"
#include "reports/report_repository.h"

#include <QDebug>
#include <QPointer>

namespace {

// Rethrowing recovers the type behind the pointer: a std::exception gives its what() read as
// UTF-8, anything else a fixed text. The pointer must not be null, which holds because runLoad
// calls this only when no result was stored.
QString failureText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("خطای ناشناخته");
    }
}

} // namespace

// A monthly report counts once it is set, even with no periods in it.
bool ReportsState::hasData() const
{
    return monthlySales || expenseMonthly || !paymentStatus.isEmpty() || !topProducts.isEmpty()
        || !openInvoices.isEmpty();
}

const Provider<ReportsController> reportsControllerProvider{[](AppContainer& c) {
    return makeShared<ReportsController>(c.get(reportRepositoryProvider));
}};

// The day comes from a function and not a stored date, so each period reload asks again and a
// controller that lives past midnight follows the calendar.
ReportsController::ReportsController(std::shared_ptr<ReportRepository> repository, QObject* parent)
    : StateNotifier<ReportsState>(ReportsState{}, parent),
      m_repository(std::move(repository)),
      m_today([] { return QDate::currentDate(); })
{
}

void ReportsController::setRunning(int delta)
{
    m_running += delta;
    ReportsState next = state();
    next.loading = m_running > 0;
    setState(std::move(next));
}

// The callables are taken by value so that the coroutine frame owns them, and with them the
// repository captured by `request`, even if the controller goes away during the wait.
template <typename T>
QCoro::Task<void> ReportsController::runLoad(Report report, std::function<QCoro::Task<T>()> request,
                                             std::function<void(ReportsState&, T)> apply, QString failurePrefix,
                                             std::function<void(ReportsState&)> onFailure)
{
    // With two loads of one report running, they hold 1 and 2 while the counter stands at 2. The
    // answer or failure of load 1 then fails the comparison below and is dropped, yet it still
    // lowers the running count from 2 to 1, so `loading` stays true until load 2 ends.
    const quint64 generation = ++m_generation[report];
    setRunning(+1);
    QPointer<ReportsController> self(this);
    std::optional<T> result;
    std::exception_ptr failure;
    try {
        result.emplace(co_await request());
    } catch (...) {
        failure = std::current_exception();
    }
    // The controller can be destroyed during the await, so no member may be touched before this
    // check.
    if (!self)
        co_return;
    // Lowered here and not through setRunning, so that listeners get the end of loading and the
    // new data in one change. The state is copied after the await to keep what other loads stored
    // meanwhile.
    m_running -= 1;
    ReportsState next = state();
    next.loading = m_running > 0;
    if (generation == m_generation[report]) {
        if (result) {
            apply(next, std::move(*result));
        } else {
            next.error = failurePrefix + failureText(failure);
            if (onFailure)
                onFailure(next);
        }
    }
    setState(std::move(next));
}

QCoro::Task<void> ReportsController::loadMonthlySales(std::optional<QString> from, std::optional<QString> to)
{
    auto repository = m_repository;
    return runLoad<MonthlySalesReport>(
        MonthlySales, [repository, from, to] { return repository->fetchMonthlySales(from, to); },
        [](ReportsState& s, MonthlySalesReport report) { s.monthlySales = std::move(report); },
        QStringLiteral("خطا در دریافت گزارش فروش: "), [](ReportsState& s) {
            s.monthlySales.reset();
        });
}

QCoro::Task<void> ReportsController::loadExpenseMonthly(std::optional<QString> from, std::optional<QString> to)
{
    auto repository = m_repository;
    return runLoad<ExpenseMonthlyReport>(
        ExpenseMonthly, [repository, from, to] { return repository->fetchExpenseMonthly(from, to); },
        [](ReportsState& s, ExpenseMonthlyReport report) { s.expenseMonthly = std::move(report); },
        QStringLiteral("خطا در دریافت گزارش خرج: "), [](ReportsState& s) {
            s.expenseMonthly.reset();
        });
}

QCoro::Task<void> ReportsController::loadPaymentStatus()
{
    auto repository = m_repository;
    return runLoad<QList<PaymentStatusRow>>(
        PaymentStatus, [repository] { return repository->fetchPaymentStatus(); },
        [](ReportsState& s, QList<PaymentStatusRow> rows) { s.paymentStatus = std::move(rows); },
        QStringLiteral("خطا در دریافت وضعیت پرداخت: "), {});
}

QCoro::Task<void> ReportsController::loadTopProducts()
{
    auto repository = m_repository;
    return runLoad<QList<TopProductRow>>(
        TopProducts, [repository] { return repository->fetchTopProducts(); },
        [](ReportsState& s, QList<TopProductRow> rows) { s.topProducts = std::move(rows); },
        QStringLiteral("خطا در دریافت محصولات پرفروش: "), {});
}

QCoro::Task<void> ReportsController::loadOpenInvoices()
{
    auto repository = m_repository;
    return runLoad<QList<OpenInvoicesRow>>(
        OpenInvoices, [repository] { return repository->fetchOpenInvoices(); },
        [](ReportsState& s, QList<OpenInvoicesRow> rows) { s.openInvoices = std::move(rows); },
        QStringLiteral("خطا در دریافت فاکتورهای باز: "), {});
}

void ReportsController::clearError()
{
    ReportsState next = state();
    next.error.reset();
    setState(std::move(next));
}

QCoro::Task<void> ReportsController::loadAllReports()
{
    // A failed load ends in the state and not as an exception here, so the next report is still
    // fetched; if several fail, the last message remains.
    QPointer<ReportsController> self(this);
    co_await loadMonthlySales();
    if (!self)
        co_return;
    co_await loadPaymentStatus();
    if (!self)
        co_return;
    co_await loadTopProducts();
    if (!self)
        co_return;
    co_await loadOpenInvoices();
    if (!self)
        co_return;
    co_await loadExpenseMonthly();
}

QCoro::Task<void> ReportsController::reloadPeriodReports(PeriodChoice choice, int year, bool clearFirst)
{
    QPointer<ReportsController> self(this);
    if (clearFirst)
        clearError();
    // Without a span both dates stay unset, and the monthly reports are requested without limits,
    // as in loadAllReports.
    const std::optional<DateSpan> span = jalaliMonthRange(choice, year, m_today());
    std::optional<QString> from;
    std::optional<QString> to;
    if (span) {
        from = span->first;
        to = span->second;
    }
    co_await loadMonthlySales(from, to);
    if (!self)
        co_return;
    co_await loadExpenseMonthly(from, to);
}

QCoro::Task<void> ReportsController::reloadAllReports(PeriodChoice choice, int year)
{
    QPointer<ReportsController> self(this);
    clearError();
    co_await reloadPeriodReports(std::move(choice), year, false);
    if (!self)
        co_return;
    co_await loadPaymentStatus();
    if (!self)
        co_return;
    co_await loadTopProducts();
    if (!self)
        co_return;
    co_await loadOpenInvoices();
}
