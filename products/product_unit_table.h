#pragma once

#include "products/unit_of_measure.h"

#include <QList>
#include <QString>

#include <optional>

// The fixed table of unit groups built into the program: weight (gram, kg,
// 25 kg sack), volume (ml, litre) and count (piece, dozen, box of 6, carton
// of 30). The product record converts and labels its prices and stock with
// it and the product form offers its units; the server's unit groups (which
// invoice lines use) are a separate matter.
namespace ProductUnitTable {

struct GroupEntry {
    QString key;
    QString label;
    QList<UnitOfMeasure> units; // in the table's order; the first has factor 1
};

// The three groups, in order.
const QList<GroupEntry>& groups();

// The group's entry; none for a key outside the table.
const GroupEntry* group(const QString& key);
// The group's units in order; empty for a key outside the table.
QList<UnitOfMeasure> unitsOf(const QString& groupKey);
// The group's factor-1 unit key ("gram", "ml", "piece"); none outside the table.
std::optional<QString> defaultBaseUnitKey(const QString& groupKey);
// A unit by key alone, across the groups; none when the table lacks it.
std::optional<UnitOfMeasure> unit(const QString& unitKey);
// Whether `unitKey` is one of the group's units.
bool groupHasUnit(const QString& groupKey, const QString& unitKey);
// "وزنی", "حجمی", "شمارشی"; none outside the table.
std::optional<QString> groupLabel(const QString& groupKey);

} // namespace ProductUnitTable
