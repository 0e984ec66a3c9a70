#pragma once

#include "products/attribute_record.h"
#include "products/product_record.h"
#include "products/variant_generation.h"
#include "products/variant_record.h"

#include <QDialog>
#include <QJsonObject>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class AppContainer;
class BusyButton;
class CaptionedField;
class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;
class UnitSelector;

// The frame of the variant dialogs: the title, the body (460 wide, scrolling),
// a red error line under it, "انصراف" (closes with Rejected) and a filled
// action button whose label a small circle replaces while busy (both buttons
// disabled then).
class VariantDialogFrame : public QDialog {
    Q_OBJECT
public:
    VariantDialogFrame(AppContainer& container, const QString& title, const QString& actionLabel,
                       QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QLabel* errorLine() const { return m_error; }
    BusyButton* actionButton() const { return m_action; }
    QPushButton* cancelButton() const { return m_cancel; }
    bool isBusy() const { return m_busy; }
    QString errorText() const;

    // What the action button does.
    virtual QCoro::Task<void> save() = 0;

    // Where NoAttributesHint sends the user (the attributes page); set by the opener.
    void setOpenAttributes(std::function<void()> open) { m_openAttributes = std::move(open); }
    void openAttributes();

protected:
    // The body's column.
    QVBoxLayout* body() const { return m_body; }
    void setBusy(bool busy);
    void setError(const QString& error);
    void setActionLabel(const QString& label);
    // Empties the body.
    void clearBody();
    // Keeps the scrolling body at least as tall as its content needs at its
    // width (wrapped chips report their height only for a given width).
    void bodyChanged();

    AppContainer& m_container;

private:
    void fitBody();

    QLabel* m_title;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_body;
    QLabel* m_error;
    QPushButton* m_cancel;
    BusyButton* m_action;
    std::function<void()> m_openAttributes;
    bool m_busy = false;
};

// "ابتدا باید حداقل یک ویژگی ... تعریف کنید." with the button "مدیریت ویژگی‌ها",
// which closes the dialog and opens the attributes page.
QWidget* makeNoAttributesHint(VariantDialogFrame* dialog);

// A number field of the variant dialogs: whole amounts grouped by thousands,
// Persian and Arabic-Indic digits read as ASCII, at most 12 digits.
QLineEdit* makeAmountField(const QString& name);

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

// The text a stored amount shows in the edit dialog: grouped by thousands,
// its decimals kept (up to three), "" for none.
QString storedAmountText(const std::optional<double>& value);
// What the edit dialog sends for an amount field: the stored JSON value when
// the text is still the one shown at first (a field not edited goes back
// exactly as stored); else the typed number (decimals kept), or null when empty.
QJsonValue editedAmount(const QString& text, const QString& shownAtFirst, const std::optional<double>& stored);

// A variant's title, sale price, minimum stock, SKU, barcode and active switch.
class EditVariantDialog : public VariantDialogFrame {
    Q_OBJECT
public:
    EditVariantDialog(AppContainer& container, QString productId, VariantRecord variant, QWidget* parent = nullptr);

    QCoro::Task<void> save() override;

    QLineEdit* titleEdit() const { return m_title; }
    QLineEdit* sellPriceEdit() const { return m_sell; }
    QLineEdit* minStockEdit() const { return m_min; }
    QLineEdit* skuEdit() const { return m_sku; }
    QLineEdit* barcodeEdit() const { return m_barcode; }
    QAbstractButton* activeSwitch() const { return m_active; }
    // The request body as it would be sent now.
    QJsonObject requestBody() const;

private:
    QString m_productId;
    VariantRecord m_variant;
    QString m_sellShown;
    QString m_minShown;
    QLineEdit* m_title;
    QLineEdit* m_sell;
    QLineEdit* m_min;
    QLineEdit* m_sku;
    QLineEdit* m_barcode;
    QAbstractButton* m_active;
};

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
