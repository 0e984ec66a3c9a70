/*
 * Answers questions about a fixed set of unit groups by searching it from the start, which is
 * enough for so few entries. groups() owns the table and the other lookups read it, either through
 * group() or, for a unit key alone, across all groups. That last search needs unit keys to be
 * unique in the whole table, not just within a group. Pointers from group() refer to the table
 * itself and stay valid while the program runs normally.
 */
#include "products/product_unit_table.h"

#include "products/product_texts.h"

namespace ProductUnitTable {
namespace {

// The factor is the number of smallest units in one of this unit. The key is read as Latin-1, so
// it should stay plain ASCII.
UnitOfMeasure u(const char* key, const QString& label, std::int64_t factor)
{
    return {QString::fromLatin1(key), label, Decimal::fromInteger(factor)};
}

} // namespace

const QList<GroupEntry>& groups()
{
    // Built once, on the first call, and shared afterwards. A 25 kg sack is 25 × 1000 = 25000
    // grams. Units are not sorted by size: the dozen (12) comes before the box of 6.
    static const QList<GroupEntry> table{
        {QStringLiteral("weight"),
         ProductTexts::weightGroup,
         {u("gram", QStringLiteral("گرم"), 1), u("kg", QStringLiteral("کیلوگرم"), 1000),
          u("sack_25kg", QStringLiteral("گونی ۲۵ کیلویی"), 25000)}},
        {QStringLiteral("volume"),
         ProductTexts::volumeGroup,
         {u("ml", QStringLiteral("میلی‌لیتر"), 1), u("liter", QStringLiteral("لیتر"), 1000)}},
        {QStringLiteral("count"),
         ProductTexts::countGroup,
         {u("piece", QStringLiteral("عدد"), 1), u("dozen", QStringLiteral("دوجین"), 12),
          u("box_6", QStringLiteral("جعبه ۶تایی"), 6), u("carton_30", QStringLiteral("کارتن ۳۰تایی"), 30)}},
    };
    return table;
}

const GroupEntry* group(const QString& key)
{
    for (const GroupEntry& entry : groups()) {
        if (entry.key == key)
            return &entry;
    }
    return nullptr;
}

QList<UnitOfMeasure> unitsOf(const QString& groupKey)
{
    const GroupEntry* entry = group(groupKey);
    return entry ? entry->units : QList<UnitOfMeasure>{};
}

std::optional<QString> defaultBaseUnitKey(const QString& groupKey)
{
    const GroupEntry* entry = group(groupKey);
    if (!entry)
        return std::nullopt;
    // Searches by factor and not by position, so moving units within a group does not change its
    // default.
    for (const UnitOfMeasure& candidate : entry->units) {
        if (candidate.factor == Decimal::fromInteger(1))
            return candidate.key;
    }
    return std::nullopt;
}

std::optional<UnitOfMeasure> unit(const QString& unitKey)
{
    // The first match wins; a key repeated in a later group would never be found here.
    for (const GroupEntry& entry : groups()) {
        for (const UnitOfMeasure& candidate : entry.units) {
            if (candidate.key == unitKey)
                return candidate;
        }
    }
    return std::nullopt;
}

bool groupHasUnit(const QString& groupKey, const QString& unitKey)
{
    const GroupEntry* entry = group(groupKey);
    // An unknown group has no units, so the answer is false even for a key that unit() would find.
    if (!entry)
        return false;
    for (const UnitOfMeasure& candidate : entry->units) {
        if (candidate.key == unitKey)
            return true;
    }
    return false;
}

std::optional<QString> groupLabel(const QString& groupKey)
{
    const GroupEntry* entry = group(groupKey);
    return entry ? std::optional<QString>(entry->label) : std::nullopt;
}

} // namespace ProductUnitTable
