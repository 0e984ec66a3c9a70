#pragma once

#include "core/util/decimal.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// A product as the server keeps it. Prices and stock are per smallest unit
// of the product's unit group (gram, millilitre, piece), exactly as the JSON
// numbers came; the screens show them per the product's base unit through
// the derived values below, which ProductUnitTable computes (not the server's
// unit groups).
struct ProductRecord {
    QString id;
    QString name;
    std::optional<QString> description;
    std::optional<QString> barcode;
    std::optional<QString> unit;            // a free unit name, kept and written back
    std::optional<double> buyPrice;         // per smallest unit
    std::optional<double> sellPrice;        // per smallest unit
    std::optional<double> currentStock;     // in smallest units
    std::optional<QString> status;          // "active" or "inactive"
    bool isFeatured = false;
    std::optional<QString> category;        // the category's id
    std::optional<QString> brand;           // the brand's id
    std::optional<QString> unitGroup;       // "weight", "volume", "count" or another key
    std::optional<QString> baseUnitKey;     // a unit key of ProductUnitTable
    bool hasUnitHistory = false;            // a purchase or stock entry exists: group and base unit are fixed
    std::optional<QString> lastUnitKey;
    bool hasVariants = false;

    // Reads a product strictly: "_id" and "name" texts required; every other
    // key absent, null or of its kind (text, number, flag), "last_unit_label"
    // and "min_stock" included (checked, not kept). Throws JsonFormatError,
    // also when a price or the stock is beyond what the program can show.
    static ProductRecord fromJson(const QJsonObject& json);

    // The base unit key, else the group's default ("gram", "ml", "piece"), else none.
    std::optional<QString> effectiveBaseUnitKey() const;
    // The table's factor of effectiveBaseUnitKey; 1 when there is none or the table lacks it.
    Decimal baseUnitFactor() const;
    // The table's label of effectiveBaseUnitKey; none when there is none or the table lacks it.
    std::optional<QString> baseUnitLabel() const;
    // Stock ÷ factor; none without stock. (fromJson refuses values whose
    // conversion leaves Decimal's range, so a read record always has them.)
    std::optional<Decimal> stockInBaseUnit() const;
    // Price × factor; none without that price.
    std::optional<Decimal> sellPriceInBaseUnit() const;
    std::optional<Decimal> buyPriceInBaseUnit() const;
    // The stock in base units (0 without stock), no grouping, no trailing
    // zeros ("2.5", "200"), then a space and the base unit's label when it
    // has one: "2.5 کیلوگرم".
    QString stockDisplayText() const;
    // A quantity held in the smallest unit (as stock and stock movements are)
    // as a shop owner reads it: in the base unit, Persian digits, grouped,
    // then the unit's label when there is one: 10000 g of a product sold by
    // the kilogram is "۱۰ کیلوگرم". A quantity out of range is written as held.
    QString quantityText(double smallestUnits) const;

    // The edit form's values: "id", "name", "description", "barcode", "unit",
    // "buy_price", "sell_price" and "current_stock" per base unit (the stock
    // not rounded to three decimals, as the edit form sends it back without
    // showing it), "status",
    // "is_featured", "category", "brand", "unit_group" and "base_unit_key"
    // (the effective one); absent values are null.
    QJsonObject toJson() const;

    friend bool operator==(const ProductRecord&, const ProductRecord&) = default;
};

// The form values of a product (toJson).
inline QJsonObject productToJson(const ProductRecord& product)
{
    return product.toJson();
}
