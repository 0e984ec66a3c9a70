#include "sales/invoice_repository.h"

#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/json_format_error.h"

#include <QUrl>

namespace {

QJsonObject answerObject(const ApiResponse& response)
{
    if (!response.body.isObject())
        throw JsonFormatError("invoice answer: the body is not an object");
    return response.body.toObject();
}

QJsonObject dataObject(const QJsonObject& body)
{
    const QJsonValue data = body.value(QLatin1String("data"));
    if (!data.isObject())
        throw JsonFormatError("invoice answer: \"data\" is missing or not an object");
    return data.toObject();
}

SalesInvoice invoiceFrom(const ApiResponse& response)
{
    return SalesInvoice::fromJson(dataObject(answerObject(response)));
}

} // namespace

const Provider<InvoiceRepository> InvoiceRepositoryProvider{[](AppContainer& c) {
    std::shared_ptr<ApiClient> client = c.get(apiClientProvider);
    // Follow the client: when its provider is invalidated, so is this one.
    QObject::connect(&c, &AppContainer::invalidated, client.get(), [&c](const void* provider) {
        if (provider == &apiClientProvider)
            c.invalidate(InvoiceRepositoryProvider);
    });
    return std::make_shared<InvoiceRepository>(std::move(client));
}};

InvoiceRepository::InvoiceRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QString InvoiceRepository::invoicePath(const QString& id)
{
    return QStringLiteral("/invoice/") + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QueryParams InvoiceRepository::listQuery(const InvoiceFilters& filters, int limit, int page, const QString& search)
{
    QueryParams query{{QStringLiteral("search"), search},
                      {QStringLiteral("page"), QString::number(page)},
                      {QStringLiteral("limit"), QString::number(limit)}};
    for (const auto& [key, value] : filters) {
        auto held = std::find_if(query.begin(), query.end(), [&key](const auto& entry) { return entry.first == key; });
        if (held != query.end())
            held->second = value;
        else
            query.append({key, value});
    }
    return query;
}

QCoro::Task<InvoicePage<SalesInvoice>> InvoiceRepository::listInvoices(InvoiceFilters filters, int limit, int page,
                                                                       QString search)
{
    const auto client = m_client;
    const ApiResponse response = co_await client->get(QStringLiteral("/invoice"), listQuery(filters, limit, page, search));
    co_return InvoicePage<SalesInvoice>::fromJson(answerObject(response));
}

QCoro::Task<SalesInvoice> InvoiceRepository::fetchInvoice(QString id)
{
    const auto client = m_client;
    co_return invoiceFrom(co_await client->get(invoicePath(id)));
}

QCoro::Task<SalesInvoice> InvoiceRepository::createInvoiceRequest(QJsonObject body)
{
    const auto client = m_client;
    co_return invoiceFrom(co_await client->post(QStringLiteral("/invoice"), body));
}

QCoro::Task<SalesInvoice> InvoiceRepository::updateInvoiceRequest(QString id, QJsonObject body)
{
    const auto client = m_client;
    co_return invoiceFrom(co_await client->patch(invoicePath(id), body));
}

QCoro::Task<void> InvoiceRepository::deleteInvoiceRequest(QString id)
{
    const auto client = m_client;
    co_await client->del(invoicePath(id));
}

QCoro::Task<SalesInvoice> InvoiceRepository::cancelInvoiceRequest(QString id)
{
    const auto client = m_client;
    co_return invoiceFrom(co_await client->patch(invoicePath(id) + QStringLiteral("/cancel")));
}

QCoro::Task<SalesInvoice> InvoiceRepository::addPaymentRequest(QString id, QJsonObject body, QString idempotencyKey)
{
    const auto client = m_client;
    RequestOptions options;
    // As the key's header, and sent so that the network stack never repeats it.
    if (!idempotencyKey.isEmpty())
        options.idempotencyKey = idempotencyKey.toLatin1();
    const ApiResponse response =
        co_await client->patch(invoicePath(id) + QStringLiteral("/payments"), body, std::move(options));
    const QJsonValue invoice = dataObject(answerObject(response)).value(QLatin1String("invoice"));
    if (!invoice.isObject())
        throw JsonFormatError("payment answer: \"data\".\"invoice\" is missing or not an object");
    co_return SalesInvoice::fromJson(invoice.toObject());
}

QCoro::Task<SalesInvoice> InvoiceRepository::updateShippingRequest(QString id, QJsonObject body)
{
    const auto client = m_client;
    co_return invoiceFrom(co_await client->patch(invoicePath(id) + QStringLiteral("/shipping"), body));
}

QCoro::Task<ShippingShareInfo> InvoiceRepository::fetchShippingShare(QString id)
{
    const auto client = m_client;
    const ApiResponse response = co_await client->get(invoicePath(id) + QStringLiteral("/shipping/share"));
    co_return ShippingShareInfo::fromJson(dataObject(answerObject(response)));
}
