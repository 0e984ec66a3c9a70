#pragma once

#include <QVariantAnimation>
#include <QWidget>

// A small circular progress indicator: an arc turning while it is shown.
class ProgressRing : public QWidget {
    Q_OBJECT
public:
    explicit ProgressRing(int diameter = 28, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_diameter;
    qreal m_turn = 0;
    QVariantAnimation m_spin;
};

// A widget holding a ring of `diameter` in its middle, for a page or area that
// is loading.
QWidget* centredProgressRing(QWidget* parent, int diameter = 30);
