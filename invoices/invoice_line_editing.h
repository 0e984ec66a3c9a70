#pragma once

#include "core/util/decimal.h"
#include "products/unit_of_measure.h"
#include "sales/invoice_line.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// What an invoice editor does with its lines, without a screen: shared by the
// sales editor and the purchase editor. Every quantity, price and total is a
// Decimal from end to end; prices come from the product's or variant's JSON
// through the unit conversion, never from a picker's display price.

// The identity of a line when a product is added: product id, variant id and
// unit key joined by "|" (an absent variant or unit is empty).
QString invoiceLineKey(const InvoiceLine& line);

// Lines of the groups "weight" and "volume" take decimal quantities.
bool isDecimalLine(const InvoiceLine& line);
// How much the plus and minus buttons change the line's quantity.
Decimal lineQuantityStep(const InvoiceLine& line);
// Minus is offered only while the quantity is above the step (never to zero).
bool canStepDown(const InvoiceLine& line);
// The line with its quantity one step up or down; down when it cannot step
// down gives the line unchanged. Exact: 1 → 1.1 → 1 comes back to 1.
InvoiceLine steppedLine(const InvoiceLine& line, bool up);

// The variant picked for a new line.
struct LineVariant {
    QString id;
    QString title;
    std::optional<double> sellPrice;   // per smallest unit, as the server sent it
};

// The unit a product's new line starts in: the group's unit of the product's
// "base_unit_key", else of its "last_unit_key", else the group's base unit.
std::optional<UnitOfMeasure> productLineUnit(const UnitGroup& group, const QJsonObject& product);
// The price of one smallest unit as the server sent it: the variant's sell
// price when it has one, else the product's "sell_price" (any number), else 0.
double smallestUnitPrice(const QJsonObject& product, const std::optional<LineVariant>& variant);
// A new line of quantity 1 for the product (with its variant and unit):
// price = smallest-unit price × the unit's factor (1 without a unit).
InvoiceLine lineFromProduct(const QJsonObject& product, const std::optional<LineVariant>& variant,
                            const std::optional<UnitOfMeasure>& unit);
// Adds `line` to `lines`: the first line with the same key gets one whole
// unit more (its price and unit stay), else the line is appended. Gives the
// index of the line added or raised.
int addOrMergeLine(QList<InvoiceLine>& lines, const InvoiceLine& line);
// The line in another unit: same quantity, price of the new unit (from the
// smallest-unit price when known, else from the line's base price). The
// line itself when the unit is the one it has.
InvoiceLine lineInUnit(const InvoiceLine& line, const UnitOfMeasure& unit,
                       std::optional<double> smallestPrice = std::nullopt);

// A typed quantity: digits of any script, "," ignored, "٫" or "/" as the
// decimal mark. None for a text that is not a number, for 0 or less (also
// after rounding to three decimals), and for a fraction when decimals are not
// allowed. "۸۰/۶" is 80.6, "1,250" is 1250.
std::optional<Decimal> parseDecimalInput(QStringView text, bool allowDecimal);
// "#,##0.###" in ASCII digits: "1,250.5", "0.1".
QString formatQuantity(Decimal quantity);

// sum + the line's amount (quantity × unit price, the receipt's lineAmount).
Decimal addLineTotal(Decimal sum, const InvoiceLine& line);
Decimal linesSubtotal(const QList<InvoiceLine>& lines);
// A typed amount: digits of any script, "," ignored; 0 for anything that is
// not a number (an empty text included).
Decimal parseAmountInput(QStringView text);
// Subtotal − discount + tax (not clamped).
Decimal invoiceTotal(const QList<InvoiceLine>& lines, QStringView discountText, QStringView taxText);
Decimal invoiceTotal(Decimal subtotal, Decimal discount, Decimal tax);
// The discount error: set when the discount is above the lines' subtotal
// (equal is allowed; the tax plays no part).
std::optional<QString> discountError(Decimal subtotal, Decimal discount);
// The desktop check of the discount and tax fields: a number of 0 or more
// (digits of any script, "," ignored); an empty text is not one.
std::optional<Decimal> validAmountInput(QStringView text);

// The line's entry of "items" in the save body: "product_id", "quantity",
// and "variant_id" and "unit_key" when not empty. No price, name or factor.
QJsonObject invoiceLineSaveJson(const InvoiceLine& line);
