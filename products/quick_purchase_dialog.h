#pragma once

#include "products/product_record.h"
#include "products/variant_dialog_frame.h"
#include "products/variant_record.h"

#include <QJsonObject>

#include <optional>

class CaptionedField;
class QLineEdit;
class UnitSelector;

// The starting unit of a quick purchase: the product's last unit, else its
// base unit, else none.
std::optional<QString> purchaseStartUnit(const ProductRecord& product);
// Its body: "new_price", "qty", and "unit_key" for a product with a group and a unit.
QJsonObject purchaseBody(double price, double quantity, const ProductRecord& product,
                         const std::optional<QString>& unitKey);

// A purchase of a quantity of one variant, in a unit of the product, at a new
// price per that unit; the server adds it to the variant's stock.
class QuickPurchaseDialog : public VariantDialogFrame {
    Q_OBJECT
public:
    QuickPurchaseDialog(AppContainer& container, ProductRecord product, VariantRecord variant,
                        QWidget* parent = nullptr);

    QCoro::Task<void> save() override;

    UnitSelector* unitSelector() const { return m_units; }
    QLineEdit* quantityEdit() const { return m_quantity; }
    QLineEdit* priceEdit() const { return m_price; }
    CaptionedField* priceField() const { return m_priceField; }
    std::optional<QString> unitKey() const { return m_unitKey; }

private:
    ProductRecord m_product;
    VariantRecord m_variant;
    std::optional<QString> m_unitKey;
    UnitSelector* m_units = nullptr;
    QLineEdit* m_quantity;
    QLineEdit* m_price;
    CaptionedField* m_priceField;
};
