#pragma once

#include "core/net/api_request.h"
#include "core/state/provider.h"
#include "purchases/purchase_invoice.h"
#include "sales/invoice_page.h"
#include "sales/invoice_repository.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class ApiClient;

// Every request under "/purchaseinvoice" for one purchase or the paged list.
// It holds nothing but the shared client, catches nothing and passes every
// failure on unchanged (ApiError, or JsonFormatError for an answer of another
// shape). Ids are percent-encoded into the path.
class PurchaseInvoiceRepository {
public:
    explicit PurchaseInvoiceRepository(std::shared_ptr<ApiClient> client);

    // GET "/purchaseinvoice" with "search", "page", "limit" and then the
    // filters, as the sales list sends them.
    QCoro::Task<InvoicePage<PurchaseInvoice>> listPurchaseInvoices(InvoiceFilters filters, int limit, int page,
                                                                   QString search);
    QCoro::Task<PurchaseInvoice> fetchPurchaseInvoice(QString id);
    // Creating and editing move stock: the press's key (when given) goes as "Idempotency-Key".
    QCoro::Task<PurchaseInvoice> createPurchaseInvoiceRequest(QJsonObject body, QString idempotencyKey = {});
    QCoro::Task<PurchaseInvoice> updatePurchaseInvoiceRequest(QString id, QJsonObject body,
                                                              QString idempotencyKey = {});
    // PATCH ".../dates"; the answer is not read.
    QCoro::Task<void> updateReceiptDatesRequest(QString id, QJsonObject body);
    // PATCH ".../receive" with {"received"} and, when received, "received_at"
    // in UTC; the answer is not read. It moves stock: the press's key goes as
    // "Idempotency-Key".
    QCoro::Task<void> receiveGoodsRequest(QString id, bool received, std::optional<QDateTime> receivedAt,
                                          QString idempotencyKey = {});
    QCoro::Task<void> deletePurchaseInvoiceRequest(QString id);
    // The answer nests the purchase: {"data": {"purchaseInvoice": {...}}}.
    QCoro::Task<PurchaseInvoice> addPurchasePaymentRequest(QString id, QJsonObject body, QString idempotencyKey = {});
    // A cancel takes received goods out of stock again: the press's key (when given) goes along.
    QCoro::Task<PurchaseInvoice> cancelPurchaseInvoiceRequest(QString id, QString idempotencyKey = {});

    // "/purchaseinvoice/" and the percent-encoded id.
    static QString purchasePath(const QString& id);
    // The body of receiveGoodsRequest.
    static QJsonObject receiveBody(bool received, const std::optional<QDateTime>& receivedAt);

private:
    std::shared_ptr<ApiClient> m_client;
};

// One repository over the current shared client; a new client gives a new one.
extern const Provider<PurchaseInvoiceRepository> PurchaseInvoiceRepositoryProvider;
