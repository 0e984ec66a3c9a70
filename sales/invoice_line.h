#pragma once

#include "core/util/decimal.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// One line of a sales or purchase invoice. The quantity is in the chosen
// unit and the price is that of one chosen unit; `unitFactor` tells how many
// of the group's smallest unit one chosen unit holds.
struct InvoiceLine {
    QString productId;
    std::optional<QString> name;
    Decimal quantity;
    Decimal price;
    std::optional<QString> variantId;
    std::optional<QString> variantTitle;
    std::optional<QString> unitKey;
    std::optional<QString> unitLabel;
    Decimal unitFactor = Decimal::fromMillis(Decimal::kUnit);
    std::optional<QString> unitGroup;

    // Price per smallest unit: price / unitFactor.
    Decimal basePrice() const;

    // "product_id" may be a plain id or the product object, which then also
    // gives the name, the unit group and (when the line has none) the price.
    // Numbers must be numbers when present. Throws JsonFormatError.
    static InvoiceLine fromJson(const QJsonObject& json);
    // The nine keys "product_id" .. "unit_factor" (no unit group, no base price).
    QJsonObject toJson() const;

    friend bool operator==(const InvoiceLine&, const InvoiceLine&) = default;
};
