#pragma once

#include "core/util/decimal.h"
#include "sales/invoice_line.h"

#include <QDialog>

#include <QCoro/QCoroTask>

#include <optional>

class QLineEdit;
class QPushButton;

// The quantity dialog of an invoice line: "مقدار (<unit>)" with decimals for
// weight and volume lines, "تعداد" with whole numbers for the others. The
// field starts with the line's quantity and is focused; Return or "تأیید"
// closes the dialog with the typed value when it reads as a positive number
// (whole on a whole-number line), "انصراف" or Escape without one.
class InvoiceQuantityDialog : public QDialog {
    Q_OBJECT
public:
    explicit InvoiceQuantityDialog(const InvoiceLine& line, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The accepted value (none until "تأیید", and after a refused text).
    const std::optional<Decimal>& value() const { return m_value; }

private:
    void confirm();

    bool m_allowDecimal = false;
    QLineEdit* m_field = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_cancel = nullptr;
    std::optional<Decimal> m_value;
};

// Opens the dialog over `parent` and gives the accepted quantity, or none.
QCoro::Task<std::optional<Decimal>> askLineQuantity(QWidget* parent, InvoiceLine line);
