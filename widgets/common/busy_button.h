#pragma once

#include <QIcon>
#include <QPushButton>
#include <QVariantAnimation>

// The one button of a request that takes a while: while busy, a small turning
// ring takes the place of its label (or, when it has a busy label, of its
// icon, beside that label). The look says what the ring is drawn on:
//   Filled   - a button filled with the primary colour (the ring in its text colour);
//   Outlined - an outlined button (the ring in the outline colour);
//   Tonal    - a light or disabled fill (the ring in the primary colour).
// The button's own look (fill, border) stays the style sheet's, by its
// object name or role. Being busy disables it only with disabledWhileBusy.
class BusyButton : public QPushButton {
    Q_OBJECT
public:
    enum class Look { Filled, Outlined, Tonal };

    explicit BusyButton(QWidget* parent = nullptr);
    explicit BusyButton(const QString& label, Look look = Look::Filled, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const { return m_label; }
    // The text shown while busy; empty (the default): no text, the ring alone.
    void setBusyLabel(const QString& label);
    // The icon beside the label while idle.
    void setIdleIcon(const QIcon& icon);
    void setLook(Look look);
    Look look() const { return m_look; }
    void setDisabledWhileBusy(bool disabled) { m_disableWhileBusy = disabled; }

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // The ring is drawn (tests look at it).
    bool showsRing() const { return m_busy; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateLook();
    QColor ringColor() const;

    QString m_label;
    QString m_busyLabel;
    QIcon m_idleIcon;
    Look m_look = Look::Filled;
    bool m_busy = false;
    bool m_disableWhileBusy = false;
    qreal m_turn = 0;
    QVariantAnimation m_spin;
};
