/*
 * Turns editor state into the JSON a purchase save sends, and typed text into amounts and dates,
 * without touching a widget. The panel asks purchaseSaveRefusal first and builds the body
 * afterwards, because the body builder checks nothing itself.
 */
#include "purchases/purchase_editor_logic.h"

#include "core/util/digits.h"
#include "core/util/number_format.h"
#include "purchases/purchase_texts.h"

#include <QJsonArray>

namespace T = PurchaseEditorTexts;

InvoiceLine purchaseLineFromProduct(const QJsonObject& product, const std::optional<LineVariant>& variant,
                                    const std::optional<UnitOfMeasure>& unit)
{
    InvoiceLine line = lineFromProduct(product, variant, unit);
    // Drops whatever price the shared helper filled in; purchaseSaveRefusal then holds the save
    // back until one is typed.
    line.price = Decimal();
    return line;
}

InvoiceLine purchaseLineInUnit(const InvoiceLine& line, const UnitOfMeasure& unit)
{
    if (line.unitKey == unit.key)
        return line;
    InvoiceLine changed = line;
    changed.unitKey = unit.key;
    changed.unitLabel = unit.label;
    changed.unitFactor = unit.factor;
    return changed;
}

QJsonObject purchaseLinePayload(const InvoiceLine& line)
{
    QJsonObject item{{QStringLiteral("product_id"), line.productId},
                     {QStringLiteral("quantity"), line.quantity.toDouble()},
                     {QStringLiteral("price"), line.price.toDouble()}};
    if (line.variantId && !line.variantId->isEmpty())
        item.insert(QStringLiteral("variant_id"), *line.variantId);
    if (line.unitKey && !line.unitKey->isEmpty())
        item.insert(QStringLiteral("unit_key"), *line.unitKey);
    return item;
}

std::optional<QString> purchaseSaveRefusal(const PurchaseDraft& draft)
{
    if (draft.lines.isEmpty())
        return T::needLine;
    for (const InvoiceLine& line : draft.lines)
        if (line.price <= Decimal())
            return T::needPrices;
    // An existing purchase skips this check, as its receipt is not edited here.
    if (draft.isNew && !draft.receivedNow && !draft.expectedReceiptDate)
        return T::needArrival;
    return std::nullopt;
}

QJsonObject purchaseSaveBody(const PurchaseDraft& draft)
{
    QJsonObject body;
    // A day picked before the goods were marked as received may still be in the draft; it is left
    // out then.
    if (draft.isNew && !draft.receivedNow && draft.expectedReceiptDate)
        body.insert(QStringLiteral("expected_receipt_date"),
                    draft.expectedReceiptDate->toUTC().toString(Qt::ISODateWithMs));
    // An id of nothing but spaces counts as no supplier and goes out as null.
    const QString supplier = draft.supplierId ? draft.supplierId->trimmed() : QString();
    body.insert(QStringLiteral("supplier_id"), supplier.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(supplier));
    body.insert(QStringLiteral("discount"), draft.discount.toDouble());
    body.insert(QStringLiteral("tax"), draft.tax.toDouble());
    QJsonArray items;
    for (const InvoiceLine& line : draft.lines)
        items.append(purchaseLinePayload(line));
    body.insert(QStringLiteral("items"), items);
    return body;
}

QString amountFieldText(Decimal amount)
{
    if (amount <= Decimal())
        return QString();
    return groupedNumberFormat().format(Decimal::fromInteger(amount.wholePart()));
}

std::optional<QString> regroupAmountEdit(QStringView typed)
{
    QString digits;
    for (const QChar c : normalizeDigits(typed.toString()))
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    if (digits.isEmpty())
        return QString();
    // Twelve digits fit a 64-bit integer with room to spare, so toLongLong cannot overflow.
    // "12a34" gives "1,234".
    if (digits.size() > 12)
        return std::nullopt;
    return groupedNumberFormat().format(Decimal::fromInteger(digits.toLongLong()));
}

QDateTime arrivalAtNoon(QDate day)
{
    // Sent in UTC, noon at +3:30 is 08:30 on the same date, while midnight would be 20:30 on the
    // day before.
    return QDateTime(day, QTime(0, 0)).addSecs(12 * 3600);
}
