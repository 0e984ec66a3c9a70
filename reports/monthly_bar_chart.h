#pragma once

#include "reports/chart_layout.h"

#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class QScrollArea;

// The drawing of a grouped bar chart at its full width (see layoutBarChart):
// bars, dashed grid, axis texts in Persian digits, the legend, and the
// tooltip of the bar under the pointer. Its accessible description lists
// every bar's month, series and amount.
class BarChartCanvas : public QWidget {
    Q_OBJECT
public:
    BarChartCanvas(QStringList labels, QList<ChartSeries> series, int height, QWidget* parent = nullptr);

    BarChartGeometry geometryFor(int width) const;
    // The bar whose tooltip is shown, if any.
    std::optional<std::pair<int, int>> hoveredBar() const { return m_hovered; }
    const QStringList& labels() const { return m_labels; }
    const QList<ChartSeries>& series() const { return m_series; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Paints in `painter` at `width` (also used by the benchmark).
    void paintChart(QPainter& painter, int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void hoverAt(QPointF point);

    QStringList m_labels;
    QList<ChartSeries> m_series;
    int m_height;
    std::optional<std::pair<int, int>> m_hovered;
    QVariantAnimation m_grow;
    double m_progress = 1;
};

// `MonthlyBarChart`: the canvas in a sideways scroll area, so that a chart
// wider than its place scrolls and a narrower one fills it.
class MonthlyBarChart : public QWidget {
    Q_OBJECT
public:
    MonthlyBarChart(const QStringList& labels, const QList<ChartSeries>& series, int height,
                    const QString& accessibleTitle, QWidget* parent = nullptr);
    BarChartCanvas* canvas() const { return m_canvas; }
    QScrollArea* scrollArea() const { return m_scroll; }

private:
    BarChartCanvas* m_canvas;
    QScrollArea* m_scroll;
};

// Sales and profit of the monthly sales points ("فروش" blue, "سود" green).
MonthlyBarChart* createSalesProfitChart(const QList<MonthlySalesPoint>& points, int height, QWidget* parent = nullptr);
// The expenses of the monthly expense points ("خرج" red), 250 high.
MonthlyBarChart* createExpenseMonthlyChart(const QList<ExpenseMonthPoint>& points, QWidget* parent = nullptr);
