#pragma once

#include "products/variant_dialog_frame.h"
#include "products/variant_record.h"

#include <QJsonObject>
#include <QJsonValue>

#include <optional>

class QAbstractButton;
class QLineEdit;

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
