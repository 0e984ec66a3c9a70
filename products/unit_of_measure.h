#pragma once

#include "core/util/decimal.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// One unit of a unit group: "kg" "کیلوگرم" 1000 means one kilogram holds 1000
// of the group's smallest unit (gram, whose factor is 1).
struct UnitOfMeasure {
    QString key;
    QString label;
    Decimal factor;

    // "key" and "label" texts and a numeric "factor", all required; throws
    // JsonFormatError otherwise.
    static UnitOfMeasure fromJson(const QJsonObject& json);

    friend bool operator==(const UnitOfMeasure&, const UnitOfMeasure&) = default;
};

// A unit group as the server defines it ("weight", "volume", "count" or
// another key): its units in the server's order. The server's label is
// checked but not kept.
struct UnitGroup {
    QString key;
    QList<UnitOfMeasure> units;

    // "key" and "label" texts required; "units" a list of unit objects
    // (absent or null: none). Throws JsonFormatError otherwise.
    static UnitGroup fromJson(const QJsonObject& json);

    friend bool operator==(const UnitGroup&, const UnitGroup&) = default;
};

// The server's unit groups by key.
using UnitGroupMap = QMap<QString, UnitGroup>;

// The first unit whose factor is exactly 1; else the first unit; none for an
// empty group.
std::optional<UnitOfMeasure> baseUnitOf(const UnitGroup& group);

// The first unit of the group with `key`; none for a missing or empty key or
// when no unit has it.
std::optional<UnitOfMeasure> unitByKey(const UnitGroup& group, const std::optional<QString>& key);

// How much the plus and minus buttons of an invoice line change its quantity:
// 0.1 for a weight or volume line in "kg" or "liter", 100 for a weight or
// volume line in any other unit (or none), 1 for any other group or none.
Decimal quantityStep(const std::optional<QString>& unitGroup, const std::optional<QString>& unitKey);
