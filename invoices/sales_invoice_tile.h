#pragma once

#include "sales/sales_invoice.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class TileActionButton;
class TileInfoRow;

// What a sales invoice card shows beyond the invoice itself, from the
// callbacks the list passes: edit and pay never on a closed invoice ("paid",
// "overpaid", "canceled", exactly so written), pay only when the list allows
// payments, delete whenever the list passes it; the remaining amount only
// on a part-paid invoice.
struct SalesTileFlags {
    bool edit = false;
    bool remove = false;
    bool pay = false;
    bool remaining = false;
    bool operator==(const SalesTileFlags&) const = default;
};
SalesTileFlags salesTileFlags(const SalesInvoice& invoice, bool hasEdit, bool hasDelete, bool hasPay, bool canPay);

// One sales invoice as a card of the full-screen list: number and status,
// customer, date, issuer, shipping, total and remaining amount, and the
// actions. It shows what it is given and calls what the list passes; a
// click anywhere (or Return on the focused card) runs `onView`.
class SalesInvoiceTile : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    SalesInvoiceTile(SalesInvoice invoice, Action onView, Action onEdit = {}, Action onDelete = {},
                     Action onPay = {}, bool canPay = false, std::optional<QString> issuerName = std::nullopt,
                     QWidget* parent = nullptr);

    const SalesInvoice& invoice() const { return m_invoice; }
    const SalesTileFlags& flags() const { return m_flags; }
    QLabel* numberLabel() const { return m_number; }
    QLabel* statusChip() const { return m_status; }
    QLabel* shippingLabel() const { return m_shipping; }
    QLabel* remainingLabel() const { return m_remaining; }
    // The info rows in order: customer, date, then the issuer when given.
    const QList<TileInfoRow*>& infoRows() const { return m_rows; }
    // The action buttons' labels in order ("مشاهده", "ویرایش", "حذف", "پرداخت").
    QStringList actionLabels() const;
    // The button labelled `label`, or null.
    QAbstractButton* actionButton(const QString& label) const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    SalesInvoice m_invoice;
    Action m_onView;
    SalesTileFlags m_flags;
    QLabel* m_number = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_shipping = nullptr;
    QLabel* m_remaining = nullptr;
    QList<TileInfoRow*> m_rows;
    QList<QAbstractButton*> m_actions;
};
