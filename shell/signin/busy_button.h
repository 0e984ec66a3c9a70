#pragma once

#include <QPushButton>
#include <QVariantAnimation>

// A filled button whose label gives way to a small turning ring while its
// request runs. Being busy does not disable it by itself.
class BusyButton : public QPushButton {
    Q_OBJECT
public:
    explicit BusyButton(QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const { return m_label; }
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    bool m_busy = false;
    qreal m_turn = 0;
    QVariantAnimation m_spin;
};
