#pragma once

#include "widgets/common/line_icons.h"

#include <QColor>
#include <QWidget>

#include <optional>

// `ReportStatCard`: a summary card of the reports panel: the title in grey
// above the value (grouped, " تومان" after an amount) in the card's colour,
// bold, at most two lines. White with soft corners and a thin border.
class ReportStatCard : public QWidget {
    Q_OBJECT
public:
    ReportStatCard(const QString& title, qint64 value, const QColor& color, bool money, QWidget* parent = nullptr);
    static QString valueText(qint64 value, bool money);
    QString title() const { return m_title; }
    QString value() const { return m_value; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_value;
    QColor m_color;
};

// `ReportTotalTile`: a summary tile of the reports page: title in grey above
// the value (a count, or an amount in tomans; red when negative), large and
// shrunk to fit one line, with an optional icon on a tinted round badge.
class ReportTotalTile : public QWidget {
    Q_OBJECT
public:
    ReportTotalTile(const QString& title, qint64 value, const QColor& color, std::optional<LineIcon> icon, bool count,
                    int margin, QWidget* parent = nullptr);
    static QString valueText(qint64 value, bool count);
    static QColor valueColor(qint64 value, const QColor& color);
    QString title() const { return m_title; }
    QString value() const { return m_value; }
    QColor shownColor() const { return m_valueColor; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_value;
    QColor m_color;
    QColor m_valueColor;
    std::optional<LineIcon> m_icon;
    int m_margin;
};

// `ReportTileGrid`: tiles in rows (see tileGridRects), from the start edge.
class ReportTileGrid : public QWidget {
    Q_OBJECT
public:
    explicit ReportTileGrid(QList<QWidget*> tiles, QWidget* parent = nullptr);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int tileHeight() const;
    QList<QWidget*> m_tiles;
};

// Paints the white card look (radius, soft shadow) into `rect`.
void paintReportCard(QPainter& painter, const QRectF& rect, qreal radius = 16, bool border = false);
