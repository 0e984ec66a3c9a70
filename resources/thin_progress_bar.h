#pragma once

#include <QTimer>
#include <QWidget>

// A thin indeterminate progress line: an option list that is still loading.
class ThinProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit ThinProgressBar(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_phase = 0; // 0..99
    QTimer m_timer;
};
