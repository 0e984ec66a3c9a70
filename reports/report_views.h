#pragma once

#include "reports/report_records.h"

#include <QColor>
#include <QWidget>

class QFrame;
class StatusPieCanvas;

// Small painted pieces of the report views.
// A pill with a label in bold colour on that colour at 12%.
class StatusChip : public QWidget {
    Q_OBJECT
public:
    StatusChip(const QString& label, const QColor& color, QWidget* parent = nullptr);
    QString text() const { return m_label; }
    QColor color() const { return m_color; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    QColor m_color;
};

// A solid round dot in a colour (legends).
class ColorDot : public QWidget {
    Q_OBJECT
public:
    ColorDot(const QColor& color, int diameter, QWidget* parent = nullptr);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

// A bar 6 high with soft ends, filled to `share` (0..1) on a track.
class ShareBar : public QWidget {
    Q_OBJECT
public:
    ShareBar(double share, const QColor& color, const QColor& track, QWidget* parent = nullptr);
    double share() const { return m_share; }
    QSize sizeHint() const override { return {100, 6}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_share;
    QColor m_color;
    QColor m_track;
};

// The panel's views of the list reports.
QFrame* createTopProductsTable(const QList<TopProductRow>& rows, QWidget* parent = nullptr);
QFrame* createOpenInvoicesTable(const QList<OpenInvoicesRow>& rows, QWidget* parent = nullptr);
// `PaymentStatusPie`: the pie on the start side (two fifths) and the list of statuses.
QWidget* createPaymentStatusPie(const QList<PaymentStatusRow>& rows, QWidget* parent = nullptr);

// The page's views: ranked product cards with sales bars; total tiles and a
// card per open-invoice status; the ring with its legend card.
QWidget* createTopProductsTab(const QList<TopProductRow>& rows, QWidget* parent = nullptr);
QWidget* createOpenInvoicesTab(const QList<OpenInvoicesRow>& rows, QWidget* parent = nullptr);
QWidget* createPaymentStatusPieChart(const QList<PaymentStatusRow>& rows, QWidget* parent = nullptr);

// Shares of the views, worked out without widgets.
// Each product's sales against the best seller's (0 when none sold above 0).
QList<double> topProductShares(const QList<TopProductRow>& rows);
// Each status's amount against the sum of all (0 when the sum is not above 0).
QList<double> openInvoiceShares(const QList<OpenInvoicesRow>& rows);
// The legend's share of a row: count ÷ total of positive counts × 100, 0 for a count of 0.
double legendShare(const QList<PaymentStatusRow>& rows, int index);
