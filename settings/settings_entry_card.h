#pragma once

#include "settings/settings_icons.h"

#include <QAbstractButton>
#include <QColor>

class QLabel;

// One tappable entry of a settings list: the icon in a tinted circle, the
// bold title over the grey subtitle (at most four lines), and a chevron at
// the end. A selectable entry (the hub's) shows a blue border and chevron
// while selected. Space and Enter press it.
class SettingsEntryCard : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        int radius = 16;
        bool selectable = false;
        int titlePoints = 11;   // the title's size
    };

    SettingsEntryCard(SettingsGlyph glyph, const QColor& color, const QString& title, const QString& subtitle,
                      Look look, QWidget* parent = nullptr);

    QString title() const { return m_titleText; }
    QString subtitle() const { return m_subtitleText; }
    // The subtitle as shown (cut after four lines).
    QLabel* subtitleLabel() const { return m_subtitle; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateChevron();
    QString clampedSubtitle(int width) const;

    Look m_look;
    QString m_titleText;
    QString m_subtitleText;
    bool m_selected = false;
    QLabel* m_title;
    QLabel* m_subtitle;
    QLabel* m_chevron;
};
