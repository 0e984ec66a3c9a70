#pragma once

#include "products/attribute_record.h"
#include "products/product_record.h"
#include "products/variant_dialog_frame.h"
#include "core/state/async_value.h"

class QComboBox;
class QLineEdit;

// One variant with a value for one or more attributes, an optional sale
// price, initial stock (in the base unit) with its buy price, SKU and barcode.
class AddVariantDialog : public VariantDialogFrame {
    Q_OBJECT
public:
    AddVariantDialog(AppContainer& container, ProductRecord product, QWidget* parent = nullptr);

    QCoro::Task<void> save() override;

    QComboBox* valueBox(const QString& attributeId) const;
    QLineEdit* sellPriceEdit() const { return m_sell; }
    QLineEdit* initialStockEdit() const { return m_stock; }
    QLineEdit* buyPriceEdit() const { return m_buy; }
    QLineEdit* skuEdit() const { return m_sku; }
    QLineEdit* barcodeEdit() const { return m_barcode; }
    bool showsNoAttributesHint() const { return m_hint != nullptr; }

private:
    void render(const AsyncValue<QList<AttributeRecord>>& state);

    ProductRecord m_product;
    QList<std::pair<QString, QString>> m_choices;   // attribute id, value ("" = none), in first-choice order
    QList<std::pair<QString, QComboBox*>> m_boxes;
    QLineEdit* m_sell = nullptr;
    QLineEdit* m_stock = nullptr;
    QLineEdit* m_buy = nullptr;
    QLineEdit* m_sku = nullptr;
    QLineEdit* m_barcode = nullptr;
    QWidget* m_hint = nullptr;
    QStringList m_kept;   // the typed texts, kept when the attributes are fetched again
};
