#pragma once

#include "tools/standin/standin_server.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The shop's catalogue in the stand-in: products ("/product"), brands
// ("/brand") and categories ("/category") as generic collections seeded with
// a Persian grocery, and the unit groups (GET "/product/unit-groups").
//
// Like the real server it keeps a product's prices and stock per smallest
// unit of its group (gram, millilitre, piece): a save sends them per base unit
// with "base_unit_key" and is converted here; the group and the base unit are
// fixed once the product has unit history (created with stock, or seeded so).
// Saves are checked like the client's form (names, the sell price, the base
// unit against the group) and refused with 422 and "errors"; a brand or
// category name that is already taken is refused the same way. A GET of
// "/brand" or "/category" without "page" and "limit" (the product form's
// choices) answers every record.
class StandinCatalog : public StandinModule {
public:
    void install(StandinServer& server) override;

    // The seed records (fresh copies), for tests.
    static QList<QJsonObject> seedBrands();
    static QList<QJsonObject> seedCategories();
    static QList<QJsonObject> seedProducts();
    // The unit groups' answer.
    static QJsonObject unitGroupsAnswer();

    // What a save of a product does to the record (the client's values as
    // texts or numbers, per base unit): per-smallest-unit numbers, the
    // effective base unit, unit history; or the refusal. `existing` is the
    // stored product on an update.
    static std::optional<StandinReply> prepareProduct(QJsonObject& record, const QJsonObject* existing);
};
