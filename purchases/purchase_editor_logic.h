#pragma once

#include "core/util/decimal.h"
#include "invoices/invoice_line_editing.h"
#include "products/unit_of_measure.h"
#include "sales/invoice_line.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// What the purchase editor decides without a screen. Purchases differ from
// sales in three ways: a new line starts at price 0 and the buy price is
// typed; a change of unit keeps the quantity and the typed price (it now
// counts for one of the new unit); every line's price is sent.

// A new line of quantity 1 at price 0 for the product (with its variant and unit).
InvoiceLine purchaseLineFromProduct(const QJsonObject& product, const std::optional<LineVariant>& variant,
                                    const std::optional<UnitOfMeasure>& unit);
// The line in another unit: same quantity and price. The line itself when
// the unit is the one it has.
InvoiceLine purchaseLineInUnit(const InvoiceLine& line, const UnitOfMeasure& unit);

// One element of "items": "product_id", "quantity", "price", then
// "variant_id" and "unit_key" when not empty.
QJsonObject purchaseLinePayload(const InvoiceLine& line);

// What a save sends, as the editor holds it.
struct PurchaseDraft {
    bool isNew = true;
    std::optional<QString> supplierId;
    Decimal discount;
    Decimal tax;
    QList<InvoiceLine> lines;
    bool receivedNow = true;
    std::optional<QDateTime> expectedReceiptDate;
};

// The first reason a save cannot go, as the message shown: no line, a line
// without a buy price, a new purchase on its way without its day. None when
// it may go (the discount is checked at its field).
std::optional<QString> purchaseSaveRefusal(const PurchaseDraft& draft);
// The request body: "expected_receipt_date" (UTC, ISO-8601) only for a new
// purchase whose goods have not come, "supplier_id" (or null), "discount",
// "tax", "items".
QJsonObject purchaseSaveBody(const PurchaseDraft& draft);

// A stored amount as an amount field shows it: the whole part grouped
// ("1,250,000"), or empty when it is not above 0.
QString amountFieldText(Decimal amount);
// An edit of an amount field: digits of any script kept, everything else
// dropped, grouped in threes; "" when no digit is left; none (keep the old
// text) for more than 12 digits.
std::optional<QString> regroupAmountEdit(QStringView typed);

// The expected arrival stored for a picked day: noon of that day, local time.
QDateTime arrivalAtNoon(QDate day);
