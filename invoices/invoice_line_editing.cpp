/*
 * Holds the arithmetic and text rules behind editing invoice lines, with no widgets and no state
 * of its own: callers pass lines in and get new values back, except that adding a line changes the
 * caller's list. A line's price is for its own unit, derived from a smallest-unit price and the
 * unit factor, so unit and price must change together. Typed numbers are normalized and strictly
 * checked before becoming a Decimal; the readers then differ in whether they refuse bad input or
 * read it as zero.
 */
#include "invoices/invoice_line_editing.h"

#include "core/util/digits.h"
#include "core/util/number_format.h"
#include "invoices/invoice_texts.h"
#include "printing/receipt_printing.h"
#include "products/unit_conversion.h"

#include <QJsonValue>

namespace {

QString jsonText(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

// The text with digits of any script made ASCII and "," removed, trimmed.
QString plainNumberText(QStringView text)
{
    QString plain = normalizeDigits(text);
    plain.remove(u',');
    return plain.trimmed();
}

// A plain number: optional "-", digits, optionally "." and digits; nothing else.
bool isPlainNumber(QStringView text)
{
    qsizetype i = 0;
    if (i < text.size() && text[i] == u'-')
        ++i;
    qsizetype digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // isDigit also accepts digits of other scripts, so the code point bound limits this to
        // 0-9.
        if (c.isDigit() && c.unicode() < 128) {
            ++digits;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // Requires a digit, so "", "-" and "." fail here; "1.2.3" has already failed at its second
    // point.
    return digits > 0;
}

std::optional<Decimal> readPlainNumber(const QString& text)
{
    if (!isPlainNumber(text))
        return std::nullopt;
    return Decimal::fromString(text);
}

} // namespace

// Identity used for merging: product, variant and unit. A missing part counts as empty, so product
// "p1" without a variant in unit "kg" gives "p1||kg".
QString invoiceLineKey(const InvoiceLine& line)
{
    return line.productId + u'|' + line.variantId.value_or(QString()) + u'|' + line.unitKey.value_or(QString());
}

bool isDecimalLine(const InvoiceLine& line)
{
    return line.unitGroup && (*line.unitGroup == QLatin1String("weight") || *line.unitGroup == QLatin1String("volume"));
}

Decimal lineQuantityStep(const InvoiceLine& line)
{
    return quantityStep(line.unitGroup, line.unitKey);
}

bool canStepDown(const InvoiceLine& line)
{
    return line.quantity > lineQuantityStep(line);
}

InvoiceLine steppedLine(const InvoiceLine& line, bool up)
{
    InvoiceLine next = line;
    if (up)
        next.quantity = line.quantity + lineQuantityStep(line);
    else if (canStepDown(line))
        next.quantity = line.quantity - lineQuantityStep(line);
    return next;
}

// The first of the two keys that finds a unit in the group wins, base before last; otherwise the
// group's own base unit is used.
std::optional<UnitOfMeasure> productLineUnit(const UnitGroup& group, const QJsonObject& product)
{
    for (const char* key : {"base_unit_key", "last_unit_key"}) {
        const QString wanted = jsonText(product, key);
        if (auto unit = unitByKey(group, wanted.isEmpty() ? std::nullopt : std::optional<QString>(wanted)))
            return unit;
    }
    return baseUnitOf(group);
}

// A variant's own price wins even when it is zero. A product price that is missing or not a JSON
// number reads as 0.
double smallestUnitPrice(const QJsonObject& product, const std::optional<LineVariant>& variant)
{
    if (variant && variant->sellPrice)
        return *variant->sellPrice;
    const QJsonValue price = product.value(QLatin1String("sell_price"));
    return price.isDouble() ? price.toDouble() : 0.0;
}

InvoiceLine lineFromProduct(const QJsonObject& product, const std::optional<LineVariant>& variant,
                            const std::optional<UnitOfMeasure>& unit)
{
    InvoiceLine line;
    line.productId = jsonText(product, "_id");
    line.name = jsonText(product, "name");
    line.quantity = Decimal::fromInteger(1);
    // A missing unit or a factor of zero or less counts as factor 1; the price below depends on
    // this, so the factor is set first.
    line.unitFactor = unit && unit->factor > Decimal() ? unit->factor : Decimal::fromInteger(1);
    line.price = perUnitValue(smallestUnitPrice(product, variant), line.unitFactor).value_or(Decimal());
    if (variant) {
        line.variantId = variant->id;
        line.variantTitle = variant->title;
    }
    if (unit) {
        line.unitKey = unit->key;
        line.unitLabel = unit->label;
    }
    const QString group = jsonText(product, "unit_group");
    if (!group.isEmpty())
        line.unitGroup = group;
    return line;
}

// Returns the index of the line that was added or increased. A match grows by exactly 1, whatever
// `line.quantity` holds, and keeps its existing price.
int addOrMergeLine(QList<InvoiceLine>& lines, const InvoiceLine& line)
{
    const QString key = invoiceLineKey(line);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (invoiceLineKey(lines[i]) == key) {
            lines[i].quantity += Decimal::fromInteger(1);
            return int(i);
        }
    }
    lines.append(line);
    return int(lines.size() - 1);
}

InvoiceLine lineInUnit(const InvoiceLine& line, const UnitOfMeasure& unit, std::optional<double> smallestPrice)
{
    // Choosing the current unit again must not recompute the price.
    if (line.unitKey && *line.unitKey == unit.key)
        return line;
    InvoiceLine next = line;
    const Decimal factor = unit.factor > Decimal() ? unit.factor : Decimal::fromInteger(1);
    next.unitKey = unit.key;
    next.unitLabel = unit.label;
    next.unitFactor = factor;
    std::optional<Decimal> price;
    if (smallestPrice)
        price = perUnitValue(*smallestPrice, factor);
    // Without a usable smallest-unit price, the line's own base price is scaled: 2.5 with factor
    // 12 gives 30. The quantity is left as it was.
    next.price = price ? *price : line.basePrice().multipliedBy(factor, Rounding::HalfAwayFromZero);
    return next;
}

std::optional<Decimal> parseDecimalInput(QStringView text, bool allowDecimal)
{
    QString plain = plainNumberText(text);
    // Here "٫" and "/" are both decimal points, so "۲/۵" reads as 2.5, not as a fraction.
    plain.replace(u'٫', u'.');
    plain.replace(u'/', u'.');
    const std::optional<Decimal> value = readPlainNumber(plain);
    // A quantity must be above zero, so "0" is refused like unreadable text.
    if (!value || *value <= Decimal())
        return std::nullopt;
    if (!allowDecimal && !value->isWhole())
        return std::nullopt;
    return value;
}

QString formatQuantity(Decimal quantity)
{
    // The sign is taken off first so that only whole digits are grouped: for -1234.5, "1234" is
    // grouped, ".5" is put back and "-" goes in front.
    const QString plain = quantity.abs().toString();
    const qsizetype point = plain.indexOf(u'.');
    QString text = groupedNumberFormat().groupDigits(QStringView(plain).left(point < 0 ? plain.size() : point));
    if (point >= 0)
        text += plain.mid(point);
    return quantity.isNegative() ? u'-' + text : text;
}

Decimal addLineTotal(Decimal sum, const InvoiceLine& line)
{
    return sum + lineAmount(line);
}

Decimal linesSubtotal(const QList<InvoiceLine>& lines)
{
    Decimal sum;
    for (const InvoiceLine& line : lines)
        sum = addLineTotal(sum, line);
    return sum;
}

// Lenient reading for a running total: empty or unreadable text counts as zero, and a negative
// number passes through. validAmountInput is the strict counterpart.
Decimal parseAmountInput(QStringView text)
{
    return readPlainNumber(plainNumberText(text)).value_or(Decimal());
}

// For example, 1000 - 100 + 90 = 990. Nothing is clamped, so a discount larger than subtotal and
// tax gives a negative total.
Decimal invoiceTotal(Decimal subtotal, Decimal discount, Decimal tax)
{
    return subtotal - discount + tax;
}

Decimal invoiceTotal(const QList<InvoiceLine>& lines, QStringView discountText, QStringView taxText)
{
    return invoiceTotal(linesSubtotal(lines), parseAmountInput(discountText), parseAmountInput(taxText));
}

std::optional<QString> discountError(Decimal subtotal, Decimal discount)
{
    // A discount equal to the subtotal is allowed.
    if (discount > subtotal)
        return InvoiceTexts::discountAboveSubtotal;
    return std::nullopt;
}

// Zero is valid, but empty text is not, so the caller can tell a typed 0 from no amount.
std::optional<Decimal> validAmountInput(QStringView text)
{
    const std::optional<Decimal> value = readPlainNumber(plainNumberText(text));
    if (!value || value->isNegative())
        return std::nullopt;
    return value;
}

// Carries no price or name, only ids and quantity; an empty variant or unit is left out rather
// than sent as an empty string.
QJsonObject invoiceLineSaveJson(const InvoiceLine& line)
{
    QJsonObject item{{QStringLiteral("product_id"), line.productId}, {QStringLiteral("quantity"), line.quantity.toJson()}};
    if (line.variantId && !line.variantId->isEmpty())
        item.insert(QStringLiteral("variant_id"), *line.variantId);
    if (line.unitKey && !line.unitKey->isEmpty())
        item.insert(QStringLiteral("unit_key"), *line.unitKey);
    return item;
}
