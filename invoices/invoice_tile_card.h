#pragma once

#include "core/util/decimal.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QIcon;
class QLabel;
class QVBoxLayout;
class TileInfoRow;

// What an invoice card shows beyond the invoice itself, from the callbacks
// the list passes: edit and pay never on a closed invoice ("paid",
// "overpaid", "canceled", exactly so written), pay only when the list allows
// payments, delete whenever the list passes it; the remaining amount only on
// a part-paid invoice.
struct InvoiceTileFlags {
    bool edit = false;
    bool remove = false;
    bool pay = false;
    bool remaining = false;
    bool operator==(const InvoiceTileFlags&) const = default;
};
InvoiceTileFlags invoiceTileFlags(const QString& paymentStatus, const Decimal& paidAmount,
                                  const Decimal& remainingAmount, bool hasEdit, bool hasDelete, bool hasPay,
                                  bool canPay);

// The card of an invoice in a full-screen list, shared by the sales and the
// purchase cards: the number and status chip, the info rows, the total and
// remaining amount, and the action row ("مشاهده", "ویرایش", "حذف", the
// "پرداخت" button). A click anywhere (or Return or Space on the focused
// card) runs `onView`. A card builds itself top to bottom: the header, its
// own rows (addInfoRow, or anything in column()), then addFooter.
class InvoiceTileCard : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    const InvoiceTileFlags& flags() const { return m_flags; }
    QLabel* numberLabel() const { return m_number; }
    QLabel* statusChip() const { return m_status; }
    QLabel* remainingLabel() const { return m_remaining; }
    // The info rows in order.
    const QList<TileInfoRow*>& infoRows() const { return m_rows; }
    // The action buttons' labels in order ("مشاهده", "ویرایش", "حذف", "پرداخت").
    QStringList actionLabels() const;
    // The button labelled `label`, or null.
    QAbstractButton* actionButton(const QString& label) const;

protected:
    // The card with its header: "#" and the number's last part, the status
    // chip; `counterpart` completes its accessible name.
    InvoiceTileCard(const QString& objectName, const QString& invoiceNumber, const QString& paymentStatus,
                    const QString& counterpart, Action onView, InvoiceTileFlags flags, QWidget* parent);

    QVBoxLayout* column() const { return m_column; }
    // A TileInfoRow after `gap` pixels.
    void addInfoRow(const QIcon& icon, const QString& text, int gap);
    // The counterpart's row (after the header's gap of 10) and the date's.
    void addCounterpartAndDate(const QString& counterpart, const QDateTime& createdAt);
    // The divider, the total, the remaining amount (when the flags say so),
    // the second divider and the actions.
    void addFooter(const Decimal& total, const Decimal& remaining, const Action& onEdit, const Action& onDelete,
                   const Action& onPay);

    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Action m_onView;
    InvoiceTileFlags m_flags;
    QVBoxLayout* m_column = nullptr;
    QLabel* m_number = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_remaining = nullptr;
    QList<TileInfoRow*> m_rows;
    QList<QAbstractButton*> m_actions;
};
