/*
 * Fetches the dashboard summary and publishes it as a loading, data or error state.
 * DashboardNotifier::load asks the controller, which makes one request, checks the body and hands
 * its data object to DashboardSummary::fromJson. Request errors and replies without a usable
 * summary are turned into a DashboardException with a text to show and a type, and load stores
 * that exception in the error state. Both coroutines hold copies of the shared pointers they need,
 * because their owners may be gone when a reply arrives.
 */
#include "reports/dashboard_data.h"

#include "core/net/api_client.h"
#include "core/net/api_error.h"
#include "core/state/app_container.h"
#include "core/util/json_format_error.h"
#include "core/util/lenient_int.h"

#include <QDebug>
#include <QPointer>

namespace {

// An inner object of the summary: none when absent or null, else it must be an object.
std::optional<QJsonObject> part(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    // A value of another kind is an error, not a missing section, so a malformed reply cannot pass
    // as zeros.
    if (!value.isObject())
        throw JsonFormatError(std::string("dashboard: \"") + key + "\" is not an object");
    return value.toObject();
}

qint64 number(const std::optional<QJsonObject>& object, const char* key)
{
    return object ? toIntLenient(object->value(QLatin1String(key))) : 0;
}

qint64 eitherKey(const QJsonObject& object, const char* first, const char* second)
{
    const QJsonValue value = object.value(QLatin1String(first));
    // Only an absent or null first key falls back to the second; a real 0 under the first is kept.
    return toIntLenient(value.isUndefined() || value.isNull() ? object.value(QLatin1String(second)) : value);
}

std::optional<ProfitSummary> profitOf(const QJsonObject& data, const char* key)
{
    const std::optional<QJsonObject> p = part(data, key);
    if (!p)
        return std::nullopt;
    return ProfitSummary{eitherKey(*p, "total_profit", "profit"), eitherKey(*p, "total_expense", "expense"),
                         eitherKey(*p, "net_profit", "net")};
}

} // namespace

DashboardSummary DashboardSummary::fromJson(const QJsonObject& data)
{
    DashboardSummary summary;
    const QJsonValue totals = data.value(QLatin1String("totals"));
    // Unlike the sections below, totals of another kind are skipped and leave the map empty.
    if (totals.isObject()) {
        const QJsonObject object = totals.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            summary.totals.insert(it.key(), toIntLenient(it.value()));
    }
    // An absent section leaves the member empty, while a present one without "debtors" gives a
    // count and total of 0 for them, so the two cases stay apart.
    if (const std::optional<QJsonObject> c = part(data, "customers")) {
        const auto debtors = part(*c, "debtors");
        const auto creditors = part(*c, "creditors");
        summary.customers = CustomerBalancesSummary{number(debtors, "count"), number(debtors, "total"),
                                                    number(creditors, "count"), number(creditors, "total")};
    }
    if (const std::optional<QJsonObject> i = part(data, "invoices")) {
        const auto open = part(*i, "open");
        const auto partial = part(*i, "partial");
        summary.invoices = InvoiceStatesSummary{number(open, "count"), number(open, "total"), number(partial, "count"),
                                                number(partial, "total")};
    }
    summary.profit = profitOf(data, "profit");
    summary.monthlyProfit = profitOf(data, "monthly_profit");
    return summary;
}

// m_what is made from m_message because the parameter has already been moved from, so m_message
// has to be declared first.
DashboardException::DashboardException(QString message, DashboardErrorType type)
    : m_message(std::move(message)), m_type(type), m_what(m_message.toUtf8())
{
}

DashboardController::DashboardController(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<DashboardSummary> DashboardController::fetchDashboard()
{
    // After the co_await no member is touched, so this copy is enough even if the controller is
    // destroyed meanwhile.
    const auto client = m_client;
    std::optional<ApiResponse> response;
    try {
        response = co_await client->get(QStringLiteral("/dashboard/menus"));
    } catch (const ApiError& error) {
        const ClientErrorKind kind = error.kind;
        if (error.status == 429)
            throw DashboardException(
                QStringLiteral("تعداد درخواست‌ها بیش از حد مجاز است. چند لحظه صبر کنید و دوباره تلاش کنید."),
                DashboardErrorType::rateLimited);
        if (kind == ClientErrorKind::ConnectionTimeout || kind == ClientErrorKind::SendTimeout
            || kind == ClientErrorKind::ReceiveTimeout)
            throw DashboardException(QStringLiteral("پاسخ سرور طول کشید. اتصال اینترنت خود را بررسی کنید."),
                                     DashboardErrorType::timeout);
        if (kind == ClientErrorKind::ConnectionError)
            throw DashboardException(QStringLiteral("اتصال به اینترنت برقرار نیست."), DashboardErrorType::offline);
        // A reply of 404 or no status at all ends here; 503 goes on to the server text below.
        if (!error.status || *error.status < 500)
            throw DashboardException(QStringLiteral("اتصال به سرور برقرار نشد."), DashboardErrorType::unknown);
        throw DashboardException(QStringLiteral("سرور موقتاً در دسترس نیست. کمی بعد دوباره امتحان کنید."),
                                 DashboardErrorType::server);
    }
    try {
        if (!response->body.isObject())
            throw JsonFormatError("dashboard: the body is not an object");
        const QJsonObject body = response->body.toObject();
        // Both signs of success are needed, and the flag must be a JSON true: 1 or "true" leads to
        // the message branch.
        if (response->status == 200 && body.value(QLatin1String("success")) == QJsonValue(true)) {
            const QJsonValue data = body.value(QLatin1String("data"));
            if (!data.isObject())
                throw JsonFormatError("dashboard: \"data\" is not an object");
            co_return DashboardSummary::fromJson(data.toObject());
        }
        const QJsonValue message = body.value(QLatin1String("message"));
        if (!message.isUndefined() && !message.isNull() && !message.isString())
            throw JsonFormatError("dashboard: \"message\" is not a text");
        throw DashboardException(message.isString() ? message.toString() : QStringLiteral("خطا در دریافت داشبورد"),
                                 DashboardErrorType::unknown);
    } catch (const DashboardException&) {
        // Passed on unchanged, so the server's own message and the type reach load.
        throw;
    } catch (const std::exception& e) {
        qDebug().noquote() << "[DashboardController] fetchDashboard failed: " << e.what();
        throw DashboardException(QStringLiteral("خطای ناشناخته در دریافت داشبورد"), DashboardErrorType::unknown);
    }
}

DashboardNotifier::DashboardNotifier(std::shared_ptr<DashboardController> controller, QObject* parent)
    : StateNotifier<AsyncValue<DashboardSummary>>(AsyncValue<DashboardSummary>::loading(), parent),
      m_controller(std::move(controller))
{
}

QCoro::Task<void> DashboardNotifier::load()
{
    // The notifier can be deleted while the request runs; the pointer then turns null and
    // setState, a member call, must be skipped.
    QPointer<DashboardNotifier> self(this);
    setState(AsyncValue<DashboardSummary>::loading());
    auto controller = m_controller;
    try {
        DashboardSummary summary = co_await controller->fetchDashboard();
        if (self)
            setState(AsyncValue<DashboardSummary>::data(std::move(summary)));
    } catch (const DashboardException& e) {
        // current_exception has to be taken inside the handler, while the exception is being
        // handled.
        if (self)
            setState(AsyncValue<DashboardSummary>::error(e.message(), std::current_exception()));
    }
}

// Creating the notifier sends no request: it starts in the loading state and waits there for a
// call to load.
const Provider<DashboardNotifier> dashboardProvider{[](AppContainer& c) {
    return makeShared<DashboardNotifier>(std::make_shared<DashboardController>(c.get(apiClientProvider)));
}};
