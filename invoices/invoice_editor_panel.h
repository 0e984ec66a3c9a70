#pragma once

#include "core/util/decimal.h"
#include "products/unit_of_measure.h"
#include "sales/invoice_line.h"
#include "sales/sales_invoice.h"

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
class InvoiceLinesTable;
class InvoiceShippingSection;
class MoneyField;
class PressKey;
class ProductPicker;
class QLabel;
class QPushButton;
class QScrollArea;

// The body of a save: "customer_id" (the id, or null), "discount", "tax",
// "items" (the lines' save entries in order). The shipping keys are the
// shipping section's to add.
QJsonObject invoiceSaveBody(const std::optional<QString>& customerId, Decimal discount, Decimal tax,
                            const QList<InvoiceLine>& lines);
// How the desktop editor shows a stored amount: "1500.0", "1500.5", "0.0".
QString storedAmountText(Decimal amount);

// The desktop invoice editor, shown by the invoice list in place of its
// list: a new invoice ("ایجاد فاکتور") or an existing one ("ویرایش فاکتور"),
// for a customer or a walk-in buyer. Customer and product pickers (a
// barcode scanner types into the product field and ends with Return), the
// lines table, the shipping section (new invoices only), discount, tax and
// total, and the two save buttons (the second prints the receipt after
// saving).
//
// Keyboard first: the product field has the focus at the start and again
// after every line added; quantities change on the quantity (Return opens the
// dialog, "+" and "-" step) and every control is in the tab chain.
//
// One press, one invoice: the busy flag is set before anything is sent and a
// second press while it is set does nothing; each press sends one
// idempotency key, kept for a retry of the same request after an unknown
// outcome. A failed save keeps everything entered.
class InvoiceEditorPanel : public QWidget {
    Q_OBJECT
public:
    // Sends the body (create or update) with the press's idempotency key;
    // `print` asks for the receipt after saving. Throws what the request threw.
    using Submit = std::function<QCoro::Task<void>(QJsonObject body, bool print, QString idempotencyKey)>;

    InvoiceEditorPanel(AppContainer& container, std::optional<SalesInvoice> invoice, Submit submit,
                       std::function<void()> close, QWidget* parent = nullptr);
    ~InvoiceEditorPanel() override;

    bool isEditing() const { return m_invoice.has_value(); }
    const QList<InvoiceLine>& lines() const { return m_lines; }
    const std::optional<QString>& customerId() const { return m_customerId; }
    const std::optional<QString>& discountErrorText() const { return m_discountError; }
    bool isBusy() const { return m_busy; }
    // The body a save would send now (without validating).
    QJsonObject currentBody() const;

    CustomerPicker* customerPicker() const { return m_customer; }
    ProductPicker* productPicker() const { return m_product; }
    BarcodeScanButton* scanButton() const { return m_scan; }
    InvoiceLinesTable* linesTable() const { return m_table; }
    InvoiceShippingSection* shippingSection() const { return m_shipping; }
    MoneyField* discountField() const { return m_discount; }
    MoneyField* taxField() const { return m_tax; }
    QLabel* totalLabel() const { return m_total; }
    BusyButton* saveButton() const { return m_save; }
    BusyButton* savePrintButton() const { return m_savePrint; }
    QPushButton* backButton() const { return m_back; }
    QLabel* messageLabel() const { return m_message; }

    // The line operations.
    QCoro::Task<void> addProductToInvoice(QJsonObject product);
    QCoro::Task<void> addProductByBarcode(QString code);
    QCoro::Task<void> showQuantityDialog(int index);
    void stepQuantity(int index, bool up);
    void changeLineUnit(int index, const UnitOfMeasure& unit);
    void replaceLine(int index, const InvoiceLine& line);
    void removeLine(int index);
    void setCustomer(const std::optional<QString>& customerId);
    // Saves (and with `print` prints the receipt after).
    QCoro::Task<void> saveInvoice(bool print);

Q_SIGNALS:
    // The lines, the amounts or the busy flag changed (after re-rendering).
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void setLines(QList<InvoiceLine> lines);
    void checkDiscount();
    bool validateAmounts();
    void setBusy(bool busy, bool print = false);
    void render();
    void focusProductField();
    Decimal discountValue() const;
    Decimal taxValue() const;

    AppContainer& m_container;
    const std::optional<SalesInvoice> m_invoice;
    Submit m_submit;
    std::function<void()> m_close;
    std::shared_ptr<PressKey> m_press;

    std::optional<QString> m_customerId;
    QList<InvoiceLine> m_lines;
    Decimal m_subtotal;
    std::optional<QString> m_discountError;
    bool m_busy = false;
    bool m_discountEdited = false;
    bool m_taxEdited = false;
    // Smallest-unit prices as the server sent them, by product|variant, so a
    // unit change prices from the source rather than from a rounded price.
    QHash<QString, double> m_smallestPrices;

    QScrollArea* m_scroll = nullptr;
    QPushButton* m_back = nullptr;
    CustomerPicker* m_customer = nullptr;
    ProductPicker* m_product = nullptr;
    BarcodeScanButton* m_scan = nullptr;
    InvoiceLinesTable* m_table = nullptr;
    InvoiceShippingSection* m_shipping = nullptr;
    MoneyField* m_discount = nullptr;
    MoneyField* m_tax = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_message = nullptr;
    BusyButton* m_save = nullptr;
    BusyButton* m_savePrint = nullptr;
};
