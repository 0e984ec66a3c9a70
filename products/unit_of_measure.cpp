/*
 * Turns the server's JSON into units and groups and answers questions about them. Parsing is all
 * or nothing: an exception from one bad unit leaves UnitGroup::fromJson() as well, so no partial
 * group is returned. The lookups return copies, which stay valid after the group is gone, and they
 * depend on the order of the list when several units would fit.
 */
#include "products/unit_of_measure.h"

#include "core/util/json_format_error.h"
#include "core/util/strict_json.h"

#include <QJsonArray>
#include <QJsonValue>

UnitOfMeasure UnitOfMeasure::fromJson(const QJsonObject& json)
{
    UnitOfMeasure unit;
    unit.key = StrictJson::requiredText(json, "key", "unit");
    unit.label = StrictJson::requiredText(json, "label", "unit");
    const auto factor = Decimal::fromDouble(StrictJson::requiredNumber(json, "factor", "unit"));
    if (!factor)
        throw JsonFormatError("unit: \"factor\" is out of range");
    unit.factor = *factor;
    return unit;
}

UnitGroup UnitGroup::fromJson(const QJsonObject& json)
{
    UnitGroup group;
    group.key = StrictJson::requiredText(json, "key", "unit group");
    StrictJson::requiredText(json, "label", "unit group");
    const QJsonValue units = json.value(QLatin1String("units"));
    if (units.isArray()) {
        for (const QJsonValue& unit : units.toArray()) {
            if (!unit.isObject())
                throw JsonFormatError("unit group: an element of \"units\" is not an object");
            group.units.append(UnitOfMeasure::fromJson(unit.toObject()));
        }
    } else if (!units.isNull() && !units.isUndefined()) {
        throw JsonFormatError("unit group: \"units\" is not a list");
    }
    return group;
}

std::optional<UnitOfMeasure> baseUnitOf(const UnitGroup& group)
{
    if (group.units.isEmpty())
        return std::nullopt;
    for (const UnitOfMeasure& unit : group.units) {
        // The whole list is searched before the fallback applies: with factors 1000 and 1 the
        // second unit is returned.
        if (unit.factor == Decimal::fromInteger(1))
            return unit;
    }
    // The result can have a factor other than 1: factors 12 and 24 give the unit of 12.
    return group.units.first();
}

std::optional<UnitOfMeasure> unitByKey(const UnitGroup& group, const std::optional<QString>& key)
{
    if (!key || key->isEmpty())
        return std::nullopt;
    for (const UnitOfMeasure& unit : group.units) {
        if (unit.key == *key)
            return unit;
    }
    return std::nullopt;
}

Decimal quantityStep(const std::optional<QString>& unitGroup, const std::optional<QString>& unitKey)
{
    // The group decides first, so "kg" with no group, or in another group, still steps by 1.
    const bool measured = unitGroup && (*unitGroup == QLatin1String("weight") || *unitGroup == QLatin1String("volume"));
    if (!measured)
        return Decimal::fromInteger(1);
    // fromMillis() counts thousandths, so 100 is 0.1 here, while fromInteger(100) below is one
    // hundred.
    if (unitKey && (*unitKey == QLatin1String("kg") || *unitKey == QLatin1String("liter")))
        return Decimal::fromMillis(100);
    return Decimal::fromInteger(100);
}
