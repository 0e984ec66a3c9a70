#pragma once

#include "products/attribute_record.h"
#include "products/product_record.h"
#include "products/variant_dialog_frame.h"
#include "products/variant_generation.h"
#include "core/state/async_value.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The count and the list of the combinations a choice gives (at most
// kPreviewRows titles listed, the count exact).
class CombinationPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPreviewRows = 500;

    explicit CombinationPreview(QWidget* parent = nullptr);
    void setSelections(const VariantSelections& selections);
    QLabel* countLabel() const { return m_count; }
    QListWidget* list() const { return m_list; }

private:
    QLabel* m_count;
    QListWidget* m_list;
};

// Every combination of chosen values of up to five attributes, made by the server.
class VariantGeneratorDialog : public VariantDialogFrame {
    Q_OBJECT
public:
    VariantGeneratorDialog(AppContainer& container, ProductRecord product, QWidget* parent = nullptr);

    QCoro::Task<void> save() override;

    const VariantSelections& selections() const { return m_selections; }
    // Chooses or drops one value (a chip's toggle).
    void setChosen(const QString& attributeId, const QString& value, bool chosen);
    // What the attribute's "همه" / "هیچ‌کدام" button does.
    void toggleAll(const QString& attributeId);
    QPushButton* allButton(const QString& attributeId) const;
    QPushButton* chip(const QString& attributeId, const QString& value) const;
    QLineEdit* sellPriceEdit() const { return m_sell; }
    QLineEdit* minStockEdit() const { return m_min; }
    QLabel* stockNote() const { return m_stockNote; }
    CombinationPreview* preview() const { return m_preview; }
    bool showsNoAttributesHint() const { return m_hint != nullptr; }

private:
    void render(const AsyncValue<QList<AttributeRecord>>& state);
    void refresh();
    AttributeSelection* selection(const QString& attributeId);

    ProductRecord m_product;
    QList<AttributeRecord> m_offered;
    VariantSelections m_selections;
    QLineEdit* m_sell = nullptr;
    QLineEdit* m_min = nullptr;
    QLabel* m_stockNote = nullptr;
    CombinationPreview* m_preview = nullptr;
    QWidget* m_hint = nullptr;
    QString m_sellText;
    QString m_minText;
};
