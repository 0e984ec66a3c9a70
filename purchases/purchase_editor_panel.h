#pragma once

#include "core/util/decimal.h"
#include "products/unit_of_measure.h"
#include "purchases/purchase_invoice.h"
#include "sales/invoice_line.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class AppContainer;
class BarcodeScanButton;
class BusyButton;
class CustomerPicker;
class MoneyField;
class PressKey;
class ProductPicker;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class UnitSelector;

// The desktop purchase editor, shown by the purchase tab in place of its
// list: a new purchase ("ثبت فاکتور خرید") or a recorded one ("ویرایش فاکتور
// خرید"). The supplier (a customer), the product picker with the barcode
// button (a scanner types the code into the product field and ends with
// Return), the lines with their buy prices, whether the goods have come (new
// purchases only: now, or on a chosen day), discount, tax and the total.
//
// The editor never sends the purchase itself: it hands the body and the
// press's idempotency key to `onSave`, which throws what its request threw.
// One press, one purchase: while a save runs the button is disabled and a
// second press does nothing; a retry after an unknown outcome sends the same
// key. A failed save keeps everything entered.
class PurchaseInvoiceEditorPanel : public QWidget {
    Q_OBJECT
public:
    using Submit = std::function<QCoro::Task<void>(QJsonObject body, QString idempotencyKey)>;

    PurchaseInvoiceEditorPanel(AppContainer& container, std::optional<PurchaseInvoice> invoice, Submit onSave,
                               std::function<void()> onBack, QWidget* parent = nullptr);
    ~PurchaseInvoiceEditorPanel() override;

    bool isNew() const { return !m_invoice.has_value(); }
    const QList<InvoiceLine>& lines() const { return m_lines; }
    const std::optional<QString>& supplierId() const { return m_supplierId; }
    const std::optional<QString>& discountErrorText() const { return m_discountError; }
    bool isSaving() const { return m_saving; }
    bool receivedNow() const { return m_receivedNow; }
    const std::optional<QDateTime>& expectedReceiptDate() const { return m_expected; }
    // The body a save would send now (without the checks).
    QJsonObject currentBody() const;

    CustomerPicker* supplierPicker() const { return m_supplier; }
    ProductPicker* productPicker() const { return m_product; }
    BarcodeScanButton* scanButton() const { return m_scan; }
    QLabel* noLinesLabel() const { return m_noLines; }
    int rowCount() const { return int(m_rows.size()); }
    QLineEdit* priceField(int row) const;
    QToolButton* stepDownButton(int row) const;
    QPushButton* quantityButton(int row) const;
    QToolButton* stepUpButton(int row) const;
    UnitSelector* unitSelector(int row) const;   // null for a line without unit group
    QLabel* lineTotalLabel(int row) const;
    QToolButton* removeButton(int row) const;
    QWidget* receiptSection() const { return m_receipt; }   // null when editing
    QCheckBox* receivedNowSwitch() const { return m_receivedSwitch; }
    QPushButton* arrivalButton() const { return m_arrival; }
    MoneyField* discountField() const { return m_discount; }
    MoneyField* taxField() const { return m_tax; }
    QLabel* totalLabel() const { return m_total; }
    BusyButton* saveButton() const { return m_save; }
    QPushButton* backButton() const { return m_back; }

    // What the controls run.
    QCoro::Task<void> addProductToPurchase(QJsonObject product);
    QCoro::Task<void> findPurchaseProductByBarcode(QString code);
    QCoro::Task<void> askQuantity(int index);
    QCoro::Task<void> pickArrival();
    void stepQuantity(int index, bool up);
    void changeLineUnit(int index, const UnitOfMeasure& unit);
    void removeLine(int index);
    void setSupplier(const std::optional<QString>& supplierId);
    void setReceivedNow(bool on);
    void setExpectedReceiptDate(const QDateTime& at);
    QCoro::Task<void> savePurchaseInvoice();

Q_SIGNALS:
    // The lines, the amounts or the saving flag changed (after re-rendering).
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row;
    void build();
    QWidget* buildReceiptSection(QWidget* parent);
    void setLines(QList<InvoiceLine> lines);
    void rebuildRows();
    void priceEdited(int lineId, const QString& text);
    void recheckDiscount();
    void render();
    Decimal discountValue() const;
    Decimal taxValue() const;
    const Row* rowAt(int row) const;

    AppContainer& m_container;
    const std::optional<PurchaseInvoice> m_invoice;
    Submit m_onSave;
    std::function<void()> m_onBack;
    std::shared_ptr<PressKey> m_press;

    std::optional<QString> m_supplierId;
    QList<InvoiceLine> m_lines;
    QList<int> m_lineIds;
    int m_nextLineId = 0;
    QHash<int, QString> m_priceTexts;   // the typed price of each line id
    std::optional<QString> m_discountError;
    bool m_discountEdited = false;
    bool m_taxEdited = false;
    bool m_receivedNow = true;
    std::optional<QDateTime> m_expected;
    bool m_saving = false;

    QPushButton* m_back = nullptr;
    CustomerPicker* m_supplier = nullptr;
    ProductPicker* m_product = nullptr;
    BarcodeScanButton* m_scan = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QLabel* m_noLines = nullptr;
    QList<Row*> m_rows;
    QWidget* m_receipt = nullptr;
    QCheckBox* m_receivedSwitch = nullptr;
    QLabel* m_receiptNote = nullptr;
    QPushButton* m_arrival = nullptr;
    MoneyField* m_discount = nullptr;
    MoneyField* m_tax = nullptr;
    QLabel* m_total = nullptr;
    BusyButton* m_save = nullptr;
};

// The save of the editor (the purchase tab's and the full-screen pages'):
// creates (no id) or updates the purchase through the shared list; on
// success the products' lists fetch again, `done` runs (the tab shows its
// list again, a page closes) and the list loads its page again; a failure
// shows `failurePrefix` ("خطا در ذخیره فاکتور خرید" unless given) with the
// server's message on `host` and is passed on, so the editor keeps what was
// entered.
QCoro::Task<void> savePurchaseFromEditor(QPointer<QWidget> host, AppContainer* container,
                                         std::optional<QString> editingId, QJsonObject body, QString idempotencyKey,
                                         std::function<void()> done, QString failurePrefix = {});
