/*
 * Turns each purchase operation into one HTTP request and its answer into a PurchaseInvoice, a
 * page of them, or nothing. Paths come from purchasePath, bodies from the caller or receiveBody,
 * and most single-purchase answers go through purchaseFrom. The list and the payment unwrap their
 * answers themselves because theirs have another shape. The provider at the top ties the
 * repository's life to the shared client, so a replaced client is not used any further by new
 * callers.
 */
#include "purchases/purchase_repository.h"

#include "core/net/api_client.h"
#include "core/state/app_container.h"
#include "core/util/json_format_error.h"
#include "sales/invoice_json.h"

#include <QUrl>

namespace {

// purchasePath adds its own slash, so this one has none at the end; the list and the create
// request use it as it is.
const QString kPurchases = QStringLiteral("/purchaseinvoice");

// Expects the purchase directly under "data"; a parsing failure passes through to the caller.
PurchaseInvoice purchaseFrom(const ApiResponse& response)
{
    return PurchaseInvoice::fromJson(InvoiceJson::answerData(response.body, "purchase answer"));
}

} // namespace

const Provider<PurchaseInvoiceRepository> PurchaseInvoiceRepositoryProvider{[](AppContainer& c) {
    std::shared_ptr<ApiClient> client = c.get(apiClientProvider);
    // With the client as context object the connection ends when that client is destroyed, so a
    // repository rebuilt over a new client doesn't leave old listeners behind.
    QObject::connect(&c, &AppContainer::invalidated, client.get(), [&c](const void* provider) {
        // The signal tells of other providers too; comparing addresses lets only the client's own
        // invalidation drop the repository.
        if (provider == &apiClientProvider)
            c.invalidate(PurchaseInvoiceRepositoryProvider);
    });
    // Moved only now, since the connection above still needed the client.
    return std::make_shared<PurchaseInvoiceRepository>(std::move(client));
}};

PurchaseInvoiceRepository::PurchaseInvoiceRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QString PurchaseInvoiceRepository::purchasePath(const QString& id)
{
    // An id "a/b" becomes "/purchaseinvoice/a%2Fb" and stays one path segment. The encoded bytes
    // are plain ASCII, so reading them as Latin-1 loses nothing.
    return kPurchases + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QJsonObject PurchaseInvoiceRepository::receiveBody(bool received, const std::optional<QDateTime>& receivedAt)
{
    // A date given with received = false is dropped, leaving {"received": false}; received without
    // a date sends the flag alone.
    QJsonObject body{{QStringLiteral("received"), received}};
    if (received && receivedAt)
        body.insert(QStringLiteral("received_at"), InvoiceJson::isoText(receivedAt->toUTC()));
    return body;
}

QCoro::Task<InvoicePage<PurchaseInvoice>> PurchaseInvoiceRepository::listPurchaseInvoices(InvoiceFilters filters,
                                                                                         int limit, int page,
                                                                                         QString search)
{
    // The local copy lives in the coroutine's frame and keeps the client alive until the answer is
    // in, even if the repository is dropped meanwhile. The other requests do the same.
    const auto client = m_client;
    const ApiResponse response =
        co_await client->get(kPurchases, InvoiceRepository::listQuery(filters, limit, page, search));
    co_return InvoicePage<PurchaseInvoice>::fromJson(InvoiceJson::answerBody(response.body, "purchase answer"));
}

QCoro::Task<PurchaseInvoice> PurchaseInvoiceRepository::fetchPurchaseInvoice(QString id)
{
    const auto client = m_client;
    co_return purchaseFrom(co_await client->get(purchasePath(id)));
}

QCoro::Task<PurchaseInvoice> PurchaseInvoiceRepository::createPurchaseInvoiceRequest(QJsonObject body,
                                                                                     QString idempotencyKey)
{
    const auto client = m_client;
    co_return purchaseFrom(co_await client->post(kPurchases, body, keyedOptions(idempotencyKey)));
}

QCoro::Task<PurchaseInvoice> PurchaseInvoiceRepository::updatePurchaseInvoiceRequest(QString id, QJsonObject body,
                                                                                     QString idempotencyKey)
{
    const auto client = m_client;
    co_return purchaseFrom(co_await client->patch(purchasePath(id), body, keyedOptions(idempotencyKey)));
}

QCoro::Task<void> PurchaseInvoiceRepository::updateReceiptDatesRequest(QString id, QJsonObject body)
{
    const auto client = m_client;
    // The answer is thrown away, but a failed request still throws out of the co_await.
    co_await client->patch(purchasePath(id) + QStringLiteral("/dates"), body);
}

QCoro::Task<void> PurchaseInvoiceRepository::receiveGoodsRequest(QString id, bool received,
                                                                 std::optional<QDateTime> receivedAt,
                                                                 QString idempotencyKey)
{
    const auto client = m_client;
    co_await client->patch(purchasePath(id) + QStringLiteral("/receive"), receiveBody(received, receivedAt),
                           keyedOptions(idempotencyKey));
}

QCoro::Task<void> PurchaseInvoiceRepository::deletePurchaseInvoiceRequest(QString id)
{
    const auto client = m_client;
    co_await client->del(purchasePath(id));
}

QCoro::Task<PurchaseInvoice> PurchaseInvoiceRepository::addPurchasePaymentRequest(QString id, QJsonObject body,
                                                                                  QString idempotencyKey)
{
    const auto client = m_client;
    const ApiResponse response =
        co_await client->patch(purchasePath(id) + QStringLiteral("/payments"), body, keyedOptions(idempotencyKey));
    // A missing key reads as an undefined value, which is no object, so it throws below like a
    // null would instead of giving an empty purchase.
    const QJsonValue invoice = InvoiceJson::answerData(response.body, "purchase answer").value(QLatin1String("purchaseInvoice"));
    if (!invoice.isObject())
        throw JsonFormatError("payment answer: \"data\".\"purchaseInvoice\" is missing or not an object");
    co_return PurchaseInvoice::fromJson(invoice.toObject());
}

QCoro::Task<PurchaseInvoice> PurchaseInvoiceRepository::cancelPurchaseInvoiceRequest(QString id,
                                                                                  QString idempotencyKey)
{
    const auto client = m_client;
    co_return purchaseFrom(co_await client->patch(purchasePath(id) + QStringLiteral("/cancel"), {},
                                                  keyedOptions(idempotencyKey)));
}
