/*
 * Turns each invoice operation into one HTTP request and its answer into a typed record. Every
 * request coroutine takes its own hold on the client, awaits the call, and, except for a delete,
 * unwraps the answer with InvoiceJson before parsing it. Nothing is caught on the way, so a
 * failure reaches whoever awaits the task.
 */
#include "sales/invoice_repository.h"

#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/json_format_error.h"
#include "sales/invoice_json.h"

#include <QUrl>

namespace {

// Serves the requests whose "data" is the invoice itself; addPaymentRequest unwraps one level more
// and so does not use it.
SalesInvoice invoiceFrom(const ApiResponse& response)
{
    return SalesInvoice::fromJson(InvoiceJson::answerData(response.body, "invoice answer"));
}

} // namespace

const Provider<InvoiceRepository> InvoiceRepositoryProvider{[](AppContainer& c) {
    std::shared_ptr<ApiClient> client = c.get(apiClientProvider);
    // Follow the client: when its provider is invalidated, so is this one.
    QObject::connect(&c, &AppContainer::invalidated, client.get(), [&c](const void* provider) {
        // Providers are told apart by address. The client is the connection's context object, so
        // Qt drops the connection when that client is destroyed.
        if (provider == &apiClientProvider)
            c.invalidate(InvoiceRepositoryProvider);
    });
    // The move empties the local pointer, so it has to come after the connect that uses it.
    return std::make_shared<InvoiceRepository>(std::move(client));
}};

InvoiceRepository::InvoiceRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QString InvoiceRepository::invoicePath(const QString& id)
{
    // The encoding also covers "/", so the id "a/b" gives "/invoice/a%2Fb", one path segment. Its
    // output is plain ASCII, which Latin-1 reads without loss.
    return QStringLiteral("/invoice/") + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QueryParams InvoiceRepository::listQuery(const InvoiceFilters& filters, int limit, int page, const QString& search)
{
    QueryParams query{{QStringLiteral("search"), search},
                      {QStringLiteral("page"), QString::number(page)},
                      {QStringLiteral("limit"), QString::number(limit)}};
    // With page 1 and a filter {"page", "3"}, the second entry becomes "3" and the order stays.
    // Appended entries are searched too, so a key given twice in the filters ends as one entry
    // with the last value.
    for (const auto& [key, value] : filters) {
        auto held = std::find_if(query.begin(), query.end(), [&key](const auto& entry) { return entry.first == key; });
        if (held != query.end())
            held->second = value;
        else
            query.append({key, value});
    }
    return query;
}

// Parameters are taken by value here and in the other requests: the coroutine keeps them in its
// frame, where a reference could dangle once the caller has gone on.
QCoro::Task<InvoicePage<SalesInvoice>> InvoiceRepository::listInvoices(InvoiceFilters filters, int limit, int page,
                                                                       QString search)
{
    // This copy keeps the client alive while the request is suspended, even if the repository is
    // destroyed. No member may be used after the await for the same reason.
    const auto client = m_client;
    const ApiResponse response = co_await client->get(QStringLiteral("/invoice"), listQuery(filters, limit, page, search));
    // The whole body is passed on because the page needs "meta" as well as "data".
    co_return InvoicePage<SalesInvoice>::fromJson(InvoiceJson::answerBody(response.body, "invoice answer"));
}

QCoro::Task<SalesInvoice> InvoiceRepository::fetchInvoice(QString id)
{
    const auto client = m_client;
    co_return invoiceFrom(co_await client->get(invoicePath(id)));
}

QCoro::Task<SalesInvoice> InvoiceRepository::createInvoiceRequest(QJsonObject body, QString idempotencyKey)
{
    const auto client = m_client;
    co_return invoiceFrom(co_await client->post(QStringLiteral("/invoice"), body, keyedOptions(idempotencyKey)));
}

QCoro::Task<SalesInvoice> InvoiceRepository::updateInvoiceRequest(QString id, QJsonObject body, QString idempotencyKey)
{
    const auto client = m_client;
    co_return invoiceFrom(co_await client->patch(invoicePath(id), body, keyedOptions(idempotencyKey)));
}

QCoro::Task<void> InvoiceRepository::deleteInvoiceRequest(QString id)
{
    const auto client = m_client;
    // The answer's body is not read; completing without an exception is the success.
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
    const ApiResponse response =
        co_await client->patch(invoicePath(id) + QStringLiteral("/payments"), body, keyedOptions(idempotencyKey));
    // A missing "invoice" yields an undefined value, which the object check below rejects together
    // with null.
    const QJsonValue invoice = InvoiceJson::answerData(response.body, "invoice answer").value(QLatin1String("invoice"));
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
    co_return ShippingShareInfo::fromJson(InvoiceJson::answerData(response.body, "invoice answer"));
}
