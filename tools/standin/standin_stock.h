#pragma once

#include "tools/standin/standin_server.h"

class StandinCollection;

#include <QJsonObject>
#include <QList>
#include <QString>

// Stock, attributes and variants of the catalogue in the stand-in (installed
// after StandinCatalog, whose "/product" collection it changes):
// - GET "/product/stock-movement-reasons" (the adjustment reasons; "all=1"
//   adds the reasons the server writes itself: sale, purchase, ...);
// - POST "/product/<id>/adjust-stock" and ".../variants/<vid>/adjust-stock":
//   a signed change in a unit of the product's group, converted here to the
//   smallest unit; a change that would leave the stock below zero is refused;
// - GET "/product/<id>/stock-movements" (newest first, "limit" and "skip");
// - "/attribute" (list, create, PATCH, delete), one list for the business;
// - "/product/<id>/variants" (list, add one, "/generate" every combination,
//   PATCH, delete, "/purchase" of a quantity in a unit at a new price).
// Stock of products and variants is kept in smallest units; a product with
// variants keeps the sum of its variants' stock.
class StandinStock : public StandinModule {
public:
    void install(StandinServer& server) override;

    // The one entry through which a document moves stock (a sales invoice,
    // a purchase...): the stock of the product, or of its variant, changes
    // by `delta` in the group's smallest unit (negative: out), and a history
    // row with `reason` ("sale", "purchase"...) names the document in its
    // "note" and "document" (e.g. "فاکتور فروش INV-1405-0001"). A document
    // records what happened, so the stock may go below zero. False when the
    // product or the variant does not exist (nothing moves).
    bool moveStock(const QString& productId, const QString& variantId, double delta, const QString& reason,
                   const QString& document, const QString& user = {});

    // The seeded attributes (fresh copies), for tests.
    static QList<QJsonObject> seedAttributes();

    // --- for tests (thread-safe) ---
    QList<QJsonObject> movements(const QString& productId) const;
    QList<QJsonObject> variants(const QString& productId) const;
    QList<QJsonObject> attributes() const;

private:
    StandinReply reasons(const StandinRequest& request) const;
    StandinReply adjust(const StandinRequest& request, const QString& productId, const QString& variantId);
    StandinReply movementPage(const StandinRequest& request, const QString& productId) const;
    StandinReply listAttributes(const StandinRequest& request) const;
    StandinReply saveAttribute(const StandinRequest& request, const QString& id);
    StandinReply deleteAttribute(const StandinRequest& request, const QString& id);
    StandinReply listVariants(const StandinRequest& request, const QString& productId) const;
    StandinReply addVariant(const StandinRequest& request, const QString& productId);
    StandinReply generateVariants(const StandinRequest& request, const QString& productId);
    StandinReply updateVariant(const StandinRequest& request, const QString& productId, const QString& variantId);
    StandinReply deleteVariant(const StandinRequest& request, const QString& productId, const QString& variantId);
    StandinReply purchase(const StandinRequest& request, const QString& productId, const QString& variantId);

    // Adds a movement row and returns it.
    QJsonObject record(const QString& productId, const QString& variantId, double applied, double entered,
                       const QString& unitKey, const QString& unitLabel, const QString& reason, const QString& note,
                       double previous, double next, const QString& user);
    // Stores the product's stock as the sum of its variants' and marks it as having variants.
    void syncProductStock(const QString& productId);
    bool valueInUse(const QString& attributeId, const QString& value) const;
    // The product's variants: the generic collection "/product/<id>/variants".
    StandinCollection& variantStore(const QString& productId) const;

    StandinServer* m_server = nullptr;
    QList<QJsonObject> m_movements;                 // oldest first
};
