#pragma once

#include "core/util/decimal.h"
#include "sales/invoice_line.h"
#include "sales/invoice_payment.h"

#include <QColor>
#include <QFrame>
#include <QList>
#include <QString>

#include <optional>

class PageAppBar;
class ProgressRing;
class QLabel;
class QToolButton;
class QVBoxLayout;

// The sections of an invoice's detail page, shared by the sales and the
// purchase detail: a white card per section, its title row, label/value
// rows, the lines and the totals. Every widget is built once from values;
// a changed record builds its sections again.

// A white card with a light shadow around one section; its content goes into column().
class DetailSectionCard : public QFrame {
    Q_OBJECT
public:
    explicit DetailSectionCard(QWidget* parent = nullptr);
    QVBoxLayout* column() const { return m_column; }

private:
    QVBoxLayout* m_column;
};

// The icon (invoices/icons/<icon>.svg) in the theme's primary colour, then the title in bold.
QWidget* makeSectionTitleRow(const QString& icon, const QString& title, QWidget* parent = nullptr);
// The label in grey at the start, the value in semi-bold at the end (a long value wraps).
QWidget* makeDetailInfoRow(const QString& label, const QString& value, QWidget* parent = nullptr);

struct SummaryRowLook {
    bool bold = false;
    int size = 14;
    std::optional<QColor> color;
};
// The label in grey at the start (bold with `bold`), the value at the end in
// the given size and colour, bold or semi-bold.
QWidget* makeSummaryRow(const QString& label, const QString& value, const SummaryRowLook& look = {},
                        QWidget* parent = nullptr);

// The sum of quantity × price over the lines.
Decimal itemsTotal(const QList<InvoiceLine>& lines);

// "اقلام (n)" and one row per line: its name and "quantity × price", the line total at the end.
class InvoiceItemsSection : public DetailSectionCard {
    Q_OBJECT
public:
    explicit InvoiceItemsSection(const QList<InvoiceLine>& lines, QWidget* parent = nullptr);
};

// The figures the totals section shows.
struct InvoiceTotals {
    QList<InvoiceLine> lines;
    Decimal discount;
    Decimal tax;
    Decimal total;
    Decimal paidAmount;
    Decimal remainingAmount;
};

// One row of the totals section as it is shown.
struct TotalsRow {
    QString label;
    QString value;
    SummaryRowLook look;
    bool divider = false;   // a divider line in place of a row
};
// The rows of the totals section in order (the pure part of InvoiceTotalsSummary).
QList<TotalsRow> invoiceTotalsRows(const InvoiceTotals& totals);
// The paid share for the progress bar, 0..1; none when nothing is paid or the total is 0.
std::optional<double> paidShare(const InvoiceTotals& totals);

// "جمع‌بندی": items total, discount and tax when either is set, the total,
// paid and remaining, and the paid share as a bar.
class InvoiceTotalsSummary : public DetailSectionCard {
    Q_OBJECT
public:
    explicit InvoiceTotalsSummary(const InvoiceTotals& totals, QWidget* parent = nullptr);
};

// How a payment of the summary was made: "نقدی" / "نقدی، " + account,
// "بانکی" / "بانک، " + account, "چک بانکی", else the method as received or
// "نامشخص" (the method is compared in lower case).
QString paymentMethodLabel(const PaymentSummaryEntry& entry);

// "خلاصه پرداخت‌ها": one block per payment. Build it only for a non-empty list.
class PaymentsSummarySection : public DetailSectionCard {
    Q_OBJECT
public:
    explicit PaymentsSummarySection(const QList<PaymentSummaryEntry>& payments, QWidget* parent = nullptr);
};

// The colours of the detail's sections.
namespace DetailColors {
inline const QColor green{0x4C, 0xAF, 0x50};
inline const QColor red{0xF4, 0x43, 0x36};
inline const QColor orange{0xFF, 0x98, 0x00};
inline const QColor grey300{0xE0, 0xE0, 0xE0};
inline const QColor grey400{0xBD, 0xBD, 0xBD};
inline const QColor grey500{0x9E, 0x9E, 0x9E};
inline const QColor grey600{0x75, 0x75, 0x75};
} // namespace DetailColors

// A thin horizontal line.
QFrame* makeDivider(QWidget* parent = nullptr);
// invoices/icons/<name>.svg in `color`.
QIcon invoiceLineIcon(const QString& name, const QColor& color);

// The header card of a detail page: `title` in bold with the chip of
// `paymentStatus` at its end, a divider, then the counterpart row (`partyLabel`,
// `party`) and "تاریخ صدور" with `issuedAt` (as shown). The caller may add rows.
DetailSectionCard* makeDetailHeaderCard(const QString& title, const QString& paymentStatus, const QString& partyLabel,
                                        const QString& party, const QString& issuedAt, QWidget* parent = nullptr);

// The frame of a detail page, laid into `page`'s column `outer`: the app bar
// with `title` and, at its end, the red cancel button (tooltip and name
// `cancelText`) with the small ring that stands in for it while a cancel
// runs; below them the body, which scrolls and is at most 700 wide, centred
// at the top. The page adds its sections to `column`.
struct DetailPageFrame {
    PageAppBar* bar = nullptr;
    QToolButton* cancel = nullptr;
    ProgressRing* cancelRing = nullptr;
    QVBoxLayout* column = nullptr;
};
DetailPageFrame buildDetailPageFrame(QWidget* page, QVBoxLayout* outer, const QString& title, const QString& cancelText);
