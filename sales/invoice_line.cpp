/*
 * Converts an invoice line from and to JSON. On reading, the product and the variant may each be a
 * bare id or a nested object with an "_id"; a nested product can also supply the name, price and
 * unit group. Writing gives bare ids, and the unit group is not written.
 */
#include "sales/invoice_line.h"

#include "core/util/strict_json.h"
#include "sales/invoice_json.h"

namespace {

constexpr const char* kLineWhat = "invoice line";

QJsonValue optionalValue(const std::optional<QString>& text)
{
    // A missing text is written as an explicit null, so the key is still present in the output.
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

} // namespace

Decimal InvoiceLine::basePrice() const
{
    // The price is for one sold unit holding unitFactor base units: 120 for a unit of 12 gives 10.
    // The factor must not be zero.
    return price.dividedBy(unitFactor, Rounding::HalfAwayFromZero);
}

InvoiceLine InvoiceLine::fromJson(const QJsonObject& json)
{
    using namespace InvoiceJson;
    InvoiceLine line;
    const QJsonValue product = json.value(QLatin1String("product_id"));
    // For a bare id toObject gives an empty object, so the later lookups that use it are guarded
    // by isProduct.
    const QJsonObject productObject = product.toObject();
    const bool isProduct = product.isObject();
    if (isProduct)
        line.productId = textForm(productObject.value(QLatin1String("_id")));
    else
        line.productId = textForm(product);

    // The nested product's name wins over the line's own, but only when it is a text.
    if (isProduct && productObject.value(QLatin1String("name")).isString())
        line.name = productObject.value(QLatin1String("name")).toString();
    else
        line.name = StrictJson::optionalText(json, "name", kLineWhat);

    line.quantity = optionalAmount(json, "quantity", kLineWhat);
    // Here the line's own price comes first, even when it is 0; the product's selling price is
    // used only when the line has none.
    if (auto price = amountOrNone(json, "price", kLineWhat))
        line.price = *price;
    else if (isProduct)
        line.price = optionalAmount(productObject, "sell_price", "product of an invoice line");

    const QJsonValue variant = json.value(QLatin1String("variant_id"));
    const QString variantId = variant.isObject() ? textForm(variant.toObject().value(QLatin1String("_id")))
                                                 : textForm(variant);
    // An empty id is not stored, so a line without a variant doesn't end up with a blank one.
    if (!variantId.isEmpty())
        line.variantId = variantId;
    line.variantTitle = StrictJson::optionalText(json, "variant_title", kLineWhat);
    line.unitKey = StrictJson::optionalText(json, "unit_key", kLineWhat);
    line.unitLabel = StrictJson::optionalText(json, "unit_label", kLineWhat);
    const Decimal factor = optionalAmount(json, "unit_factor", kLineWhat);
    // A missing factor reads as 0, and like a negative one it leaves unitFactor at its default, so
    // neither reaches the division in basePrice.
    if (factor > Decimal())
        line.unitFactor = factor;
    if (isProduct)
        line.unitGroup = StrictJson::optionalText(productObject, "unit_group", "product of an invoice line");
    return line;
}

QJsonObject InvoiceLine::toJson() const
{
    return QJsonObject{
        {QStringLiteral("product_id"), productId},
        {QStringLiteral("name"), optionalValue(name)},
        {QStringLiteral("quantity"), quantity.toJson()},
        {QStringLiteral("price"), price.toJson()},
        {QStringLiteral("variant_id"), optionalValue(variantId)},
        {QStringLiteral("variant_title"), optionalValue(variantTitle)},
        {QStringLiteral("unit_key"), optionalValue(unitKey)},
        {QStringLiteral("unit_label"), optionalValue(unitLabel)},
        {QStringLiteral("unit_factor"), unitFactor.toJson()},
    };
}
