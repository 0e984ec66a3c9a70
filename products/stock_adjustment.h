#pragma once

#include "products/product_record.h"
#include "products/unit_of_measure.h"

#include "core/net/idempotent_send.h"
#include "widgets/common/form_dialog_frame.h"

#include <memory>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class ApiClient;
class AppContainer;
class BusyButton;
class CaptionedField;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class ThinProgressBar;

// A reason for a stock change, as the server lists them.
struct StockMovementReason {
    QString key;
    QString label;

    // "key" and "label" texts required; "affectsCost" a flag or absent (not
    // kept). Throws JsonFormatError otherwise.
    static StockMovementReason fromJson(const QJsonObject& json);
    friend bool operator==(const StockMovementReason&, const StockMovementReason&) = default;
};

// The reasons for which a change must be negative: "damage", "expired", "sample", "internal_use".
bool isNegativeStockReason(const QString& key);

// The reasons of an answer body: an object's "data" list (absent or null:
// none); any other body gives none. Throws JsonFormatError for a bad entry.
QList<StockMovementReason> readStockMovementReasons(const QJsonValue& body);
// GET "/product/stock-movement-reasons" (the adjustment reasons).
QCoro::Task<QList<StockMovementReason>> fetchAdjustmentReasons(ApiClient* client);

// The units offered for a product's adjustment and the unit chosen at first.
struct AdjustmentUnits {
    QList<UnitOfMeasure> units;
    QString firstKey;   // "" when there is none to choose
};
// From the unit groups' answer: the units of the product's group (none when
// the server has no such group), and the first key: the product's base unit
// key, else its last unit key, else the first unit of factor 1, else the
// first unit; "" without any.
AdjustmentUnits readAdjustmentUnits(const QJsonValue& body, const ProductRecord& product);
QCoro::Task<AdjustmentUnits> fetchAdjustmentUnits(ApiClient* client, ProductRecord product);

// The change typed by the user as a number: Persian and Arabic-Indic digits
// read as ASCII, "," dropped, "٫" and "/" as the decimal mark, spaces around
// it ignored, an optional sign. None when it is not a finite number.
std::optional<double> readAdjustmentDelta(const QString& text);

// The error of the change's text, or none when it is valid: not a number;
// a fraction for a product counted in pieces (the count group or no group);
// zero; a positive change for a reason that must be negative.
std::optional<QString> validateAdjustmentDelta(const QString& text, const ProductRecord& product,
                                               const std::optional<QString>& reasonKey);

// "/product/<id>/adjust-stock", or ".../variants/<variant>/adjust-stock".
QString adjustmentPath(const QString& productId, const std::optional<QString>& variantId);

// The request body: "delta" (in the chosen unit), "reason" (null when none),
// "note" (only when not empty after trimming), "unit_key" (only for a product
// with a unit group and a chosen key).
QJsonObject adjustmentBody(double delta, const std::optional<QString>& reasonKey, const QString& note,
                           const ProductRecord& product, const QString& unitKey);

// What the dialog shows as the current stock: the product's stock per base
// unit ("2.5 کیلوگرم"); for a variant its stock in smallest units converted
// to the product's base unit, a whole value written with ".0" ("3.0 کیلوگرم").
// For a product with a unit group " (بر حسب واحد پایه)" follows.
QString adjustmentStockText(const ProductRecord& product, const std::optional<double>& variantStock, bool isVariant);

// The variant an adjustment is for.
struct VariantTarget {
    QString id;
    QString title;
    double currentStock = 0;   // in smallest units, as the server sent it
};

// The stock adjustment of a product, or of one of its variants: a reason, a
// unit (for a product with a unit group), a signed change and a note, sent
// as one request. It closes after the request succeeded and then calls
// `onAdjusted`; a failed request shows its message inside the dialog, which
// keeps what was typed.
class StockAdjustmentDialog : public FormDialogFrame {
    Q_OBJECT
public:
    StockAdjustmentDialog(AppContainer& container, ProductRecord product, std::function<void()> onAdjusted,
                          std::optional<VariantTarget> variant = std::nullopt, QWidget* parent = nullptr);

    QLabel* stockLabel() const { return m_stock; }
    QComboBox* reasonBox() const { return m_reason; }
    QComboBox* unitBox() const { return m_unit; }
    QLineEdit* deltaEdit() const { return m_delta; }
    QPlainTextEdit* noteEdit() const { return m_note; }
    CaptionedField* reasonField() const { return m_reasonField; }
    CaptionedField* unitField() const { return m_unitField; }
    CaptionedField* deltaField() const { return m_deltaField; }
    CaptionedField* noteField() const { return m_noteField; }
    QLabel* reasonsError() const { return m_reasonsError; }
    BusyButton* submitButton() const { return actionButton(); }
    bool isSaving() const { return isBusy(); }
    bool reasonsLoaded() const { return m_reasonsState == Load::done; }
    bool unitsLoaded() const { return m_unitsState == Load::done; }
    // The chosen keys ("" for none).
    QString chosenReason() const { return m_reasonKey; }
    QString chosenUnit() const { return m_unitKey; }

    // Runs the submit (what "ثبت" does).
    QCoro::Task<void> adjustStock();
    QCoro::Task<void> save() override;

private:
    enum class Load { loading, done, failed };

    void runDetachedSubmit();
    QCoro::Task<void> loadReasons();
    QCoro::Task<void> loadUnits();
    void updateReasonHelp();
    // Checks the form, showing each field's error; true when it may be sent.
    bool validateForm();

    AppContainer& m_container;
    ProductRecord m_product;
    std::function<void()> m_onAdjusted;
    std::optional<VariantTarget> m_variant;

    QLabel* m_stock;
    CaptionedField* m_reasonField;
    QComboBox* m_reason;
    ThinProgressBar* m_reasonProgress;
    QLabel* m_reasonsError;
    CaptionedField* m_unitField = nullptr;
    QComboBox* m_unit = nullptr;
    ThinProgressBar* m_unitProgress = nullptr;
    CaptionedField* m_deltaField;
    QLineEdit* m_delta;
    CaptionedField* m_noteField;
    QPlainTextEdit* m_note;
    std::shared_ptr<PressKey> m_press;

    QList<StockMovementReason> m_reasons;
    QList<UnitOfMeasure> m_units;
    QString m_reasonKey;
    QString m_unitKey;
    Load m_reasonsState = Load::loading;
    Load m_unitsState = Load::loading;
};
