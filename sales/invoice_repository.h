#pragma once

#include "core/net/api_request.h"
#include "core/state/provider.h"
#include "sales/invoice_page.h"
#include "sales/sales_invoice.h"
#include "sales/shipping_records.h"

#include <QJsonObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

class ApiClient;

// Extra query parameters of the invoice list, in the order they are sent
// ("payment_status", "shipping_status", "created_by", "date_range",
// "from_date", "to_date", ...).
using InvoiceFilters = QueryParams;

// Every request under "/invoice" for one invoice or the paged list. It holds
// nothing but the shared client, catches nothing and passes every failure on
// unchanged: ApiError from the client, JsonFormatError for an answer of
// another shape. Ids are percent-encoded into the path, so an id can never
// reach another endpoint.
class InvoiceRepository {
public:
    explicit InvoiceRepository(std::shared_ptr<ApiClient> client);

    // GET "/invoice" with "search", "page", "limit" and then the filters (a
    // filter of one of those three names replaces its value in place).
    QCoro::Task<InvoicePage<SalesInvoice>> listInvoices(InvoiceFilters filters, int limit, int page, QString search);
    QCoro::Task<SalesInvoice> fetchInvoice(QString id);
    // A save moves stock: the press's key (when given) goes as "Idempotency-Key".
    QCoro::Task<SalesInvoice> createInvoiceRequest(QJsonObject body, QString idempotencyKey = {});
    QCoro::Task<SalesInvoice> updateInvoiceRequest(QString id, QJsonObject body, QString idempotencyKey = {});
    QCoro::Task<void> deleteInvoiceRequest(QString id);
    QCoro::Task<SalesInvoice> cancelInvoiceRequest(QString id);
    // The answer nests the invoice: {"data": {"invoice": {...}}}. A key (made
    // once per press, kept across its retries) goes as "Idempotency-Key".
    QCoro::Task<SalesInvoice> addPaymentRequest(QString id, QJsonObject body, QString idempotencyKey = {});
    QCoro::Task<SalesInvoice> updateShippingRequest(QString id, QJsonObject body);
    QCoro::Task<ShippingShareInfo> fetchShippingShare(QString id);

    // The query listInvoices sends, in order.
    static QueryParams listQuery(const InvoiceFilters& filters, int limit, int page, const QString& search);
    // "/invoice/" and the percent-encoded id.
    static QString invoicePath(const QString& id);

private:
    std::shared_ptr<ApiClient> m_client;
};

// One repository over the current shared client; a new client (the client's
// provider invalidated) gives a new repository.
extern const Provider<InvoiceRepository> InvoiceRepositoryProvider;
