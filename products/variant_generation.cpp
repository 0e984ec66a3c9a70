/*
 * Turns the values chosen per attribute into the numbers, texts and JSON that a variant generation
 * needs, without touching widgets or the network. An attribute with no values is passed over by
 * all the functions, so the count, the titles and the request describe the same combinations. The
 * order of the selections carries through to both the titles and the request.
 */
#include "products/variant_generation.h"

#include "products/stock_texts.h"

#include <QJsonObject>

qint64 combinationCount(const VariantSelections& selections)
{
    qint64 count = 0;
    for (const AttributeSelection& selection : selections) {
        if (selection.values.isEmpty())
            continue;
        // Zero stands for "no filled set yet", so the first filled set starts the product from 1.
        // Sizes 3, 0 and 2 give 3, then a skip, then 6.
        count = (count == 0 ? 1 : count) * selection.values.size();
    }
    return count;
}

QString generateActionLabel(qint64 count)
{
    if (count < 1)
        return StockTexts::generateAction;
    return StockTexts::generateAction + u' ' + QString::number(count) + StockTexts::variantCount;
}

std::optional<QString> generationChoiceError(const VariantSelections& selections)
{
    int used = 0;
    for (const AttributeSelection& selection : selections)
        used += selection.values.isEmpty() ? 0 : 1;
    if (used == 0)
        return StockTexts::chooseOneValue;
    if (used > kMaxGeneratedAttributes)
        return StockTexts::atMostFive;
    return std::nullopt;
}

QJsonArray generationAttributes(const VariantSelections& selections)
{
    QJsonArray attributes;
    for (const AttributeSelection& selection : selections) {
        if (selection.values.isEmpty())
            continue;
        attributes.append(QJsonObject{{QStringLiteral("attribute_id"), selection.attributeId},
                                      {QStringLiteral("values"), QJsonArray::fromStringList(selection.values)}});
    }
    return attributes;
}

QStringList combinationTitles(const VariantSelections& selections, int limit)
{
    // These point into the caller's selections instead of copying the lists, so they hold only
    // while that argument lives unchanged.
    QList<const QStringList*> axes;
    for (const AttributeSelection& selection : selections) {
        if (!selection.values.isEmpty())
            axes.append(&selection.values);
    }
    QStringList titles;
    if (axes.isEmpty() || limit <= 0)
        return titles;
    // An odometer over the axes: the last one turns fastest.
    QList<int> at(axes.size(), 0);
    QStringList parts(axes.size());
    while (titles.size() < limit) {
        for (int i = 0; i < axes.size(); ++i)
            parts[i] = axes[i]->at(at[i]);
        titles.append(parts.join(QStringLiteral(" / ")));
        int i = static_cast<int>(axes.size()) - 1;
        // A full digit returns to 0 and carries to the axis on its left. With sizes 2 and 3,
        // positions 0,2 become 1,0.
        while (i >= 0 && ++at[i] == axes[i]->size()) {
            at[i] = 0;
            --i;
        }
        // The carry ran past the first axis, so the combinations are used up.
        if (i < 0)
            break;
    }
    return titles;
}
