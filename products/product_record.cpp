/*
 * Reads a product from JSON, converts its amounts to the product's base unit and writes the values
 * for the form. The fields keep the numbers as read, and each derived value is computed anew on
 * every call, so a change of unitGroup or baseUnitKey takes effect at once. Conversions share one
 * path: effectiveBaseUnitKey picks the key, baseUnitFactor looks up its factor, then stock is
 * divided by that factor and prices are multiplied by it.
 */
#include "products/product_record.h"

#include "core/util/json_format_error.h"
#include "core/util/number_format.h"
#include "products/product_unit_table.h"
#include "core/util/strict_json.h"
#include "products/unit_conversion.h"

#include <QJsonValue>

namespace {

// Names the record in error messages, as in: product: "sell_price" is out of range.
constexpr char kWhat[] = "product";

// Only an absent text becomes null; an empty one stays an empty string.
QJsonValue orNull(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

QJsonValue orNull(const std::optional<double>& number)
{
    return number ? QJsonValue(*number) : QJsonValue(QJsonValue::Null);
}

QJsonValue orNull(const std::optional<Decimal>& number)
{
    return number ? number->toJson() : QJsonValue(QJsonValue::Null);
}

} // namespace

ProductRecord ProductRecord::fromJson(const QJsonObject& json)
{
    using namespace StrictJson;
    ProductRecord p;
    p.id = requiredText(json, "_id", kWhat);
    p.name = requiredText(json, "name", kWhat);
    p.description = optionalText(json, "description", kWhat);
    p.barcode = optionalText(json, "barcode", kWhat);
    p.unit = optionalText(json, "unit", kWhat);
    p.buyPrice = optionalNumber(json, "buy_price", kWhat);
    p.sellPrice = optionalNumber(json, "sell_price", kWhat);
    p.currentStock = optionalNumber(json, "current_stock", kWhat);
    p.status = optionalText(json, "status", kWhat);
    // A missing flag counts as false, here and for the two other flags, so the record cannot tell
    // "not sent" from "no".
    p.isFeatured = optionalFlag(json, "is_featured", kWhat).value_or(false);
    p.category = optionalText(json, "category", kWhat);
    p.brand = optionalText(json, "brand", kWhat);
    p.unitGroup = optionalText(json, "unit_group", kWhat);
    p.baseUnitKey = optionalText(json, "base_unit_key", kWhat);
    p.hasUnitHistory = optionalFlag(json, "has_unit_history", kWhat).value_or(false);
    p.lastUnitKey = optionalText(json, "last_unit_key", kWhat);
    p.hasVariants = optionalFlag(json, "has_variants", kWhat).value_or(false);
    optionalText(json, "last_unit_label", kWhat);
    optionalNumber(json, "min_stock", kWhat);
    // The screens show these per base unit; refuse what cannot be shown.
    const auto check = [](bool present, const std::optional<Decimal>& converted, const char* key) {
        // An absent amount and a failed conversion both come out as nullopt. The presence flag
        // tells them apart, so a product without a price passes and one with an unshowable price
        // is refused.
        if (present && !converted)
            throw JsonFormatError(std::string(kWhat) + ": \"" + key + "\" is out of range");
    };
    // These checks must follow the reading of unit_group and base_unit_key, since the factor
    // depends on both.
    check(p.currentStock.has_value(), p.stockInBaseUnit(), "current_stock");
    check(p.sellPrice.has_value(), p.sellPriceInBaseUnit(), "sell_price");
    check(p.buyPrice.has_value(), p.buyPriceInBaseUnit(), "buy_price");
    return p;
}

std::optional<Decimal> ProductRecord::stockInBaseUnit() const
{
    // A stock of 2500 with base unit "kg" (factor 1000) gives 2.5.
    return currentStock ? amountInUnit(*currentStock, baseUnitFactor()) : std::nullopt;
}

std::optional<Decimal> ProductRecord::sellPriceInBaseUnit() const
{
    // Prices go the opposite way from stock, as a larger unit costs more: 500 per gram with factor
    // 1000 gives 500000 per kilogram.
    return sellPrice ? perUnitValue(*sellPrice, baseUnitFactor()) : std::nullopt;
}

std::optional<Decimal> ProductRecord::buyPriceInBaseUnit() const
{
    return buyPrice ? perUnitValue(*buyPrice, baseUnitFactor()) : std::nullopt;
}

// A key that is not empty is returned without a check against the table or the group. An unknown
// key therefore does not fall back to the group's default: baseUnitFactor then gives 1 and
// baseUnitLabel gives none.
std::optional<QString> ProductRecord::effectiveBaseUnitKey() const
{
    // An empty key names no unit: the group's default applies, as when it is absent.
    if (baseUnitKey && !baseUnitKey->isEmpty())
        return baseUnitKey;
    if (unitGroup)
        return ProductUnitTable::defaultBaseUnitKey(*unitGroup);
    return std::nullopt;
}

Decimal ProductRecord::baseUnitFactor() const
{
    const auto key = effectiveBaseUnitKey();
    // The lookup uses the unit key alone, so "kg" gives 1000 whatever unitGroup says.
    const auto unit = key ? ProductUnitTable::unit(*key) : std::nullopt;
    return unit ? unit->factor : Decimal::fromInteger(1);
}

std::optional<QString> ProductRecord::baseUnitLabel() const
{
    const auto key = effectiveBaseUnitKey();
    const auto unit = key ? ProductUnitTable::unit(*key) : std::nullopt;
    return unit ? std::optional<QString>(unit->label) : std::nullopt;
}

QString ProductRecord::stockDisplayText() const
{
    // An absent stock reads as 0. A failed conversion would too, but fromJson has already refused
    // such records, so this matters only for records filled in by other means.
    QString text = stockInBaseUnit().value_or(Decimal()).toString();
    if (const auto label = baseUnitLabel())
        text += QLatin1Char(' ') + *label;
    return text;
}

QString ProductRecord::quantityText(double smallestUnits) const
{
    // The quantity comes from the caller and not from the record, so the range check in fromJson
    // does not cover it and the conversion can fail here.
    const std::optional<Decimal> amount = amountInUnit(smallestUnits, baseUnitFactor());
    QString text = amount ? formatFaNumber(*amount) : formatFaNumber(smallestUnits);
    if (const auto label = baseUnitLabel())
        text += QLatin1Char(' ') + *label;
    return text;
}

// The result is not input for fromJson: the id is under "id" instead of "_id", and prices and
// stock are already per base unit, so reading them back would convert them twice. The flags
// hasUnitHistory and hasVariants and the last unit key are left out.
QJsonObject ProductRecord::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("description"), orNull(description)},
        {QStringLiteral("barcode"), orNull(barcode)},
        {QStringLiteral("unit"), orNull(unit)},
        {QStringLiteral("buy_price"), orNull(buyPriceInBaseUnit())},
        {QStringLiteral("sell_price"), orNull(sellPriceInBaseUnit())},
        // Sent back unrounded (the form never shows it when editing).
        {QStringLiteral("current_stock"), orNull(currentStock ? preciseAmountInUnit(*currentStock, baseUnitFactor()) : std::nullopt)},
        {QStringLiteral("status"), orNull(status)},
        {QStringLiteral("is_featured"), isFeatured},
        {QStringLiteral("category"), orNull(category)},
        {QStringLiteral("brand"), orNull(brand)},
        {QStringLiteral("unit_group"), orNull(unitGroup)},
        {QStringLiteral("base_unit_key"), orNull(effectiveBaseUnitKey())},
    };
}
