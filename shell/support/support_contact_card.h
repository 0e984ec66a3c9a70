#pragma once

#include <QFrame>
#include <QPixmap>

#include <functional>

class QLabel;

// One way to reach support: a card holding a round badge with the channel's
// icon and the title over the subtitle. A click anywhere on the card (or
// Enter / Space when it has the focus) runs the callback.
class SupportContactCard : public QFrame {
    Q_OBJECT
public:
    SupportContactCard(const QPixmap& icon, const QColor& accent, const QString& title, const QString& subtitle,
                       std::function<void()> onTap, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateArrow();

    std::function<void()> m_onTap;
    QLabel* m_title;
    QLabel* m_subtitle;
    QLabel* m_arrow;
    bool m_pressed = false;
};
