#pragma once

#include "reports/chart_layout.h"

#include <QVariantAnimation>
#include <QWidget>

// A pie or ring of the payment statuses (see layoutStatusPie and
// layoutStatusRing). The ring highlights the section under the pointer and
// shows the total in its hole; both show a tooltip of the section's status,
// count and amount, and describe every row to a screen reader.
class StatusPieCanvas : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Pie, Ring };
    StatusPieCanvas(Kind kind, QList<PaymentStatusRow> rows, int height, QWidget* parent = nullptr);

    PieGeometry geometryFor(QSize size) const;
    int touchedIndex() const { return m_touched; }
    void setRows(QList<PaymentStatusRow> rows);
    const QList<PaymentStatusRow>& rows() const { return m_rows; }
    void paintChart(QPainter& painter, QSize size) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void touch(int index);

    Kind m_kind;
    QList<PaymentStatusRow> m_rows;
    int m_height;
    int m_touched = -1;
};
