#pragma once

#include <QColor>
#include <QIcon>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include <functional>

class QLabel;

// The small pieces of an invoice card, shared by the sales and purchase
// cards.

// A compact text button: an 18-pixel icon and a 12-pixel label, both in
// `color`; a press (click, Space) runs `onTap`.
class TileActionButton : public QToolButton {
    Q_OBJECT
public:
    TileActionButton(const QIcon& icon, const QString& label, const QColor& color, std::function<void()> onTap,
                     QWidget* parent = nullptr);
};

// A 16-pixel grey icon, then the text (14 pixels, dark grey) over the rest
// of the row: at most two lines, cut with an ellipsis.
class TileInfoRow : public QWidget {
    Q_OBJECT
public:
    TileInfoRow(const QIcon& icon, const QString& text, QWidget* parent = nullptr);
    QString text() const { return m_text; }
    QLabel* textLabel() const { return m_label; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString m_text;
    QLabel* m_label;
};

// `text` cut to at most `lines` lines of `width` pixels in `font`, the last
// ending with "…" when something was cut.
QString elidedLines(const QString& text, const QFont& font, int width, int lines);
